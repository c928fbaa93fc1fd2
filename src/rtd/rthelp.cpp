#include "rtd/rthelp.h"

#include "platform/video.h"
#include "rtd/screen.h"
#include "tool/help.h"

namespace rtd {

int16_t pick = 0;

const char* const help_labels =
    "Introduction\nSelect table\nPrint\n  to printer\n  to disk\nQuick calc\n  Tolerance\n  Lead wires\nCustom table\n  CVD\n  ITS-90\n  Fit\nFile\n"
    "About Kavex\nKavex sensors\nNotice";

void rthelp() {
    static const tool::help_book book = {
        help_pages, HELP_TOPICS, 3 + HELP_TOPICS, HELP_TOPICS, help_labels, tool::ret0, " Help ", help_contact, putmsg,
    };
    // On 24 lines the table's status line goes while the help is up: the
    // help window reaches down to the row that goes otherwise, its frame and
    // the contact line with it.
    const platform::ShortScreen main = platform::short_screen;
    platform::short_screen.fallback = 24;
    tool::help_browser(book, pick);
    platform::short_screen = main;
}

void reset_help() { pick = 0; }

}  // namespace rtd
