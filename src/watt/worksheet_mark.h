// What a worksheet save stores, held at one moment so that a command can tell
// afterwards whether it altered anything.
#pragma once
#include "watt/wat_file.h"

namespace watt {

class worksheet_mark {
public:
    worksheet_mark();  // takes the mark
    // True when a save now would store something else.
    bool altered() const;
    // Whether every part a save reads is, byte for byte, as it was marked:
    // then nothing is altered, told without serialising anything.
    bool untouched() const;

private:
    // Byte copies of the parts (the worksheet's columns in use), each
    // compared with its live object alone: a command that stored nothing (a
    // cursor move) is told by one comparison of their bytes; only where they
    // differ are the two saves compared.
    wat_contents before_;
};

}  // namespace watt
