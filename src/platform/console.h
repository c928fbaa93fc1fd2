// Text console operations over the cell array, in the manner of a DOS
// console library: a cursor, a current attribute, a text window, output at
// the cursor, rectangle copies and an unechoed keyboard. Coordinates are
// 1-based (columns 1..80, rows 1..25).
#pragma once
#include <cstdint>

namespace conio {

void gotoxy(int x, int y);          // relative to the text window
int wherex();
int wherey();
void textattr(int attr);
int gettextattr();
void window(int left, int top, int right, int bottom);
void clrscr();
void clreol();
void putch(int c);
void cputs(const char* s);
int cprintf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Rectangles of cells, two bytes each (character then attribute), row by row.
bool gettext(int left, int top, int right, int bottom, void* dest);
bool puttext(int left, int top, int right, int bottom, const void* src);
bool movetext(int left, int top, int right, int bottom, int destleft, int desttop);

// Keyboard: a byte per call; an extended key arrives as 0 and then its scan
// code. getch waits (and shows the screen first); kbhit does not wait.
int getch();
bool kbhit();

// Returns to the text mode in use at start: full-screen window, attribute
// light grey on black, cursor shown. Does not clear.
void textmode_reset();

// Hides or shows the hardware cursor.
void set_cursor_visible(bool on);

// Forgets queued key bytes and puts the console back to its start state
// (no cell cursor marked).
void reset();

}  // namespace conio
