#include "tool/batch_output.h"

#include "platform/cp437.h"
#include "platform/files.h"
#include "tool/options.h"

namespace tool {

BatchOutput::BatchOutput(platform::OutStream& std_out, bool line_at_a_time)
    : std_out_(std_out), line_at_a_time_(line_at_a_time) {}

namespace {

std::string utf8_of(std::string_view cp437_text) {
    std::string s;
    s.reserve(cp437_text.size());
    for (char ch : cp437_text) {
        const cp437::Utf8& u = cp437::utf8[static_cast<unsigned char>(ch)];
        if (static_cast<unsigned char>(ch) < 0x80)
            s += ch;  // line ends and the like pass as they are
        else
            s.append(u.bytes, u.len);
    }
    return s;
}

const char* save_failure(platform::FileStatus st) {
    switch (st) {
    case platform::FileStatus::no_space: return "disk full, nothing written";
    case platform::FileStatus::partly_written: return "write error part way, the file may be damaged";
    case platform::FileStatus::denied: return "permission denied, nothing written";
    case platform::FileStatus::not_found: return "no such directory";
    case platform::FileStatus::not_a_file: return "not a regular file";
    default: return "write error, nothing written";
    }
}

}  // namespace

Output& BatchOutput::out() {
    if (text_) return *text_;
    if (!out_) out_.emplace(std_out_, LineEnd::lf, OutputCharset::utf8, !line_at_a_time_);
    return *out_;
}

bool BatchOutput::open_whole_file(const std::string& name) {
    if (name == "-") return true;
    if (platform::write_access(name) != platform::FileStatus::ok) return false;
    whole_name_ = name;
    text_.emplace();
    return true;
}

bool BatchOutput::open_file(const std::string& name) {
    if (name == "-") return true;  // standard output, as for most tools
    if (!platform::open_disk_file(name, file_)) return false;
    to_file_ = true;
    out_.emplace(file_, LineEnd::lf, OutputCharset::utf8, true);
    return true;
}

std::string BatchOutput::finish() {
    if (text_) {
        text_->close();
        const platform::FileStatus st =
            platform::save_file(whole_name_, utf8_of(text_->text), platform::SaveMode::replace);
        return st == platform::FileStatus::ok ? "" : save_failure(st);
    }
    out().close();
    const platform::OutStatus st = out_->status();
    if (st == platform::OutStatus::ok) return "";
    // A reader that stopped reading is not our failure.
    if (st == platform::OutStatus::gone && !to_file_) platform::end_by_closed_pipe();
    if (to_file_) file_.remove_file();
    return st == platform::OutStatus::no_space ? "disk full" : "write error";
}

void BatchOutput::finish_or_stop(const std::string& output) {
    std::string failed = finish();
    if (!failed.empty())
        stop_bad((output.empty() || output == "-" ? std::string("standard output") : shown_arg(output)) + ": " + failed);
}

}  // namespace tool
