// What the terminal can show and send besides ASCII, read from the locale's
// character set, and how each CP437 byte is shown through it. Where the
// terminal is not UTF-8, lines, corners and shading come from the DEC Special
// Graphics set (as curses' alternate character set does it); the rest from
// Latin-1 or a one-cell ASCII stand-in, so nothing on the screen moves.
#pragma once
#include <cstdint>

namespace platform {

// The character set the terminal shows and sends.
enum class Charset { utf8, latin1, ascii };

// The charset for a CODESET name from nl_langinfo (null: ascii).
Charset charset_from_codeset(const char* codeset);

// The charset of the user's locale (LC_ALL, LC_CTYPE, LANG), read without
// leaving the process in that locale: every file keeps its own fixed bytes.
Charset locale_charset();

// How one CP437 byte goes to the terminal: a DEC Special Graphics byte (shown
// with G0 switched to that set) or a byte of the charset itself. Not used
// for utf8.
struct TermGlyph {
    uint8_t byte;
    bool dec;  // from the DEC Special Graphics set
};
TermGlyph term_glyph(uint8_t cp437_byte, Charset cs);

}  // namespace platform
