// The two-window instruction browser: a list of topics at the left, the
// chosen topic's page at the right.
#pragma once
#include <cstdint>

#include "tool/select.h"

namespace tool {

// Page area of the browser: the inside of the page window.
constexpr int HELP_PAGE_COLS = 63;
constexpr int HELP_PAGE_LINES = 20;
constexpr int HELP_LABEL_COLS = 13;
constexpr int HELP_MAX_TOPICS = 32;

// What differs between the programs' browsers.
struct help_book {
    const char* const* pages;  // one marked-up text per topic
    int topics;                // at most HELP_MAX_TOPICS
    int topic_bottom;          // last row of the topic window's frame
    int visible;               // lines of the list shown at once
    const char* labels;        // all labels at once, one per line; or null
    show_fn show;              // line painter of the list
    const char* title;         // of the page window
    const char* contact;       // subtitle of the page window
    void (*message)(const char*);
};

// Runs the browser until Esc, starting on page pick and leaving pick on the
// page shown last; both windows are closed on return.
void help_browser(const help_book& book, int16_t& pick);

}  // namespace tool
