// The steps of reading and saving a program's own file that both programs
// share: the messages, the overwrite question and the safe write.
#pragma once
#include <cstdint>
#include <string>

#include "dialogs/printer_settings.h"
#include "platform/files.h"
#include "tool/bytes.h"

namespace dialogs {

// Both programs' files start with it.
constexpr uint16_t FILE_SIGNATURE = 0x1870;

// Largest file a reader takes in; anything longer is refused as foreign.
constexpr size_t OWN_FILE_LIMIT = 1 << 20;

// The file a command-line argument names: as typed when it exists or holds
// a directory; a bare name that does not exist is looked for where the data
// files are (so the sample files open from anywhere); else as typed.
std::string command_line_file(const char* arg);

// Reads the file name whole into bytes; a file too long for any own file
// comes back empty and ok, so the program's own checks refuse it.
platform::FileStatus load_own_file(const char* name, std::string& bytes);

// Why a file could not be opened for reading: "no such file" and the like.
const char* open_failure(platform::FileStatus st);

// Why a save failed, as the error window says it.
const char* save_failure(platform::FileStatus st);

// "Cannot open file NAME: why", the name cut at its left to fit the error
// window.
std::string cannot_open(const std::string& name, const char* why);

// Reads the file name whole into bytes. False, after "Cannot open file "
// with the name and why, when it cannot be read; a file too long for any own
// file comes back empty, so the program's own checks refuse it.
bool read_own_file(const char* name, std::string& bytes);

// "File exists:" with Write over and Cancel; true for Write over.
bool write_over();

// Saves the program's own file under name (built by make_filename): asks
// for a name first while it is NONAME (rebuilding name), checks the path,
// asks before writing over a file that exists while new_file is set, then
// writes what encode gives. True when the file was written; new_file is then
// 0. Every failure has shown its message and left any old file as it was.
bool save_own_file(char* name, std::string (*encode)());

// A name and path pair as both files hold it: 9 and 70 bytes.
void put_names(tool::ByteWriter& w, const char (&file)[9], const char (&path)[70]);
// False unless both are terminated, free of control characters, and the
// name is one the name dialog would have stored.
bool get_names(tool::ByteReader& r, char (&file)[9], char (&path)[70]);
// The four printer settings as both files hold them; get is false unless
// each is in its range (characters and lines up to 999).
void put_printset(tool::ByteWriter& w, const printer_settings& p);
bool get_printset(tool::ByteReader& r, printer_settings& p, int chars_min, int lines_min);
// A terminated text of size bytes without control characters.
bool get_text(tool::ByteReader& r, char* dst, size_t size);
// A stored path that no longer names a directory becomes the current one.
void check_stored_path(char (&path)[70]);

// The File menu both programs open: Read, Save, Filename, Path. A name
// typed for Read is taken only once the file has been read; a bare name not
// in the current directory is looked for where the data files are.
struct file_menu_layout {
    int x1, x2;        // window columns, rows 2 to 7
    const char* text;  // the four lines, name and path marks
    bool ask_name_to_read;            // Read asks for the name first
    bool (*read)(const char* name);   // with the menu window open; true when read
    void (*save)(char* name);
    void (*after_read)();             // once the window is closed; may be null
};
void run_file_menu(const file_menu_layout& m);

}  // namespace dialogs
