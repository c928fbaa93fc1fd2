#include "bytes_frames.h"

#include <cstring>
#include <map>

#include "platform/data_files.h"
#include "platform/headless.h"
#include "rtd/calc.h"
#include "rtd/catalogue.h"
#include "rtd/chooser.h"
#include "rtd/table_rules.h"
#include "rtd/program.h"
#include "rtd/router.h"
#include "rtd/screen.h"
#include "tool/keys.h"
#include "watt/column.h"
#include "watt/materials.h"
#include "watt/program.h"
#include "watt/properties.h"
#include "watt/screen.h"

namespace bench {

namespace {

Frame now() {
    Frame f;
    std::memcpy(f.screen, platform::video, sizeof f.screen);
    f.cursor = platform::video_cursor;
    return f;
}

// The scripted front end, keeping each frame the program waits on.
class Recording : public platform::Headless {
public:
    using Headless::Headless;
    int next_key() override {
        frames.push_back(now());
        return Headless::next_key();
    }
    Frames frames;
};

// Made once per colour mode: the programs' state is global.
const Frames& once(std::map<platform::ColorMode, Frames>& made, platform::ColorMode mode, Frames (*make)(platform::ColorMode)) {
    auto it = made.find(mode);
    if (it == made.end()) it = made.emplace(mode, make(mode)).first;
    return it->second;
}

Frames make_watt_keys(platform::ColorMode mode) {
    watt::reset_program();
    Recording hl({tool::KEY_RIGHT, tool::KEY_RIGHT, tool::KEY_DOWN}, mode);
    static char name[] = "watt";
    static char* argv[] = {name, nullptr};
    hl.run([] { watt::watt_main(1, argv); });
    watt::reset_program();
    return hl.frames;
}

Frames make_watt_list(platform::ColorMode mode) {
    watt::reset_program();
    watt::initvar();
    watt::get_tables();
    watt::column[0].index2 = 1;
    Recording hl({tool::KEY_F1, tool::KEY_ESC}, mode);
    watt::open_screen();
    watt::put_cursor(watt::ROW_SPHEAT, 0);
    hl.run([] { watt::getspheat(watt::ROW_SPHEAT, 0); });
    hl.frames.push_back(now());  // the list closed, the worksheet back
    watt::reset_tables();
    watt::reset_program();
    return hl.frames;
}

Frames make_rtd_pages(platform::ColorMode mode) {
    platform::Headless hl({}, mode);
    rtd::reset_program();
    rtd::read_tables(platform::find_data_file("OHMTABLE.DAT").c_str());
    rtd::make_current(0);
    rtd::main_screen();
    rtd::show_status();
    float lo = rtd::curset.min, hi = lo;
    rtd::print_screen(&lo, &hi, 0);
    Frames f{now()};
    lo = hi + rtd::curset.incr;
    rtd::print_screen(&lo, &hi, 0);
    f.push_back(now());
    rtd::reset_program();
    return f;
}

}  // namespace

const Frames& watt_keys(platform::ColorMode mode) {
    static std::map<platform::ColorMode, Frames> made;
    return once(made, mode, make_watt_keys);
}

const Frames& watt_list(platform::ColorMode mode) {
    static std::map<platform::ColorMode, Frames> made;
    return once(made, mode, make_watt_list);
}

const Frames& rtd_pages(platform::ColorMode mode) {
    static std::map<platform::ColorMode, Frames> made;
    return once(made, mode, make_rtd_pages);
}

}  // namespace bench
