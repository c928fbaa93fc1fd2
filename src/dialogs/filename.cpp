#include "dialogs/filename.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "dialogs/print_channel.h"
#include "dialogs/printer_settings.h"
#include "platform/dos.h"
#include "platform/files.h"
#include "tool/box.h"
#include "tool/color.h"
#include "tool/error_window.h"
#include "tool/getstrs.h"
#include "tool/keys.h"
#include "tool/toolkit.h"

namespace dialogs {

file_settings fileset = {"NONAME", ""};
print_to_disk_settings diskset = {"TEMP", "", 0};
int16_t new_file = 1;
std::string opened_file;
int64_t hardware_error = HW_NONE;

namespace {

struct name_in_force {
    file_settings set;
    int16_t fresh;
    std::string opened;
} kept = {{"NONAME", ""}, 1, ""};

dialog_layout layout = {".WAT", 24, 6, 36, 8, 26, 7, 24, 7, 56, 9, 25, 53, 7, 26, 8, 29, 24, nullptr};

constexpr char FORBIDDEN[] = "*.,/:;<>=?[]\\|+\"";

void set_name(char (&file)[9], const char* name) {
    std::memset(file, 0, sizeof file);
    std::snprintf(file, sizeof file, "%s", name);
}

}  // namespace

void use_layout(const dialog_layout& l) { layout = l; }
int warning_x() { return layout.warn_x; }

void current_path(char (&path)[70]) {
    const std::string cwd = platform::current_directory();
    bool fits = !cwd.empty() && cwd.size() <= static_cast<size_t>(PATH_FIELD_MAX);
    std::memset(path, 0, sizeof path);
    std::snprintf(path, sizeof path, "%s", fits ? cwd.c_str() : ".");
}

void log_path() {
    current_path(diskset.path);
    current_path(fileset.path);
    set_name(diskset.file, "NONAME");
    set_name(fileset.file, "NONAME");
    diskset.format = 0;
    new_file = 1;
    opened_file.clear();
    keep_name_in_force();
}

void keep_name_in_force() { kept = {fileset, new_file, opened_file}; }

void restore_name_in_force() {
    fileset = kept.set;
    new_file = kept.fresh;
    opened_file = kept.opened;
}

void reset_dialogs() {
    log_path();
    forget_disk_files();
    printset = START_PRINTSET;
    hardware_error = HW_NONE;
}

int valid_file(char* name) {
    size_t n = std::strlen(name);
    if (n == 0 || n > 8) return 0;
    for (size_t i = 0; i < n; ++i) {
        auto c = static_cast<unsigned char>(name[i]);
        if (c >= 'a' && c <= 'z') name[i] = static_cast<char>(c - 'a' + 'A');
        if (c < 0x21 || c > 0x7E || std::strchr(FORBIDDEN, c)) return 0;
    }
    return 1;
}

int check_path(char* path) {
    size_t n = strnlen(path, 70);
    if (n == 0 || n >= 70) return 0;
    if (n >= 2 && path[1] == ':') return 0;  // a drive, which this system has not
    hardware_error = HW_PROBING;
    uint64_t device = 0;
    platform::DirStatus st = platform::probe_directory(path, &device);
    if (hardware_error == HW_PROBING) hardware_error = st == platform::DirStatus::io_error ? -1 : static_cast<int64_t>(device);
    return st == platform::DirStatus::ok ? 1 : 0;
}

std::string full_name(const char (&path)[70], const char (&file)[9], const char* ext) {
    size_t n = strnlen(path, sizeof path);
    std::string name(path, n);
    if (n == 0 || name.back() != '/') name += '/';
    return name + std::string(file, strnlen(file, sizeof file)) + ext;
}

std::string own_file_name(const char (&file)[9]) { return full_name(fileset.path, file, layout.ext); }

void make_filename(char* buffer) {
    const std::string name = opened_file.empty() ? own_file_name(fileset.file) : opened_file;
    std::snprintf(buffer, FILENAME_SIZE, "%s", name.c_str());
}

namespace {

void take_names(const char* name) {
    const std::string full = name;
    const size_t slash = full.rfind('/');
    const std::string base = slash == std::string::npos ? full : full.substr(slash + 1);
    const std::string dir = platform::absolute_directory(platform::directory_of(full));
    opened_file = resolved_name(full);
    if (dir.empty()) return;
    std::memset(fileset.path, 0, sizeof fileset.path);
    std::snprintf(fileset.path, sizeof fileset.path, "%s",
                  dir.size() <= static_cast<size_t>(PATH_FIELD_MAX) ? dir.c_str() : ".");
    const size_t ext = std::strlen(layout.ext);
    if (base.size() <= ext || strcasecmp(base.c_str() + base.size() - ext, layout.ext) != 0) return;
    char shown[9] = {};
    if (base.size() - ext >= sizeof shown) return;
    std::memcpy(shown, base.data(), base.size() - ext);
    if (valid_file(shown)) set_name(fileset.file, shown);
}

}  // namespace

void took_own_file(const char* name) {
    take_names(name);
    keep_name_in_force();
}

std::string cut_left(const std::string& s, size_t width) {
    if (s.size() <= width) return s;
    return "\x11" + s.substr(s.size() - (width - 1));
}

std::string resolved_name(const std::string& name) {
    const std::string dir = platform::absolute_directory(platform::directory_of(name));
    if (dir.empty()) return name;
    const size_t slash = name.rfind('/');
    return (dir == "/" ? "" : dir) + "/" + (slash == std::string::npos ? name : name.substr(slash + 1));
}

std::string where_caption(const std::string& name, size_t width) {
    return " " + cut_left(resolved_name(name), width - 2) + " ";
}

void short_path(const char* path, char (&out)[15]) {
    size_t n = strnlen(path, 70);
    if (n <= 13) {
        std::snprintf(out, sizeof out, "%.*s", static_cast<int>(n), path);
    } else {
        out[0] = '\x11';
        std::memcpy(out + 1, path + n - 13, 13);
        out[14] = '\0';
    }
}

int edit_name(char (&file)[9], const name_box& box) {
    char buf[12] = {};
    std::snprintf(buf, 9, "%s", file);
    tool::openwindow(box.x1, box.y1, box.x2, box.y2, " Filename ", "");
    if (box.paint_x1 >= 0) tool::putattr(tool::BOXREV, box.paint_x1, box.paint_row, box.paint_x2, box.paint_row);
    if (tool::getstring(box.col, box.row, 8, buf) == tool::KEY_ESC) {
        tool::closewindow();
        return NAME_ESC;
    }
    int result = NAME_INVALID;
    if (valid_file(buf)) {
        set_name(file, buf);
        result = NAME_STORED;
    } else {
        tool::error_msg(" Invalid file name");
    }
    tool::closewindow();
    return result;
}

bool edit_path(char (&path)[70], const path_box& box) {
    char buf[72] = {};
    std::snprintf(buf, 70, "%s", path);
    // A current directory longer than a typed path is kept whole.
    const int held = static_cast<int>(std::strlen(buf));
    const int longest = held > PATH_TYPED_MAX ? held : PATH_TYPED_MAX;
    tool::openwindow(box.x1, box.y1, box.x2, box.y2, " Path ", "");
    tool::putattr(tool::BOXREV, box.paint_x1, box.paint_row, box.paint_x2, box.paint_row);
    int key = tool::getlongstring(box.col, box.row, box.width, longest, buf);
    bool stored = false;
    if (key != tool::KEY_ESC) {
        // Paths keep their case: the file system tells the cases apart.
        if (check_path(buf)) {
            std::memset(path, 0, sizeof path);
            std::snprintf(path, sizeof path, "%.69s", buf);
            stored = true;
        } else {
            tool::error_msg(" Invalid path");
        }
    }
    tool::closewindow();
    return stored;
}

int ask_filename(char (&file)[9]) {
    const name_box box = {layout.name_x1, layout.name_y1, layout.name_x2, layout.name_y2, -1, -1, -1,
                          layout.name_col, layout.name_row};
    return edit_name(file, box);
}

int get_filename() {
    int r = ask_filename(fileset.file);
    if (r == NAME_STORED) {
        new_file = 1;
        opened_file.clear();
        if (layout.after_name) layout.after_name();
    }
    return r == NAME_ESC ? 0 : 1;
}

void get_path() {
    const path_box box = {layout.path_x1, layout.path_y1, layout.path_x2, layout.path_y2,
                          layout.path_paint_x1, layout.path_paint_x2, layout.path_paint_row,
                          layout.path_col, layout.path_row, layout.path_width};
    if (edit_path(fileset.path, box)) opened_file.clear();
}

bool hard_error_handler(int, uint64_t device) {
    if (hardware_error == HW_PROBING || (hardware_error >= 0 && static_cast<uint64_t>(hardware_error) == device)) {
        hardware_error = -1;
        return true;
    }
    tool::fatal_exit("Hardware error:  Program terminated.", nullptr);
}

void install_hard_error_handler() { platform::critical_error_hook = hard_error_handler; }

}  // namespace dialogs
