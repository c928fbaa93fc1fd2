// The presenter against the tests' terminal model: frames edited by the
// input, each frame's bytes applied to the model, which must then show the
// screen exactly, in every colour mode and with or without REP, ECH and
// back-colour erase, at 80x25 and on a larger terminal.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "../tests/support/terminal_model.h"
#include "platform/presenter.h"
#include "platform/video.h"

namespace {

struct Input {
    const uint8_t* p;
    size_t n;
    uint8_t next() {
        if (n == 0) return 0;
        --n;
        return *p++;
    }
    bool done() const { return n == 0; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in{data, size};
    const uint8_t setup = in.next();
    const auto mode = static_cast<platform::ColorMode>(setup % 5);
    platform::PresenterCaps caps;
    caps.rep = setup & 0x08;
    caps.ech = setup & 0x10;
    caps.bce = setup & 0x20;
    caps.rep_wide = caps.rep && (setup & 0x40);
    const bool exact = setup & 0x80;
    platform::Presenter presenter(mode, platform::Charset::utf8, caps);
    model::Terminal term(exact ? 80 : 100, exact ? 25 : 30, caps);
    presenter.set_size(term.cols, term.rows);

    static platform::Screen screen;
    for (auto& line : screen)
        for (auto& c : line) c = platform::Cell{' ', 0x07};
    platform::Cursor cur{};
    for (int frame = 0; frame < 64 && !in.done(); ++frame) {
        // a run of one cell or a glyph repeated, then the cursor
        for (int edits = in.next() % 8; edits > 0 && !in.done(); --edits) {
            const int r = in.next() % platform::SCREEN_ROWS, c = in.next() % platform::SCREEN_COLS;
            const int len = 1 + in.next() % 40;
            const uint8_t ch = in.next(), attr = in.next();
            const bool vary = ch & 1;
            for (int k = 0; k < len && c + k < platform::SCREEN_COLS; ++k)
                screen[r][c + k] = platform::Cell{vary ? static_cast<uint8_t>(ch + k) : ch, attr};
        }
        const uint8_t how = in.next();
        cur = platform::Cursor{in.next() % (platform::SCREEN_COLS + 2) - 1, in.next() % platform::SCREEN_ROWS,
                               (how & 3) != 0};
        if (how & 0x80) presenter.invalidate();
        if (!term.apply(presenter.update(screen, cur))) std::abort();
        if (!term.differs(model::target_of(screen, cur, mode)).empty()) std::abort();
    }
    return 0;
}
