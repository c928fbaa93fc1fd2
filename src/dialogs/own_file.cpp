#include "dialogs/own_file.h"

#include <cctype>
#include <cstring>

#include "dialogs/filename.h"
#include "platform/data_files.h"
#include "platform/files.h"
#include "tool/box.h"
#include "tool/error_window.h"
#include "tool/keys.h"
#include "tool/putxy.h"
#include "tool/select.h"

namespace dialogs {

namespace {

// Whether the name is NONAME in any case.
bool unnamed(const char* name) {
    static const char noname[] = "NONAME";
    for (size_t i = 0; i < sizeof noname; ++i)
        if (std::toupper(static_cast<unsigned char>(name[i])) != noname[i]) return false;
    return true;
}

}  // namespace

bool write_over() {
    int x = warning_x();
    tool::openwindow(x, 5, x + 17, 9, " Warning ", "");
    tool::putwindow("File exists:\n{W}rite over file\n{C}ancel");
    static const int keys[] = {'w', 'c', tool::KEY_ESC, 0};  // Esc never writes over
    int choice = tool::select(x + 1, 7, 0, 2, 2, 16, tool::ret0, keys, nullptr);
    tool::closewindow();
    return choice == 0;
}

const char* save_failure(platform::FileStatus st) {
    switch (st) {
    case platform::FileStatus::no_space: return " Disk full: not saved, the old file is unchanged";
    case platform::FileStatus::io_error: return " Write error: not saved, the old file is unchanged";
    case platform::FileStatus::partly_written: return " Write error: saved in place, the file may be damaged";
    default: return "Access to directory denied ";
    }
}

std::string command_line_file(const char* arg) {
    if (std::strchr(arg, '/') || platform::name_exists(arg)) return arg;
    std::string found = platform::find_data_file(arg);
    return found.empty() ? arg : found;
}

platform::FileStatus load_own_file(const char* name, std::string& bytes) {
    platform::FileStatus st = platform::read_file(name, OWN_FILE_LIMIT, bytes);
    if (st != platform::FileStatus::too_large) return st;
    bytes.clear();
    return platform::FileStatus::ok;
}

const char* open_failure(platform::FileStatus st) {
    switch (st) {
    case platform::FileStatus::not_found: return "no such file";
    case platform::FileStatus::denied: return "permission denied";
    case platform::FileStatus::not_a_file: return "not a regular file";
    case platform::FileStatus::io_error: return "input/output error";
    default: return "cannot be read";
    }
}

std::string cannot_open(const std::string& name, const char* why) {
    static const char head[] = "Cannot open file ";
    const std::string tail = std::string(": ") + why;
    // The error window takes 75 characters: a long name shows its end.
    const size_t room = 75 - (sizeof head - 1) - tail.size();
    return head + cut_left(name, room) + tail;
}

bool read_own_file(const char* name, std::string& bytes) {
    platform::FileStatus st = load_own_file(name, bytes);
    if (st == platform::FileStatus::ok) return true;
    tool::error_msg(cannot_open(name, open_failure(st)).c_str());
    return false;
}

bool save_own_file(char* name, std::string (*encode)()) {
    if (unnamed(fileset.file)) {
        if (get_filename() == 0) return false;
        make_filename(name);
    }
    if (!check_path(fileset.path)) {
        tool::error_msg(" Invalid path or file");
        return false;
    }
    platform::SaveMode mode = platform::SaveMode::replace_existing;
    if (new_file == 1) {
        mode = platform::SaveMode::create_new;
        if (platform::name_exists(name)) {
            if (!write_over()) return false;
            mode = platform::SaveMode::replace;
        }
    }
    platform::FileStatus st = platform::save_file(name, encode(), mode);
    if (st != platform::FileStatus::ok) {
        tool::error_msg(save_failure(st));
        return false;
    }
    new_file = 0;
    keep_name_in_force();
    return true;
}

namespace {

bool plain(const char* s) {
    for (; *s; ++s)
        if (static_cast<unsigned char>(*s) < 0x20) return false;
    return true;
}

}  // namespace

void put_names(tool::ByteWriter& w, const char (&file)[9], const char (&path)[70]) {
    w.text(file, sizeof file);
    w.text(path, sizeof path);
}

void put_printset(tool::ByteWriter& w, const printer_settings& p) {
    for (int16_t v : {p.port, p.chars, p.lines, p.paper}) w.i16(v);
}

bool get_printset(tool::ByteReader& r, printer_settings& p, int chars_min, int lines_min) {
    for (int16_t* v : {&p.port, &p.chars, &p.lines, &p.paper}) *v = r.i16();
    auto in = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
    return in(p.port, 0, 3) && in(p.chars, chars_min, 999) && in(p.lines, lines_min, 999) && in(p.paper, 0, 1);
}

bool get_text(tool::ByteReader& r, char* dst, size_t size) { return r.text(dst, size) && plain(dst); }

bool get_names(tool::ByteReader& r, char (&file)[9], char (&path)[70]) {
    bool ok = get_text(r, file, sizeof file);
    ok = get_text(r, path, sizeof path) && ok;
    char name[9];
    std::memcpy(name, file, sizeof name);
    return ok && valid_file(name) && std::strcmp(name, file) == 0;
}

void check_stored_path(char (&path)[70]) {
    if (!check_path(path)) current_path(path);
}

namespace {

// The file Read opens for name: a name missing from the current directory
// is looked for where the data files are, as on the command line.
std::string to_read(const std::string& name) {
    if (platform::name_exists(name)) return name;
    const std::string dir = platform::absolute_directory(platform::directory_of(name));
    if (dir.empty() || dir != platform::absolute_directory(".")) return name;
    std::string found = platform::find_data_file(name.substr(name.rfind('/') + 1));
    return found.empty() ? name : found;
}

}  // namespace

void run_file_menu(const file_menu_layout& m) {
    static const int keys[] = {'r', 's', 'f', 'a', tool::KEY_ESC, 0};
    for (;;) {
        char name[FILENAME_SIZE];
        make_filename(name);
        // The bottom line tells where the file in force is, however long its path.
        tool::openwindow(m.x1, 2, m.x2, 7, " File ", where_caption(name, static_cast<size_t>(m.x2 - m.x1 - 3)).c_str());
        char shown[15];
        short_path(fileset.path, shown);
        tool::putwindow(m.text, fileset.file, shown);
        switch (tool::select(m.x1 + 1, 3, 0, 4, 4, 32, tool::ret0, keys, nullptr)) {
        case 0: {
            // Esc keeps the name and the read goes ahead; a name typed is
            // taken only with a file that could be read.
            char file[9];
            std::memcpy(file, fileset.file, sizeof file);
            const bool typed = m.ask_name_to_read && ask_filename(file) == NAME_STORED;
            if (!m.read(to_read(typed ? own_file_name(file) : std::string(name)).c_str())) {
                restore_name_in_force();
            } else if (typed) {
                new_file = 1;
                keep_name_in_force();
            }
            tool::closewindow();
            if (m.after_read) m.after_read();
            return;
        }
        case 1:
            m.save(name);
            tool::closewindow();
            return;
        case 2:
            get_filename();
            tool::closewindow();
            break;
        case 3:
            get_path();
            tool::closewindow();
            break;
        case 4:
            tool::closewindow();
            return;
        default:
            tool::closewindow();
            break;
        }
    }
}

}  // namespace dialogs
