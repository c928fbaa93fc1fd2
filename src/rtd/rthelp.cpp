#include "rtd/rthelp.h"

#include "rtd/screen.h"
#include "tool/help.h"

namespace rtd {

int16_t pick = 0;

const char* const help_labels =
    "Introduction\nSelect table\nPrint\n  to printer\n  to disk\nQuick calc\nCustom table\n  CVD\n  ITS-90\nFile\n"
    "About Kavex\nKavex sensors\nNotice";

void rthelp() {
    static const tool::help_book book = {
        help_pages, HELP_TOPICS, 16, HELP_TOPICS, help_labels, tool::ret0, " Help ", help_contact, putmsg,
    };
    tool::help_browser(book, pick);
}

void reset_help() { pick = 0; }

}  // namespace rtd
