#include "rtd/tbl_file.h"

#include <cmath>
#include <cstring>

#include "dialogs/own_file.h"
#include "rtd/table_rules.h"
#include "tool/bytes.h"
#include "tool/scan.h"

namespace rtd {

namespace {

// The file keeps room for the record's references (coefficient set, the two
// equations, the custom description); they mean nothing outside the run.
constexpr int16_t NO_REFERENCE = 0;

bool in(int v, int lo, int hi) { return v >= lo && v <= hi; }

bool is_increment(float v) { return v == 0.1f || v == 1.0f || v == 10.0f; }

// The table a slot names, with the file's own custom table in slot cust.
const table& slot_table(const tbl_contents& c, int slot) { return slot == cust ? c.custom : table_list[slot]; }

// The block after the defined bytes that carries what the custom ITS-90
// set holds beyond a4 b4 a8 b8: a tag, the length of what follows, the
// cubic term and the subrange of the upper set. Written only when the set
// has them, so every other file keeps its 271 bytes.
constexpr char EXT_TAG[tool::BLOCK_TAG_BYTES] = {'D', 'E', 'V', '7'};
constexpr int16_t EXT_FIELD_BYTES = 10;

bool needs_extension(const custitscoeff& k) { return k.subrange != 8 || k.c != 0.0; }

// Reads the block into k when bytes past the defined ones start with its
// tag: false when it is damaged (too short, another length, fields the
// program does not make). Other bytes there are left alone, as a reader of
// the plain layout leaves them.
bool get_extension(const std::string& bytes, custitscoeff& k) {
    const std::string rest = bytes.substr(TBL_BYTES);
    tool::ByteReader r(rest);
    if (const tool::BlockHead head = r.block_head(EXT_TAG, EXT_FIELD_BYTES); head != tool::BlockHead::fields)
        return head == tool::BlockHead::none;
    custitscoeff e = k;
    e.c = r.f64();
    e.subrange = r.i16();
    if (!r.ok() || !std::isfinite(e.c) || !its_set_in_range(e)) return false;
    k = e;
    return true;
}

bool is_range(const table& k, range r) { return k.min == r.from && k.max == r.to; }

// The table types a custom table of this code and TCR can have: a custom
// platinum curve (TCR 0, its own code and range), or a new R0 on a
// catalogue table, whose code then ends in X ("PX" from "PI" or "P1").
bool custom_type_fits(const table& k, int16_t type, const custitscoeff& its) {
    const bool px = std::strcmp(k.code, "PX") == 0, pix = std::strcmp(k.code, "PIX") == 0;
    if (k.tcr == 0.0f)
        return (px && type == TYPE_PT_CUSTOM && is_range(k, CUSTOM_CVD_RANGE)) ||
               (pix && type == TYPE_ITS_CUSTOM && is_range(k, custom_its_range(its)));
    const int16_t family = table_type_of(k.code, -1);
    if (family == TYPE_PT || family == TYPE_ITS) return type == family || (px && type == TYPE_ITS);
    return type == family;
}

// A custom slot the program could have made: empty as at the start, or a
// custom table whose curve holds its range; for a new R0 on a catalogue
// table the TCR passes the catalogue's checks. type is the table type it
// has, or -1 when it is not the table in force.
bool custom_slot_sound(const table& k, int16_t type, const custitscoeff& its) {
    if (k.code[0] == '\0') return k.r0 == 0.0f && k.tcr == 0.0f && k.min == 0 && k.max == 0 && type < 0;
    const size_t n = std::strlen(k.code);
    if (n < 2 || k.code[n - 1] != 'X' || table_type_of(k.code, -1) < 0) return false;
    if (!tool::within(k.r0, R0_LOWEST, R0_HIGHEST) || k.min >= k.max) return false;
    if (type < 0) {
        type = k.tcr != 0.0f ? table_type_of(k.code, -1) : k.code[1] == 'I' ? TYPE_ITS_CUSTOM : TYPE_PT_CUSTOM;
    }
    if (!custom_type_fits(k, type, its)) return false;
    if (k.tcr != 0.0f && !tcr_refusal(type, k.tcr).empty()) return false;
    return curve_covers(type, k.tcr, k.r0, k.min, k.max);
}

// The custom coefficients the editors take: none yet, or in their ranges.
bool coefficients_sound(const coeff& pt, const custitscoeff& its) {
    const bool no_cvd = pt.a == 0.0 && pt.b == 0.0 && pt.c == 0.0;
    return (no_cvd || cvd_in_range(pt.a, pt.b, pt.c)) && its_set_in_range(its);
}

}  // namespace

tbl_contents live_tbl() {
    tbl_contents c;
    c.set = curset;
    c.printset = dialogs::printset;
    c.disk = dialogs::diskset;
    c.file = dialogs::fileset;
    c.table_type = table_type;
    c.custom = table_list[cust];
    c.custompt = custompt;
    c.customits = customits;
    const char* code = t >= 0 && t < TABLE_SLOTS ? table_list[t].code : element;
    std::memcpy(c.code, code, sizeof c.code);
    return c;
}

std::string encode_tbl(const tbl_contents& c) {
    tool::ByteWriter w;
    w.i16(static_cast<int16_t>(dialogs::FILE_SIGNATURE));
    const settings& s = c.set;
    w.byte(static_cast<uint8_t>(s.unit));
    w.i16(s.type);
    w.f32(s.incr);
    for (int16_t v : {s.r.from, s.r.to, s.min, s.max, NO_REFERENCE, NO_REFERENCE, NO_REFERENCE}) w.i16(v);
    dialogs::put_printset(w, c.printset);
    dialogs::put_names(w, c.disk.file, c.disk.path);
    w.i16(c.disk.format);
    dialogs::put_names(w, c.file.file, c.file.path);
    w.i16(c.table_type);
    const table& k = c.custom;
    w.text(k.code, sizeof k.code);
    w.f32(k.r0);
    w.f32(k.tcr);
    for (int16_t v : {k.min, k.max, NO_REFERENCE}) w.i16(v);
    for (double v : {c.custompt.a, c.custompt.b, c.custompt.c}) w.f64(v);
    for (double v : {c.customits.a4, c.customits.b4, c.customits.a8, c.customits.b8}) w.f64(v);
    w.text(c.code, sizeof c.code);
    if (needs_extension(c.customits)) {
        w.block_head(EXT_TAG, EXT_FIELD_BYTES);
        w.f64(c.customits.c);
        w.i16(c.customits.subrange);
    }
    return w.bytes();
}

bool decode_tbl(const std::string& bytes, tbl_contents& out) {
    if (bytes.size() < TBL_BYTES) return false;
    tool::ByteReader r(bytes);
    if (static_cast<uint16_t>(r.i16()) != dialogs::FILE_SIGNATURE) return false;
    tbl_contents c = out;

    settings& s = c.set;
    s.unit = static_cast<char>(r.byte());
    s.type = r.i16();
    s.incr = r.f32();
    for (int16_t* v : {&s.r.from, &s.r.to, &s.min, &s.max}) *v = r.i16();
    for (int i = 0; i < 3; ++i) r.i16();
    bool ok = (s.unit == 'C' || s.unit == 'F') && in(s.type, 0, 1) && is_increment(s.incr) && s.r.from < s.r.to;

    ok = dialogs::get_printset(r, c.printset, 20, 15) && ok;

    ok = dialogs::get_names(r, c.disk.file, c.disk.path) && ok;
    c.disk.format = r.i16();
    ok = ok && in(c.disk.format, 0, 1);
    ok = dialogs::get_names(r, c.file.file, c.file.path) && ok;

    c.table_type = r.i16();
    ok = ok && in(c.table_type, TYPE_PT, TYPE_H);

    table& k = c.custom;
    ok = dialogs::get_text(r, k.code, sizeof k.code) && ok;
    k.r0 = r.f32();
    k.tcr = r.f32();
    k.min = r.i16();
    k.max = r.i16();
    r.i16();
    ok = ok && std::isfinite(k.r0) && std::isfinite(k.tcr) && k.min <= k.max;

    for (double* v : {&c.custompt.a, &c.custompt.b, &c.custompt.c, &c.customits.a4, &c.customits.b4,
                      &c.customits.a8, &c.customits.b8}) {
        *v = r.f64();
        ok = ok && std::isfinite(*v);
    }
    // A file without the block has the plain set's meaning.
    c.customits.c = 0.0;
    c.customits.subrange = 8;
    ok = dialogs::get_text(r, c.code, sizeof c.code) && ok;
    ok = ok && c.code[0] != '\0' && r.ok() && get_extension(bytes, c.customits) &&
         coefficients_sound(c.custompt, c.customits);
    if (!ok) return false;
    out = c;  // the custom description stays the running one

    return true;
}

int tbl_slot(const tbl_contents& c) {
    for (int i = 0; i < ntables && i < MAX_TABLES; ++i)
        if (std::strcmp(table_list[i].code, c.code) == 0) return i;
    if (std::strcmp(c.custom.code, c.code) == 0) return cust;
    return -1;
}

bool tbl_curve_fits(const tbl_contents& c, int slot) {
    const table& tb = slot_table(c, slot);
    const bool custom = slot == cust;
    if (!custom_slot_sound(c.custom, custom ? c.table_type : int16_t{-1}, c.customits)) return false;
    if (!custom && c.table_type != table_type_of(tb.code, -1)) return false;
    if (c.table_type == TYPE_PT_CUSTOM && !cvd_in_range(c.custompt.a, c.custompt.b, c.custompt.c)) return false;
    return tb.r0 > 0.0f && curve_fits(c.table_type, tb.tcr);
}

tbl_fault place_tbl(const std::string& bytes, tbl_contents& c, int& slot) {
    c = live_tbl();
    if (!decode_tbl(bytes, c)) return tbl_fault::not_a_table_file;
    // The catalogue may have changed since the file was saved.
    slot = tbl_slot(c);
    if (slot < 0) return tbl_fault::not_in_catalogue;
    return tbl_curve_fits(c, slot) ? tbl_fault::ok : tbl_fault::not_a_table_file;
}

void commit_tbl(const tbl_contents& file, int slot) {
    tbl_contents c = file;
    const table& tb = slot_table(c, slot);
    range& r = c.set.r;
    if (tb.min > r.from) r.from = tb.min;
    if (tb.max < r.to) r.to = tb.max;
    // A range wholly outside the table's leaves nothing to show: take the table's.
    if (r.from > r.to) r = {tb.min, tb.max};
    assign_equation(c.table_type, tb.tcr, &c.set.coeff, &c.set.rtd_temperature, &c.set.rtd_resistance);

    curset = c.set;
    dialogs::printset = c.printset;
    dialogs::diskset = c.disk;
    dialogs::fileset = c.file;
    table_type = c.table_type;
    table_list[cust] = c.custom;
    custompt = c.custompt;
    customits = c.customits;
    std::memcpy(element, c.code, sizeof element);
    t = static_cast<int16_t>(slot);
    // A table came from the file: Esc in the chooser keeps it.
    in_force.first = 0;
    set_min_max();
}

}  // namespace rtd
