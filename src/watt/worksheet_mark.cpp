#include "watt/worksheet_mark.h"

#include "watt/wat_file.h"

namespace watt {

// The file's own bytes: bit for bit, and nothing a save leaves out counts.
worksheet_mark::worksheet_mark() : saved_(encode_wat(live_wat())) {}

bool worksheet_mark::altered() const { return encode_wat(live_wat()) != saved_; }

}  // namespace watt
