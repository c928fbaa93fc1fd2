// Calibration points fitted without the screen: the report in each format,
// the points' layouts and their errors, the fitted curve's table and the
// table file it is saved to.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "batch_run.h"
#include "rtd/batch.h"
#include "rtd/calc.h"
#include "rtd/current_table.h"
#include "rtd/file_menu.h"
#include "rtd_fixture.h"

namespace {

struct FitBatch : RtdScreen {
    std::string dir;
    void SetUp() override {
        RtdScreen::SetUp();
        char d[] = "/tmp/kavex_fit_XXXXXX";
        ASSERT_NE(mkdtemp(d), nullptr);
        dir = d;
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        RtdScreen::TearDown();
    }
    static BatchResult rtd(const std::vector<std::string>& args, const std::string& input = "") {
        return run_batch([&](platform::OutStream& out, std::ostream& err) {
            std::istringstream in(input);
            return rtd::batch_main(args, out, err, in);
        });
    }
    std::string write(const std::string& name, const std::string& bytes) const {
        std::string path = dir + "/" + name;
        FILE* f = std::fopen(path.c_str(), "wb");
        EXPECT_NE(f, nullptr);
        EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
        std::fclose(f);
        return path;
    }
};

// The number after "key": in a JSON text; NAN when it is not there.
double json_number(const std::string& json, const std::string& key, size_t from = 0) {
    size_t at = json.find("\"" + key + "\":", from);
    return at == std::string::npos ? NAN : std::strtod(json.c_str() + at + key.size() + 3, nullptr);
}

const char PT100_POINTS[] = "0,100.000\n100,138.506\n200,175.856\n-100,60.256\n";

// Points on the IEC 60751 curve of a 100 Ω sensor, to 9 decimals.
std::string iec_points(std::initializer_list<double> temps) {
    std::string s;
    for (double t : temps) {
        char line[64];
        std::snprintf(line, sizeof line, "%g,%.9f\n", t, rtd::pt_resistance(t, 0.0, &rtd::tcr385, 100.0));
        s += line;
    }
    return s;
}

}  // namespace

TEST_F(FitBatch, FourPointsOfAPt100GiveTheFitAsJson) {
    BatchResult r = rtd({"--fit", "-", "--format", "json"}, PT100_POINTS);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.rfind("{\"model\":\"cvd\",\"R0\":100,\"A\":", 0), 0u) << r.out;
    EXPECT_NEAR(json_number(r.out, "A"), 3.9083e-3, 2e-7);
    EXPECT_NEAR(json_number(r.out, "B"), -5.775e-7, 1e-8);
    EXPECT_NEAR(json_number(r.out, "C"), -4.183e-12, 2e-13);
    EXPECT_NEAR(json_number(r.out, "alpha"), 0.00385, 1e-6);
    EXPECT_NEAR(json_number(r.out, "delta"), 1.5, 0.01);
    EXPECT_NEAR(json_number(r.out, "beta"), 0.11, 0.01);
    size_t at = r.out.find("\"points\":[");
    ASSERT_NE(at, std::string::npos);
    for (double t : {0.0, 100.0, 200.0, -100.0}) {
        at = r.out.find("{\"temperature_C\":", at + 1);
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(json_number(r.out, "temperature_C", at), t);
        EXPECT_LT(std::fabs(json_number(r.out, "residual_ohm", at)), 1e-9);
        EXPECT_LT(std::fabs(json_number(r.out, "residual_C", at)), 1e-9);
    }
    EXPECT_NE(r.out.find("],\"max_residual_C\":"), std::string::npos);
    EXPECT_EQ(json_number(r.out, "std_residual_C"), 0.0);
    EXPECT_EQ(r.out.back(), '\n');

    // An ITS-90 fit names its R(0.01 °C) and its subrange's coefficients.
    r = rtd({"--fit", "-", "--model", "its90-7", "--r-tpw", "25.544261", "--format", "json"},
            "231.927 48.342838\n419.527 65.608169\n660.32 86.217653\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("{\"model\":\"its90-7\",\"R_tpw\":25.544261,\"a7\":-0.0002982376094,", 0), 0u) << r.out;
    EXPECT_NEAR(json_number(r.out, "c7"), 5.0585183e-6, 1e-12);
    EXPECT_EQ(r.out.find("alpha"), std::string::npos);
}

TEST_F(FitBatch, TheReportAsTextAndAsRecords) {
    const std::string pts = write("pts.txt", iec_points({0, 100, 200, 300}));
    BatchResult r = rtd({"--fit", pts});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, 36), "Callendar-Van Dusen fit of 4 points\n");
    EXPECT_NE(r.out.find("  R0           100.000000 Ω\n  A       3.908300000e-03\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\n    300.0000  212.051500      0.000000       0.000000\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  beta    0.000000000e+00\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  largest residual    0.000000 °C\n"), std::string::npos);

    r = rtd({"--fit", pts, "--format", "csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::string header, first;
    std::getline(lines, header);
    std::getline(lines, first);
    EXPECT_EQ(header,
              "model,R0,A,B,C,alpha,delta,beta,temperature_C,resistance_ohm,residual_ohm,residual_C,"
              "max_residual_C,std_residual_C");
    EXPECT_EQ(first.rfind("cvd,100,0.0039083,-5.775e-07,0,0.00385055,", 0), 0u) << first;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 5);
}

// Every layout the points may come in gives the same fit.
TEST_F(FitBatch, PointsAreReadInEveryLayout) {
    const std::string want = rtd({"--fit", "-", "--format", "csv"}, PT100_POINTS).out;
    ASSERT_FALSE(want.empty());
    const char* layouts[] = {
        "t,R\n0,100.000\n100,138.506\n200,175.856\n-100,60.256\n",
        "# bath run 3\n\n0;100,000\n100;138,506 # at the steam point\n200;175,856\n-100;60,256\n",
        "0\t100.000\r\n100\t138.506\r\n200\t175.856\r\n-100\t60.256\r\n",
        "temperature  resistance\n   0   100.000\n 100   138.506\n 200   175.856\n-100    60.256",
        "0,0 100,000\n100,0 138,506\n200 175.856\n-100 60.256\n",
    };
    for (const char* in : layouts) {
        SCOPED_TRACE(in);
        BatchResult r = rtd({"--fit", "-", "--format", "csv"}, in);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, want);
    }
    // In °F the same points, their temperatures given back in °C.
    BatchResult r = rtd({"--fit", "-", "--unit", "F", "--format", "csv"},
                        "32,100.000\n212,138.506\n392,175.856\n-148,60.256\n");
    EXPECT_EQ(r.out, want);
}

TEST_F(FitBatch, BadPointsAndRefusedFitsSayWhy) {
    struct Case {
        std::vector<std::string> args;
        std::string input;
        int status;
        std::string err;
    } cases[] = {
        {{}, "0,100\n100,abc\n", 1, "rtd: standard input, line 2: not a resistance: abc\n"},
        {{}, "t,R\n0,100\nt,R\n", 1, "rtd: standard input, line 3: not a temperature: t\n"},
        {{}, "0,100,3\n", 1, "rtd: standard input, line 1: expected a temperature and a resistance, not 0,100,3\n"},
        {{}, "# nothing\n\n", 1, "rtd: standard input, no points: give one temperature and resistance a line\n"},
        {{}, "0,100\n100,138.5\n", 1, "rtd: no fit: too few points: the fit needs at least 3\n"},
        {{}, "0,100\n100,138.5\n100,138.6\n", 1, "rtd: no fit: two points at the same temperature: 100 °C\n"},
        {{"--model", "its90-8"}, "0,100\n500,280\n", 1, "rtd: no fit: a point lies outside subrange 8"},
        {{}, "0,100\n100,145\n200,190\n", 1, "rtd: the fit cannot be the custom table: the fitted coefficients"},
        {{"--model", "its90"}, "", 2, "rtd: --model is cvd|its90-4|its90-7|its90-8"},
        {{"--r-tpw", "100"}, "", 2, "rtd: --r-tpw belongs to an ITS-90 model"},
        {{"--table", "P1"}, "", 2, "rtd: --fit makes the table"},
        {{"--digits", "3"}, "", 2, "rtd: --digits shapes a table or a conversion"},
        {{"--temperature", "-"}, "", 2, "rtd: --fit - and a conversion cannot both read standard input"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--fit", "-"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(c.input);
        BatchResult r = rtd(args, c.input);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err.substr(0, c.err.size()), c.err);
        EXPECT_EQ(r.out, "");
    }
    BatchResult r = rtd({"--table", "P1", "--model", "cvd"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind("rtd: --model, --r-tpw and --save-tbl go with --fit", 0), 0u);
    r = rtd({"--fit", dir + "/none.txt"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "rtd: cannot read " + dir + "/none.txt: no such file\n");
    const std::string big = write("big.txt", std::string((1 << 20) + 1, '1'));
    r = rtd({"--fit", big});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "rtd: " + big + " is too long for a list of points\n");
}

// With table options the fitted curve's table comes out: the one of the
// same coefficients typed as a custom curve (to the points' rounding).
TEST_F(FitBatch, TheFittedCurvesTableIsTheCustomCurvesTable) {
    const std::string pts = iec_points({-200, -100, 0, 100, 400, 850});
    const std::vector<std::string> table = {"--from", "-200", "--to", "850", "--step", "10", "--format", "csv",
                                            "--digits", "9"};
    std::vector<std::string> args = {"--fit", "-"};
    args.insert(args.end(), table.begin(), table.end());
    BatchResult fitted = rtd(args, pts);
    ASSERT_EQ(fitted.status, 0) << fitted.err;
    args = {"--table", "P1", "--cvd", "3.9083e-3,-5.775e-7,-4.183e-12"};
    args.insert(args.end(), table.begin(), table.end());
    BatchResult typed = rtd(args);
    std::istringstream a(fitted.out), b(typed.out);
    int rows = 0;
    for (std::string x, y; std::getline(a, x) && std::getline(b, y); ++rows) {
        if (rows == 0) {
            EXPECT_EQ(x, y);
            continue;
        }
        size_t cx = x.find(','), cy = y.find(',');
        EXPECT_EQ(x.substr(0, cx), y.substr(0, cy));
        EXPECT_NEAR(std::stod(x.substr(cx + 1)), std::stod(y.substr(cy + 1)), 1e-8) << x;
    }
    EXPECT_EQ(rows, 107);
    // Conversions, as quick calc makes them.
    EXPECT_EQ(rtd({"--fit", "-", "--resistance", "138.5055"}, pts).out, "100\n");
}

// The fitted curve is a platinum table: a measured pair is checked against
// it, and the class columns go on its table, never on the fit's report.
TEST_F(FitBatch, TheFittedCurveTakesTheClassChecksAndColumns) {
    BatchResult check = rtd({"--fit", "-", "--check", "100,138.60", "--class", "A"}, PT100_POINTS);
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_NE(check.out.find("table PX at 100.000"), std::string::npos) << check.out;
    EXPECT_EQ(rtd({"--fit", "-", "--check", "100,139.00", "--class", "A"}, PT100_POINTS).status, 1);
    BatchResult cols = rtd({"--fit", "-", "--tolerance", "A", "--from", "0", "--to", "10", "--step", "10",
                            "--format", "csv"},
                           PT100_POINTS);
    ASSERT_EQ(cols.status, 0) << cols.err;
    EXPECT_NE(cols.out.find("tolerance_C"), std::string::npos) << cols.out;
    BatchResult report = rtd({"--fit", "-", "--sensitivity"}, PT100_POINTS);
    EXPECT_EQ(report.status, 2);
    EXPECT_NE(report.err.find("fitted curve's table"), std::string::npos) << report.err;
}

// --save-tbl writes a table file that the screen reads back with the
// fitted curve; a subrange-7 set keeps its block after the 271 bytes, and
// a damaged block is refused.
TEST_F(FitBatch, TheSavedTableFileOpensWithTheFittedCurve) {
    const std::string cal = dir + "/CAL.TBL";
    const std::string pts = "0 25.543246\n231.927 48.342838\n419.527 65.608169\n660.32 86.217653\n";
    BatchResult r = rtd({"--fit", "-", "--model", "its90-7", "--save-tbl", cal, "--temperature", "650"}, pts);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string at_650 = r.out;
    const std::string bytes = file_text(cal);
    ASSERT_EQ(bytes.size(), 271u + 16u);
    EXPECT_EQ(rtd({cal, "--temperature", "650"}).out, at_650);

    rtd::reset_program();
    load_shipped();
    ASSERT_EQ(run({}, [&] { ASSERT_TRUE(rtd::read_table(cal.c_str())); }), 0);
    EXPECT_EQ(rtd::t, rtd::cust);
    EXPECT_STREQ(rtd::table_list[rtd::cust].code, "PIX");
    EXPECT_EQ(rtd::customits.subrange, 7);
    EXPECT_NE(rtd::customits.c, 0.0);

    std::string damaged = bytes;
    damaged[271 + 4] = 9;  // the block's length
    const std::string bad = write("BAD.TBL", damaged);
    r = rtd({bad, "--temperature", "650"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "rtd: " + bad + " is not a table file\n");

    // A CVD fit keeps the plain 271 bytes.
    ASSERT_EQ(rtd({"--fit", "-", "--save-tbl", cal}, PT100_POINTS).status, 0);
    EXPECT_EQ(file_text(cal).size(), 271u);
    r = rtd({"--fit", "-", "--save-tbl", dir + "/no/such/dir/X.TBL"}, PT100_POINTS);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("rtd: cannot write " + dir + "/no/such/dir/X.TBL: ", 0), 0u) << r.err;
}
