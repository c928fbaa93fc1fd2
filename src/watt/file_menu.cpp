#include "watt/file_menu.h"

#include <string>

#include "dialogs/filename.h"
#include "dialogs/own_file.h"
#include "watt/column.h"
#include "watt/screen.h"
#include "watt/wat_file.h"

namespace watt {

using namespace tool;

namespace {

std::string encode_live() { return encode_wat(live_wat()); }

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
    dialogs::check_stored_path(dialogs::fileset.path);
    dialogs::check_stored_path(dialogs::diskset.path);
    dialogs::took_own_file(name);
    show_filename();
    return true;
}

void file_menu() {
    put_msg("Save current data to disk or read back in.");
    static const dialogs::file_menu_layout menu = {
        22, 55, "{R}ead file\n{S}ave file\n{F}ilename (.WAT): @\nP{a}th:            @\n", true,
        read_table, save_table, open_screen};
    dialogs::run_file_menu(menu);
}

}  // namespace watt
