// The instructions behind F2: topics at the left, pages at the right.
#pragma once
#include <cstdint>

namespace watt {

constexpr int HELP_TOPICS = 25;
constexpr int FIRST_EXAMPLE = 15;  // "Example 1" .. "Example 6" follow
constexpr int EXAMPLES = 6;

extern const char* const help_pages[HELP_TOPICS];
extern const char* const help_labels[HELP_TOPICS];
extern const char* const help_contact;  // subtitle of the page window
extern int16_t pick;  // the page shown, kept between openings

void help();
// Line painter of the topic list.
int showhelp(int i);
void reset_help();

}  // namespace watt
