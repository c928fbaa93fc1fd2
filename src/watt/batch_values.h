// Values as the runs without the screen write them for scripts.
#pragma once
#include <string>

namespace watt {

// A stored value in its shortest exact form: a value typed in (kept at
// the precision of a float) as that float, a computed one as the double;
// "" for a row without a value.
std::string value_text(double v);

// The worksheet's name as the file menu shows it: "REFLOW.WAT".
std::string worksheet_name();

}  // namespace watt
