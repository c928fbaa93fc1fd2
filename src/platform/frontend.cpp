/*
 * Keeps a borrowed pointer to the installed front end for the whole program; set_frontend must run
 * before the first use, because asking with none aborts.
 */
#include "platform/frontend.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {
Frontend* current = nullptr;
}

Frontend& frontend() {
    if (!current) {
        std::fputs("internal error: no front end installed\n", stderr);
        std::abort();
    }
    return *current;
}

void set_frontend(Frontend* f) { current = f; }

void end_program(int status, const char* message) {
    frontend().end(status, message);
    std::abort();  // a front end's end() never comes back
}

}  // namespace platform
