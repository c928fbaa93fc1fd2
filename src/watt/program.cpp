#include "watt/program.h"

#include <cstring>

#include "dialogs/filename.h"
#include "tool/color.h"
#include "tool/toolkit.h"
#include "watt/column.h"
#include "watt/materials.h"
#include "watt/router.h"
#include "watt/screen.h"
#include "watt/units.h"

namespace watt {

namespace {

void toolkit_settings() { tool::use_program_settings(tool::FltRule::watt, tool::ExtraStyle::key_source); }

}  // namespace

void watt_main(int /*argc*/, char** /*argv*/) {
    toolkit_settings();
    tool::color();
    get_tables();
    initvar();
    dialogs::log_path();
    show_filename();
    open_screen();
    router();
}

void reset_program() {
    tool::reset_toolkit();
    toolkit_settings();
    std::memset(column, 0, sizeof column);
    ncol = 5;
    firstcol = 0;
    change = anychange = 0;
    lastshape = lastshape1 = lastconfig = 0;
    ssheat = wuheat = totalheat = 0;
    reset_tables();
    reset_units();
    fill_unit_names();
    std::strcpy(dialogs::fileset.file, "NONAME");
    std::strcpy(dialogs::diskset.file, "TEMP");
    dialogs::fileset.path[0] = dialogs::diskset.path[0] = '\0';
    dialogs::new_file = 1;
}

}  // namespace watt
