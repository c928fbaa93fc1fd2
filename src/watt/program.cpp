#include "watt/program.h"

#include "dialogs/filename.h"
#include "dialogs/own_file.h"
#include "platform/ports.h"
#include "tool/color.h"
#include "tool/title.h"
#include "tool/toolkit.h"
#include "watt/column.h"
#include "watt/file_menu.h"
#include "watt/heater.h"
#include "watt/heater_window.h"
#include "watt/help.h"
#include "watt/materials.h"
#include "watt/router.h"
#include "watt/screen.h"
#include "watt/units.h"

namespace watt {

namespace {

constexpr dialogs::dialog_layout FILE_DIALOGS = {
    .ext = ".WAT",
    .name = {.x1 = 24, .y1 = 6, .x2 = 36, .y2 = 8, .col = 26, .row = 7},
    .path = {.x1 = 24, .y1 = 7, .x2 = 56, .y2 = 9, .paint_x1 = 25, .paint_x2 = 53, .paint_row = 7,
             .col = 26, .row = 8, .width = 29},
    .warn_x = 24,
    .after_name = show_filename,
};

const tool::title_page TITLE = {
    tool::TitleArt::glowing_trace,
    "Heater Sizer",
    {"Kavex Products, Inc.", "Electric heaters and controls", "1200 Foundry Road", "Millbrook, USA",
     "Phone (555) 014-2200", "Press a key . . ."},
    {"Electric heaters, controls and temperature sensors", "1200 Foundry Road, Millbrook, USA",
     "Phone (555) 014-2200"},
    WATT_PORT_VARIABLES "NO_TITLE",
};

void toolkit_settings() {
    tool::use_program_settings(tool::FltRule::one_decimal, tool::ExtraStyle::key_source);
    dialogs::use_layout(FILE_DIALOGS);
    platform::use_port_variables({WATT_PORT_VARIABLES});
}

}  // namespace

void watt_main(int argc, char** argv) {
    toolkit_settings();
    tool::color();
    get_tables();
    initvar();
    dialogs::log_path();
    dialogs::install_hard_error_handler();
    if (argc > 1) read_table(dialogs::command_line_file(argv[1]).c_str());  // no extension is added
    show_filename();
    tool::show_title(TITLE);
    open_screen();
    router();
}

void reset_program() {
    tool::reset_toolkit();
    toolkit_settings();
    change = anychange = 0;
    reset_tables();
    initvar();
    reset_units();
    reset_heater();
    dialogs::reset_dialogs();
    reset_help();
    reset_heater_window();
}

}  // namespace watt
