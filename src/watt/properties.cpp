#include "watt/properties.h"

#include <cmath>

#include "platform/cp437.h"
#include "tool/error_window.h"
#include "tool/keys.h"
#include "watt/column.h"
#include "watt/lookup_row.h"
#include "watt/screen.h"

namespace watt {

namespace {

struct property {
    int row;  // where the value goes
    pick_list list;
    int16_t col::*index;
    double most = HUGE_VAL;  // the largest value that means anything
    const char* too_large = nullptr;
};

int property_row(int row, int c, const property& p) {
    lookup();
    int key;
    const double before = column[c].vars[p.row];
    if (!typed_or_f1(row, c, 'x', p.row, key)) {
        if (column[c].vars[p.row] > p.most) {
            column[c].vars[p.row] = before;
            tool::error_msg(p.too_large);
        }
        return key;
    }
    change = 1;
    put_msg("Use cursor keys or PageUp/PageDown. Press RETURN to select.");
    int16_t& index = column[c].*p.index;
    int r = pick_material(p.list, index);
    if (r >= 0) {
        index = static_cast<int16_t>(r);
        column[c].vars[p.row] = p.list.table[r].x;
    }
    return tool::KEY_ENTER;
}

}  // namespace

int getspheat(int row, int c) {
    put_msg("Enter specific heat of the @ in BTU/(lb °F), OR"_cp,
            column[c].type == TYPE_WARMUP ? "heat sink" : "processed material");
    return property_row(row, c,
                        {ROW_SPHEAT,
                         {6, " Select Specific Heat ", "{Material                Specific Heat}", spheat,
                          nspheat, show_spheat},
                         &col::index2});
}

int get_conductivity(int row, int c) {
    put_msg("Enter conductivity of material in (BTU in)/(hr sq ft °F), OR"_cp);
    return property_row(row, c,
                        {ROW_CONDUCTIVITY,
                         {6, " Select Conductivity ", "{Material                 Conductivity}", conduc,
                          nconduc, show_conduc},
                         &col::index1});
}

int get_emissivity(int row, int c) {
    put_msg("Enter emissivity of the surface, OR");
    return property_row(
        row, c,
        {ROW_EMISSIVITY,
         {6, " Select Emissivity ", "{Material                   Emissivity}", emiss, nemiss, show_emiss},
         &col::index1,
         1.0,
         " Emissivity is 0 to 1, not accepted"});
}

int get_latht(int row, int c) {
    put_msg("If material melts or vaporizes in processing, enter latent heat in BTU/lb, OR");
    return property_row(
        row, c,
        {ROW_LATHT,
         {3, " Select Latent Heat ",
          "Values for solids are latent heat of\nfusion (melting). Values for liquids\nare latent "
          "heat of vaporization.\n{Material                  Latent Heat}",
          fusion, nfusion, show_latht},
         &col::index3});
}

}  // namespace watt
