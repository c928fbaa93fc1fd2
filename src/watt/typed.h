// Numbers typed into the worksheet and its calculators.
#pragma once
#include <string>

namespace watt {

// Converts a typed text by unit kind code, as convert does, into out: ""
// when taken, else why not. Text that is neither blank nor a number
// (" Not a number: 3kg"), and a result that is not a finite number (too
// large for its unit), are refused; out is then left alone.
std::string typed_refusal(char code, const char* text, float& out);

// typed_refusal, with a refusal shown in an error window and false.
bool typed_number(char code, const char* text, float& out);

}  // namespace watt
