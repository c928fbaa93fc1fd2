// What a worksheet save stores, held at one moment so that a command can tell
// afterwards whether it altered anything.
#pragma once
#include <string>

namespace watt {

class worksheet_mark {
public:
    worksheet_mark();  // takes the mark
    // True when a save now would store something else.
    bool altered() const;

private:
    std::string saved_;
};

}  // namespace watt
