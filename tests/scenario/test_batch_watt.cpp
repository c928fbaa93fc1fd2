// The heater program without its screen: a worksheet file's report equal to
// the .PRT file the screen writes, its columns and totals, --recalc, and
// the usage errors with their exit status.
#include <cstring>
#include <filesystem>
#include <sstream>

#include "dialogs/filename.h"
#include "dialogs/own_file.h"
#include "dialogs/printer_settings.h"
#include "platform/files.h"
#include "watt/batch.h"
#include "watt/file_menu.h"
#include "watt/report.h"
#include "watt/wat_file.h"
#include "watt_batch_fixture.h"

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
              "steady_state_w,warmup_w,total_w\n823.9023924482638,153.43607785149743,823.9023924482638\n");

    r = watt({"DISTILL.WAT", "--format", "csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find("initial_temp")),
              "quantity,1,2,3,4,5\n"
              "type,warmup,convection,conduction,radiation,process\n"
              "description,Kettle,Kettle,Base,Kettle,Water\n"
              "ambient_temp_f,70,70,70,70,\n");
    // The typed base loss, (15) on the screen, is its value and is marked;
    // values are the stored ones whole: 8.34 lb, not the screen's 8.3.
    EXPECT_NE(r.out.find("\nheat_w,59.430247559217605,89.96912083146228,15,33.549988542577616,685.3832830742239\n"
                         "heat_typed,no,no,yes,no,no\n"),
              std::string::npos);
    EXPECT_NE(r.out.find("\nmass_lb,3,,,,8.34\n"), std::string::npos);
    EXPECT_NE(r.out.find("\nfinal_temp_f,212,212,212,212,212\n"), std::string::npos);
    EXPECT_NE(r.out.find("\ntotal_w,823.9023924482638,,,,\n"), std::string::npos);

    r = watt({"DISTILL.WAT", "--format=json"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, 22), "{\"worksheet\":\"DISTILL.");
    EXPECT_NE(r.out.find("\"heat_w\":15,\"heat_typed\":true}"), std::string::npos);
    EXPECT_NE(r.out.find("\"latent_heat_btu_per_lb\":969.9,"), std::string::npos);
    EXPECT_NE(r.out.find("\"air_velocity_ft_per_s\":null"), std::string::npos);
    EXPECT_NE(r.out.find("\"totals\":{\"steady_state_w\":823.9023924482638,"), std::string::npos);
}

TEST_F(WattBatch, MachineOutputIsTheSameWhateverTheUnitsShown) {
    // LENS shows °C, cm, kg and minutes: its keys and values are in the
    // stored units all the same, its descriptions whole.
    BatchResult r = watt({"LENS.WAT", "--format", "json"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"display_units\":{\"temperature\":\"C\",\"dimension\":\"cm\",\"mass\":\"kg\","
                         "\"time\":\"min\",\"velocity\":\"ft/s\"}"),
              std::string::npos);
    EXPECT_NE(r.out.find("{\"column\":1,\"type\":\"warmup\",\"description\":\"Lens\",\"ambient_temp_f\":-459.4,"),
              std::string::npos);
    EXPECT_NE(r.out.find("\"description\":\"(vacuum)\""), std::string::npos);
    for (const std::string& out : {r.out, watt({"LENS.WAT", "--format", "csv"}).out}) {
        for (unsigned char c : out) EXPECT_LT(c, 0x80) << "keys and values are ASCII";
        EXPECT_EQ(out.find("°"), std::string::npos);
    }
    // Every key is the same in every worksheet.
    auto keys = [&](const char* file) {
        std::string csv = watt({file, "--format", "csv"}).out, k;
        std::istringstream lines(csv);
        for (std::string l; std::getline(lines, l);) k += l.substr(0, l.find(',')) + " ";
        return k;
    };
    EXPECT_EQ(keys("LENS.WAT"), keys("DISTILL.WAT"));
    EXPECT_EQ(keys("LENS.WAT"),
              "quantity type description ambient_temp_f initial_temp_f final_temp_f surface_area_ft2 config_factor "
              "char_length_ft air_velocity_ft_per_s flow_length_ft path_length_in conductivity cond_area_ft2 "
              "emissivity mass_lb specific_heat latent_heat_btu_per_lb time_h heat_w heat_typed steady_state_w "
              "warmup_w total_w ");
}

TEST_F(WattBatch, NoControlByteReachesAnOutput) {
    // A description holding DEL, which a file can hold (the reader refuses
    // the controls below a blank).
    watt::reset_program();
    platform::Headless hl;
    hl.run([] { ASSERT_TRUE(watt::read_table(dialogs::command_line_file("DISTILL.WAT").c_str())); });
    watt::wat_contents c = watt::live_wat();
    std::memcpy(c.ws.column[0].desc, "Ke\x7ftle\x7f\x7f", 9);
    const std::string file = (dir / "CTRL.WAT").string();
    ASSERT_EQ(platform::save_file(file, watt::encode_wat(c), platform::SaveMode::replace), platform::FileStatus::ok);
    for (std::vector<std::string> args : {std::vector<std::string>{"--report"}, {"--format", "json"},
                                          {"--format", "csv"}, {"--format", "tsv"}}) {
        SCOPED_TRACE(args.back());
        args.insert(args.begin(), file);
        BatchResult r = watt(args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("Ke tle"), std::string::npos);
        EXPECT_EQ(r.out.find('\x7f'), std::string::npos);
    }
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

    EXPECT_EQ(watt({file, "--totals", "--format", "tsv"}).out, "steady_state_w\twarmup_w\ttotal_w\n0\t0\t0\n");
    EXPECT_EQ(watt({file, "--totals", "--recalc", "--format", "tsv"}).out,
              "steady_state_w\twarmup_w\ttotal_w\n823.9023924482638\t153.43607785149743\t823.9023924482638\n");
}

TEST_F(WattBatch, OutputFileAndErrors) {
    const std::string prt = (dir / "out.prt").string();
    BatchResult r = watt({"REFLOW.WAT", "--output", prt});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(file_text(prt), watt({"REFLOW.WAT", "--report"}).out);
    r = watt({"REFLOW.WAT", "--totals", "--output", "-"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, watt({"REFLOW.WAT", "--totals"}).out);
    EXPECT_FALSE(std::filesystem::exists("-"));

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
