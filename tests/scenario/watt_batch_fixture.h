// The heater program run without its screen, from a fresh program, with a
// temporary folder for the files a test writes.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "batch_run.h"
#include "watt/batch.h"
#include "watt_fixture.h"

struct WattBatch : WattScreen {
    static BatchResult watt(const std::vector<std::string>& args) {
        return run_batch([&](platform::OutStream& out, std::ostream& err) { return watt::batch_main(args, out, err); });
    }
    std::filesystem::path dir;
    void SetUp() override {
        WattScreen::SetUp();
        char tmpl[] = "/tmp/kavex_wattbatch_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        WattScreen::TearDown();
    }
};
