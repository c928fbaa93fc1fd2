// A clean screen and toolkit for each test, and helpers to read it back.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/headless.h"
#include "platform/video.h"
#include "tool/box.h"
#include "tool/color.h"
#include "tool/keys.h"

class Toolkit : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }

    static void reset() {
        tool::close_all_windows();
        conio::reset();
        platform::video_clear();
        tool::set_color_scheme();
    }

    // Runs fn over the scripted keys; -1 when the script ran dry.
    static int run(const std::vector<int>& keys, const std::function<void()>& fn) {
        platform::Headless hl(keys);
        return hl.run(fn);
    }

    static std::string text(int col, int row, int len) { return platform::Headless::text(col, row, len); }
    static int attr(int col, int row) { return platform::Headless::attr(col, row); }

    // Fills the whole screen with a pattern that differs cell by cell, so a
    // restore that puts back the wrong cell shows.
    static void fill_pattern() {
        for (int r = 0; r < platform::SCREEN_ROWS; ++r)
            for (int c = 0; c < platform::SCREEN_COLS; ++c)
                platform::video[r][c] = {static_cast<uint8_t>('A' + (r * 7 + c) % 26),
                                         static_cast<uint8_t>((r * 80 + c) % 251 + 1)};
    }
};

// A snapshot of every cell.
struct ScreenCopy {
    platform::Cell cells[platform::SCREEN_ROWS][platform::SCREEN_COLS];
    ScreenCopy() {
        for (int r = 0; r < platform::SCREEN_ROWS; ++r)
            for (int c = 0; c < platform::SCREEN_COLS; ++c) cells[r][c] = platform::video[r][c];
    }
    // Row and column (1-based) of the first cell that differs from the
    // screen now, or an empty string when none does.
    std::string first_difference() const {
        for (int r = 0; r < platform::SCREEN_ROWS; ++r)
            for (int c = 0; c < platform::SCREEN_COLS; ++c)
                if (!(cells[r][c] == platform::video[r][c]))
                    return "row " + std::to_string(r + 1) + " col " + std::to_string(c + 1);
        return "";
    }
};
