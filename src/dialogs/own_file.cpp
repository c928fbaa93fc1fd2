#include "dialogs/own_file.h"

#include <strings.h>

#include "dialogs/filename.h"
#include "platform/files.h"
#include "tool/box.h"
#include "tool/error_window.h"
#include "tool/keys.h"
#include "tool/putxy.h"
#include "tool/select.h"

namespace dialogs {

namespace {

// "File exists:" with Write over and Cancel; true for Write over.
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
    default: return "Access to directory denied ";
    }
}

}  // namespace

bool read_own_file(const char* name, std::string& bytes) {
    platform::FileStatus st = platform::read_file(name, OWN_FILE_LIMIT, bytes);
    if (st == platform::FileStatus::too_large) {
        bytes.clear();
        return true;
    }
    if (st != platform::FileStatus::ok) {
        tool::error_msg("Cannot open file ");
        return false;
    }
    return true;
}

bool save_own_file(char* name, std::string (*encode)()) {
    if (strcasecmp(fileset.file, "NONAME") == 0) {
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
    return true;
}

}  // namespace dialogs
