#include "tool/batch_output.h"

#include "tool/options.h"

namespace tool {

BatchOutput::BatchOutput(platform::OutStream& std_out, bool line_at_a_time)
    : std_out_(std_out), line_at_a_time_(line_at_a_time) {}

Output& BatchOutput::out() {
    if (!out_) out_.emplace(std_out_, LineEnd::lf, Charset::utf8, !line_at_a_time_);
    return *out_;
}

bool BatchOutput::open_file(const std::string& name) {
    if (name == "-") return true;  // standard output, as for most tools
    if (!platform::open_disk_file(name, file_)) return false;
    to_file_ = true;
    out_.emplace(file_, LineEnd::lf, Charset::utf8, true);
    return true;
}

std::string BatchOutput::finish() {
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
