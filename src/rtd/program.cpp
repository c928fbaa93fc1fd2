#include "rtd/program.h"

#include "dialogs/filename.h"
#include "dialogs/own_file.h"
#include "platform/ports.h"
#include "rtd/calc.h"
#include "rtd/catalogue.h"
#include "rtd/chooser.h"
#include "rtd/custom.h"
#include "rtd/file_menu.h"
#include "rtd/fit_form.h"
#include "rtd/print_menu.h"
#include "rtd/quickcalc.h"
#include "rtd/rthelp.h"
#include "rtd/router.h"
#include "rtd/screen.h"
#include "tool/color.h"
#include "tool/title.h"
#include "tool/toolkit.h"

namespace rtd {

namespace {

constexpr dialogs::dialog_layout FILE_DIALOGS = {
    .ext = ".TBL",
    .name = {.x1 = 49, .y1 = 6, .x2 = 61, .y2 = 8, .col = 51, .row = 7},
    .path = {.x1 = 49, .y1 = 7, .x2 = 71, .y2 = 9, .paint_x1 = 50, .paint_x2 = 67, .paint_row = 7,
             .col = 51, .row = 8, .width = 18},
    .warn_x = 49,
    .after_name = nullptr,
};

const tool::title_page TITLE = {
    tool::TitleArt::ray_fan,
    "Ohmtable",
    {"Kavex Products, Inc.", "RTD temperature sensors", "1200 Foundry Road", "Millbrook, USA",
     "Phone (555) 014-2200", "Press a key . . ."},
    {"Resistance temperature detectors and heaters", "1200 Foundry Road, Millbrook, USA",
     "Phone (555) 014-2200"},
    RTD_PORT_VARIABLES "NO_TITLE",
};

// The toolkit's settings for this program, the menus the command loop
// reaches, and the names of its port variables.
void program_settings() {
    tool::use_program_settings(tool::FltRule::fill_width, tool::ExtraStyle::notify);
    menu_commands.calculate = calculate;
    menu_commands.custom_table = custom_table;
    menu_commands.print_table = print_table;
    menu_commands.file_menu = file_menu;
    dialogs::use_layout(FILE_DIALOGS);
    platform::use_port_variables({RTD_PORT_VARIABLES});
}

}  // namespace

void rtd_main(int argc, char** argv) {
    program_settings();
    get_tables();
    dialogs::log_path();
    tool::color();
    tool::show_title(TITLE);
    main_screen();
    if (catalogue_note[0]) error_msg(catalogue_note);
    dialogs::install_hard_error_handler();
    if (argc > 1) read_table(dialogs::command_line_file(argv[1]).c_str());  // no extension is added
    if (t == 100) {
        t = 0;
        select_table();
    }
    router();
}

void reset_program() {
    tool::reset_toolkit();
    program_settings();
    reset_print_menu();
    reset_catalogue();
    reset_current_table();
    dialogs::reset_dialogs();
    reset_help();
    reset_fit_form();
}

}  // namespace rtd
