// A fresh table program with a catalogue, driven by scripted keys.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/data_files.h"
#include "platform/headless.h"
#include "rtd/catalogue.h"
#include "rtd/chooser.h"
#include "rtd/program.h"
#include "rtd/screen.h"
#include "tool/box.h"
#include "tool/keys.h"

class RtdScreen : public ::testing::Test {
protected:
    void SetUp() override { rtd::reset_program(); }
    void TearDown() override { rtd::reset_program(); }

    // The catalogue shipped in data/.
    static void load_shipped() {
        ASSERT_GT(rtd::read_tables(platform::find_data_file("OHMTABLE.DAT").c_str()), 0);
    }
    // A catalogue of these lines.
    static void load(const char* lines) {
        char name[] = "/tmp/rtd_fixture_XXXXXX";
        int fd = mkstemp(name);
        ASSERT_GE(fd, 0);
        FILE* f = fdopen(fd, "w");
        std::fputs(lines, f);
        std::fclose(f);
        int n = rtd::read_tables(name);
        unlink(name);
        ASSERT_GT(n, 0) << "catalogue refused: " << rtd::catalogue_note;
        ASSERT_STREQ(rtd::catalogue_note, "");
    }

    // One key of a script: a key code, or text typed a character at a time.
    struct Key {
        std::vector<int> codes;
        Key(int k) : codes{k} {}
        Key(const char* s) : codes(s, s + std::strlen(s)) {}
    };
    static std::vector<int> keys(std::initializer_list<Key> list) {
        std::vector<int> out;
        for (const Key& k : list) out.insert(out.end(), k.codes.begin(), k.codes.end());
        return out;
    }

    // Runs fn on the keys: -1 when they ran out, else 0 or the exit status.
    static int run(const std::vector<int>& script, const std::function<void()>& fn) {
        platform::Headless hl(script);
        return hl.run(fn);
    }

    // Draws the main screen and chooses the catalogue table with this code
    // in the chooser, as the user does.
    static void choose(const char* code) {
        for (int i = 0; i < rtd::ntables; ++i)
            if (std::strcmp(rtd::table_list[i].code, code) == 0) {
                rtd::t = static_cast<int16_t>(i);  // the chooser's bar starts on it
                ASSERT_EQ(run({tool::KEY_ENTER},
                              [] {
                                  rtd::main_screen();
                                  rtd::select_table();
                              }),
                          0);
                ASSERT_EQ(rtd::t, i);
                return;
            }
        FAIL() << "no table " << code;
    }

    static std::string text(int col, int row, int len) { return platform::Headless::text(col, row, len); }
    static int attr(int col, int row) { return platform::Headless::attr(col, row); }
    // The text without trailing blanks.
    static std::string trimmed(int col, int row, int len) {
        std::string s = text(col, row, len);
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    }
    // True when the text is on the row.
    static bool shows(int row, const std::string& s) {
        return platform::Headless::row_text(row).find(s) != std::string::npos;
    }
};
