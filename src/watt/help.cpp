#include "watt/help.h"

#include "platform/console.h"
#include "tool/color.h"
#include "tool/help.h"
#include "watt/screen.h"

namespace watt {

int16_t pick = 0;

const char* const help_labels[HELP_TOPICS] = {
    "Introduction ", "How to Use   ", "File         ", "Columns      ", "Print        ", "Units        ",
    "Shortcuts    ", "Total heat   ", "Warmup power ", "Convection   ", "Conduction   ", "Radiation    ",
    "Process heat ", "Experimenting", "Heater       ", "Example 1    ", "Example 2    ", "Example 3    ", "Example 4    ",
    "Example 5    ", "Example 6    ", "About Kavex  ", "Kavex heaters", "Disclaimer   ", "Notice       ",
};

int showhelp(int i) {
    conio::textattr(tool::BOX);
    if (i >= 0 && i < HELP_TOPICS) conio::cputs(help_labels[i]);
    return 0;
}

void help() {
    static const tool::help_book book = {
        help_pages, HELP_TOPICS, 21, 18, nullptr, showhelp, " Instructions ", help_contact, put_msg_text,
    };
    tool::help_browser(book, pick);
}

void reset_help() { pick = 0; }

}  // namespace watt
