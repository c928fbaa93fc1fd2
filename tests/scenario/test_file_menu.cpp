// The F3 file menu: saving, the overwrite question, reading back, refusals.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "dialogs/filename.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "tool/box.h"
#include "watt/file_menu.h"
#include "watt/units.h"
#include "watt/wat_file.h"
#include "watt_fixture.h"

using namespace tool;
namespace fs = std::filesystem;

namespace {

struct FileMenu : WattScreen {
    fs::path dir;
    long (*saved_write)(int, const void*, size_t) = platform::save_write;

    void SetUp() override {
        WattScreen::SetUp();
        char tmpl[] = "/tmp/kavex_wat_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        std::strcpy(dialogs::fileset.path, dir.c_str());
    }
    void TearDown() override {
        platform::save_write = saved_write;
        fs::remove_all(dir);
        WattScreen::TearDown();
    }
    static std::vector<int> keys(std::initializer_list<int> head, const std::string& typed = "",
                                 std::initializer_list<int> tail = {}) {
        std::vector<int> k(head);
        for (unsigned char ch : typed) k.push_back(ch);
        k.insert(k.end(), tail);
        return k;
    }
    static std::string contents(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static std::string state() { return watt::encode_wat(watt::live_wat()); }
    // The worksheet with a few entries, in °C and centimetres.
    static void fill() {
        std::strcpy(watt::column[1].desc, "Walls");
        watt::column[1].vars[watt::ROW_AMB] = 70;
        watt::column[0].vars[watt::ROW_TIME] = 0.5;
        watt::tempunit = 1;
        watt::dimunit = 2;
        dialogs::printset = {1, 132, 72, 0};
        std::strcpy(dialogs::diskset.file, "REPORT");
        watt::anychange = 1;
    }
    bool error_shown(const std::string& msg) const {
        int x = (80 - static_cast<int>(msg.size())) / 2;
        return text(x + 1, 16, static_cast<int>(msg.size())) == msg;
    }
};

}  // namespace

TEST_F(FileMenu, SavingTheDefaultWorksheetAsksForANameAndEscSavesNothing) {
    watt::anychange = 1;
    EXPECT_EQ(loop({KEY_F3, 's', KEY_ESC}), -1);
    EXPECT_TRUE(fs::is_empty(dir));
    EXPECT_STREQ(dialogs::fileset.file, "NONAME");
    EXPECT_EQ(watt::anychange, 1);

    EXPECT_EQ(loop(keys({KEY_F3, 's'}, "oven", {KEY_ENTER})), -1);
    EXPECT_EQ(fs::file_size(dir / "OVEN.WAT"), 1417u + watt::HEATER_BLOCK_BYTES);
    EXPECT_EQ(watt::anychange, 0);
    EXPECT_EQ(dialogs::new_file, 0);
    EXPECT_EQ(text(68, 23, 12), "    OVEN.WAT");
}

TEST_F(FileMenu, AnExistingFileIsOnlyWrittenOverWhenTheUserSaysSo) {
    std::ofstream(dir / "OVEN.WAT") << "precious";
    fill();
    ASSERT_EQ(loop(keys({KEY_F3, 'f'}, "oven", {KEY_ENTER})), -1);  // a new name
    for (int no : {int('c'), int(KEY_ESC)}) {
        EXPECT_EQ(loop({KEY_F3, 's', no}), -1);
        EXPECT_EQ(contents(dir / "OVEN.WAT"), "precious");
        EXPECT_EQ(watt::anychange, 1);
    }
    EXPECT_EQ(loop({KEY_F3, 's'}), -1);
    EXPECT_EQ(text(25, 6, 12), "File exists:");
    tool::close_all_windows();
    EXPECT_EQ(loop({KEY_F3, 's', 'w'}), -1);
    EXPECT_TRUE(contents(dir / "OVEN.WAT") == state());
    EXPECT_EQ(watt::anychange, 0);

    // Saved under this name once: the next save asks nothing.
    watt::column[1].vars[watt::ROW_AMB] = 80;
    EXPECT_EQ(loop({KEY_F3, 's'}), -1);
    EXPECT_TRUE(contents(dir / "OVEN.WAT") == state());
}

TEST_F(FileMenu, ReadingBackRestoresEverythingAndTheDisplayUnits) {
    fill();
    ASSERT_EQ(loop(keys({KEY_F3, 's'}, "oven", {KEY_ENTER})), -1);
    const std::string saved = state();

    watt::reset_program();
    std::strcpy(dialogs::fileset.path, dir.c_str());
    // Read asks for the name; Esc there reads under the current one.
    ASSERT_EQ(loop(keys({KEY_F3, 'f'}, "oven", {KEY_ENTER, KEY_F3, 'r', KEY_ESC})), -1);
    EXPECT_TRUE(state() == saved);
    EXPECT_EQ(watt::dimunit, 2);
    EXPECT_NE(platform::Headless::row_text(4).find("Walls"), std::string::npos);
    EXPECT_NE(platform::Headless::row_text(5).find("°C"_cp), std::string::npos);
}

TEST_F(FileMenu, ForeignAndDamagedFilesAreRefusedAndChangeNothing) {
    fill();
    const std::string before = state();
    std::string tbl = "\x70\x18" "C" + std::string(268, '\0');
    std::ofstream(dir / "TABLE.WAT", std::ios::binary) << tbl;
    std::ofstream(dir / "EMPTY.WAT", std::ios::binary) << "";
    fs::create_directory(dir / "DIR.WAT");
    struct Case {
        const char* name;
        const char* message;  // after the file's name when it starts with ":"
    } cases[] = {
        {"TABLE", "This file is not a Heater Sizer file "},
        {"EMPTY", "This file is not a Heater Sizer file "},
        {"DIR", ": not a regular file"},
        {"MISSING", ": no such file"},
    };
    for (const Case& c : cases) {
        std::string path = (dir / (std::string(c.name) + ".WAT")).string();
        platform::Headless hl(std::vector<int>{});
        EXPECT_EQ(hl.run([&] { EXPECT_FALSE(watt::read_table(path.c_str())); }), -1);
        const std::string msg = c.message[0] == ':' ? "Cannot open file " + path + c.message : c.message;
        EXPECT_TRUE(error_shown(msg)) << c.name;
        tool::close_all_windows();
        EXPECT_TRUE(state() == before) << c.name;
    }
}

TEST_F(FileMenu, AFailedSaveKeepsTheOldFileAndTheUnsavedMark) {
    fill();
    ASSERT_EQ(loop(keys({KEY_F3, 's'}, "oven", {KEY_ENTER})), -1);
    const std::string old = contents(dir / "OVEN.WAT");
    watt::column[1].vars[watt::ROW_AMB] = 90;
    watt::anychange = 1;
    platform::save_write = [](int, const void*, size_t) -> long {
        errno = ENOSPC;
        return -1;
    };
    EXPECT_EQ(loop({KEY_F3, 's'}), -1);
    EXPECT_TRUE(error_shown(" Disk full: not saved, the old file is unchanged"));
    EXPECT_TRUE(contents(dir / "OVEN.WAT") == old);
    EXPECT_EQ(watt::anychange, 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 1);
}

TEST_F(FileMenu, AWorksheetNamedOnTheCommandLineIsReadAsTyped) {
    fill();
    watt::column[1].vars[watt::ROW_AMB] = 55;
    std::strcpy(dialogs::fileset.file, "OVEN");
    std::strcpy(dialogs::fileset.path, "/no/such/dir");  // stale: becomes the current directory
    std::ofstream(dir / "oven.wat", std::ios::binary) << state();
    watt::reset_program();

    Argv args({"watt", (dir / "oven.wat").string()});
    platform::Headless hl(std::vector<int>{});
    EXPECT_EQ(hl.run([&] { watt::watt_main(args.argc(), args.argv()); }), -1);
    EXPECT_EQ(watt::column[1].vars[watt::ROW_AMB], 55);
    EXPECT_EQ(text(68, 23, 12), "    OVEN.WAT");
    EXPECT_EQ(std::string(dialogs::fileset.path), fs::canonical(dir).string());  // where it was read from
    EXPECT_EQ(watt::anychange, 0);
}

TEST_F(FileMenu, NameAndPathDialogs) {
    dialogs::new_file = 0;
    // Esc: nothing changes. An invalid name: the message, nothing changes.
    EXPECT_EQ(loop(keys({KEY_F3, 'f'}, "abc", {KEY_ESC})), -1);
    EXPECT_STREQ(dialogs::fileset.file, "NONAME");
    EXPECT_EQ(dialogs::new_file, 0);
    EXPECT_EQ(loop(keys({KEY_F3, 'f'}, "a.b", {KEY_ENTER})), -1);
    EXPECT_TRUE(error_shown(" Invalid file name"));
    tool::close_all_windows();
    EXPECT_STREQ(dialogs::fileset.file, "NONAME");
    EXPECT_EQ(dialogs::new_file, 0);

    // A path keeps its case; one that is not a directory is refused.
    fs::create_directory(dir / "Ovens");
    const std::string ovens = (dir / "Ovens").string();
    EXPECT_EQ(loop(keys({KEY_F3, 'a'}, ovens, {KEY_ENTER})), -1);
    EXPECT_EQ(std::string(dialogs::fileset.path), ovens);
    EXPECT_EQ(text(40, 6, 14), "\x11" + ovens.substr(ovens.size() - 13));  // its last 13 shown
    for (const std::string& bad : {(dir / "ovens").string(), std::string("A:"), (dir / "Ovens/none").string()}) {
        EXPECT_EQ(loop(keys({KEY_F3, 'a'}, bad, {KEY_ENTER})), -1);
        EXPECT_TRUE(error_shown(" Invalid path")) << bad;
        tool::close_all_windows();
        EXPECT_EQ(std::string(dialogs::fileset.path), ovens);
    }
}

// A reset program holds exactly what a fresh start builds, so tests that
// follow one another never see each other's worksheet, units or names.
TEST_F(FileMenu, AResetProgramEqualsAFreshStart) {
    fill();
    watt::column[3].vars[watt::ROW_HEAT] = 5;
    dialogs::new_file = 0;
    watt::reset_program();
    const std::string reset = state();
    const auto reset_new_file = dialogs::new_file;
    const auto reset_change = watt::anychange;

    platform::Headless hl(std::vector<int>{});
    Argv args({"watt"});
    ASSERT_EQ(hl.run([&] { watt::watt_main(args.argc(), args.argv()); }), -1);
    EXPECT_TRUE(state() == reset);
    EXPECT_EQ(dialogs::new_file, reset_new_file);
    EXPECT_EQ(watt::anychange, reset_change);
}

// A bare name that is not in the current directory is looked for where the
// data files are, so the samples open from anywhere; a path is taken as typed.
TEST_F(FileMenu, ASampleNamedOnTheCommandLineOpensFromAnyDirectory) {
    const fs::path back = fs::current_path();
    fs::current_path(dir);  // holds no worksheet
    struct Case {
        const char* arg;
        bool found;
    } cases[] = {{"PLATEN.WAT", true}, {"platen.wat", true}, {"./PLATEN.WAT", false}, {"NOSUCH.WAT", false}};
    for (const Case& c : cases) {
        watt::reset_program();
        Argv args({"watt", c.arg});
        platform::Headless hl(std::vector<int>{});
        EXPECT_EQ(hl.run([&] { watt::watt_main(args.argc(), args.argv()); }), -1);
        EXPECT_EQ(std::string(watt::column[0].desc) == "Platen", c.found) << c.arg;
        EXPECT_EQ(error_shown("Cannot open file " + std::string(c.arg) + ": no such file"), !c.found) << c.arg;
        tool::close_all_windows();
    }
    fs::current_path(back);
}

// A name typed for Read is taken only with a file that could be read, so
// the next save never writes over the file that could not be.
TEST_F(FileMenu, AFailedReadKeepsTheNameInForce) {
    fill();
    ASSERT_EQ(loop(keys({KEY_F3, 's'}, "oven", {KEY_ENTER})), -1);
    std::ofstream(dir / "BAD.WAT", std::ios::binary) << "\x70\x18 damaged";
    for (const char* typed : {"bad", "gone"}) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(loop(keys({KEY_F3, 'r'}, typed, {KEY_ENTER, KEY_ENTER})), -1);
        EXPECT_STREQ(dialogs::fileset.file, "OVEN");
        EXPECT_EQ(dialogs::new_file, 0);
        EXPECT_EQ(text(68, 23, 12), "    OVEN.WAT");
    }
    // Named first with the Filename line, then a Read that fails: the same.
    EXPECT_EQ(loop(keys({KEY_F3, 'f'}, "bad", {KEY_ENTER, KEY_F3, 'r', KEY_ESC, KEY_ENTER})), -1);
    EXPECT_STREQ(dialogs::fileset.file, "OVEN");
    EXPECT_EQ(dialogs::new_file, 0);

    watt::column[1].vars[watt::ROW_AMB] = 75;
    EXPECT_EQ(loop({KEY_F3, 's'}), -1);  // no question: back to OVEN.WAT
    EXPECT_TRUE(contents(dir / "OVEN.WAT") == state());
    EXPECT_EQ(contents(dir / "BAD.WAT"), "\x70\x18 damaged");
    EXPECT_FALSE(fs::exists(dir / "GONE.WAT"));
}

// A copy saves back to itself, not to the name stored inside it, and its
// stored path decides nothing.
TEST_F(FileMenu, SavesGoBackToTheFileThatWasRead) {
    fill();
    std::strcpy(dialogs::fileset.file, "OVEN");
    fs::create_directories(dir / "far" / "away");
    std::strcpy(dialogs::fileset.path, (dir / "far" / "away").c_str());
    const std::string original = state();
    fs::create_directory(dir / "copies");
    std::ofstream(dir / "copies" / "mine.wat", std::ios::binary) << original;
    std::ofstream(dir / "copies" / "OVEN.WAT") << "another oven";
    watt::reset_program();

    Argv args({"watt", (dir / "copies" / "mine.wat").string()});
    platform::Headless hl(std::vector<int>{});
    ASSERT_EQ(hl.run([&] { watt::watt_main(args.argc(), args.argv()); }), -1);
    EXPECT_EQ(text(68, 23, 12), "    MINE.WAT");
    EXPECT_EQ(std::string(dialogs::fileset.path), fs::canonical(dir / "copies").string());

    watt::column[1].vars[watt::ROW_AMB] = 85;
    EXPECT_EQ(loop({KEY_F3, 's', 'w'}), -1);
    EXPECT_TRUE(contents(dir / "copies" / "mine.wat") == state());
    EXPECT_EQ(contents(dir / "copies" / "OVEN.WAT"), "another oven");
    EXPECT_TRUE(fs::is_empty(dir / "far" / "away"));
    EXPECT_FALSE(fs::exists(dir / "copies" / "MINE.WAT"));

    // A name or a path taken in the dialogs leads away from the copy again.
    EXPECT_EQ(loop(keys({KEY_F3, 'f'}, "next", {KEY_ENTER, KEY_F3, 's'})), -1);
    EXPECT_TRUE(fs::exists(dir / "copies" / "NEXT.WAT"));
}

// Enter on the path shown keeps it whole, however long the current
// directory that gave it; cut to the 65 characters of a typed path it
// would name the parent.
TEST_F(FileMenu, EnterInThePathDialogKeepsALongPath) {
    const fs::path parent = dir / std::string(64 - dir.string().size() - 1, 'p');
    fs::create_directory(parent);
    for (size_t len : {66u, 67u, 68u}) {
        SCOPED_TRACE(len);
        const fs::path deep = parent / std::string(len - 65, 'd');
        fs::create_directory(deep);
        ASSERT_EQ(deep.string().size(), len);
        std::strcpy(dialogs::fileset.path, deep.c_str());
        EXPECT_EQ(loop({KEY_F3, 'a', KEY_ENTER, KEY_ESC}), -1);
        EXPECT_EQ(std::string(dialogs::fileset.path), deep.string());
        fs::remove(deep);
    }
}

// Read finds a sample by its bare name, as the command line does, while the
// path is the current directory; elsewhere a missing name is reported as
// missing, with its name.
TEST_F(FileMenu, ReadFindsTheSamplesFromTheCurrentDirectory) {
    const fs::path back = fs::current_path();
    fs::current_path(dir);
    std::strcpy(dialogs::fileset.path, dir.c_str());
    EXPECT_EQ(loop(keys({KEY_F3, 'r'}, "platen", {KEY_ENTER})), -1);
    EXPECT_EQ(std::string(watt::column[0].desc), "Platen");
    EXPECT_STREQ(dialogs::fileset.file, "PLATEN");
    EXPECT_NE(std::string(dialogs::fileset.path), fs::canonical(dir).string());  // where the sample is

    watt::reset_program();
    fs::create_directory(dir / "work");
    std::strcpy(dialogs::fileset.path, (dir / "work").c_str());
    EXPECT_EQ(loop(keys({KEY_F3, 'r'}, "platen", {KEY_ENTER})), -1);
    EXPECT_TRUE(error_shown("Cannot open file " + (dir / "work" / "PLATEN.WAT").string() + ": no such file"));
    tool::close_all_windows();
    EXPECT_STREQ(dialogs::fileset.file, "NONAME");
    fs::current_path(back);
}

// The File and Print to Disk menus tell on their bottom line where their
// path points, resolved, however long it is.
TEST_F(FileMenu, TheMenusShowWhereTheirPathsPoint) {
    fs::create_directory(dir / "sub");
    std::strcpy(dialogs::fileset.path, (dir / "sub" / "..").c_str());
    std::strcpy(dialogs::diskset.path, (dir / "sub" / ".." / "sub").c_str());
    // 28 characters fit between the corners, with a blank either side.
    auto shown = [](const std::string& s) { return " " + (s.size() <= 28 ? s : "\x11" + s.substr(s.size() - 27)) + " "; };
    EXPECT_EQ(loop({KEY_F3}), -1);
    EXPECT_NE(platform::Headless::row_text(7).find(shown(fs::canonical(dir).string() + "/NONAME.WAT")),
              std::string::npos)
        << platform::Headless::row_text(7);
    tool::close_all_windows();
    EXPECT_EQ(loop({KEY_F5, 'd'}), -1);
    EXPECT_NE(platform::Headless::row_text(11).find(shown(fs::canonical(dir / "sub").string() + "/")),
              std::string::npos)
        << platform::Headless::row_text(11);
}
