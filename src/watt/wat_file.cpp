#include "watt/wat_file.h"

#include <cfloat>
#include <cmath>

#include "dialogs/own_file.h"
#include "tool/bytes.h"

namespace watt {

namespace {

constexpr int COL_RESERVED = 48;  // reserved bytes at the end of a column

void put_col(tool::ByteWriter& w, const col& c) {
    w.i16(c.type);
    w.i16(c.autocalc);
    w.text(c.desc, sizeof c.desc);
    for (double v : c.vars) w.f64(v);
    w.i16(c.config);
    for (float v : {c.radius, c.l, c.h, c.w, c.vol, c.dens}) w.f32(v);
    w.i16(c.index1);
    w.i16(c.index2);
    w.i16(c.index3);
    for (int i = 0; i < COL_RESERVED; ++i) w.byte(0);
}

// A value the screen can show: the markers, or a finite number that fits
// the 32-bit cells.
bool sound(double v) { return v == BLANK || v == NOT_USED || (std::isfinite(v) && std::fabs(v) <= FLT_MAX); }

bool get_col(tool::ByteReader& r, col& c) {
    c.type = r.i16();
    c.autocalc = r.i16();
    bool ok = dialogs::get_text(r, c.desc, sizeof c.desc);
    for (double& v : c.vars) {
        v = r.f64();
        ok = ok && sound(v);
    }
    c.config = r.i16();
    for (float* v : {&c.radius, &c.l, &c.h, &c.w, &c.vol, &c.dens}) {
        *v = r.f32();
        ok = ok && std::isfinite(*v);
    }
    c.index1 = r.i16();
    c.index2 = r.i16();
    c.index3 = r.i16();
    for (int i = 0; i < COL_RESERVED; ++i) r.byte();
    return ok && c.type >= TYPE_CONVECTION && c.type <= TYPE_WARMUP;
}

bool in(int16_t v, int lo, int hi) { return v >= lo && v <= hi; }

void put_heater(tool::ByteWriter& w, const heater_settings& h) {
    w.block_head(HEATER_TAG, HEATER_FIELDS_BYTES);
    w.f64(h.margin);
    w.f64(h.volts);
    for (int16_t v : {h.phase, h.elements, h.surface}) w.i16(v);
    for (double v : {h.area, h.length, h.diameter}) w.f64(v);
}

// The rest of a file after the defined bytes, at r. Bytes there that do
// not start with the tag are left over from a longer worksheet the file
// once held and are ignored, as the plain layout has it; a block that does
// is read whole, and what follows it is ignored the same way.
bool get_heater(tool::ByteReader& r, heater_settings& h) {
    h = START_HEATER;
    if (const tool::BlockHead head = r.block_head(HEATER_TAG, HEATER_FIELDS_BYTES); head != tool::BlockHead::fields)
        return head == tool::BlockHead::none;
    h.margin = r.f64();
    h.volts = r.f64();
    for (int16_t* v : {&h.phase, &h.elements, &h.surface}) *v = r.i16();
    for (double* v : {&h.area, &h.length, &h.diameter}) *v = r.f64();
    return r.ok() && heater_settings_sound(h);
}

}  // namespace

wat_contents live_wat() {
    wat_contents c;
    each_live_part(c, [](auto& part, const auto& live) { part = live; });
    return c;
}

void commit_wat(const wat_contents& c) {
    each_live_part(c, [](const auto& part, auto& live) { live = part; });
}

std::string encode_wat(const wat_contents& c) {
    tool::ByteWriter w;
    const worksheet& s = c.ws;
    w.i16(static_cast<int16_t>(dialogs::FILE_SIGNATURE));
    w.i16(s.ncol);
    for (int i = 0; i < s.ncol && i < MAXCOL; ++i) put_col(w, s.column[i]);
    for (int16_t v : {s.firstcol, s.lastconfig, s.lastshape, s.lastshape1}) w.i16(v);
    for (double v : {s.ssheat, s.wuheat, s.totalheat}) w.f64(v);
    const unit_selection& u = c.units;
    for (int16_t v : {u.tempunit, u.dimunit, u.massunit, u.timeunit, u.velunit}) w.i16(v);
    dialogs::put_printset(w, c.printset);
    dialogs::put_names(w, c.disk.file, c.disk.path);
    dialogs::put_names(w, c.file.file, c.file.path);
    put_heater(w, c.heater);
    return w.bytes();
}

bool decode_wat(const std::string& bytes, wat_contents& out) {
    tool::ByteReader r(bytes);
    if (static_cast<uint16_t>(r.i16()) != dialogs::FILE_SIGNATURE) return false;
    wat_contents c = out;
    worksheet& s = c.ws;
    s.ncol = r.i16();
    if (!r.ok() || !in(s.ncol, MINCOL, MAXCOL)) return false;
    if (bytes.size() < static_cast<size_t>(WAT_FIXED_BYTES + COL_BYTES * s.ncol)) return false;
    bool ok = true;
    unsigned types = 0;
    for (int i = 0; i < s.ncol; ++i) {
        ok = get_col(r, s.column[i]) && ok;
        types |= 1u << (s.column[i].type & 15);
    }
    for (int16_t* v : {&s.firstcol, &s.lastconfig, &s.lastshape, &s.lastshape1}) *v = r.i16();
    for (double* v : {&s.ssheat, &s.wuheat, &s.totalheat}) {
        *v = r.f64();
        ok = ok && sound(*v);
    }
    unit_selection& u = c.units;
    for (int16_t* v : {&u.tempunit, &u.dimunit, &u.massunit, &u.timeunit, &u.velunit}) *v = r.i16();
    ok = dialogs::get_printset(r, c.printset, 50, 30) && ok;
    ok = dialogs::get_names(r, c.disk.file, c.disk.path) && ok;
    ok = dialogs::get_names(r, c.file.file, c.file.path) && ok;
    ok = ok && r.ok() && get_heater(r, c.heater);
    ok = ok && r.ok() && types == 0x3Eu && in(s.firstcol, 0, s.ncol - MINCOL);
    ok = ok && in(u.tempunit, 0, UNIT_CHOICES.tempunit - 1) && in(u.dimunit, 0, UNIT_CHOICES.dimunit - 1) &&
         in(u.massunit, 0, UNIT_CHOICES.massunit - 1) && in(u.timeunit, 0, UNIT_CHOICES.timeunit - 1) &&
         in(u.velunit, 0, UNIT_CHOICES.velunit - 1);
    if (!ok) return false;
    out = c;
    return true;
}

}  // namespace watt
