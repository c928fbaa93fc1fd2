// A platform header that names the toolkit above it.
#pragma once
#include <string>

#include "platform/lower.h"
#include "tool/box.h"
