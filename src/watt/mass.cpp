// The mass calculator: density (typed or looked up) times volume (typed or
// computed from a block or a cylinder).
#include "watt/mass.h"

#include <cmath>
#include <limits>

#include "platform/cp437.h"
#include "tool/box.h"
#include "tool/color.h"
#include "tool/getstrs.h"
#include "tool/keys.h"
#include "tool/putxy.h"
#include "tool/select.h"
#include "watt/column.h"
#include "watt/dim_fields.h"
#include "watt/lookup_row.h"
#include "watt/screen.h"
#include "watt/typed.h"
#include "watt/units.h"

namespace watt {

int16_t curcol;

namespace {

constexpr int DENSITY_LINE = 10, VOLUME_LINE = 13, VALUE_X = 46;

void show_value(int y, char code, float v) {
    char buf[16];
    convert_back(code, v, buf);
    tool::putxy("          ", VALUE_X, y);
    tool::putxy(buf, VALUE_X, y);
}

// Entries 0 and 3 edit their value at once, in place of the bar.
int edit_value(int y, char code, float& v) {
    value_field f;
    convert_back(code, v, f.text);
    tool::putattr(tool::BOX, 25, y - 1, 47, y - 1);
    int key = tool::getstring(VALUE_X, y, value_field::LEN, f.text);
    if (!f.untouched() && !typed_number(code, f.text, v)) show_value(y, code, v);
    return key;
}

// A volume too large for the column's field is refused with the dimensions
// that gave it.
bool volume_fits(double v) {
    if (v <= std::numeric_limits<float>::max()) return true;
    error_msg(" Volume too large, not accepted");
    return false;
}

}  // namespace

int massshow(int i) { return i == 2 ? 1 : 0; }

int massextra(int i) {
    col& k = column[curcol];
    if (i == 0) return edit_value(DENSITY_LINE, 'x', k.dens);
    if (i == 3) return edit_value(VOLUME_LINE, 'l', k.vol);
    return 0;
}

void density_table(int c) {
    put_msg("Use cursor keys or PageUp/PageDown. Press RETURN to select.");
    int r = pick_material(
        {6, " Select Density ", "{Material                      Density}", density, ndensity, show_density},
        column[c].index1);
    if (r < 0) return;
    column[c].index1 = static_cast<int16_t>(r);
    column[c].dens = density[r].x;
}

void block_volume(int c) {
    col& k = column[c];
    tool::openwindow(34, 15, 67, 20, " Rectangular block ", "");
    tool::putwindow("Enter dimensions in @.\nLength:\nWidth:\nHeight:\n", dimname[dimunit]);
    dim_field d[] = {offered_dim('d', k.l), offered_dim('d', k.w), offered_dim('d', k.h)};
    edit_dims(43, 17, d);
    tool::closewindow();
    float v[3];
    if (!read_dims(d, v)) return;
    double vol = static_cast<double>(v[0]) * v[1] * v[2];
    if (!volume_fits(vol)) return;
    k.l = v[0], k.w = v[1], k.h = v[2];
    k.vol = static_cast<float>(vol);
}

void cylinder_volume(int c) {
    col& k = column[c];
    tool::openwindow(34, 16, 67, 20, " Cylindrical volume ", "");
    tool::putwindow("Enter dimensions in @.\nDiameter:\nLength:\n", dimname[dimunit]);
    dim_field d[] = {offered_dim('d', 2 * k.radius), offered_dim('d', k.l)};
    edit_dims(46, 18, d);
    tool::closewindow();
    float v[2];
    if (!read_dims(d, v)) return;
    // Twice a radius near the float limit does not fit; it then stays.
    float radius = std::isfinite(v[0]) ? v[0] / 2 : k.radius;
    double vol = static_cast<double>(v[1]) * radius * radius * PI;
    if (!volume_fits(vol)) return;
    k.radius = radius;
    k.l = v[1];
    k.vol = static_cast<float>(vol);
}

int getmass(int row, int c) {
    col& k = column[c];
    put_msg("Enter mass of the @ in @, OR", k.type == TYPE_WARMUP ? "heat sink" : "processed material",
            massname[massunit]);
    lookup();
    int key;
    if (!typed_or_f1(row, c, 'm', ROW_MASS, key)) return key;

    change = 1;
    put_msg("Enter numbers or move bar to lookup/calculate, then press RETURN.");
    tool::openwindow(25, 4, 58, 16, " Calculate Mass ", "");
    tool::putwindow(
        "Calculate mass from volume and\ndensity.  You can enter density\nand volume directly or use \n"
        "lookup/calculate.  Note that\ndensity is in pounds/cubic foot.\nDensity (lb/cu ft):\n"
        "Look up density in table\n────────────────────────────────\nVolume (cu @):\n"
        "Calculate volume of block\nCalculate volume of cylinder"_cp,
        dimname[dimunit]);
    static const int keys[] = {1, 1, 1, 1, 1, 1, tool::KEY_ESC, 0};
    for (;;) {
        show_value(DENSITY_LINE, 'x', k.dens);
        show_value(VOLUME_LINE, 'l', k.vol);
        curcol = static_cast<int16_t>(c);
        int r = tool::select(26, DENSITY_LINE, 0, 6, 6, 32, massshow, keys, massextra);
        if (r == 1)
            density_table(c);
        else if (r == 4)
            block_volume(c);
        else if (r == 5)
            cylinder_volume(c);
        else if (r == 0 || r == 3 || r == 6)
            break;
    }
    tool::closewindow();
    double mass = static_cast<double>(k.dens) * k.vol;
    if (mass > 1e-10) k.vars[ROW_MASS] = mass;
    return tool::KEY_ENTER;
}

}  // namespace watt
