// Numbers typed into the worksheet and its calculators.
#pragma once

namespace watt {

// Converts a typed text by unit kind code, as convert does. A result that is
// not a finite number (too large for its unit) is refused in an error window
// and gives false; out is then left alone.
bool typed_number(char code, const char* text, float& out);

}  // namespace watt
