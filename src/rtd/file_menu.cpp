#include "rtd/file_menu.h"

#include <cstdio>
#include <string>

#include "dialogs/filename.h"
#include "dialogs/own_file.h"
#include "platform/console.h"
#include "rtd/catalogue.h"
#include "rtd/chooser.h"
#include "rtd/screen.h"
#include "rtd/tbl_file.h"
#include "tool/color.h"

namespace rtd {

using namespace tool;

namespace {

std::string encode_live() { return encode_tbl(live_tbl()); }

constexpr const char* NOT_A_TABLE_FILE = "This file is not a table file ";

}  // namespace

void save_table(char* name) { dialogs::save_own_file(name, encode_live); }

bool read_table(const char* name) {
    std::string bytes;
    if (!dialogs::read_own_file(name, bytes)) return false;
    tbl_contents c;
    int slot = 0;
    switch (place_tbl(bytes, c, slot)) {
    case tbl_fault::ok: break;
    case tbl_fault::not_a_table_file: error_msg(NOT_A_TABLE_FILE); return false;
    case tbl_fault::not_in_catalogue: {
        char msg[48];
        std::snprintf(msg, sizeof msg, " Table %s is not in the catalogue", c.code);
        error_msg(msg);
        return false;
    }
    }
    dialogs::check_stored_path(c.file.path);
    dialogs::check_stored_path(c.disk.path);
    commit_tbl(c, slot);
    dialogs::took_own_file(name);
    show_status();
    conio::textattr(NORMAL);
    return true;
}

void file_menu() {
    putmsg("Save current table to disk or read back in.");
    static const dialogs::file_menu_layout menu = {
        47, 80, "{R}ead table\n{S}ave table\n{F}ilename (.TBL): @\nP{a}th:            @\n", false,
        read_table, save_table, nullptr};
    dialogs::run_file_menu(menu);
}

}  // namespace rtd
