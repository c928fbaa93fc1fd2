#include "platform/colorenc.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace platform;

namespace {

struct Case {
    int attr;
    const char* sgr;
};

void expect_cases(ColorMode mode, std::initializer_list<Case> cases) {
    for (const Case& c : cases)
        EXPECT_EQ(sgr(static_cast<uint8_t>(c.attr), mode), std::string("\x1b[") + c.sgr + "m")
            << "attr " << std::hex << c.attr;
}

}  // namespace

TEST(ColorEncoding, TruecolorUsesTheExactTextPalette) {
    const char* hex[16] = {"000000", "0000AA", "00AA00", "00AAAA", "AA0000", "AA00AA", "AA5500", "AAAAAA",
                           "555555", "5555FF", "55FF55", "55FFFF", "FF5555", "FF55FF", "FFFF55", "FFFFFF"};
    for (int i = 0; i < 16; ++i) {
        unsigned r, g, b;
        std::sscanf(hex[i], "%2x%2x%2x", &r, &g, &b);
        std::string rgb = std::to_string(r) + ";" + std::to_string(g) + ";" + std::to_string(b);
        // as foreground on black, and as background (bit 7 a bright background) under white
        EXPECT_EQ(sgr(static_cast<uint8_t>(i), ColorMode::truecolor), "\x1b[0;38;2;" + rgb + ";48;2;0;0;0m");
        EXPECT_EQ(sgr(static_cast<uint8_t>(i << 4 | 0xF), ColorMode::truecolor),
                  "\x1b[0;38;2;255;255;255;48;2;" + rgb + "m");
    }
}

TEST(ColorEncoding, Xterm256PicksTheNearestCubeOrGreyColour) {
    const int want[16] = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(xterm256_index(dos_palette[static_cast<size_t>(i)]), want[i]) << i;
        EXPECT_EQ(sgr(static_cast<uint8_t>(i << 4 | 7), ColorMode::xterm256),
                  "\x1b[0;38;5;248;48;5;" + std::to_string(want[i]) + "m");
    }
    EXPECT_EQ(xterm256_index({8, 8, 8}), 232);
    EXPECT_EQ(xterm256_index({238, 238, 238}), 255);
}

TEST(ColorEncoding, Ansi16MapsDosBgrOrderOntoAnsiRgbOrder) {
    expect_cases(ColorMode::ansi16, {
        {0x07, "0;37;40"},
        {0x1E, "0;93;44"},   // yellow on blue
        {0x4F, "0;97;41"},   // white on red
        {0x06, "0;33;40"},   // brown is ANSI yellow
        {0x53, "0;36;45"},   // cyan on magenta
        {0x20, "0;30;42"},
        {0x08, "0;90;40"},
        {0xE1, "0;34;103"},  // bright background
        {0x9C, "0;91;104"},
    });
}

TEST(ColorEncoding, Ansi8ShowsBrightForegroundAsBoldAndDropsBrightBackground) {
    expect_cases(ColorMode::ansi8, {
        {0x07, "0;37;40"},
        {0x1E, "0;1;33;44"},
        {0x0F, "0;1;37;40"},
        {0xF0, "0;30;47"},
        {0xC9, "0;1;34;41"},
    });
}

TEST(ColorEncoding, MonochromeFollowsTheMonochromeAdapter) {
    expect_cases(ColorMode::mono, {
        {0x07, "0"},
        {0x17, "0"},      // other backgrounds do not show
        {0x0F, "0;1"},
        {0x01, "0;4"},    // blue foreground underlines
        {0x09, "0;1;4"},
        {0x71, "0;4"},
        {0x70, "0;7"},
        {0x78, "0;1;7"},
        {0xF0, "0;7"},
        {0x7F, "0;1"},
    });
    for (int a : {0x00, 0x08, 0x80, 0x88}) EXPECT_TRUE(hides_text(static_cast<uint8_t>(a), ColorMode::mono)) << a;
    for (int a : {0x07, 0x70, 0x10, 0x01}) EXPECT_FALSE(hides_text(static_cast<uint8_t>(a), ColorMode::mono)) << a;
    EXPECT_FALSE(hides_text(0x00, ColorMode::ansi16));
}

TEST(ColorEncoding, CgaPaletteGoesWhereAnsi16PutsEachDosColour) {
    std::string osc = cga_palette_osc();
    // ANSI 4 (blue, where DOS 1 goes) is CGA blue; ANSI 3 is DOS 6, brown.
    EXPECT_EQ(osc.substr(0, 23), "\x1b]4;0;rgb:00/00/00\x07\x1b]4;");
    EXPECT_NE(osc.find("\x1b]4;4;rgb:00/00/aa\x07"), std::string::npos);
    EXPECT_NE(osc.find("\x1b]4;3;rgb:aa/55/00\x07"), std::string::npos);
    EXPECT_NE(osc.find("\x1b]4;12;rgb:55/55/ff\x07"), std::string::npos);
    EXPECT_NE(osc.find("\x1b]4;15;rgb:ff/ff/ff\x07"), std::string::npos);
    EXPECT_EQ(sgr(0x01, ColorMode::ansi16), "\x1b[0;34;40m");
}

TEST(ColorEncoding, ThePaletteGoesBackAsTheTerminalToldIt) {
    std::string q = palette_query_osc();
    EXPECT_EQ(q.substr(0, 16), "\x1b]4;0;?\x07\x1b]4;1;?\x07");
    EXPECT_NE(q.find("\x1b]4;15;?\x07"), std::string::npos);

    std::array<std::string, 16> told;
    for (size_t i = 0; i < told.size(); ++i) told[i] = "rgb:" + std::to_string(i) + "/0/0";
    std::string all = palette_restore_osc(told);
    EXPECT_EQ(all.find("\x1b]104"), std::string::npos) << "every entry set back as it was, nothing reset";
    EXPECT_EQ(all.substr(0, 36), "\x1b]4;0;rgb:0/0/0\x07\x1b]4;1;rgb:1/0/0\x07\x1b]4;");
    EXPECT_NE(all.find("\x1b]4;15;rgb:15/0/0\x07"), std::string::npos);

    // Entries the terminal did not tell go back to its defaults, by index:
    // mlterm takes no bare OSC 104.
    told[0].clear();
    told[9].clear();
    EXPECT_EQ(palette_restore_osc(told).substr(0, 26), "\x1b]104;0;9\x07\x1b]4;1;rgb:1/0/0\x07");
    EXPECT_EQ(palette_restore_osc({}), "\x1b]104;0;1;2;3;4;5;6;7;8;9;10;11;12;13;14;15\x07");
}
