// The title page each program opens with: the KAVEX logo word, the
// program's name and a box of maker information over the program's own
// artwork, drawn in graphics; a text window where no graphics can be shown.
// Positions are in virtual units: the screen is 1024 units high and x_width
// wide.
#pragma once
#include <cstdint>

#include "platform/graphics.h"

namespace tool {

// The background artwork and animation of a page: a heating trace that
// warms up and glows, or a fan of rays over bricks.
enum class TitleArt { glowing_trace, ray_fan };

struct title_page {
    TitleArt art;
    const char* name;           // the program's name, in the heading
    const char* info[6];        // the information box, the last "Press a key . . ."
    const char* text_lines[3];  // contact lines of the text title; unused ones null
    const char* skip_variable;  // set, and not "0", this environment variable skips the page; null: none
};

extern int graphdriver, graphmode;
extern int graphcard;  // 1 when graphics started, 0 for the text title
extern int max_x, max_y;
extern double ar;
extern float xscale, yscale;
extern int x_width;
extern int head_size, text_size;
extern int tcolor;
extern int White, Blue, Red, Cyan, Yellow, Black, Gray;

// The whole start-up step: the page until a key, the key read and
// discarded, the text screen back. Skipped when the front end does not want
// a title (--no-title, scripted tests) or the page's skip variable is set.
void show_title(const title_page& page);
// Whether a title page's skip variable, set to value, asks to skip it.
bool title_skipped_by_env(const char* value);

// The page; returns when a key is waiting (the key is left unread).
void title(const title_page& page);
// Starts graphics and fills the globals; graphcard 0 when it cannot.
void setup();
void title_screen(const title_page& page);
void text_title(const title_page& page);
// Back to the text screen after the page.
void restorecrtmode();

// Fills the globals for fb as setup does, and draws on it from now on
// (tests and benchmarks draw a page without a front end showing it).
void use_framebuffer(platform::Framebuffer* fb);

int draw_kavex(int x, int y, int size, int fill);
int kavex_width(int size);
void draw_letter(int x, int y, int size, int npoints, const int* l, int fill);
void shadowbox(int x1, int y1, int x2, int y2);
void background(TitleArt art);
void graphline();       // the trace's warm-up curve
void graphline(int y);  // one ray of the fan
void on_off();
// Waits delay ticks of the 18.2 Hz BIOS clock, the page shown meanwhile (the
// front end's pause counts milliseconds).
void pause(int delay);

}  // namespace tool
