// A toolkit header that includes only what is below it.
#pragma once
#include "platform/lower.h"
#include "tool/other.h"
