// A fresh heater program driven by scripted keys.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/argv.h"
#include "platform/headless.h"
#include "platform/video.h"
#include "tool/color.h"
#include "tool/keys.h"
#include "watt/column.h"
#include "watt/program.h"
#include "watt/router.h"
#include "watt/screen.h"

class WattScreen : public ::testing::Test {
protected:
    void SetUp() override { watt::reset_program(); }
    void TearDown() override { watt::reset_program(); }

    // Starts the program as main does and runs the keys; returns the exit
    // status, or -1 when the keys ran out.
    int start(const std::vector<int>& keys, platform::ColorMode mode = platform::ColorMode::truecolor) {
        platform::Headless hl(keys, mode);
        Argv args({"watt"});
        return hl.run([&] { watt::watt_main(args.argc(), args.argv()); });
    }

    // Runs the command loop over a worksheet the test has set up.
    int loop(const std::vector<int>& keys) {
        platform::Headless hl(keys);
        return hl.run([] {
            watt::open_screen();
            watt::router();
        });
    }

    static std::string text(int col, int row, int len) { return platform::Headless::text(col, row, len); }
    static int attr(int col, int row) { return platform::Headless::attr(col, row); }

    // The screen column of the cell cursor on a line, or 0 when none is there.
    static int cursor_col(int line) {
        for (int x = 22; x <= 70; x += 12)
            if (attr(x, line) == tool::BOXREV) return x;
        return 0;
    }
    // The line the cursor is on, or 0.
    static int cursor_line() {
        for (int line = 4; line <= 21; ++line)
            if (attr(1, line) == tool::NORMALHI && cursor_col(line)) return line;
        return 0;
    }
};
