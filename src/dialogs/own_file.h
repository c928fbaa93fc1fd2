// The steps of reading and saving a program's own file that both programs
// share: the messages, the overwrite question and the safe write.
#pragma once
#include <string>

namespace dialogs {

// Largest file a reader takes in; anything longer is refused as foreign.
constexpr size_t OWN_FILE_LIMIT = 1 << 20;

// Reads the file name whole into bytes. False, after "Cannot open file ",
// when it cannot be read; a file too long for any own file comes back empty,
// so the program's own checks refuse it.
bool read_own_file(const char* name, std::string& bytes);

// Saves the program's own file under name (built by make_filename): asks
// for a name first while it is NONAME (rebuilding name), checks the path,
// asks before writing over a file that exists while new_file is set, then
// writes what encode gives. True when the file was written; new_file is then
// 0. Every failure has shown its message and left any old file as it was.
bool save_own_file(char* name, std::string (*encode)());

}  // namespace dialogs
