// Text from outside (a typed field, an argument, a line of input) made safe
// to show: control characters and bytes that are no character are written
// as \xNN, and a long text is cut, so nothing typed can move a terminal's
// cursor, change its colours or fill a screen.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/charset.h"

namespace tool {

// How text is held: the programs' own CP437, or a locale's charset.
enum class Encoding { cp437, utf8, latin1, ascii };
Encoding encoding_of(platform::Charset cs);

// Characters shown before a cut, which "..." marks.
constexpr size_t SHOWN_MAX = 40;

// text read as from and written as to: a control character (C0, DEL, C1),
// a byte that is no character of from and a character to has not are each
// written as \xNN, byte by byte.
std::string shown_text(std::string_view text, Encoding from, Encoding to, size_t max = SHOWN_MAX);
// A typed field's CP437 text as the screen shows it.
inline std::string show_typed(std::string_view text) { return shown_text(text, Encoding::cp437, Encoding::cp437); }

// Whether c is a control byte of CP437 text (below a blank, or DEL).
inline bool is_control(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }
// s with every control byte turned into a blank.
std::string without_controls(std::string_view s);

}  // namespace tool
