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
#include "tool/box.h"
#include "tool/color.h"
#include "tool/keys.h"
#include "tool/putxy.h"
#include "tool/select.h"

namespace rtd {

using namespace tool;

namespace {

std::string encode_live() { return encode_tbl(live_tbl()); }

// A stored path that no longer names a directory becomes the current one.
void check_stored_path(char (&path)[70]) {
    if (!dialogs::check_path(path)) dialogs::current_path(path);
}

constexpr const char* NOT_A_TABLE_FILE = "This file is not a table file ";

}  // namespace

void save_table(char* name) { dialogs::save_own_file(name, encode_live); }

bool read_table(const char* name) {
    std::string bytes;
    if (!dialogs::read_own_file(name, bytes)) return false;
    tbl_contents c = live_tbl();
    if (!decode_tbl(bytes, c)) {
        error_msg(NOT_A_TABLE_FILE);
        return false;
    }
    // The catalogue may have changed since the file was saved.
    int slot = tbl_slot(c);
    if (slot < 0) {
        char msg[48];
        std::snprintf(msg, sizeof msg, " Table %s is not in the catalogue", c.code);
        error_msg(msg);
        return false;
    }
    if (!tbl_curve_fits(c, slot)) {
        error_msg(NOT_A_TABLE_FILE);
        return false;
    }
    check_stored_path(c.file.path);
    check_stored_path(c.disk.path);
    commit_tbl(c, slot);
    show_status();
    conio::textattr(NORMAL);
    return true;
}

void file_menu() {
    putmsg("Save current table to disk or read back in.");
    static const int keys[] = {'r', 's', 'f', 'a', KEY_ESC, 0};
    for (;;) {
        openwindow(47, 2, 80, 7, " File ", "");
        char name[100];
        dialogs::make_filename(name);
        char shown[15];
        dialogs::short_path(dialogs::fileset.path, shown);
        putwindow("{R}ead table\n{S}ave table\n{F}ilename (.TBL): @\nP{a}th:            @\n", dialogs::fileset.file,
                  shown);
        switch (select(48, 3, 0, 4, 4, 32, ret0, keys, nullptr)) {
        case 0:
            dialogs::make_filename(name);
            read_table(name);
            closewindow();
            return;
        case 1:
            save_table(name);
            closewindow();
            return;
        case 2:
            dialogs::get_filename();
            closewindow();
            break;
        case 3:
            dialogs::get_path();
            closewindow();
            break;
        default:
            closewindow();
            return;
        }
    }
}

}  // namespace rtd
