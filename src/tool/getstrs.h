// Field editors. A field buffer holds at least maxlen + 2 bytes: the text,
// its terminator and, at s[maxlen + 1], the edit flag: 1 when the value is
// unchanged or abandoned with Esc, 0 when edited and confirmed.
#pragma once

namespace tool {

int getstring(int col, int row, int maxlen, char* s);
int getlongstring(int col, int row, int showlen, int maxlen, char* s);
int getstrs(int x1, int y1, int numstrs, char** a, int* maxlen);

}  // namespace tool
