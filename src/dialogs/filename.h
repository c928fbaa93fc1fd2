// A file named by a short base name plus a directory: the records, their
// checks, the name and path dialogs and the handler of device errors.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace dialogs {

struct file_settings {
    char file[9];   // base name, 1..8 characters, upper case
    char path[70];  // directory
};

// The print-to-disk file; format is used by the table program only
// (0 laid out as for the printer, 1 a single column).
struct print_to_disk_settings {
    char file[9];
    char path[70];
    int16_t format;
};

extern file_settings fileset;           // the program's own file
extern print_to_disk_settings diskset;  // the print-to-disk file
extern int16_t new_file;  // 1 until the name in fileset has been saved to
// The own file last read, where saves go until a name or a path is taken in
// the dialogs; empty when none.
extern std::string opened_file;

// Longest directory that fills a path field; a longer one is kept as ".".
constexpr int PATH_FIELD_MAX = 68;
// Longest path the path dialog takes.
constexpr int PATH_TYPED_MAX = 65;

// What differs between the two programs: the extension of their own file,
// where the two dialogs sit, and what follows a new name.
struct dialog_layout {
    const char* ext;                       // ".WAT" or ".TBL"
    int name_x1, name_y1, name_x2, name_y2;  // file-name window
    int name_col, name_row;                  // its field
    int path_x1, path_y1, path_x2, path_y2;  // path window
    int path_paint_x1, path_paint_x2, path_paint_row;  // 0-based, BOXREV
    int path_col, path_row, path_width;      // its field
    int warn_x;                              // left edge of the overwrite warning
    void (*after_name)();                    // may be null
};
void use_layout(const dialog_layout& layout);
int warning_x();

// Both names NONAME, both paths the current directory, the disk format 0,
// new_file 1.
void log_path();
// Everything the dialogs keep back to its start: log_path, the printer
// settings, no device probed.
void reset_dialogs();
// The current directory as a path field holds it: "." when it is too long.
void current_path(char (&path)[70]);

// 1 when name is a valid base name (upper-cased in place), else 0.
int valid_file(char* name);
// 1 when path names a directory that can be searched; never changes the
// current directory. There are no drives: "X:" is invalid.
int check_path(char* path);
// Room for a full file name.
constexpr size_t FILENAME_SIZE = 4096;
// The opened file, else path/FILE.EXT of fileset, into buffer (at least
// FILENAME_SIZE bytes).
void make_filename(char* buffer);
// The own file's path with this base name and the extension.
std::string own_file_name(const char (&file)[9]);
// A file read and checked becomes the one in force: saves go back to it
// (see opened_file); the path shown is its directory ("." when that is too
// long for the field), the name shown its own when it is a valid one.
void took_own_file(const char* name);
// The name in force (fileset, new_file, opened_file) as the last start,
// read or save left it, and back to that after a read that failed, so a
// name taken for a file that could not be read never gets saved to.
void keep_name_in_force();
void restore_name_in_force();
// path/FILE plus ext, the separator only where path lacks one.
std::string full_name(const char (&path)[70], const char (&file)[9], const char* ext);
// s whole when it has at most width characters, else 0x11 and its last
// width - 1 characters.
std::string cut_left(const std::string& s, size_t width);
// The name with its directory made absolute, without links or dots; as
// given when the directory cannot be resolved.
std::string resolved_name(const std::string& name);
// Where a full name points, as a window's bottom line shows it: resolved,
// cut_left to width, a blank either side.
std::string where_caption(const std::string& name, size_t width);
// A path as a 14-character menu field shows it: whole up to 13
// characters, else 0x11 and its last 13 characters.
void short_path(const char* path, char (&out)[15]);

// Where a name or a path dialog sits; a paint column below 0 paints nothing.
struct name_box {
    int x1, y1, x2, y2;                // window
    int paint_x1, paint_x2, paint_row;  // 0-based, BOXREV before editing
    int col, row;                      // field
};
struct path_box {
    int x1, y1, x2, y2;
    int paint_x1, paint_x2, paint_row;
    int col, row, width;
};
enum { NAME_ESC = 0, NAME_INVALID = 1, NAME_STORED = 2 };
// The " Filename " dialog on a base name; " Invalid file name" when the text
// is not one, the name then unchanged.
int edit_name(char (&file)[9], const name_box& box);
// The " Path " dialog on a directory; " Invalid path" when check_path
// refuses it, the path then unchanged. True when a path was stored.
bool edit_path(char (&path)[70], const path_box& box);

// The file-name dialog on the own file's name: 0 when left with Esc, else 1.
int get_filename();
// The same dialog on a copy of the name; what edit_name gives.
int ask_filename(char (&file)[9]);
// The path dialog.
void get_path();

// The device being probed by check_path, -1 after a device error there;
// see hard_error_handler.
extern int64_t hardware_error;
constexpr int64_t HW_NONE = -2;     // nothing probed yet
constexpr int64_t HW_PROBING = -3;  // check_path is about to touch a path

// A device error: on the device being probed (or last probed) the failing
// call just fails; any other ends the program with "Hardware error:
// Program terminated.".
bool hard_error_handler(int err, uint64_t device);
// Makes hard_error_handler receive the platform's device errors.
void install_hard_error_handler();

}  // namespace dialogs
