// A platform header that names the toolkit above it, and a variable of the
// programs.
#pragma once
#include <string>

#include "platform/lower.h"
#include "tool/box.h"

inline const char* port_variable() { return "KAVEX_LPT1"; }
