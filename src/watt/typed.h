// Numbers typed into the worksheet and its calculators.
#pragma once

namespace watt {

// Converts a typed text by unit kind code, as convert does. Text that is
// neither blank nor a number (" Not a number: 3kg"), and a result that is
// not a finite number (too large for its unit), are refused in an error
// window and give false; out is then left alone.
bool typed_number(char code, const char* text, float& out);

}  // namespace watt
