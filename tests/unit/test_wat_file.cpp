// The worksheet file layout, field by field, and the reader's refusals.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <new>
#include <string>

#include "watt/wat_file.h"
#include "watt/worksheet_mark.h"

using namespace watt;

namespace {

// A five-column worksheet with a distinct value in every field.
wat_contents sample() {
    wat_contents c{};
    c.ws = start_worksheet();
    col& w = c.ws.column[0];
    w.autocalc = 0;
    std::strcpy(w.desc, "Platen");
    for (int r = 1; r < NROWS; ++r) w.vars[r] = type_uses_row(w.type, r) ? 10.0 * r : NOT_USED;
    w.vars[ROW_TIME] = BLANK;
    w.config = 3;
    w.radius = 1.5f;
    w.l = 2.5f;
    w.h = 3.5f;
    w.w = 4.5f;
    w.vol = 5.5f;
    w.dens = 6.5f;
    w.index1 = 7;
    w.index2 = 8;
    w.index3 = 9;
    std::strcpy(c.ws.column[4].desc, "Last");
    c.ws.firstcol = 0;
    c.ws.lastconfig = 2;
    c.ws.lastshape = 3;
    c.ws.lastshape1 = 4;
    c.ws.ssheat = 111.25;
    c.ws.wuheat = 222.5;
    c.ws.totalheat = 333.75;
    c.units = {1, 2, 1, 0, 2};
    c.printset = {2, 132, 72, 0};
    std::strcpy(c.disk.file, "REPORT");
    std::strcpy(c.disk.path, "/tmp/out");
    std::strcpy(c.file.file, "OVEN");
    std::strcpy(c.file.path, "/home/eng");
    c.heater = {35, 480, PHASE_DELTA, 6, SURFACE_TUBULAR, 0.25, 1.5, 0.05};
    return c;
}

template <class T>
std::string le(T v) {
    std::string s(sizeof v, '\0');
    std::memcpy(s.data(), &v, sizeof v);  // the test machine is little-endian
    return s;
}
std::string field(const char* text, size_t size) {
    std::string s(size, '\0');
    std::memcpy(s.data(), text, std::strlen(text));
    return s;
}
void poke(std::string& bytes, size_t at, const std::string& v) { bytes.replace(at, v.size(), v); }

constexpr size_t T5 = 4 + 241 * 5;  // where the fields after five columns start

struct Field {
    size_t offset;
    std::string bytes;
};

// Every field of the sample at its offset.
std::vector<Field> sample_fields() {
    const size_t c0 = 4;
    std::vector<Field> f = {
        {0, "\x70\x18"},
        {2, le<int16_t>(5)},
        {c0 + 0, le<int16_t>(TYPE_WARMUP)},
        {c0 + 2, le<int16_t>(0)},
        {c0 + 4, field("Platen", 13)},
        {c0 + 17, le<double>(0)},
        {c0 + 17 + 8 * ROW_AMB, le<double>(10)},
        {c0 + 17 + 8 * ROW_TF, le<double>(30)},
        {c0 + 17 + 8 * ROW_SAREA, le<double>(NOT_USED)},
        {c0 + 17 + 8 * ROW_TIME, le<double>(BLANK)},
        {c0 + 17 + 8 * ROW_HEAT, le<double>(170)},
        {c0 + 161, le<int16_t>(3)},
        {c0 + 163, le<float>(1.5f) + le<float>(2.5f) + le<float>(3.5f) + le<float>(4.5f) + le<float>(5.5f) +
                       le<float>(6.5f)},
        {c0 + 187, le<int16_t>(7) + le<int16_t>(8) + le<int16_t>(9)},
        {c0 + 193, std::string(48, '\0')},
        {c0 + 241, le<int16_t>(TYPE_CONVECTION)},
        {c0 + 241 * 4 + 4, field("Last", 13)},
        {T5, le<int16_t>(0) + le<int16_t>(2) + le<int16_t>(3) + le<int16_t>(4)},
        {T5 + 8, le<double>(111.25) + le<double>(222.5) + le<double>(333.75)},
        {T5 + 32, le<int16_t>(1) + le<int16_t>(2) + le<int16_t>(1) + le<int16_t>(0) + le<int16_t>(2)},
        {T5 + 42, le<int16_t>(2) + le<int16_t>(132) + le<int16_t>(72) + le<int16_t>(0)},
        {T5 + 50, field("REPORT", 9) + field("/tmp/out", 70)},
        {T5 + 129, field("OVEN", 9) + field("/home/eng", 70)},
        {T5 + 208, std::string("HTR1") + le<int16_t>(46) + le<double>(35) + le<double>(480) +
                       le<int16_t>(PHASE_DELTA) + le<int16_t>(6) + le<int16_t>(SURFACE_TUBULAR) + le<double>(0.25) +
                       le<double>(1.5) + le<double>(0.05)},
    };
    return f;
}

bool same(const wat_contents& a, const wat_contents& b) { return encode_wat(a) == encode_wat(b); }

}  // namespace

TEST(WatFile, EveryFieldIsWrittenAtItsOffset) {
    std::string bytes = encode_wat(sample());
    ASSERT_EQ(bytes.size(), 1417u + HEATER_BLOCK_BYTES);
    for (const Field& f : sample_fields())
        EXPECT_EQ(bytes.substr(f.offset, f.bytes.size()), f.bytes) << "offset " << f.offset;
}

TEST(WatFile, AHandBuiltFileReadsIntoEveryField) {
    // Built from the offsets alone, starting from a default worksheet file.
    wat_contents start{};
    start.ws = start_worksheet();
    start.units = START_UNITS;
    start.printset = dialogs::START_PRINTSET;
    std::strcpy(start.file.file, "NONAME");
    std::strcpy(start.disk.file, "NONAME");
    std::string bytes = encode_wat(start);
    for (const Field& f : sample_fields()) poke(bytes, f.offset, f.bytes);
    // Rows the sample leaves at their defaults are the ones not in the table.
    wat_contents expect = sample();
    for (int r = 1; r < NROWS; ++r)
        if (r != ROW_AMB && r != ROW_TF && r != ROW_SAREA && r != ROW_TIME && r != ROW_HEAT)
            poke(bytes, 4 + 17 + 8 * r, le<double>(expect.ws.column[0].vars[r]));

    wat_contents got = start;
    ASSERT_TRUE(decode_wat(bytes, got));
    EXPECT_TRUE(same(got, expect));
    EXPECT_STREQ(got.ws.column[0].desc, "Platen");
    EXPECT_EQ(got.ws.column[0].vars[ROW_TIME], BLANK);
    EXPECT_EQ(got.ws.column[0].vars[ROW_SAREA], NOT_USED);
    EXPECT_EQ(got.units.velunit, 2);
    EXPECT_EQ(got.printset.chars, 132);
    EXPECT_STREQ(got.file.path, "/home/eng");
}

TEST(WatFile, TwentyColumnsRoundTripAndColumnsPastTheCountKeepTheirValues) {
    wat_contents c = sample();
    for (int i = 5; i < MAXCOL; ++i) c.ws.column[i] = c.ws.column[i % 5];
    c.ws.ncol = MAXCOL;
    c.ws.firstcol = 15;
    std::string bytes = encode_wat(c);
    ASSERT_EQ(bytes.size(), 212u + 241u * 20u + HEATER_BLOCK_BYTES);
    wat_contents back = sample();
    ASSERT_TRUE(decode_wat(bytes, back));
    EXPECT_EQ(encode_wat(back), bytes);

    // A five-column file read over a twenty-column worksheet leaves
    // columns 5..19 as they were.
    wat_contents five = sample();
    std::strcpy(back.ws.column[7].desc, "Kept");
    ASSERT_TRUE(decode_wat(encode_wat(five), back));
    EXPECT_EQ(back.ws.ncol, 5);
    EXPECT_STREQ(back.ws.column[7].desc, "Kept");
}

TEST(WatFile, BytesAfterTheEndAreIgnored) {
    std::string bytes = encode_wat(sample()) + std::string(300, '\x55');
    wat_contents got{};
    ASSERT_TRUE(decode_wat(bytes, got));
    EXPECT_TRUE(same(got, sample()));
}

TEST(WatFile, DamagedOrForeignFilesAreRefusedAndChangeNothing) {
    const std::string good = encode_wat(sample());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"one byte", "\x70"},
        {"signature only", "\x70\x18"},
        {"wrong signature", "\x71\x18" + good.substr(2)},
        {"four columns", good.substr(0, 2) + le<int16_t>(4) + good.substr(4)},
        {"21 columns", good.substr(0, 2) + le<int16_t>(21) + good.substr(4)},
        {"shorter than its count", good.substr(0, 1416)},
        {"a table file", "\x70\x18" "C" + std::string(268, '\0')},
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
    auto with = [&](const char* what, size_t at, const std::string& v) {
        std::string b = good;
        poke(b, at, v);
        all.push_back({what, b});
    };
    with("type 0", 4, le<int16_t>(0));
    with("type 6", 4, le<int16_t>(6));
    with("no warmup column", 4, le<int16_t>(TYPE_CONVECTION));
    with("NaN row", 4 + 17 + 8, le<double>(nan));
    with("infinite total", T5 + 24, le<double>(inf));
    with("row beyond a 32-bit cell", 4 + 17 + 8, le<double>(1e300));
    with("NaN dimension", 4 + 163, le<float>(std::numeric_limits<float>::quiet_NaN()));
    with("unterminated description", 4 + 4, std::string(13, 'A'));
    with("control byte in description", 4 + 4, field("A\rB", 13));
    with("firstcol past the last five", T5, le<int16_t>(1));
    with("temperature unit 2", T5 + 32, le<int16_t>(2));
    with("dimension unit 3", T5 + 34, le<int16_t>(3));
    with("velocity unit -1", T5 + 40, le<int16_t>(-1));
    with("port 4", T5 + 42, le<int16_t>(4));
    with("49 characters a line", T5 + 44, le<int16_t>(49));
    with("29 lines a page", T5 + 46, le<int16_t>(29));
    with("paper 2", T5 + 48, le<int16_t>(2));
    with("unterminated disk path", T5 + 59, std::string(70, 'p'));
    with("unterminated name", T5 + 129, std::string(9, 'N'));
    with("lower-case name", T5 + 129, field("oven", 9));
    with("name with a blank", T5 + 129, field("MY OVEN", 9));
    constexpr size_t H = T5 + 208;  // the heater block
    all.push_back({"heater block cut short", good.substr(0, good.size() - 1)});
    all.push_back({"heater tag alone", good.substr(0, H + 4)});
    with("heater length 45", H + 4, le<int16_t>(45));
    with("heater length 47", H + 4, le<int16_t>(47));
    with("margin -1 %", H + 6, le<double>(-1));
    with("margin 101 %", H + 6, le<double>(101));
    with("NaN margin", H + 6, le<double>(nan));
    with("0 volts", H + 14, le<double>(0));
    with("infinite volts", H + 14, le<double>(inf));
    with("phase 3", H + 22, le<int16_t>(3));
    with("phase -1", H + 22, le<int16_t>(-1));
    with("no elements", H + 24, le<int16_t>(0));
    with("1000 elements", H + 24, le<int16_t>(1000));
    with("surface kind 3", H + 26, le<int16_t>(3));
    with("negative area", H + 28, le<double>(-0.5));
    with("NaN length", H + 36, le<double>(nan));
    with("infinite diameter", H + 44, le<double>(inf));

    for (const Case& c : all) {
        wat_contents got = sample();
        std::strcpy(got.ws.column[9].desc, "untouched");
        const std::string before = encode_wat(got);
        EXPECT_FALSE(decode_wat(c.bytes, got)) << c.what;
        EXPECT_EQ(encode_wat(got), before) << c.what;
        EXPECT_STREQ(got.ws.column[9].desc, "untouched") << c.what;
    }
}

TEST(WatFile, TheHeaterBlockIsAddedAfterTheDefinedBytesWhichStayAsTheyWere) {
    // Files saved before the block existed: read and saved again, they
    // keep every byte and gain the block with the heater's defaults.
    for (const char* name : {"PLATEN.WAT", "TANK.WAT"}) {
        std::string path = std::string(KAVEX_SAMPLES) + "/" + name;
        std::FILE* f = std::fopen(path.c_str(), "rb");
        ASSERT_NE(f, nullptr) << path;
        std::string plain(8192, '\0');
        plain.resize(std::fread(plain.data(), 1, plain.size(), f));
        std::fclose(f);
        wat_contents c = sample();
        ASSERT_TRUE(decode_wat(plain, c)) << name;
        EXPECT_EQ(c.heater, START_HEATER) << name;
        const std::string saved = encode_wat(c);
        ASSERT_EQ(saved.size(), plain.size() + HEATER_BLOCK_BYTES) << name;
        EXPECT_EQ(saved.substr(0, plain.size()), plain) << name;
        EXPECT_EQ(saved.substr(plain.size(), 6), std::string("HTR1") + le<int16_t>(46)) << name;
    }
}

TEST(WatFile, HeaterSettingsRoundTripAndAFileWithoutThemGetsTheDefaults) {
    const std::string bytes = encode_wat(sample());
    wat_contents back{};
    ASSERT_TRUE(decode_wat(bytes, back));
    EXPECT_EQ(back.heater, sample().heater);

    // Without the block, or with leftovers of a longer worksheet the file
    // once held in its place, the settings read are the defaults, not the
    // ones in memory.
    const std::string plain = bytes.substr(0, bytes.size() - HEATER_BLOCK_BYTES);
    std::string leftover = plain + encode_wat(sample()).substr(4, 500);
    for (const std::string& b : {plain, leftover, plain + "HTR"}) {
        wat_contents got = sample();
        ASSERT_TRUE(decode_wat(b, got)) << b.size();
        EXPECT_EQ(got.heater, START_HEATER) << b.size();
    }
}

TEST(WatFile, HeaterSettingsAreLiveStateASaveStoresAndAReadReplaces) {
    reset_heater();
    const worksheet_mark before;
    EXPECT_FALSE(before.altered());
    heater.elements = 3;
    EXPECT_TRUE(before.altered());  // counts as an unsaved change
    EXPECT_EQ(live_wat().heater.elements, 3);
    commit_wat(sample());
    EXPECT_EQ(heater, sample().heater);
    reset_heater();
    EXPECT_EQ(heater, START_HEATER);
}

TEST(WatFile, TheSampleWorksheetsRead) {
    struct Sample {
        const char* file;
        const char* desc;
        int col;
        double total;
    } samples[] = {{"PLATEN.WAT", "Platen", 0, 616.3}, {"TANK.WAT", "Water", 4, 3323.1}};
    for (const Sample& s : samples) {
        std::string path = std::string(KAVEX_SAMPLES) + "/" + s.file;
        std::FILE* f = std::fopen(path.c_str(), "rb");
        ASSERT_NE(f, nullptr) << path;
        std::string bytes(8192, '\0');
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
        std::fclose(f);
        wat_contents c{};
        ASSERT_TRUE(decode_wat(bytes, c)) << s.file;
        EXPECT_STREQ(c.ws.column[s.col].desc, s.desc);
        EXPECT_NEAR(c.ws.totalheat, s.total, 0.05) << s.file;
        EXPECT_STREQ(c.file.path, ".");  // opened anywhere, saved where it is used
    }
}

namespace {

// Fills a stretch of the stack below the caller with one byte.
[[gnu::noinline]] void scribble_stack(unsigned char b) {
    volatile unsigned char junk[32768];
    for (auto& j : junk) j = b;
}

}  // namespace

// A command that stored nothing is told so by the bytes of the parts a save
// reads, whatever lies between them: a mark made in memory full of one
// pattern and looked at over a stack full of another is untouched, with
// nothing serialised. A change is seen, and put back it is gone again.
TEST(WorksheetMark, ToldByThePartsOwnBytes) {
    const wat_contents kept = live_wat();
    commit_wat(sample());
    alignas(worksheet_mark) unsigned char room[sizeof(worksheet_mark)];
    std::memset(room, 0xA5, sizeof room);
    const worksheet_mark* mark = new (room) worksheet_mark;
    scribble_stack(0x5A);
    EXPECT_TRUE(mark->untouched());
    EXPECT_FALSE(mark->altered());

    struct Case {
        const char* what;
        std::function<void(bool)> set;  // true: changed, false: as marked
        bool altered;  // and so not untouched
    };
    const char past = sheet.column[7].desc[0];
    const double last = sheet.column[4].vars[ROW_AMB];
    const Case cases[] = {
        {"a value", [](bool on) { sheet.column[0].vars[ROW_AMB] = on ? 99 : 10; }, true},
        {"a column past the count", [&](bool on) { sheet.column[7].desc[0] = on ? 'X' : past; }, false},
        {"the units", [](bool on) { units.tempunit = on ? 0 : 1; }, true},
        {"the printer settings", [](bool on) { dialogs::printset.chars = on ? 80 : 132; }, true},
        {"the worksheet's path", [](bool on) { dialogs::fileset.path[1] = on ? 'x' : 'h'; }, true},
        {"the last column in use", [&](bool on) { sheet.column[4].vars[ROW_AMB] = on ? -1 : last; }, true},
        {"the count", [](bool on) { sheet.ncol = on ? 6 : 5; }, true},
    };
    for (const Case& c : cases) {
        c.set(true);
        EXPECT_EQ(mark->untouched(), !c.altered) << c.what;
        EXPECT_EQ(mark->altered(), c.altered) << c.what;
        c.set(false);
        scribble_stack(0xC3);
        EXPECT_TRUE(mark->untouched()) << c.what;
        EXPECT_FALSE(mark->altered()) << c.what;
    }
    commit_wat(kept);
}
