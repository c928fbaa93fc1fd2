// The table program without its screen: command lines and what they write,
// the same numbers as the screen's pages and files, custom curves, and the
// usage errors with their exit status.
#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>

#include "batch_run.h"
#include "platform/cp437.h"
#include "dialogs/filename.h"
#include "dialogs/own_file.h"
#include "dialogs/printer_settings.h"
#include "rtd/batch.h"
#include "rtd/calc.h"
#include "rtd/file_menu.h"
#include "rtd/rtdpage.h"
#include "rtd/table_print.h"
#include "rtd_fixture.h"
#include "tool/options.h"
#include "tool/output.h"

namespace {

struct RtdBatch : RtdScreen {
    static BatchResult rtd(const std::vector<std::string>& args, const std::string& input = "") {
        return run_batch([&](platform::OutStream& out, std::ostream& err) {
            std::istringstream in(input);
            return rtd::batch_main(args, out, err, in);
        });
    }
    // The screen's pages for the current settings, PgDn after PgDn as the
    // command loop pages them, as left value → right value in the order of
    // the left values, both as the cells show them.
    static std::map<double, std::pair<std::string, std::string>> screen_cells() {
        std::map<double, std::pair<std::string, std::string>> cells;
        rtd::set_min_max();
        float first = rtd::curset.min, last = first;
        for (;;) {
            rtd::set_min_max();
            tool::TextOutput page;
            rtd::print_page(page, rtd::curset, rtd::table_list[rtd::t], &first, &last, 0, 80, 2);
            std::istringstream lines(page.text);
            for (std::string l; std::getline(lines, l);)
                for (size_t at = 0; at + 16 <= l.size(); at += 20) {
                    std::istringstream cell(l.substr(at, 16));
                    std::string left, right;
                    if (cell >> left >> right) cells[std::stod(left)] = {left, right};
                }
            if (!(last < rtd::curset.max - 0.0001f)) break;
            first = last + rtd::curset.incr;
        }
        rtd::set_min_max();
        return cells;
    }
};

}  // namespace

TEST_F(RtdBatch, CommandLinesAndWhatTheyWrite) {
    struct Case {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"--table", "P1", "--from", "0", "--to", "2"},
         "Kavex Table P1\n T (°C)   R  (Ω)    \n    0.0  100.000\n    1.0  100.391\n    2.0  100.781\n"},
        {{"--table", "P1", "--from=0", "--to=2", "--format", "csv"},
         "temperature_C,resistance_ohm\n0.0,100.000\n1.0,100.391\n2.0,100.781\n"},
        {{"--table", "P1", "--from", "0", "--to", "1", "--format", "json"},
         "[\n{\"temperature_C\":0.0,\"resistance_ohm\":100.000},\n{\"temperature_C\":1.0,\"resistance_ohm\":100.391}\n]\n"},
        {{"--table", "p1", "--unit", "F", "--from", "32", "--to", "34", "--format", "tsv"},
         "temperature_F\tresistance_ohm\n32.0\t100.000\n33.0\t100.217\n34.0\t100.434\n"},
        // Resistance on the left; the range stays one of temperatures.
        {{"--table", "P1", "--type", "rt", "--from", "0", "--to", "1", "--format", "csv"},
         "resistance_ohm,temperature_C\n100.0,0.000\n101.0,2.560\n"},
        {{"--table", "P1", "--temperature", "100", "0", "-40"}, "138.5055\n100\n84.27065\n"},
        {{"--table", "P1", "--unit", "F", "--temperature", "212", "--temperature=32"}, "138.5055\n100\n"},
        {{"--table", "P1", "--resistance", "138.5055", "--format", "csv", "--digits", "4"},
         "resistance_ohm,temperature_C\n138.5055,100.0000\n"},
        {{"--table", "P1", "--resistance", "100", "--format", "json"}, "[\n{\"resistance_ohm\":100,\"temperature_C\":0}\n]\n"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        BatchResult r = rtd(c.args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, "");
    }
}

TEST_F(RtdBatch, RowsWithoutAValueAndATableCutAtTheScreensLimitAreReported) {
    // Past 9999 Ω the screen's pages end the table: so do the files, and
    // standard error says so.
    struct Case {
        std::vector<std::string> args;
        std::string out, err;
    } cases[] = {
        {{"--table", "P1", "--r0", "2600", "--from", "820", "--to", "850", "--step", "10", "--format", "csv"},
         "temperature_C,resistance_ohm\n820.0,9922.887\n",
         "rtd: the table stops before 830.0 degrees C: the screen's pages show no resistance above 9999 ohms\n"},
        {{"--table", "P1", "--r0", "2600", "--from", "820", "--to", "850", "--step", "10"},
         "Kavex Table PX\n T (°C)   R  (Ω)    \n  820.0 9922.887\n",
         "rtd: the table stops before 830.0 degrees C: the screen's pages show no resistance above 9999 ohms\n"},
        // Rows the curve gives no value for are empty fields, and counted.
        {{"--table", "P2", "--type", "rt", "--to", "-190", "--format", "csv"},
         "resistance_ohm,temperature_C\n16.0,\n17.0,-199.991\n18.0,-197.714\n19.0,-195.432\n20.0,-193.147\n"
         "21.0,-190.858\n22.0,-188.564\n",
         "rtd: the row at 16.0 ohms is left empty: the curve gives no value for it\n"},
        {{"--table", "PIS", "--its90", "1,1,1,1", "--from", "0", "--to", "10", "--step", "10"},
         "Kavex Table PIX\n T (°C)   R  (Ω)    \n" + std::string(16, ' ') + "\n" + std::string(16, ' ') + "\n",
         "rtd: 2 rows are left empty, the first at 0.0 degrees C: the curve gives no value for them\n"},
        {{"--table", "P1", "--r0", "2600", "--type", "rt", "--from", "820", "--to", "850", "--step", "10",
          "--format", "csv"},
         "resistance_ohm,temperature_C\n9930.0,820.924\n9940.0,822.224\n9950.0,823.524\n9960.0,824.825\n"
         "9970.0,826.127\n9980.0,827.429\n9990.0,828.732\n",
         "rtd: the table stops before 10000.0 ohms: the screen's pages show no resistance above 9999 ohms\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        BatchResult r = rtd(c.args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
    }
}

TEST_F(RtdBatch, EveryTableHoldsExactlyTheRowsOfTheScreensPages) {
    // Every catalogue table, unit, direction and step, and ranges that do
    // not start or end on a step.
    std::vector<std::vector<std::string>> runs;
    for (const char* code : {"P1", "P5", "PK", "P2", "P9", "PL", "PIS", "C1", "N1", "NK", "N2", "F1", "F2", "H1"})
        for (const char* unit : {"C", "F"})
            for (const char* type : {"tr", "rt"})
                for (const char* step : {"0.1", "1", "10"})
                    runs.push_back({"--table", code, "--unit", unit, "--type", type, "--step", step});
    runs.push_back({"--table", "P1", "--from", "-55", "--to", "155", "--step", "10"});
    runs.push_back({"--table", "P1", "--unit", "F", "--from", "-3", "--to", "97", "--step", "10", "--type", "rt"});
    runs.push_back({"--table", "P1", "--r0", "2600", "--step", "10"});  // cut at 9999 ohms
    size_t rows_seen = 0;
    for (std::vector<std::string> args : runs) {
        std::string line;
        for (const std::string& a : args) line += a + " ";
        SCOPED_TRACE(line);
        args.insert(args.end(), {"--format", "csv", "--digits", "3"});
        BatchResult r = rtd(args);
        ASSERT_EQ(r.status, 0) << r.err;
        size_t blank_rows = 0;
        for (size_t at = r.out.find(",\n"); at != std::string::npos; at = r.out.find(",\n", at + 1)) ++blank_rows;
        if (blank_rows == 0)
            EXPECT_TRUE(r.err.empty() || r.err.starts_with("rtd: the table stops")) << r.err;
        else
            EXPECT_NE(r.err.find(blank_rows == 1 ? "rtd: the row at " : "rows are left empty"), std::string::npos);
        // The batch run left its settings in force: the screen's pages for them.
        const auto cells = screen_cells();
        std::istringstream lines(r.out);
        std::string l;
        std::getline(lines, l);  // the header
        auto cell = cells.begin();
        size_t rows = 0, blank = 0;
        for (; std::getline(lines, l); ++rows) {
            const std::string left = l.substr(0, l.find(','));
            const std::string right = l.substr(l.find(',') + 1);
            EXPECT_GE(std::stod(left), rtd::curset.min) << left;
            EXPECT_LE(std::stod(left), rtd::curset.max) << left;
            if (right.empty()) {  // a cell the pages leave blank
                EXPECT_TRUE(cell == cells.end() || cell->first > std::stod(left)) << l;
                // Only where a range end lies beyond the curve.
                EXPECT_TRUE(cell == cells.begin() || cell == cells.end()) << l;
                ++blank;
                continue;
            }
            ASSERT_TRUE(cell != cells.end()) << "a row past the pages: " << l;
            ASSERT_EQ(left, cell->second.first) << "a row the pages do not show: " << l;
            EXPECT_EQ(right, cell->second.second) << left;
            ++cell;
        }
        EXPECT_TRUE(cell == cells.end()) << "a row of the pages left out: " << cell->second.first;
        EXPECT_LE(blank, 12u);
        rows_seen += rows;
        // The text table has the same rows.
        args.resize(args.size() - 4);
        BatchResult text = rtd(args);
        EXPECT_EQ(static_cast<size_t>(std::count(text.out.begin(), text.out.end(), '\n')), rows + 2);
    }
    EXPECT_GT(rows_seen, 200000u);
}

TEST_F(RtdBatch, SingleColumnRowsKeepTheScreensLastDigit) {
    // −68.4 °C is 72.9745 Ω; a running sum of 0.1 steps from −200 reached
    // −68.39999 and wrote 72.975, where the screen shows 72.974.
    BatchResult r = rtd({"--table", "P1", "--step", "0.1"});
    EXPECT_NE(r.out.find("\n  -68.4   72.974\n"), std::string::npos);
    EXPECT_NE(r.out.find("\n   53.8  120.859\n"), std::string::npos);
    EXPECT_NE(r.out.find("\n  850.0  390.481\n"), std::string::npos);  // the last row is there
}

TEST_F(RtdBatch, CustomCurves) {
    // A custom Callendar-Van Dusen curve: R = R0 (1 + A T + B T²) above 0 °C.
    BatchResult r = rtd({"--table", "P1", "--cvd", "0.0039,-5.8e-7,-4.2e-12", "--from", "0", "--to", "100", "--step",
                         "10", "--format", "csv", "--digits", "4"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\n10.0,103.8942\n"), std::string::npos);
    EXPECT_NE(r.out.find("\n100.0,138.4200\n"), std::string::npos);
    // The custom table's own range: −200 … 850 °C.
    EXPECT_EQ(rtd({"--table", "PK", "--cvd", "0.0039,-5.8e-7,0", "--to", "851"}).err,
              "rtd: Top of range too high\n");
    // With the IEC coefficients and a new R0 it is P1 scaled to that R0.
    r = rtd({"--table", "P1", "--cvd", "0.0039083,-5.775e-7,-4.183e-12", "--r0", "1000", "--format", "csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, rtd({"--table", "PK", "--format", "csv"}).out);
    // ITS-90 deviations of zero give the reference function itself.
    EXPECT_EQ(rtd({"--table", "PIS", "--its90", "0,0,0,0", "--resistance", "25.5", "30"}).out,
              rtd({"--table", "PIS", "--resistance", "25.5", "30"}).out);

    struct Refused {
        std::vector<std::string> args;
        const char* err;
    } refused[] = {
        {{"--table", "P1", "--cvd", "0.0045,-5.775e-07,0"},
         "rtd: --cvd values out of range: A 3.8E-3 to 4.0E-3, B -1E-6 to -1E-7, C -1E-11 to 0.1\n"},
        {{"--table", "P1", "--cvd", "0.0039,-5.8e-7"}, "rtd: --cvd needs three numbers A,B,C\n"},
        {{"--table", "P1", "--its90", "0,0,1.5,0"},
         "rtd: --its90 values out of range: coefficients must be between -1 and 1\n"},
        {{"--table", "P1", "--r0", "0.98"}, "rtd: --r0 must be from 0.99 to 6000 ohms\n"},
        {{"--table", "P1", "--r0", "6000.1"}, "rtd: --r0 must be from 0.99 to 6000 ohms\n"},
    };
    for (const Refused& c : refused) {
        r = rtd(c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.err);
        // A refused conversion is an empty answer; nothing else is written.
        EXPECT_EQ(r.out, c.args.back() == "100" ? "\n" : "");
    }
    EXPECT_EQ(rtd({"--table", "P1", "--r0", "0.99", "--temperature", "0"}).out, "0.99\n");
    EXPECT_EQ(rtd({"--table", "P1", "--r0", "6000", "--temperature", "0"}).out, "6000\n");
}

TEST_F(RtdBatch, TableFilesGiveWhatTheScreenWritesForThem) {
    for (const char* name : {"PT100.TBL", "PT100R0.TBL"}) {  // the second has a custom R0
        SCOPED_TRACE(name);
        BatchResult r = rtd({name, "--format", "text"});
        ASSERT_EQ(r.status, 0) << r.err;

        // The screen: the file read, then printed to disk as a single column.
        rtd::reset_program();
        load_shipped();
        ASSERT_EQ(run({}, [&] { ASSERT_TRUE(rtd::read_table(dialogs::command_line_file(name).c_str())); }), 0);
        char dir[] = "/tmp/kavex_batch_tbl_XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        std::snprintf(dialogs::diskset.path, sizeof dialogs::diskset.path, "%s", dir);
        std::snprintf(dialogs::diskset.file, sizeof dialogs::diskset.file, "T");
        dialogs::diskset.format = 1;
        rtd::print_to_disk();
        EXPECT_EQ(r.out, file_text(std::string(dir) + "/T.RTD"));
        EXPECT_NE(r.out.find(name[5] == 'R' ? "Kavex Table PX\n" : "Kavex Table P1\n"), std::string::npos);
        std::filesystem::remove_all(dir);
    }
}

TEST_F(RtdBatch, ValuesReadALineAtATime) {
    BatchResult r = rtd({"--table", "P1", "--temperature", "-"}, "100\n\n0\r\n2000\nabc\n-40\n");
    EXPECT_EQ(r.status, 1);
    // A refused value keeps its line, so answers stay beside their questions.
    EXPECT_EQ(r.out, "138.5055\n100\n\n\n84.27065\n");
    EXPECT_EQ(r.err, "rtd: 2000: value is out of table range\nrtd: not a number: abc\n");
    r = rtd({"--table", "P1", "--resistance", "100", "-", "--format", "csv"}, "138.5055\n");
    EXPECT_EQ(r.out, "resistance_ohm,temperature_C\n100,0\n138.5055,100\n");
}

TEST_F(RtdBatch, ANumberIsReadAsTheScreensReadIt) {
    // A decimal comma is a decimal point, in every number an option takes;
    // the answer's question is written with the point.
    EXPECT_EQ(rtd({"--table", "P1", "--temperature", "123,4", "123.4", "--format", "csv"}).out,
              "temperature_C,resistance_ohm\n123.4,147.349\n123.4,147.349\n");
    EXPECT_EQ(rtd({"--table", "P1", "--r0", "100,5", "--temperature", "0"}).out, "100.5\n");
    EXPECT_EQ(rtd({"--table", "P1", "--step", "0,1", "--from", "0", "--to", "1", "--format", "csv"}).out.substr(0, 53),
              "temperature_C,resistance_ohm\n0.0,100.000\n0.1,100.039\n");
    for (const char* refused : {"3kg", "1,2,3", "1.5.0", "two", "0x10", "nan", "1 5"}) {
        SCOPED_TRACE(refused);
        BatchResult r = rtd({"--table", "P1", "--temperature", refused});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "\n");
        EXPECT_EQ(r.err, std::string("rtd: not a number: ") + refused + "\n");
    }
}

TEST_F(RtdBatch, ARefusedConversionIsNeverAValue) {
    // The ITS-90 deviations 1,1,1,1 give the equations' error value -1000.
    BatchResult r = rtd({"--table", "PIS", "--its90", "1,1,1,1", "--temperature", "100", "--format", "json"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "[\n{\"temperature_C\":100,\"resistance_ohm\":null}\n]\n");
    EXPECT_EQ(r.err, "rtd: 100: the curve gives no resistance for this temperature\n");

    // No 8-character field here: a value beyond it is written whole.
    struct Case {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"--table", "P1", "--r0", "6000", "--temperature", "850"}, "23428.868\n"},
        {{"--table", "P1", "--cvd", "0.0039083,-5.775e-7,0.05", "--temperature", "-100"}, "1000000060.339\n"},
        {{"--table", "P1", "--r0", "6000", "--temperature", "850", "--format", "csv"},
         "temperature_C,resistance_ohm\n850,23428.868\n"},
        {{"--table", "P1", "--temperature", "0.001"}, "100.0004\n"},
        {{"--table", "P1", "--resistance", "100.0001"}, "0\n"},  // quick calc's zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out);
        r = rtd(c.args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.out);
    }
}

TEST_F(RtdBatch, InputIsNeverEchoedRaw) {
    // Escape sequences, control bytes and text past its length are shown
    // escaped and cut, on standard error and in the output alike; text in
    // the locale's charset stays itself where it can.
    const bool utf8 = tool::arg_encoding() == tool::Encoding::utf8;
    const std::string degrees = utf8 ? "25\xc2\xb0" : "25\\xc2\\xb0";
    const std::string long_line(100000, '7');
    BatchResult r = rtd({"--table", "P1", "--temperature", "-", "--format", "csv"},
                        "\x1b]0;owned\x07\n1\x7f\n25\xc2\xb0\n" + long_line + "x\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "rtd: not a number: \\x1b]0;owned\\x07\n"
              "rtd: not a number: 1\\x7f\n"
              "rtd: not a number: " + degrees + "\n"
              "rtd: not a number: " + std::string(40, '7') + "...\n");
    EXPECT_EQ(r.out, "temperature_C,resistance_ohm\n\\x1b]0;owned\\x07,\n1\\x7f,\n" + degrees + ",\n" +
                         std::string(40, '7') + "...,\n");
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos);

    r = rtd({"--table", "P\x1b[2J", "--from", "\x9b" "1"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "rtd: --from needs a whole number, not '\\x9b1'\n");
    r = rtd({"--table", "P\x1b[2J"});
    EXPECT_EQ(r.err, "rtd: no table P\\x1b[2J in the catalogue (rtd --list shows them)\n");
    r = rtd({"--table", "P1", "--\x1b[2J"});
    EXPECT_EQ(r.err, "rtd: unknown option '--\\x1b[2J' (see rtd --help)\n");
}

TEST_F(RtdBatch, CatalogueList) {
    BatchResult r = rtd({"--list", "--format", "csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find('\n', r.out.find('\n') + 1) + 1),
              "code,element,r0_ohm,tcr,min_C,max_C,description\n"
              "P1,Platinum,100,0.00385,-200,850,\"Pt100 platinum, IEC 60751 curve (EN 60751, ASTM E1137), alpha "
              ".00385\"\n");
    r = rtd({"--list", "--unit", "F"});
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')),
              "P1   Platinum        100 Ω  0.00385   -328 to  1562 °F  Pt100 platinum, IEC 60751 curve (EN 60751, "
              "ASTM E1137), alpha .00385");
    EXPECT_NE(r.out.find("H1   Honeywell"), std::string::npos);
}

TEST_F(RtdBatch, OutputFile) {
    char dir[] = "/tmp/kavex_batch_out_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string file = std::string(dir) + "/P1.csv";
    BatchResult r = rtd({"--table", "P1", "--from", "0", "--to", "1", "--format", "csv", "--output", file});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(file_text(file), "temperature_C,resistance_ohm\n0.0,100.000\n1.0,100.391\n");
    r = rtd({"--table", "P1", "--from", "0", "--to", "1", "--format", "csv", "--output", "-"});
    EXPECT_EQ(r.out, "temperature_C,resistance_ohm\n0.0,100.000\n1.0,100.391\n");
    EXPECT_FALSE(std::filesystem::exists("-"));
    r = rtd({"--table", "P1", "--output", dir});  // a directory
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, std::string("rtd: cannot write ") + dir + "\n");
    std::filesystem::remove_all(dir);
}

TEST_F(RtdBatch, UsageAndValueErrors) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* err;
    } cases[] = {
        {{"--format", "csv"}, 2, "rtd: no table: give --table CODE or a table file (see rtd --help)\n"},
        {{"--table", "P1", "--bogus"}, 2, "rtd: unknown option '--bogus' (see rtd --help)\n"},
        {{"--table", "P1", "--unit", "K"}, 2, "rtd: --unit is C or F (see rtd --help)\n"},
        {{"--table", "P1", "--step", "0.5"}, 1, "rtd: --step is 0.1, 1 or 10\n"},
        {{"--table", "P1", "--type", "x"}, 2, "rtd: --type is tr (temperature to resistance) or rt (see rtd --help)\n"},
        {{"--table", "P1", "--format", "xml"}, 2, "rtd: --format is text, csv, tsv or json (see rtd --help)\n"},
        {{"--table"}, 2, "rtd: option --table needs a value (see rtd --help)\n"},
        {{"--table", "P1", "--temperature"}, 2, "rtd: option --temperature needs a value (see rtd --help)\n"},
        {{"--table", "P1", "--temperature", "1", "--resistance", "2"}, 2,
         "rtd: --temperature and --resistance cannot be mixed (see rtd --help)\n"},
        {{"--table", "P1", "--temperature", "1", "--step", "10"}, 2,
         "rtd: --step, --from, --to and --type shape a table, not a conversion (see rtd --help)\n"},
        {{"--table", "P1", "--digits", "5"}, 2,
         "rtd: --digits needs --format csv, tsv or json (the text table has the screen's digits) (see rtd --help)\n"},
        {{"--table", "P1", "PT100.TBL"}, 2, "rtd: give --table or a table file, not both (see rtd --help)\n"},
        {{"--list", "--table", "P1"}, 2, "rtd: --list takes only --unit, --format and --output (see rtd --help)\n"},
        {{"--list=yes"}, 2, "rtd: option --list takes no value (see rtd --help)\n"},
        {{"--table", "P1", "--cvd", "1,2,3", "--its90", "0,0,0,0"}, 2, "rtd: give --cvd or --its90, not both (see rtd --help)\n"},
        {{"--table", "P1", "--color=pink"}, 2, "rtd: unknown colour mode in '--color=pink' (see rtd --help)\n"},
        {{"--table", "P1", "--color", "mono"}, 2,
         "rtd: --color takes its mode after '=': --color=MODE (see rtd --help)\n"},
        {{"--table", "ZZ"}, 1, "rtd: no table ZZ in the catalogue (rtd --list shows them)\n"},
        {{"--table", "P1", "--from", "100", "--to", "0"}, 1, "rtd: To must be greater than from\n"},
        {{"--table", "P1", "--from", "-201"}, 1, "rtd: Bottom of range too low\n"},
        {{"--table", "P1", "--unit", "F", "--to", "1563"}, 1, "rtd: Top of range too high\n"},
        {{"--table", "P1", "--from", "1.5"}, 1, "rtd: --from needs a whole number, not '1.5'\n"},
        {{"--table", "P1", "--format", "csv", "--digits", "16"}, 1, "rtd: --digits needs a whole number from 0 to 15\n"},
        {{"--table", "P1", "--temperature", "851"}, 1, "rtd: 851: value is out of table range\n"},
        {{"--table", "P1", "--resistance", "0"}, 1, "rtd: 0: value is out of table range\n"},
        {{"NOFILE.TBL", "--format", "csv"}, 1, "rtd: cannot open NOFILE.TBL: no such file\n"},
        {{"DISTILL.WAT", "--format", "csv"}, 1, "rtd: DISTILL.WAT is not a table file\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.err);
        BatchResult r = rtd(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
    }
}

TEST_F(RtdBatch, ToleranceAndSensitivityColumns) {
    struct Case {
        std::vector<std::string> args;
        std::string out, err;
    } cases[] = {
        {{"--table", "P1", "--from", "0", "--to", "1", "--tolerance", "A", "--sensitivity"},
         "Kavex Table P1\n T (°C)   R  (Ω)     ±T (°C)      ±R (Ω)  dR/dT Ω/°C\n"
         "    0.0  100.000       0.150       0.059     0.39083\n"
         "    1.0  100.391       0.152       0.059     0.39071\n",
         ""},
        {{"--table", "P1", "--from", "100", "--to", "101", "--tolerance", "b", "--format", "csv"},
         "temperature_C,resistance_ohm,tolerance_C,tolerance_ohm\n100.0,138.505,0.800,0.303\n101.0,138.885,0.805,0.305\n",
         ""},
        {{"--table", "PK", "--from", "0", "--to", "1", "--sensitivity", "--format", "json", "--digits", "4"},
         "[\n{\"temperature_C\":0.0,\"resistance_ohm\":1000.0000,\"dR_dT_ohm_per_C\":3.9083},\n"
         "{\"temperature_C\":1.0,\"resistance_ohm\":1003.9077,\"dR_dT_ohm_per_C\":3.9071}\n]\n",
         ""},
        // °F: the band and the slope per degree of the unit shown.
        {{"--table", "P1", "--unit", "F", "--from", "32", "--to", "33", "--tolerance", "A", "--sensitivity",
          "--format", "csv"},
         "temperature_F,resistance_ohm,tolerance_F,tolerance_ohm,dR_dT_ohm_per_F\n32.0,100.000,0.270,0.059,0.21713\n"
         "33.0,100.217,0.272,0.059,0.21709\n",
         ""},
        // Resistance on the left: the band at the row's temperature.
        {{"--table", "P1", "--type", "rt", "--from", "0", "--to", "1", "--tolerance", "A", "--format", "csv"},
         "resistance_ohm,temperature_C,tolerance_C,tolerance_ohm\n100.0,0.000,0.150,0.059\n101.0,2.560,0.155,0.061\n",
         ""},
        // Outside the class's range a row has no band, and is counted.
        {{"--table", "P1", "--from", "440", "--to", "460", "--step", "10", "--tolerance", "A", "--format", "csv"},
         "temperature_C,resistance_ohm,tolerance_C,tolerance_ohm\n440.0,260.785,1.030,0.350\n450.0,264.179,1.050,0.356\n"
         "460.0,267.562,,\n",
         "rtd: class A is defined from -100 to 450 degrees C for wire-wound elements: 1 row outside it has no "
         "tolerance\n"},
        {{"--table", "P1", "--from", "290", "--to", "310", "--step", "10", "--tolerance", "A", "--film"},
         "Kavex Table P1\n T (°C)   R  (Ω)     ±T (°C)      ±R (Ω)\n"
         "  290.0  208.484       0.730       0.261\n  300.0  212.051       0.750       0.267\n"
         "  310.0  215.608                        \n",
         "rtd: class A is defined from -30 to 300 degrees C for film elements: 1 row outside it has no tolerance\n"},
        // Every curve has its slope, and a row without a value has none.
        {{"--table", "N2", "--from", "0", "--to", "1", "--sensitivity", "--format", "csv"},
         "temperature_C,resistance_ohm,dR_dT_ohm_per_C\n0.0,120.000,0.70792\n1.0,120.709,0.70967\n", ""},
        {{"--table", "P2", "--type", "rt", "--to", "-197", "--sensitivity", "--format", "csv"},
         "resistance_ohm,temperature_C,dR_dT_ohm_per_C\n16.0,,\n17.0,-199.991,0.43956\n18.0,-197.714,0.43875\n"
         "19.0,-195.432,0.43795\n",
         "rtd: the row at 16.0 ohms is left empty: the curve gives no value for it\n"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        BatchResult r = rtd(c.args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
    }
}

TEST_F(RtdBatch, CheckAnswersWithItsExitStatus) {
    // Class A at 100 °C is ±0.35 °C, ±0.133 ohms about 138.506.
    struct Case {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"--check", "100,138.60", "--class", "A"}, 0},
        {{"--check", "100,138.70", "--class", "A"}, 1},
        {{"--check", "100,138.30", "--class", "A"}, 1},
        {{"--check", "100,138.40", "--class", "A"}, 0},
        {{"--check", "100,138.70"}, 0},  // within B
        {{"--check", "100,140.00"}, 1},  // within none
        {{"--check", "212,138.60", "--class", "A", "--unit", "F"}, 0},
        // The leads' ohms come off first.
        {{"--check", "100,139.80", "--class", "A", "--leads", "1.2"}, 0},
        {{"--check", "100,139.80", "--class", "A"}, 1},
        {{"--check", "100,138.40", "--class", "A", "--lead-imbalance", "-0.2"}, 0},
        // Within the band where the class is not defined: not within it.
        {{"--check", "500,280.98", "--class", "A"}, 1},
        {{"--check", "500,280.98", "--class", "B"}, 0},
        {{"--check", "400,247.09", "--class", "A", "--film"}, 1},
        // No answer at all is neither.
        {{"--check", "900,400", "--class", "A"}, 2},
        {{"--check", "100", "--class", "A"}, 2},
        {{"--check", "100,138.6", "--class", "D"}, 2},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--table", "P1"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::string line;
        for (const std::string& a : args) line += a + " ";
        SCOPED_TRACE(line);
        EXPECT_EQ(rtd(args).status, c.status);
    }

    BatchResult r = rtd({"--table", "P1", "--check", "100,139.80", "--leads", "1.2", "--class", "A"});
    EXPECT_EQ(r.out,
              "table P1 at 100.000 °C: curve 138.505 Ω, measured 139.800 Ω, less 1.200 Ω of leads: 138.600 Ω\n"
              "deviation +0.095 Ω, +0.249 °C\n"
              "class A  ±0.350 °C ±0.133 Ω: within\n");
    r = rtd({"--table", "P1", "--check", "500,281", "--class", "A", "--film"});
    EXPECT_EQ(r.out,
              "table P1 at 500.000 °C: curve 280.978 Ω, measured 281.000 Ω\n"
              "deviation +0.022 Ω, +0.068 °C\n"
              "class A  ±1.150 °C ±0.383 Ω: within the band, but the class is not defined at 500.000 °C for film "
              "elements (-30 to 300 °C)\n");
    r = rtd({"--table", "P1", "--check", "0,99.9", "--format", "csv"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "temperature_C,resistance_ohm,sensor_ohm,curve_ohm,deviation_ohm,deviation_C,class,tolerance_C,"
              "tolerance_ohm,defined,within\n"
              "0.000,99.900,99.900,100.000,-0.100,-0.256,AA,0.100,0.039,true,false\n"
              "0.000,99.900,99.900,100.000,-0.100,-0.256,A,0.150,0.059,true,false\n"
              "0.000,99.900,99.900,100.000,-0.100,-0.256,B,0.300,0.117,true,true\n"
              "0.000,99.900,99.900,100.000,-0.100,-0.256,C,0.600,0.234,true,true\n");
    r = rtd({"--table", "P1", "--check", "0,100", "--class", "AA", "--format", "json"});
    EXPECT_EQ(r.out,
              "[\n{\"temperature_C\":0.000,\"resistance_ohm\":100.000,\"sensor_ohm\":100.000,\"curve_ohm\":100.000,"
              "\"deviation_ohm\":0.000,\"deviation_C\":0.000,\"class\":\"AA\",\"tolerance_C\":0.100,"
              "\"tolerance_ohm\":0.039,\"defined\":true,\"within\":true}\n]\n");
}

TEST_F(RtdBatch, LeadsComeOffAMeasuredResistance) {
    // The measured resistance of an element at t through leads of a given
    // resistance gives t back.
    for (double t : {-150.0, 0.0, 100.0, 600.0})
        for (double lead : {0.0, 0.75, 12.5}) {
            SCOPED_TRACE(testing::Message() << t << " " << lead);
            const double measured = rtd::pt_resistance(t, 0, &rtd::tcr385, 100) + lead;
            char m[32], l[32];
            std::snprintf(m, sizeof m, "%.9f", measured);
            std::snprintf(l, sizeof l, "%.9f", lead);
            BatchResult r = rtd({"--table", "P1", "--resistance", m, "--leads", l, "--format", "csv", "--digits", "6"});
            ASSERT_EQ(r.status, 0) << r.err;
            const std::string row = r.out.substr(r.out.find('\n') + 1);
            EXPECT_NEAR(std::stod(row.substr(row.rfind(',') + 1)), t, 2e-6) << row;
        }
    BatchResult r = rtd({"--table", "P1", "--resistance", "139.8", "101", "--lead-imbalance", "1", "--format", "csv"});
    EXPECT_EQ(r.out, "resistance_ohm,sensor_ohm,temperature_C\n139.8,138.8,100.7766\n101,100,0\n");
    r = rtd({"--table", "P1", "--resistance", "139.8", "--leads", "1.2"});
    EXPECT_EQ(r.out, "100.2492\n");
}

TEST_F(RtdBatch, ClassesLeadsAndColumnsRefusedWhereTheyDoNotApply) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* err;
    } cases[] = {
        {{"--table", "C1", "--tolerance", "A"}, 2,
         "rtd: tolerance classes are for platinum tables: table C1 is Copper, not platinum (see rtd --help)\n"},
        {{"--table", "N1", "--check", "0,100"}, 2,
         "rtd: tolerance classes are for platinum tables: table N1 is Nickel, not platinum (see rtd --help)\n"},
        {{"--table", "P1", "--tolerance", "X"}, 2, "rtd: --tolerance is a tolerance class: AA, A, B or C (see rtd --help)\n"},
        {{"--table", "P1", "--class", "A"}, 2, "rtd: --class names the class --check tests (see rtd --help)\n"},
        {{"--table", "P1", "--check", "0,100", "--step", "10"}, 2,
         "rtd: --check takes one pair: no table or conversion with it (see rtd --help)\n"},
        {{"--table", "P1", "--temperature", "0", "--sensitivity"}, 2,
         "rtd: --tolerance and --sensitivity add columns to a table (see rtd --help)\n"},
        {{"--table", "P1", "--film"}, 2, "rtd: --film goes with --tolerance or --check (see rtd --help)\n"},
        {{"--table", "P1", "--leads", "1"}, 2,
         "rtd: --leads and --lead-imbalance correct a measured resistance: give them with --resistance or --check "
         "(see rtd --help)\n"},
        {{"--table", "P1", "--temperature", "0", "--lead-imbalance", "1"}, 2,
         "rtd: --leads and --lead-imbalance correct a measured resistance: give them with --resistance or --check "
         "(see rtd --help)\n"},
        {{"--table", "P1", "--resistance", "100", "--leads", "1", "--lead-imbalance", "1"}, 2,
         "rtd: give --leads (two wires) or --lead-imbalance (three), not both (see rtd --help)\n"},
        {{"--table", "P1", "--resistance", "100", "--leads", "-1"}, 1,
         "rtd: --leads is the loop of both leads: 0 ohms or more\n"},
        {{"--table", "P1", "--resistance", "100", "--leads", "x"}, 1, "rtd: --leads needs a number of ohms, not 'x'\n"},
        {{"--table", "P1", "--resistance", "100", "--leads", "100"}, 1, "rtd: 100: value is out of table range\n"},
        {{"--list", "--sensitivity"}, 2, "rtd: --list takes only --unit, --format and --output (see rtd --help)\n"},
        {{"--table", "P1", "--check", "900,400"}, 2, "rtd: 900.000: value is out of table range\n"},
        {{"--table", "P2", "--check", "700,350"}, 2, "rtd: 700.000: value is out of table range\n"},
        {{"--table", "P1", "--check", "100,0.5"}, 2, "rtd: the curve of table P1 gives no temperature for 0.500 ohms\n"},
        {{"--table", "P1", "--check", "100,1", "--leads", "2"}, 2,
         "rtd: the curve of table P1 gives no temperature for -1.000 ohms\n"},
        {{"--table", "P1", "--check", "1,2,3"}, 2, "rtd: --check needs a temperature and a resistance T,R\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.err);
        BatchResult r = rtd(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
        // A refused conversion is an empty answer; nothing else is written.
        EXPECT_EQ(r.out, c.args.back() == "100" ? "\n" : "");
    }
}

TEST(RtdBatchChoice, OnlyBatchOptionsLeaveTheScreenOut) {
    auto batch = [](std::vector<const char*> args) {
        args.insert(args.begin(), "rtd");
        return rtd::batch_requested(static_cast<int>(args.size()), const_cast<char**>(args.data()));
    };
    EXPECT_TRUE(batch({"--table", "P1"}));
    EXPECT_TRUE(batch({"PT100.TBL", "--format=csv"}));
    EXPECT_TRUE(batch({"--no-title", "--list"}));
    EXPECT_FALSE(batch({}));
    EXPECT_FALSE(batch({"PT100.TBL", "--no-title", "--color=mono"}));
    EXPECT_FALSE(batch({"--table", "P1", "--help"}));  // the front end's help lists them
    EXPECT_FALSE(batch({"-V", "--list"}));
    EXPECT_FALSE(batch({"--", "--table"}));  // a file of that name
}
