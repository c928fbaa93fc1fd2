#include "rtd/program.h"

#include "dialogs/filename.h"
#include "platform/console.h"
#include "platform/video.h"
#include "rtd/calc.h"
#include "rtd/catalogue.h"
#include "rtd/chooser.h"
#include "rtd/custom.h"
#include "rtd/print_menu.h"
#include "rtd/quickcalc.h"
#include "rtd/router.h"
#include "rtd/screen.h"
#include "tool/box.h"
#include "tool/color.h"
#include "tool/fltpt.h"
#include "tool/select.h"

namespace rtd {

namespace {

void toolkit_settings() {
    tool::fltpt_rule = tool::FltRule::rtd;
    tool::select_extra_style = tool::ExtraStyle::notify;
}

}  // namespace

void rtd_main(int /*argc*/, char** /*argv*/) {
    toolkit_settings();
    menu_commands.calculate = calculate; menu_commands.custom_table = custom_table;
    menu_commands.print_table = print_table;
    catalogue_quit = quit;
    get_tables();
    dialogs::log_path();
    tool::color();
    main_screen();
    if (catalogue_note[0]) error_msg(catalogue_note);
    if (t == 100) {
        t = 0;
        select_table();
    }
    router();
}

void reset_program() {
    tool::close_all_windows();
    conio::reset();
    platform::video_clear();
    tool::set_color_scheme();
    toolkit_settings();
    menu_commands.calculate = calculate; menu_commands.custom_table = custom_table;
    menu_commands.print_table = print_table;
    reset_print_menu();
    reset_catalogue();
    reset_equations();
    reset_chooser();
    dialogs::log_path();
    dialogs::new_file = 1;
}

}  // namespace rtd
