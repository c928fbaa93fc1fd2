// The heater program without its screen: a worksheet file's report equal to
// the .PRT file the screen writes, its columns and totals, --recalc, and
// the usage errors with their exit status.
#include <filesystem>

#include "batch_run.h"
#include "dialogs/filename.h"
#include "dialogs/own_file.h"
#include "dialogs/printer_settings.h"
#include "platform/files.h"
#include "watt/batch.h"
#include "watt/file_menu.h"
#include "watt/report.h"
#include "watt/wat_file.h"
#include "watt_fixture.h"

namespace {

struct WattBatch : WattScreen {
    static BatchResult watt(const std::vector<std::string>& args) {
        return run_batch([&](platform::OutStream& out, std::ostream& err) { return watt::batch_main(args, out, err); });
    }
    std::filesystem::path dir;
    void SetUp() override {
        WattScreen::SetUp();
        char tmpl[] = "/tmp/kavex_wattbatch_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        WattScreen::TearDown();
    }
};

}  // namespace

TEST_F(WattBatch, ReportIsThePrtFileTheScreenWrites) {
    for (const char* name : {"REFLOW.WAT", "DISTILL.WAT", "LENS.WAT", "OUTDOOR.WAT"}) {
        for (const char* width : {"", "50"}) {
            SCOPED_TRACE(std::string(name) + " " + width);
            std::vector<std::string> args = {name, "--report"};
            if (*width) args.insert(args.end(), {"--width", width});
            BatchResult r = watt(args);
            ASSERT_EQ(r.status, 0) << r.err;

            watt::reset_program();
            platform::Headless hl;
            hl.run([&] { ASSERT_TRUE(watt::read_table(dialogs::command_line_file(name).c_str())); });
            if (*width) dialogs::printset.chars = static_cast<int16_t>(std::atoi(width));
            std::snprintf(dialogs::diskset.path, sizeof dialogs::diskset.path, "%s", dir.c_str());
            std::snprintf(dialogs::diskset.file, sizeof dialogs::diskset.file, "R");
            std::filesystem::remove(dir / "R.PRT");  // the last round's, which this fresh program would ask about
            watt::print_to_disk();
            EXPECT_EQ(r.out, file_text((dir / "R.PRT").string()));
        }
    }
}

TEST_F(WattBatch, TotalsAndColumns) {
    // Example 2's figures, as its page quotes them.
    BatchResult r = watt({"DISTILL.WAT", "--totals"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "Steady state requirements:       823.9\n"
              "Warmup requirements:             153.4\n"
              "Total minimum requirements in watts:       823.9\n");
    EXPECT_EQ(watt({"DISTILL.WAT", "--totals", "--format", "csv"}).out,
              "Steady state requirements,Warmup requirements,Total minimum requirements in watts\n823.9,153.4,823.9\n");

    r = watt({"DISTILL.WAT", "--format", "csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find("\"Initial")),
              "Column,1,2,3,4,5\n"
              "Type,Warmup,Convection,Conduction,Radiation,Process\n"
              "Description,Kettle,Kettle,Base,Kettle,Water\n"
              "\"Ambient temp, °F\",70,70,70,70,\n");
    // The typed base loss, (15) on the screen, loses its parentheses and is marked.
    EXPECT_NE(r.out.find("\n\"Heat, watts\",59.4,90,15,33.5,685.4\nHeat typed,no,no,yes,no,no\n"),
              std::string::npos);
    EXPECT_NE(r.out.find("\n\"Final temp, °F\",212,212,212,212,212\n"), std::string::npos);
    EXPECT_NE(r.out.find("\nTotal minimum requirements in watts,823.9,,,,\n"), std::string::npos);

    r = watt({"DISTILL.WAT", "--format=json"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, 22), "{\"worksheet\":\"DISTILL.");
    EXPECT_NE(r.out.find("\"Heat, watts\":15,\"heat_typed\":true}"), std::string::npos);
    EXPECT_NE(r.out.find("\"Latent heat, BTU/lb\":969.9,"), std::string::npos);
    EXPECT_NE(r.out.find("\"Air veloc, ft/sec\":null"), std::string::npos);
    EXPECT_NE(r.out.find("\"totals\":{\"Steady state requirements\":823.9,"), std::string::npos);
}

TEST_F(WattBatch, NothingIsRecalculatedUnlessAsked) {
    // DISTILL with its saved totals set to zero.
    watt::reset_program();
    platform::Headless hl;
    hl.run([] { ASSERT_TRUE(watt::read_table(dialogs::command_line_file("DISTILL.WAT").c_str())); });
    watt::wat_contents c = watt::live_wat();
    c.ws.ssheat = c.ws.wuheat = c.ws.totalheat = 0;
    const std::string file = (dir / "ZERO.WAT").string();
    ASSERT_EQ(platform::save_file(file, watt::encode_wat(c), platform::SaveMode::replace), platform::FileStatus::ok);

    EXPECT_EQ(watt({file, "--totals", "--format", "tsv"}).out,
              "Steady state requirements\tWarmup requirements\tTotal minimum requirements in watts\n0\t0\t0\n");
    EXPECT_EQ(watt({file, "--totals", "--recalc", "--format", "tsv"}).out,
              "Steady state requirements\tWarmup requirements\tTotal minimum requirements in watts\n823.9\t153.4\t823.9\n");
}

TEST_F(WattBatch, OutputFileAndErrors) {
    const std::string prt = (dir / "out.prt").string();
    BatchResult r = watt({"REFLOW.WAT", "--output", prt});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(file_text(prt), watt({"REFLOW.WAT", "--report"}).out);

    struct Case {
        std::vector<std::string> args;
        int status;
        const char* err;
    } cases[] = {
        {{"--totals"}, 2, "watt: no worksheet: give a .WAT file (see watt --help)\n"},
        {{"A.WAT", "B.WAT", "--totals"}, 2, "watt: one worksheet only, not 'A.WAT' and 'B.WAT' (see watt --help)\n"},
        {{"REFLOW.WAT", "--report", "--totals"}, 2, "watt: give --report or --totals, not both (see watt --help)\n"},
        {{"REFLOW.WAT", "--report", "--format", "csv"}, 2,
         "watt: --report is the text report; --format csv, tsv or json writes the columns (see watt --help)\n"},
        {{"REFLOW.WAT", "--totals", "--width", "80"}, 2, "watt: --width shapes the text report only (see watt --help)\n"},
        {{"REFLOW.WAT", "--format", "xml"}, 2, "watt: --format is text, csv, tsv or json (see watt --help)\n"},
        {{"REFLOW.WAT", "--width"}, 2, "watt: option --width needs a value (see watt --help)\n"},
        {{"REFLOW.WAT", "--recalc=1"}, 2, "watt: option --recalc takes no value (see watt --help)\n"},
        {{"REFLOW.WAT", "--report", "--bogus"}, 2, "watt: unknown option '--bogus' (see watt --help)\n"},
        {{"REFLOW.WAT", "--width", "49"}, 1, "watt: --width needs a whole number of characters from 50 to 999\n"},
        {{"REFLOW.WAT", "--width", "1000"}, 1, "watt: --width needs a whole number of characters from 50 to 999\n"},
        {{"NOFILE.WAT", "--totals"}, 1, "watt: cannot open NOFILE.WAT: no such file\n"},
        {{"PT100.TBL", "--totals"}, 1, "watt: PT100.TBL is not a Heater Sizer file\n"},
        {{"REFLOW.WAT", "--output", dir.string()}, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        r = watt(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err ? c.err : "watt: cannot write " + dir.string() + "\n");
        EXPECT_EQ(r.out, "");
    }
}

TEST(WattBatchChoice, OnlyBatchOptionsLeaveTheScreenOut) {
    auto batch = [](std::vector<const char*> args) {
        args.insert(args.begin(), "watt");
        return watt::batch_requested(static_cast<int>(args.size()), const_cast<char**>(args.data()));
    };
    EXPECT_TRUE(batch({"REFLOW.WAT", "--totals"}));
    EXPECT_TRUE(batch({"--format=csv", "REFLOW.WAT"}));
    EXPECT_FALSE(batch({"REFLOW.WAT", "--no-title"}));
    EXPECT_FALSE(batch({"REFLOW.WAT", "--report", "-h"}));
    EXPECT_FALSE(batch({"--", "--report"}));
}
