// The help behind H and Alt-H: topics at the left, pages at the right.
#pragma once
#include <cstdint>

namespace rtd {

constexpr int HELP_TOPICS = 16;

extern const char* const help_pages[HELP_TOPICS];
extern const char* const help_labels;  // all labels, one a line
extern const char* const help_contact;  // subtitle of the page window
extern int16_t pick;                    // the page shown, kept between openings

void rthelp();
void reset_help();

}  // namespace rtd
