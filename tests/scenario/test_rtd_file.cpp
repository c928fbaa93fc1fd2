/*
 * Tests saving and reading the table file by running the real menus, the router and the start-up
 * routine on scripted keys, then checking screen text, global state and bytes on disk. A run gives
 * -1 when its script ends while the program still waits for a key, so its windows can be
 * inspected, and 0 when the program returns by itself. Most checks compare the encoding of the
 * live program before and after a step, which catches a change in any stored setting. The fixture
 * starts with table P1 chosen and a temporary directory as the file path. A reset drops both, so
 * tests that go on afterwards set up again what they need.
 */
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "../support/source_samples.h"
#include "../support/argv.h"
#include "dialogs/filename.h"
#include "dialogs/printer_settings.h"
#include "platform/cp437.h"
#include "rtd/calc.h"
#include "rtd/custom.h"
#include "rtd/file_menu.h"
#include "rtd/print_menu.h"
#include "rtd/router.h"
#include "rtd/tbl_file.h"
#include "rtd_fixture.h"

using namespace tool;
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, so a missing file fails a comparison with
// real contents instead of stopping the test.
std::string slurp(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces a file that already exists. It has to return void because ASSERT_TRUE leaves the
// function with a bare return; a failure here ends only this helper, not the calling test.
void spill(const std::string& name, const std::string& bytes) {
    std::ofstream out(name, std::ios::binary);
    out << bytes;
    ASSERT_TRUE(out.good()) << name;
}

// The program as its file sees it.
std::string state() { return rtd::encode_tbl(rtd::live_tbl()); }

struct RtdFile : RtdScreen {
    std::string dir;

    // mkdtemp fills in the X's in place, so the template must be a writable array and dir can be
    // copied only afterwards. in_dir comes after that because it passes dir on to the program.
    void SetUp() override {
        RtdScreen::SetUp();
        char tmpl[] = "/tmp/rtd_file_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        load_shipped();
        choose("P1");
        in_dir();
    }
    void TearDown() override {
        fs::remove_all(dir);
        RtdScreen::TearDown();
    }
    // The table file goes into the test's directory.
    void in_dir() const { std::snprintf(dialogs::fileset.path, sizeof dialogs::fileset.path, "%s", dir.c_str()); }
    std::string at(const char* name) const { return dir + "/" + name; }
    static int menu(const std::vector<int>& script) { return run(script, rtd::file_menu); }
    // A file of these contents, the table in force given by code.
    std::string file_of(rtd::tbl_contents c, const char* name) const {
        // The bytes come from the program's own encoder, so a test that alters one value is
        // refused for that value and not for a malformed layout.
        std::string full = at(name);
        spill(full, rtd::encode_tbl(c));
        return full;
    }
    // The default script is the one Enter that closes an error window. Tests pass an empty script
    // to look at that window while it is still open, or to show that a good file needs no key at
    // all.
    static int read(const std::string& name, const std::vector<int>& script = {KEY_ENTER}) {
        return run(script, [&] { rtd::read_table(name.c_str()); });
    }
    static bool error_shown(const std::string& msg) { return shows(16, msg); }
};

TEST_F(RtdFile, TheMenuShowsTheNameAndTheShortenedPath) {
    // With no keys the menu stays open and the run ends in -1. The windows left behind must be
    // closed by hand before the next run, or they would still count in nwind.
    EXPECT_EQ(menu({}), -1);
    EXPECT_TRUE(shows(2, " File "));
    EXPECT_EQ(trimmed(48, 3, 32), "Read table");
    // The path line below it keeps the last 13 characters behind a marker: of the 20 in the
    // temporary path, "/tmp/rt" is dropped and "d_file_" with the six random characters stays.
    EXPECT_EQ(trimmed(48, 5, 32), "Filename (.TBL): NONAME");
    // "/tmp/rtd_file_XXXXXX" is longer than 13 characters.
    EXPECT_EQ(trimmed(48, 6, 32), "Path:            \x11" + dir.substr(dir.size() - 13));
    EXPECT_EQ(trimmed(1, 25, 50), "Save current table to disk or read back in.");
    close_all_windows();
    EXPECT_EQ(menu({KEY_ESC}), 0);
    EXPECT_EQ(nwind, 0);
}

TEST_F(RtdFile, SaveUnderNonameAsksForANameAndEscSavesNothing) {
    EXPECT_EQ(menu({'s'}), -1);
    EXPECT_TRUE(shows(6, " Filename "));
    close_all_windows();

    // Esc at the name prompt ends the whole save: the menu returns, the directory stays empty and
    // NONAME remains in force.
    EXPECT_EQ(menu({'s', KEY_ESC}), 0);
    EXPECT_TRUE(fs::is_empty(dir));
    EXPECT_STREQ(dialogs::fileset.file, "NONAME");
    // While new_file is 1, saving onto a file that exists asks first; a completed save sets it to
    // 0.
    EXPECT_EQ(dialogs::new_file, 1);

    // The name is typed in lower case but kept as PT, and the file on disk gets the .TBL
    // extension.
    EXPECT_EQ(menu(keys({'s', "pt", KEY_ENTER})), 0);
    EXPECT_STREQ(dialogs::fileset.file, "PT");
    EXPECT_EQ(dialogs::new_file, 0);
    const std::string saved = slurp(at("PT.TBL"));
    EXPECT_EQ(saved.size(), rtd::TBL_BYTES);
    // state() is taken after the save, so the two match only if the new name was already in force
    // when the file was encoded.
    EXPECT_EQ(saved, state());
    EXPECT_EQ(nwind, 0);
}

TEST_F(RtdFile, SavingOverAFileThatExistsAsksFirst) {
    // Setting the name directly avoids the prompt that NONAME would bring up.
    std::strcpy(dialogs::fileset.file, "OLD");
    EXPECT_EQ(menu({'s'}), 0);  // nothing there yet: no question
    EXPECT_EQ(slurp(at("OLD.TBL")), state());

    struct Case {
        int key;
        bool written;
    } cases[] = {{'c', false}, {KEY_ESC, false}, {'w', true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        spill(at("OLD.TBL"), "old bytes");
        // Must be set again in each round, because an earlier save cleared it and the question
        // would then not appear.
        dialogs::new_file = 1;
        EXPECT_EQ(menu({'s'}), -1);
        EXPECT_TRUE(shows(5, " Warning "));
        EXPECT_EQ(trimmed(50, 6, 16), "File exists:");
        EXPECT_EQ(trimmed(50, 7, 16), "Write over file");
        close_all_windows();
        // The first run stopped at the question to show its window; this one answers it. Only w
        // writes. After c or Esc the old bytes stay and new_file remains 1, so the next save would
        // ask again.
        EXPECT_EQ(menu({'s', c.key}), 0);
        EXPECT_EQ(slurp(at("OLD.TBL")), c.written ? state() : "old bytes");
        EXPECT_EQ(dialogs::new_file, c.written ? 0 : 1);
    }
    // Once saved under the name, the next save writes over it at once.
    rtd::curset.unit = 'F';
    EXPECT_EQ(menu({'s'}), 0);
    // The unit was changed just before, so a save that silently did nothing would leave the
    // earlier bytes and fail here.
    EXPECT_EQ(slurp(at("OLD.TBL")), state());
}

TEST_F(RtdFile, ReadingBackRestoresEverythingAndShowsTheRangeFromItsStart) {
    // A custom curve, and every setting away from its start value.
    ASSERT_EQ(run(keys({'c', 'c', "0.0039", KEY_ENTER, "-5.8e-7", KEY_ENTER, "-4.2e-12", KEY_ENTER, 'p'}),
                  rtd::custom_table),
              0);
    ASSERT_EQ(rtd::t, rtd::cust);
    rtd::curset.unit = 'F';
    rtd::curset.incr = 10.0f;
    // Ranges are held in °F whatever unit is shown. With the unit also set to F, the first line of
    // the table later reads -100.0.
    rtd::curset.r = {-100, 1000};
    // Has to follow the changes to unit and range, since the limits in curset are derived from
    // them.
    rtd::set_min_max();
    dialogs::printset = {1, 132, 72, 0};
    std::strcpy(dialogs::diskset.file, "OUT");
    dialogs::diskset.format = 1;
    std::strcpy(dialogs::fileset.file, "SAVED");
    char name[dialogs::FILENAME_SIZE];
    dialogs::make_filename(name);
    // Saves straight to the full name that make_filename built from path and file name, without
    // going through the menu.
    ASSERT_EQ(run({}, [&] { rtd::save_table(name); }), 0);
    const std::string saved = state();
    ASSERT_EQ(slurp(name), saved);

    rtd::reset_program();
    load_shipped();
    choose("P1");
    in_dir();
    // Guards the comparison below: if the reset had left the settings alone, that comparison would
    // pass even when the read did nothing.
    ASSERT_NE(state(), saved);
    // Paged down and back up first: the table read in still shows from the
    // start of its range.
    EXPECT_EQ(run(keys({KEY_PGDN, KEY_PGUP, 'f', 'f', "saved", KEY_ENTER, 'r'}), rtd::router), -1);
    // The keys open the file menu, type the name in lower case and read. The router then waits for
    // more keys, hence the -1 above.
    EXPECT_EQ(state(), saved);
    EXPECT_EQ(rtd::t, rtd::cust);
    EXPECT_STREQ(rtd::element, "PX");
    EXPECT_EQ(rtd::table_type, rtd::TYPE_PT_CUSTOM);
    // Addresses from an earlier run mean nothing in a file, so a read must point these at the live
    // coefficients and at the resistance function for the table type.
    EXPECT_EQ(rtd::curset.coeff, &rtd::custompt);
    EXPECT_EQ(rtd::curset.rtd_resistance, &rtd::pt_resistance);
    EXPECT_EQ(rtd::custompt.a, 0.0039);
    EXPECT_EQ(trimmed(1, 3, 8), " -100.0");
    EXPECT_EQ(text(1, 2, 20), std::string(" T (°F)   R  (Ω)    "_cp));
    EXPECT_EQ(text(1, 24, 25), "R/T Table:  PX    Custom ");
    EXPECT_EQ(nwind, 0);
}

TEST_F(RtdFile, ARangeWiderThanTheTablesIsNarrowed) {
    // The limits of P1 are -328 to 1562 °F, that is -200 to 850 °C. Each end is pulled in
    // separately: -400 to 0 becomes -328 to 0. For 2000 to 3000 that would leave the start above
    // the end, so the full range is used.
    struct Case {
        int16_t from, to, want_from, want_to;
    } cases[] = {
        {-400, 2000, -328, 1562},
        {-400, 0, -328, 0},
        {100, 1600, 100, 1562},
        {2000, 3000, -328, 1562},  // wholly outside: the table's own
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        rtd::tbl_contents f = rtd::live_tbl();
        f.set.r = {c.from, c.to};
        // Narrowing is not an error: the read succeeds and no window waits for a key.
        EXPECT_EQ(read(file_of(f, "WIDE.TBL"), {}), 0);
        EXPECT_EQ(rtd::curset.r.from, c.want_from);
        EXPECT_EQ(rtd::curset.r.to, c.want_to);
        // The limit in the shown unit must follow the narrowed range, not the stored one: -328 °F
        // gives -200 °C.
        EXPECT_EQ(rtd::curset.min, rtd::tconvert(c.want_from, 'C'));
    }
}

// The table file's own path is where it was read from; a stored print path
// that no longer names a directory becomes the current one.
TEST_F(RtdFile, StoredPathsGiveWayToWhereTheFileIs) {
    rtd::tbl_contents f = rtd::live_tbl();
    std::strcpy(f.file.path, "/no/such/directory");
    std::strcpy(f.disk.path, dir.c_str());
    EXPECT_EQ(read(file_of(f, "PATHS.TBL"), {}), 0);
    // The program stores the resolved path, so the expected value is resolved too; the two would
    // differ if the temporary directory were reached through a symbolic link.
    EXPECT_EQ(dialogs::fileset.path, fs::canonical(dir).string());
    // A print path that still names a directory is taken over exactly as stored.
    EXPECT_EQ(dialogs::diskset.path, dir);

    // The roles are swapped: now the stored table path exists and the print path does not.
    std::strcpy(f.file.path, dir.c_str());
    std::strcpy(f.disk.path, "/no/such/directory");
    EXPECT_EQ(read(file_of(f, "PATHS.TBL"), {}), 0);
    char cwd[70];
    dialogs::current_path(cwd);
    EXPECT_STREQ(dialogs::diskset.path, cwd);
}

TEST_F(RtdFile, ForeignAndDamagedFilesAreRefusedAndChangeNothing) {
    const char* const NOT_TABLE = "This file is not a table file ";
    const char* const NOT_PLAIN = ": not a regular file";  // the rest after the name
    const char* const MISSING = ": no such file";
    const std::string good = state();
    // Has the right length, so a check of the size alone would let it through.
    spill(at("JUNK.TBL"), std::string(rtd::TBL_BYTES, 'x'));
    spill(at("EMPTY.TBL"), "");
    spill(at("ONE.TBL"), "p");
    spill(at("SHORT.TBL"), good.substr(0, 200));
    // A complete, valid table followed by 2 MiB of zeros: extra bytes after the table are refused
    // as well, not ignored.
    spill(at("HUGE.TBL"), good + std::string(2 << 20, '\0'));
    fs::create_directory(at("DIR.TBL"));
    // Opening a FIFO for reading normally blocks until a writer appears, so a plain open here
    // would hang the test instead of failing it.
    ASSERT_EQ(mkfifo(at("FIFO.TBL").c_str(), 0600), 0);
    struct Case {
        const char* name;
        const char* message;
    } cases[] = {{"JUNK.TBL", NOT_TABLE}, {"EMPTY.TBL", NOT_TABLE},     {"ONE.TBL", NOT_TABLE},
                 {"SHORT.TBL", NOT_TABLE}, {"HUGE.TBL", NOT_TABLE},    {"DIR.TBL", NOT_PLAIN},
                 {"FIFO.TBL", NOT_PLAIN},  {"MISSING.TBL", MISSING},    {"NONAME", MISSING}};
    // Moves the settings away from their start values, so a refused read that fell back to
    // defaults would show up in the comparison with before.
    rtd::curset.unit = 'F';
    rtd::set_min_max();
    const std::string before = state();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read(at(c.name), {}), -1);  // the error window waits for Enter
        // Messages that begin with a colon are only the tail of the text; the full path goes in
        // front. The others are shown as they stand.
        EXPECT_TRUE(error_shown(c.message[0] == ':' ? "Cannot open file " + at(c.name) + c.message : c.message));
        close_all_windows();
        // The same read again, with Enter to close the error window, shows that the program
        // returns normally.
        EXPECT_EQ(read(at(c.name)), 0);
        EXPECT_EQ(state(), before);
        EXPECT_EQ(rtd::t, 0);
    }
}

TEST_F(RtdFile, ATableTheCatalogueDoesNotHoldIsRefusedAndTheProgramGoesOn) {
    // custom_code fills in only the code of the custom table; the rest stays as it is in the live
    // program, which has no custom table set up here.
    struct Case {
        const char* code;
        const char* custom_code;
        int16_t type;
        const char* message;
    } cases[] = {
        {"PQ", "", rtd::TYPE_PT, " Table PQ is not in the catalogue"},
        {"PX", "PIX", rtd::TYPE_PT_CUSTOM, " Table PX is not in the catalogue"},
        // Nickel-iron equations do not take a platinum TCR.
        {"P1", "", rtd::TYPE_NIFE, "This file is not a table file "},
        // A custom table without its R0.
        {"PX", "PX", rtd::TYPE_PT_CUSTOM, "This file is not a table file "},
    };
    const std::string before = state();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        rtd::tbl_contents f = rtd::live_tbl();
        std::strcpy(f.code, c.code);
        std::strcpy(f.custom.code, c.custom_code);
        f.table_type = c.type;
        // The file differs from the program in its unit too, so a read that took over some
        // settings before refusing the code would be noticed.
        f.set.unit = 'F';
        const std::string name = file_of(f, "OTHER.TBL");
        EXPECT_EQ(read(name, {}), -1);
        EXPECT_TRUE(error_shown(c.message));
        close_all_windows();
        EXPECT_EQ(read(name), 0);  // the program goes on
        EXPECT_EQ(state(), before);
        EXPECT_EQ(rtd::t, 0);
    }
}

// A name taken with the Filename line for a Read that fails is given up
// again: the next save goes where the last one went, without a question.
TEST_F(RtdFile, AFailedReadKeepsTheNameInForce) {
    // Puts OLD in force with new_file at 0, the state that both failed reads must bring back.
    ASSERT_EQ(menu(keys({'s', "old", KEY_ENTER})), 0);
    spill(at("BAD.TBL"), "\x70\x18 damaged");
    // One name leads to a damaged file and the other to none, so both ways of failing are covered.
    for (const char* name : {"bad", "gone"}) {
        SCOPED_TRACE(name);
        // The name is entered, the read fails, and the last Enter closes the error window.
        EXPECT_EQ(menu(keys({'f', name, KEY_ENTER, 'r', KEY_ENTER})), 0);
        EXPECT_STREQ(dialogs::fileset.file, "OLD");
        EXPECT_EQ(dialogs::new_file, 0);
    }
    rtd::curset.unit = 'F';
    // The script holds only s, so a result of 0 means no question came up.
    EXPECT_EQ(menu({'s'}), 0);
    EXPECT_EQ(slurp(at("OLD.TBL")), state());
    EXPECT_EQ(slurp(at("BAD.TBL")), "\x70\x18 damaged");
    EXPECT_FALSE(fs::exists(at("GONE.TBL")));
}

// A copy of a table file saves back to itself, whatever name it holds.
TEST_F(RtdFile, SavesGoBackToTheFileThatWasRead) {
    rtd::tbl_contents f = rtd::live_tbl();
    // The name stored inside the file differs from the name of the file itself, as it does after a
    // copy.
    std::strcpy(f.file.file, "PT100");
    file_of(f, "MINE.TBL");
    spill(at("PT100.TBL"), "another table");
    EXPECT_EQ(menu(keys({'f', "mine", KEY_ENTER, 'r'})), 0);
    EXPECT_STREQ(dialogs::fileset.file, "MINE");
    rtd::curset.unit = 'F';
    // The w is there for the question about writing over, as MINE.TBL already exists.
    EXPECT_EQ(menu({'s', 'w'}), 0);
    EXPECT_EQ(slurp(at("MINE.TBL")), state());
    // Had the stored name won, this file would have been overwritten.
    EXPECT_EQ(slurp(at("PT100.TBL")), "another table");
}

// A file holds only what the program could have written: the table type
// its code gives, a custom table and coefficients the editors and the
// catalogue checks take. The rest is refused as damaged, nothing changed.
TEST_F(RtdFile, ValuesTheProgramCouldNotHaveWrittenAreRefused) {
    // The read field says whether the file is to be accepted. The three accepted cases change only
    // R0 and keep a type, TCR and range that fit the code, so the refusals are not simply a ban on
    // custom tables.
    struct Case {
        const char* what;
        const char* code;
        int16_t type;
        rtd::table custom;
        bool read;
    } cases[] = {
        {"copper equations on P1", "P1", rtd::TYPE_CU, {}, false},
        {"platinum equations on C1", "C1", rtd::TYPE_PT, {}, false},
        {"copper equations on N1", "N1", rtd::TYPE_CU, {}, false},
        {"ITS-90 on nickel-iron", "F1", rtd::TYPE_ITS, {}, false},
        {"ITS-90 on P1", "P1", rtd::TYPE_ITS, {}, false},
        {"custom CVD type on P1", "P1", rtd::TYPE_PT_CUSTOM, {}, false},
        {"a new R0 on P1", "PX", rtd::TYPE_PT, {"PX", 500.0f, 0.00385f, -328, 1562, nullptr}, true},
        {"a new R0 on the SPRT", "PIX", rtd::TYPE_ITS, {"PIX", 50.0f, 0.003928f, -308, 1220, nullptr}, true},
        {"a new R0 on N1", "NX", rtd::TYPE_NI, {"NX", 120.0f, 0.00618f, -76, 356, nullptr}, true},
        {"R0 7.8e31", "PX", rtd::TYPE_PT, {"PX", 7.8e31f, 0.00385f, -328, 1562, nullptr}, false},
        {"R0 0.5", "PX", rtd::TYPE_PT, {"PX", 0.5f, 0.00385f, -328, 1562, nullptr}, false},
        {"range to 17946 °F", "PX", rtd::TYPE_PT, {"PX", 100.0f, 0.00385f, -328, 17946, nullptr}, false},
        {"a platinum TCR of 0.5", "PX", rtd::TYPE_PT, {"PX", 100.0f, 0.5f, -328, 1562, nullptr}, false},
        {"copper equations on PX", "PX", rtd::TYPE_CU, {"PX", 100.0f, 0.00427f, -148, 500, nullptr}, false},
        {"a custom code without X", "PZ", rtd::TYPE_PT, {"PZ", 100.0f, 0.00385f, -328, 1562, nullptr}, false},
        {"custom CVD on another range", "PX", rtd::TYPE_PT_CUSTOM, {"PX", 100.0f, 0.0f, -328, 2000, nullptr}, false},
        {"custom CVD under PIX", "PIX", rtd::TYPE_PT_CUSTOM, {"PIX", 100.0f, 0.0f, -309, 932, nullptr}, false},
        {"custom CVD without coefficients", "PX", rtd::TYPE_PT_CUSTOM, {"PX", 100.0f, 0.0f, -328, 1562, nullptr},
         false},
        // Not in force, the custom table must still be one the program made.
        {"a damaged custom table beside P1", "P1", rtd::TYPE_PT, {"PX", 7.8e31f, 0.00385f, -328, 1562, nullptr},
         false},
        {"an empty custom table with an R0", "P1", rtd::TYPE_PT, {"", 100.0f, 0.0f, 0, 0, nullptr}, false},
    };
    const std::string before = state();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rtd::tbl_contents f = rtd::live_tbl();
        std::strcpy(f.code, c.code);
        f.table_type = c.type;
        // Replaces the custom table as a whole; the cases with empty braces clear it.
        f.custom = c.custom;
        // 0 to 200 °F lies inside the range of each custom table accepted here, so narrowing plays
        // no part in the result.
        f.set.r = {0, 200};
        const std::string name = file_of(f, "CASE.TBL");
        EXPECT_EQ(read(name, {}), c.read ? 0 : -1);
        // An accepted file changes the program, so the starting state is built again; otherwise
        // later cases would fail against before and against table index 0.
        if (c.read) {
            EXPECT_STREQ(rtd::element, c.code);
            rtd::reset_program();
            load_shipped();
            choose("P1");
            in_dir();
            continue;
        }
        EXPECT_TRUE(error_shown("This file is not a table file "));
        close_all_windows();
        EXPECT_EQ(state(), before);
        EXPECT_EQ(rtd::t, 0);
    }
}

// Starts the program as main does, with these arguments.
int start(std::vector<std::string> args, const std::vector<int>& script) {
    // Element 0 is the program name, so a file name passed by a test arrives as the first real
    // argument.
    args.insert(args.begin(), "rtd");
    Argv argv(std::move(args));
    platform::Headless hl(script);
    return hl.run([&] { rtd::rtd_main(argv.argc(), argv.argv()); });
}

TEST_F(RtdFile, AFileNamedOnTheCommandLineSkipsTheChooser) {
    rtd::tbl_contents f = rtd::live_tbl();
    f.set.unit = 'F';
    f.set.r = {40, 212};
    std::strcpy(f.code, "N1");
    f.table_type = rtd::TYPE_NI;
    const std::string name = file_of(f, "NI.TBL");
    // Removes P1 and its settings, so what the screen shows next can only come from the file.
    rtd::reset_program();

    EXPECT_EQ(start({name}, {}), -1);
    EXPECT_FALSE(shows(2, " Select Table "));
    EXPECT_EQ(text(1, 24, 18), "R/T Table:  N1    ");
    EXPECT_EQ(rtd::curset.unit, 'F');
    EXPECT_EQ(trimmed(1, 3, 8), "   40.0");
    EXPECT_EQ(rtd::curset.rtd_resistance, &rtd::din_ni_resistance);

    // The table from the file counts as chosen: Esc in the chooser keeps it.
    rtd::reset_program();
    // The s opens the chooser over the running table, and Esc leaves it without a new choice.
    EXPECT_EQ(start({name}, {'s', KEY_ESC}), -1);
    EXPECT_EQ(text(1, 24, 18), "R/T Table:  N1    ");
    EXPECT_EQ(rtd::curset.rtd_resistance, &rtd::din_ni_resistance);

    // Opened as typed: without its extension the name finds nothing.
    rtd::reset_program();
    // Cutting four characters removes ".TBL". Unlike the Filename line of the menu, the command
    // line adds no extension.
    EXPECT_EQ(start({name.substr(0, name.size() - 4)}, {}), -1);
    EXPECT_TRUE(error_shown("Cannot open file " + name.substr(0, name.size() - 4) + ": no such file"));
    // Once the error is closed, the program goes on to the chooser as if no file had been named.
    EXPECT_EQ(start({name.substr(0, name.size() - 4)}, {KEY_ENTER}), -1);
    EXPECT_TRUE(shows(2, " Select Table "));
}

}  // namespace

namespace {

TEST_F(RtdFile, AResetProgramHoldsNothingAFileBroughtIn) {
    rtd::reset_program();
    // Taken straight after a reset, before the tables are loaded or one is chosen, so it is the
    // baseline for the second reset.
    const std::string fresh = state();
    load_shipped();
    choose("P1");
    in_dir();
    rtd::tbl_contents f = rtd::live_tbl();
    // The settings, print and disk options, names, custom table and coefficients are all filled
    // in, so that a value the reset leaves behind differs from fresh.
    f.set = {'F', 1, 0.1f, {0, 500}, 0, 0, nullptr, nullptr, nullptr};
    f.printset = {3, 20, 15, 0};
    std::strcpy(f.disk.file, "DISK");
    f.disk.format = 1;
    std::strcpy(f.file.file, "TABLE");
    f.table_type = rtd::TYPE_PT_CUSTOM;
    f.custom = {"PX", 200.0f, 0.0f, -328, 1562, nullptr};
    f.custompt = {0.0039, -5.8e-7, -4.2e-12};
    f.customits = {0.1, 0.2, 0.3, 0.4};
    std::strcpy(f.code, "PX");
    ASSERT_EQ(read(file_of(f, "ALL.TBL"), {}), 0);
    // Makes sure the file really took effect; otherwise the reset would have nothing to undo.
    ASSERT_EQ(rtd::t, rtd::cust);
    // Set by hand so that the reset has to bring it back to 1.
    dialogs::new_file = 0;

    rtd::reset_program();
    EXPECT_EQ(state(), fresh);
    EXPECT_EQ(dialogs::new_file, 1);
    // P1 has index 0, so this also shows that the earlier choice of table is gone.
    EXPECT_EQ(rtd::t, 100);
}

}  // namespace

namespace {

// The sample table files shipped in data/samples, made here with the
// program's own menus; KAVEX_WRITE_SAMPLES=1 writes them afresh.
struct Sample {
    const char* name;
    // Returns the keys that build the sample in the router. The lambdas capture nothing, which
    // lets them convert to a plain function pointer.
    std::vector<int> (*make)();
    const char* code;
    // The expected range in °F: 0 to 200 °C gives 32 to 392, since 200 × 1.8 + 32 = 392.
    int16_t from, to;
};

const fs::path SAMPLES = SOURCE_SAMPLES;

TEST_F(RtdFile, TheSampleFilesAreWhatTheProgramMakes) {
    const Sample samples[] = {
        // Pt100 from 0 to 200 °C in steps of 1 °C.
        {"PT100", [] { return keys({'p', 'r', "0", KEY_ENTER, "200", KEY_ENTER, KEY_ESC}); }, "P1", 32, 392},
        // The Pt100 curve on a sensor measured at 100.4 Ω at 0 °C, in °F.
        {"PT100R0", [] { return keys({'c', 'r', "100.4", KEY_ENTER, 'p', 'p', 'u', 'f', KEY_ESC}); }, "PX", -328,
         1562},
    };
    // Only the presence of the variable counts, so even a value of 0 turns writing on.
    const bool write = std::getenv("KAVEX_WRITE_SAMPLES") != nullptr;
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.name);
        rtd::reset_program();
        load_shipped();
        choose("P1");
        rtd::menu_commands.file_menu = nullptr;
        EXPECT_EQ(run(s.make(), rtd::router), -1);
        std::strcpy(dialogs::fileset.file, s.name);
        // Paths that name wherever the file is opened from.
        std::snprintf(dialogs::fileset.path, sizeof dialogs::fileset.path, ".");
        std::snprintf(dialogs::diskset.path, sizeof dialogs::diskset.path, ".");
        // Taken after the name and paths are set, because they are part of the encoded bytes; a
        // directory belonging to one machine would make the sample differ elsewhere.
        const std::string made = state();
        const fs::path file = SAMPLES / (std::string(s.name) + ".TBL");
        if (write) spill(file.string(), made);
        // In write mode this compares the file with what was just put there; in a normal run it
        // compares it with the shipped sample.
        EXPECT_EQ(slurp(file.string()), made);

        rtd::reset_program();
        load_shipped();
        // No table is chosen after the reset, so the read itself has to select the one the file
        // names.
        EXPECT_EQ(read(file.string(), {}), 0);
        EXPECT_STREQ(rtd::table_list[rtd::t].code, s.code);
        EXPECT_EQ(rtd::curset.r.from, s.from);
        EXPECT_EQ(rtd::curset.r.to, s.to);
    }
}

}  // namespace
