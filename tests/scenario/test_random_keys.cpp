// Any key, in any order: both programs take long runs of random keys from a
// fixed seed without a crash or a hang, in a directory of their own, and
// every window they open is closed again when they get back to their loop.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../support/argv.h"
#include "../support/mapped_ports.h"
#include "platform/headless.h"
#include "rtd/program.h"
#include "tool/box.h"
#include "tool/keys.h"
#include "watt/program.h"

namespace fs = std::filesystem;
using namespace tool;

namespace {

std::vector<int> random_keys(unsigned seed, size_t n, bool with_exit) {
    static const int special[] = {KEY_UP,    KEY_DOWN, KEY_LEFT, KEY_RIGHT, KEY_PGUP, KEY_PGDN, KEY_HOME,
                                  KEY_END,   KEY_ENTER, KEY_ESC,  KEY_BACKSPACE, KEY_TAB, KEY_F1,  KEY_F2,
                                  KEY_F3,    KEY_F4,   KEY_F5,   KEY_F6,    KEY_DEL,  KEY_INS,  KEY_ALT_S,
                                  KEY_ALT_P, KEY_ALT_C, KEY_ALT_F, KEY_ALT_H, 0x4400 /* F10 */};
    std::mt19937 rng(seed);
    std::vector<int> keys;
    for (size_t i = 0; i < n; ++i) {
        unsigned r = rng() % 100;
        if (r < 45) {
            keys.push_back(static_cast<int>(special[rng() % std::size(special)]));
        } else if (r < 90) {
            static const char typed[] = "0123456789.-=eE abcdefghijklmnopqrstuvwxyz";
            keys.push_back(static_cast<unsigned char>(typed[rng() % (sizeof typed - 1)]));
        } else {
            keys.push_back(static_cast<int>(1 + rng() % 255));  // any byte, controls and 8-bit included
        }
        // Exit keys would end the run early: keep them rare unless asked for.
        if (!with_exit && (keys.back() == 0x4400 || keys.back() == 'x' || keys.back() == 3)) keys.back() = KEY_ESC;
    }
    return keys;
}

struct RandomKeys : ::testing::Test {
    fs::path dir, back;
    std::unique_ptr<MappedPorts> mapped;  // the keys may choose any port
    void SetUp() override {
        char tmpl[] = "/tmp/kavex_keys_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        back = fs::current_path();
        fs::current_path(dir);  // whatever gets saved or printed lands here
        mapped = std::make_unique<MappedPorts>(dir);
    }
    void TearDown() override {
        mapped.reset();
        fs::current_path(back);
        fs::remove_all(dir);
        watt::reset_program();
        rtd::reset_program();
    }
};

}  // namespace

TEST_F(RandomKeys, WattTakesAnyKeys) {
    Argv args({"watt"});
    for (unsigned seed = 1; seed <= 120; ++seed) {
        watt::reset_program();
        platform::Headless hl(random_keys(seed, 800, seed % 4 == 0));
        int status = hl.run([&] { watt::watt_main(args.argc(), args.argv()); });
        EXPECT_TRUE(status == -1 || status == 0) << "seed " << seed << " status " << status;
        close_all_windows();
    }
}

TEST_F(RandomKeys, RtdTakesAnyKeys) {
    Argv args({"rtd"});
    for (unsigned seed = 1; seed <= 120; ++seed) {
        rtd::reset_program();
        platform::Headless hl(random_keys(seed, 800, seed % 4 == 0));
        int status = hl.run([&] { rtd::rtd_main(args.argc(), args.argv()); });
        EXPECT_TRUE(status == -1 || status == 0) << "seed " << seed << " status " << status;
        close_all_windows();
    }
}
