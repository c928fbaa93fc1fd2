#include "dialogs/filename.h"

#include <cstdio>
#include <cstring>
#include <string>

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
int64_t hardware_error = HW_NONE;

namespace {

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
}

void reset_dialogs() {
    log_path();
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

void make_filename(char* buffer) {
    std::snprintf(buffer, 100, "%s", full_name(fileset.path, fileset.file, layout.ext).c_str());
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

void edit_path(char (&path)[70], const path_box& box) {
    char buf[72] = {};
    std::snprintf(buf, 70, "%s", path);
    tool::openwindow(box.x1, box.y1, box.x2, box.y2, " Path ", "");
    tool::putattr(tool::BOXREV, box.paint_x1, box.paint_row, box.paint_x2, box.paint_row);
    int key = tool::getlongstring(box.col, box.row, box.width, PATH_TYPED_MAX, buf);
    if (key != tool::KEY_ESC) {
        // Paths keep their case: the file system tells the cases apart.
        if (check_path(buf)) {
            std::memset(path, 0, sizeof path);
            std::snprintf(path, sizeof path, "%.*s", PATH_TYPED_MAX, buf);
        } else {
            tool::error_msg(" Invalid path");
        }
    }
    tool::closewindow();
}

int get_filename() {
    const name_box box = {layout.name_x1, layout.name_y1, layout.name_x2, layout.name_y2, -1, -1, -1,
                          layout.name_col, layout.name_row};
    int r = edit_name(fileset.file, box);
    if (r == NAME_STORED) {
        new_file = 1;
        if (layout.after_name) layout.after_name();
    }
    return r == NAME_ESC ? 0 : 1;
}

void get_path() {
    const path_box box = {layout.path_x1, layout.path_y1, layout.path_x2, layout.path_y2,
                          layout.path_paint_x1, layout.path_paint_x2, layout.path_paint_row,
                          layout.path_col, layout.path_row, layout.path_width};
    edit_path(fileset.path, box);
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
