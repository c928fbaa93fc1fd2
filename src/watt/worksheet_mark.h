// What a worksheet save stores, held at one moment so that a command can tell
// afterwards whether it altered anything.
#pragma once
#include "watt/column.h"

namespace watt {

class worksheet_mark {
public:
    worksheet_mark();  // takes the mark
    // True when the worksheet now differs from the mark.
    bool altered() const;

private:
    col columns_[MAXCOL];
    int16_t ncol_;
    int16_t lastshape_, lastshape1_, lastconfig_;
};

}  // namespace watt
