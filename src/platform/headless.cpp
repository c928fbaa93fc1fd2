#include "platform/headless.h"

#include "platform/video.h"

namespace platform {

Headless::Headless(std::vector<int> keys, ColorMode mode)
    : keys_(keys.begin(), keys.end()), mode_(mode) {
    set_frontend(this);
}

Headless::~Headless() { set_frontend(nullptr); }

int Headless::next_key() {
    if (keys_.empty()) throw ScriptEnd{};
    int k = keys_.front();
    keys_.pop_front();
    return k;
}

void Headless::pause(int) {
    if (!keys_.empty()) {
        idle_pauses_ = 0;
        return;
    }
    if (++idle_pauses_ > 1000) throw ScriptEnd{};
}

bool Headless::key_waiting() { return !keys_.empty(); }

void Headless::end(int status, const char* message) { throw ProgramEnd{status, message ? message : ""}; }

void Headless::add_keys(const std::vector<int>& keys) { keys_.insert(keys_.end(), keys.begin(), keys.end()); }

void Headless::type(const std::string& text) {
    for (unsigned char c : text) keys_.push_back(c);
}

int Headless::run(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const ScriptEnd&) {
        return -1;
    } catch (const ProgramEnd& e) {
        end_message_ = e.message;
        return e.status;
    }
    return 0;
}

std::string Headless::row_text(int row) { return text(1, row, SCREEN_COLS); }

std::string Headless::text(int col, int row, int len) {
    std::string s;
    for (int c = col; c < col + len && c <= SCREEN_COLS; ++c)
        s.push_back(static_cast<char>(video[row - 1][c - 1].ch));
    return s;
}

int Headless::attr(int col, int row) { return video[row - 1][col - 1].attr; }

}  // namespace platform
