#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "rtd/tbl_file.h"
#include "watt/column.h"
#include "watt/units.h"
#include "watt/wat_file.h"

using namespace rtd;

namespace {

// One field of the fixture: its offset and its bytes.
struct Field {
    size_t offset;
    std::string bytes;
};

std::string b(std::initializer_list<int> v) {
    std::string s;
    for (int c : v) s.push_back(static_cast<char>(c));
    return s;
}

// A text field of size bytes, zero after the text.
std::string text(const char* s, size_t size) {
    std::string out(s);
    out.resize(size, '\0');
    return out;
}

// Every non-zero field of the fixture, laid out by hand.
const std::vector<Field> FIELDS = {
    {0, b({0x70, 0x18})},                                      // file mark
    {2, "F"},                                                  // unit
    {3, b({0x01, 0x00})},                                      // type 1
    {5, b({0x00, 0x00, 0x20, 0x41})},                          // incr 10.0f
    {9, b({0x6C, 0xFF})},                                      // from -148 °F
    {11, b({0xF4, 0x01})},                                     // to 500 °F
    {13, b({0x09, 0x00})},                                     // min 9
    {15, b({0x0C, 0x00})},                                     // max 12
    {23, b({0x02, 0x00})},                                     // port COM1
    {25, b({0x84, 0x00})},                                     // 132 characters
    {27, b({0x48, 0x00})},                                     // 72 lines
    {29, b({0x00, 0x00})},                                     // single sheets
    {31, text("OUT", 9)},                                      // print-to-disk name
    {40, text("/tmp/out", 70)},                                // its path
    {110, b({0x01, 0x00})},                                    // single column
    {112, text("PT100", 9)},                                   // table file name
    {121, text("/data/tables", 70)},                           // its path
    {191, b({0x02, 0x00})},                                    // table type 2
    {193, text("PX", 4)},                                      // custom code
    {197, b({0x00, 0x00, 0x7A, 0x44})},                        // R0 1000.0f
    {201, b({0x00, 0x00, 0x00, 0x00})},                        // TCR 0
    {205, b({0xB8, 0xFE})},                                    // min -328 °F
    {207, b({0x1A, 0x06})},                                    // max 1562 °F
    {211, b({0xDE, 0x71, 0x8A, 0x8E, 0xE4, 0xF2, 0x6F, 0x3F})}, // A 0.0039
    {219, b({0x14, 0xFF, 0xFB, 0x7C, 0x29, 0x76, 0xA3, 0xBE})}, // B -5.8e-7
    {227, b({0xC5, 0x35, 0x70, 0x94, 0xC7, 0x78, 0x92, 0xBD})}, // C -4.2e-12
    {235, b({0, 0, 0, 0, 0, 0, 0xD0, 0x3F})},                  // a4 0.25
    {243, b({0, 0, 0, 0, 0, 0, 0xE0, 0xBF})},                  // b4 -0.5
    {251, b({0, 0, 0, 0, 0, 0, 0xC0, 0x3F})},                  // a8 0.125
    {259, b({0, 0, 0, 0, 0, 0, 0xF0, 0xBF})},                  // b8 -1
    {267, text("PX", 4)},                                      // code in force
};

std::string fixture_bytes() {
    std::string s(TBL_BYTES, '\0');
    for (const Field& f : FIELDS) s.replace(f.offset, f.bytes.size(), f.bytes);
    return s;
}

tbl_contents fixture_contents() {
    tbl_contents c{};
    c.set = {'F', 1, 10.0f, {-148, 500}, 9, 12, nullptr, nullptr, nullptr};
    c.printset = {2, 132, 72, 0};
    std::strcpy(c.disk.file, "OUT");
    std::strcpy(c.disk.path, "/tmp/out");
    c.disk.format = 1;
    std::strcpy(c.file.file, "PT100");
    std::strcpy(c.file.path, "/data/tables");
    c.table_type = 2;
    c.custom = {"PX", 1000.0f, 0.0f, -328, 1562, nullptr};
    c.custompt = {0.0039, -5.8e-7, -4.2e-12};
    c.customits = {0.25, -0.5, 0.125, -1.0};
    std::strcpy(c.code, "PX");
    return c;
}

void expect_fixture(const tbl_contents& c) {
    EXPECT_EQ(c.set.unit, 'F');
    EXPECT_EQ(c.set.type, 1);
    EXPECT_EQ(c.set.incr, 10.0f);
    EXPECT_EQ(c.set.r.from, -148);
    EXPECT_EQ(c.set.r.to, 500);
    EXPECT_EQ(c.printset.port, 2);
    EXPECT_EQ(c.printset.chars, 132);
    EXPECT_EQ(c.printset.lines, 72);
    EXPECT_EQ(c.printset.paper, 0);
    EXPECT_STREQ(c.disk.file, "OUT");
    EXPECT_STREQ(c.disk.path, "/tmp/out");
    EXPECT_EQ(c.disk.format, 1);
    EXPECT_STREQ(c.file.file, "PT100");
    EXPECT_STREQ(c.file.path, "/data/tables");
    EXPECT_EQ(c.table_type, 2);
    EXPECT_STREQ(c.custom.code, "PX");
    EXPECT_EQ(c.custom.r0, 1000.0f);
    EXPECT_EQ(c.custom.tcr, 0.0f);
    EXPECT_EQ(c.custom.min, -328);
    EXPECT_EQ(c.custom.max, 1562);
    EXPECT_EQ(c.custompt.a, 0.0039);
    EXPECT_EQ(c.custompt.b, -5.8e-7);
    EXPECT_EQ(c.custompt.c, -4.2e-12);
    EXPECT_EQ(c.customits.a4, 0.25);
    EXPECT_EQ(c.customits.b4, -0.5);
    EXPECT_EQ(c.customits.a8, 0.125);
    EXPECT_EQ(c.customits.b8, -1.0);
    EXPECT_STREQ(c.code, "PX");
}

TEST(TblFile, WritesEveryFieldAtItsOffset) {
    tbl_contents c = fixture_contents();
    // What the record holds past a terminator or in its references never
    // reaches the file.
    c.set.coeff = &custompt;
    c.custom.desc = const_cast<char*>("description");
    std::memcpy(c.file.path + 13, "older path", 10);
    c.code[3] = 'Z';
    const std::string out = encode_tbl(c);
    ASSERT_EQ(out.size(), TBL_BYTES);
    const std::string want = fixture_bytes();
    for (const Field& f : FIELDS) EXPECT_EQ(out.substr(f.offset, f.bytes.size()), f.bytes) << "offset " << f.offset;
    for (size_t ref : {17u, 19u, 21u, 209u}) EXPECT_EQ(out.substr(ref, 2), b({0, 0})) << "reference at " << ref;
    EXPECT_EQ(out, want);
}

TEST(TblFile, ReadsEveryFieldFromItsOffsetAndIgnoresWhatFollows) {
    char desc[] = "running description";
    for (const std::string& in : {fixture_bytes(), fixture_bytes() + "left by a longer file"}) {
        tbl_contents c{};
        c.custom.desc = desc;
        ASSERT_TRUE(decode_tbl(in, c));
        expect_fixture(c);
        EXPECT_EQ(c.custom.desc, desc);  // the custom table keeps its own
    }
}

// One damage to the fixture.
struct Fault {
    const char* what;
    size_t offset;
    std::string bytes;  // written at offset; empty: the file is cut there
};

std::string f32(float v) {
    auto u = std::bit_cast<uint32_t>(v);
    return b({int(u & 0xFF), int(u >> 8 & 0xFF), int(u >> 16 & 0xFF), int(u >> 24)});
}
std::string f64(double v) {
    auto u = std::bit_cast<uint64_t>(v);
    std::string s;
    for (int i = 0; i < 8; ++i) s.push_back(static_cast<char>(u >> (8 * i) & 0xFF));
    return s;
}

TEST(TblFile, RefusesEveryDamageAndLeavesTheRecordAlone) {
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double INF = std::numeric_limits<double>::infinity();
    std::vector<Fault> faults = {
        {"empty", 0, ""},
        {"one byte", 1, ""},
        {"one byte short", TBL_BYTES - 1, ""},
        {"signature", 0, b({0x71, 0x18})},
        {"signature swapped", 0, b({0x18, 0x70})},
        {"unit", 2, "K"},
        {"unit lower case", 2, "c"},
        {"type 2", 3, b({2, 0})},
        {"type -1", 3, b({0xFF, 0xFF})},
        {"incr 0.5", 5, f32(0.5f)},
        {"incr near 0.1", 5, f32(0.1000001f)},
        {"incr NaN", 5, f32(std::numeric_limits<float>::quiet_NaN())},
        {"from above to", 9, b({0xF5, 0x01})},
        {"from equal to to", 9, b({0xF4, 0x01})},
        {"port 4", 23, b({4, 0})},
        {"port -1", 23, b({0xFF, 0xFF})},
        {"chars 19", 25, b({19, 0})},
        {"chars 1000", 25, b({0xE8, 0x03})},
        {"lines 14", 27, b({14, 0})},
        {"lines 1000", 27, b({0xE8, 0x03})},
        {"paper 2", 29, b({2, 0})},
        {"disk name unterminated", 31, std::string(9, 'A')},
        {"disk name lower case", 31, text("out", 9)},
        {"disk name empty", 31, text("", 9)},
        {"disk name with a blank", 31, text("A B", 9)},
        {"disk path unterminated", 40, std::string(70, 'a')},
        {"disk path with a line end", 40, text("/tmp\n", 70)},
        {"format 2", 110, b({2, 0})},
        {"file name with a full stop", 112, text("A.B", 9)},
        {"file name unterminated", 112, std::string(9, 'B')},
        {"file path with a control character", 121, text("/data\x01", 70)},
        {"table type 8", 191, b({8, 0})},
        {"table type -1", 191, b({0xFF, 0xFF})},
        {"custom code unterminated", 193, "PXXX"},
        {"custom code with a control character", 193, text("P\x1b", 4)},
        {"custom R0 infinite", 197, f32(std::numeric_limits<float>::infinity())},
        {"custom TCR NaN", 201, f32(std::numeric_limits<float>::quiet_NaN())},
        {"custom min above max", 205, b({0x1B, 0x06})},
        {"code empty", 267, text("", 4)},
        {"code unterminated", 267, "PXYZ"},
        {"A beyond what the editor takes", 211, f64(0.5)},
        {"C beyond what the editor takes", 227, f64(1.0)},
        {"b8 5.7e54", 259, f64(5.7e54)},
        {"a4 above 1", 235, f64(1.5)},
    };
    const char* names[] = {"A", "B", "C", "a4", "b4", "a8", "b8"};
    for (int i = 0; i < 7; ++i) {
        faults.push_back({names[i], 211u + 8u * i, f64(i % 2 ? NaN : INF)});
        faults.push_back({names[i], 211u + 8u * i, f64(-INF)});
    }

    const tbl_contents before = fixture_contents();
    const std::string before_bytes = encode_tbl(before);
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.what);
        std::string in = fixture_bytes();
        if (f.bytes.empty())
            in.resize(f.offset);
        else
            in.replace(f.offset, f.bytes.size(), f.bytes);
        tbl_contents c = before;
        EXPECT_FALSE(decode_tbl(in, c));
        EXPECT_EQ(encode_tbl(c), before_bytes);
    }
}

// The worksheet file shares the mark; its third byte counts columns.
TEST(TblFile, RefusesAWorksheetFile) {
    watt::wat_contents w{};
    w.ws = watt::start_worksheet();
    w.units = watt::START_UNITS;
    w.printset = dialogs::START_PRINTSET;
    std::strcpy(w.disk.file, "NONAME");
    std::strcpy(w.file.file, "NONAME");
    std::strcpy(w.disk.path, "/tmp");
    std::strcpy(w.file.path, "/tmp");
    const std::string wat = watt::encode_wat(w);
    ASSERT_GE(wat.size(), TBL_BYTES);
    ASSERT_EQ(wat.substr(0, 2), b({0x70, 0x18}));
    tbl_contents c = fixture_contents();
    EXPECT_FALSE(decode_tbl(wat, c));
}

}  // namespace
