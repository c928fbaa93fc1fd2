#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tool/output.h"
#include "tool/records.h"
#include "tool/short_copy.h"

namespace {

// A field as the writer's rules give it, byte by byte.
std::string csv_reference(const std::string& f, bool csv) {
    const bool quoted = csv && f.find_first_of(",\"") != std::string::npos;
    std::string r = quoted ? "\"" : "";
    for (char c : f) {
        if (quoted && c == '"') r += '"';
        auto u = static_cast<unsigned char>(c);
        r += u < 0x20 || u == 0x7F ? ' ' : c;
    }
    return quoted ? r + "\"" : r;
}

std::string one_record(tool::RecordFormat format, tool::Field f) {
    tool::TextOutput out;
    {
        tool::RecordWriter w(out, format, {"a"});
        w.row({f});
        w.finish();
    }
    return out.text;
}

}  // namespace

// Every byte value at every place of fields one to 40 bytes long: a field is
// quoted or blanked exactly where one of its bytes asks for it, however the
// bytes fall in the words they are checked in.
TEST(Records, EveryByteAtEveryPlaceOfAFieldIsSeen) {
    for (tool::RecordFormat format : {tool::RecordFormat::csv, tool::RecordFormat::tsv}) {
        const bool csv = format == tool::RecordFormat::csv;
        for (size_t n = 1; n <= 40; ++n)
            for (size_t at = 0; at < n; ++at)
                for (int b = 0; b < 256; ++b) {
                    std::string f(n, 'x');
                    f[at] = static_cast<char>(b);
                    const std::string got = one_record(format, {f});
                    ASSERT_EQ(got, "a\n" + csv_reference(f, csv) + "\n") << "length " << n << " byte " << b << " at " << at;
                }
    }
}

TEST(Records, JsonNumbersBareOthersAsStrings) {
    struct Case {
        tool::Field field;
        const char* value;
    } cases[] = {
        {{"12.5", true}, "12.5"},
        {{"-0.0", true}, "-0.0"},
        {{"1e3", true}, "1e3"},
        {{"012", true}, "\"012\""},
        {{"1.", true}, "\"1.\""},
        {{"inf", true}, "\"inf\""},
        {{"", true}, "null"},
        {{"", false}, "\"\""},
        {{"12", false}, "\"12\""},
        {{"a\"b\\c", false}, "\"a\\\"b\\\\c\""},
        {{"18.520", true, true}, "18.520"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(one_record(tool::RecordFormat::json, c.field), std::string("[\n{\"a\":") + c.value + "}\n]\n")
            << c.field.text;
}

// A gathering writer sends the same bytes as one that sends each record, its
// last records too when it is not finished.
TEST(Records, GatheredRecordsAreTheSameBytes) {
    for (tool::RecordFormat format : {tool::RecordFormat::csv, tool::RecordFormat::json}) {
        tool::TextOutput each, gathered, unfinished;
        {
            tool::RecordWriter a(each, format, {"x", "y"});
            tool::RecordWriter b(gathered, format, {"x", "y"}, true);
            tool::RecordWriter c(unfinished, format, {"x", "y"}, true);
            for (int i = 0; i < 5000; ++i) {
                const std::string s = std::to_string(i);
                for (tool::RecordWriter* w : {&a, &b, &c}) w->row({{s, true}, {"v,w"}});
            }
            a.finish();
            b.finish();
        }
        EXPECT_EQ(each.text, gathered.text);
        // only the JSON array's end is missing
        EXPECT_EQ(unfinished.text + (format == tool::RecordFormat::json ? "\n]\n" : ""), each.text);
    }
}

TEST(Records, ShortCopiesOfEveryLength) {
    char src[80], dst[80];
    for (size_t i = 0; i < sizeof src; ++i) src[i] = static_cast<char>('A' + i % 50);
    for (size_t n = 0; n <= 70; ++n) {
        std::memset(dst, '.', sizeof dst);
        char* end = tool::short_copy(dst + 3, src + 1, n);
        ASSERT_EQ(end, dst + 3 + n);
        ASSERT_EQ(std::string(dst + 3, n), std::string(src + 1, n)) << n;
        ASSERT_EQ(dst[2], '.');
        ASSERT_EQ(dst[3 + n], '.') << n;
    }
}
