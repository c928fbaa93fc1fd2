#include "watt/worksheet_mark.h"

#include <cstring>

namespace watt {

namespace {

// Bit for bit: a value that prints the same may still be stored differently.
template <class T>
bool same(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Field by field, so padding never counts. The description is compared as
// text: the field editor keeps its edit flag in the byte after it.
bool same_column(const col& a, const col& b) {
    return same(a.type, b.type) && same(a.autocalc, b.autocalc) && std::strncmp(a.desc, b.desc, DESC_SIZE) == 0 &&
           same(a.vars, b.vars) && same(a.config, b.config) && same(a.radius, b.radius) && same(a.l, b.l) &&
           same(a.h, b.h) && same(a.w, b.w) && same(a.vol, b.vol) && same(a.dens, b.dens) &&
           same(a.index1, b.index1) && same(a.index2, b.index2) && same(a.index3, b.index3);
}

}  // namespace

worksheet_mark::worksheet_mark()
    : ncol_(ncol), lastshape_(lastshape), lastshape1_(lastshape1), lastconfig_(lastconfig) {
    std::memcpy(columns_, column, sizeof columns_);
}

bool worksheet_mark::altered() const {
    if (ncol != ncol_ || lastshape != lastshape_ || lastshape1 != lastshape1_ || lastconfig != lastconfig_) return true;
    for (int k = 0; k < ncol && k < MAXCOL; ++k)
        if (!same_column(column[k], columns_[k])) return true;
    return false;
}

}  // namespace watt
