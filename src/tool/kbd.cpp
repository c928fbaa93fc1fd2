#include "tool/kbd.h"

#include "platform/console.h"
#include "platform/frontend.h"

namespace tool {

int GETKEY() {
    int first = conio::getch();
    if (first != 0) return first;
    return conio::getch() * 256;
}

int KbdGetC() {
    auto first = static_cast<signed char>(conio::getch());
    if (first > 0) return first;
    auto second = static_cast<signed char>(conio::getch());
    return second * 256;
}

void wait_key_waiting() {
    while (!conio::kbhit() && !platform::frontend().wait_key(50)) {
    }
}

}  // namespace tool
