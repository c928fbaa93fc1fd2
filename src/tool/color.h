// The ten text attributes of the colour scheme, chosen once at start.
#pragma once

namespace tool {

extern int MAIN, MAINHI;
extern int BOX, BOXHI;
extern int BOXREV, BOXREVHI;
extern int MESSAGE, MESSAGEHI;
extern int NORMAL, NORMALHI;

// Picks the colour or the monochrome scheme by the display adapter.
void color();

// The two schemes, for tests and for the start values.
void set_color_scheme();
void set_mono_scheme();

}  // namespace tool
