#include "watt/file_menu.h"

#include <string>

#include "dialogs/filename.h"
#include "dialogs/own_file.h"
#include "tool/box.h"
#include "tool/keys.h"
#include "tool/putxy.h"
#include "tool/select.h"
#include "watt/column.h"
#include "watt/screen.h"
#include "watt/wat_file.h"

namespace watt {

using namespace tool;

namespace {

std::string encode_live() { return encode_wat(live_wat()); }

// A stored path that no longer names a directory becomes the current one.
void check_stored_path(char (&path)[70]) {
    if (!dialogs::check_path(path)) dialogs::current_path(path);
}

}  // namespace

void save_table(char* name) {
    if (!dialogs::save_own_file(name, encode_live)) return;
    anychange = 0;
    show_filename();
}

bool read_table(const char* name) {
    std::string bytes;
    if (!dialogs::read_own_file(name, bytes)) return false;
    wat_contents c = live_wat();
    if (!decode_wat(bytes, c)) {
        error_msg("This file is not a Heater Sizer file ");
        return false;
    }
    commit_wat(c);
    check_stored_path(dialogs::fileset.path);
    check_stored_path(dialogs::diskset.path);
    show_filename();
    return true;
}

void file_menu() {
    put_msg("Save current data to disk or read back in.");
    static const int keys[] = {'r', 's', 'f', 'a', KEY_ESC, 0};
    for (;;) {
        openwindow(22, 2, 55, 7, " File ", "");
        char name[100];
        dialogs::make_filename(name);
        char shown[15];
        dialogs::short_path(dialogs::fileset.path, shown);
        putwindow("{R}ead file\n{S}ave file\n{F}ilename (.WAT): @\nP{a}th:            @\n", dialogs::fileset.file,
                  shown);
        int choice = select(23, 3, 0, 4, 4, 32, ret0, keys, nullptr);
        switch (choice) {
        case 0:
            dialogs::get_filename();  // Esc keeps the name; the read goes ahead
            dialogs::make_filename(name);
            read_table(name);
            closewindow();
            open_screen();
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
        case 4:
            closewindow();
            return;
        default:
            closewindow();
            break;
        }
    }
}

}  // namespace watt
