#include "watt/program.h"

#include <cstring>

#include "dialogs/filename.h"
#include "platform/console.h"
#include "platform/video.h"
#include "tool/box.h"
#include "tool/color.h"
#include "tool/fltpt.h"
#include "tool/select.h"
#include "watt/column.h"
#include "watt/materials.h"
#include "watt/router.h"
#include "watt/screen.h"
#include "watt/units.h"

namespace watt {

namespace {

// The toolkit's two per-program settings.
void toolkit_settings() {
    tool::fltpt_rule = tool::FltRule::watt;
    tool::select_extra_style = tool::ExtraStyle::key_source;
}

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
    tool::close_all_windows();
    conio::reset();
    platform::video_clear();
    tool::set_color_scheme();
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
