// A program that names the other program.
#include "rtd/program.h"
#include "watt/program.h"
