/*
 * Feeds a program scripted keys and records the graphics it shows as pixel hashes with palettes.
 * Key waits, key checks and pauses all present first, so a changed frame is recorded before the
 * script moves on. Running dry or ending throws up through the program to run, which turns it into
 * a status.
 */
#include "platform/headless.h"

#include "platform/video.h"

namespace platform {

Headless::Headless(std::vector<int> keys, ColorMode mode)
    : keys_(keys.begin(), keys.end()), mode_(mode) {
    set_frontend(this);
}

Headless::~Headless() { set_frontend(nullptr); }

int Headless::next_key() {
    present_graphics();
    hold_ = 0;  // a wait for a key lets the time pass
    if (keys_.empty()) throw ScriptEnd{};
    int k = keys_.front();
    keys_.pop_front();
    return k;
}

void Headless::pause(int) {
    present_graphics();
    if (hold_ > 0) {
        --hold_;
        return;
    }
    if (!keys_.empty()) {
        idle_pauses_ = 0;
        return;
    }
    // Only a pause that finds keys resets the count, so the 1001st dry one throws.
    if (++idle_pauses_ > 1000) throw ScriptEnd{};
}

bool Headless::key_waiting() {
    present_graphics();
    return hold_ == 0 && !keys_.empty();
}

bool Headless::show_graphics(const Framebuffer* fb) {
    if (fb && !graphics_ok_) return false;
    shown_ = fb;
    shown_version_ = 0;
    return true;
}

void Headless::present_graphics() {
    // The frames_ test lets the very first frame in even at version 0, the value show_graphics
    // resets to.
    if (!shown_ || (shown_version_ == shown_->version() && !frames_.empty())) return;
    shown_version_ = shown_->version();
    uint64_t h = 14695981039346656037ull;
    for (uint8_t b : shown_->pixels()) h = (h ^ b) * 1099511628211ull;
    frames_.push_back({h, shown_->palette()});
}

void Headless::end(int status, const char* message) { throw ProgramEnd{status, message ? message : ""}; }

void Headless::add_keys(const std::vector<int>& keys) { keys_.insert(keys_.end(), keys.begin(), keys.end()); }

void Headless::type(const std::string& text) {
    // Unsigned, so byte 0xE9 is queued as 233, not as a negative code.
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
    // Stops at the right edge, so the result can be shorter than len.
    for (int c = col; c < col + len && c <= SCREEN_COLS; ++c)
        s.push_back(static_cast<char>(video[row - 1][c - 1].ch));
    return s;
}

int Headless::attr(int col, int row) { return video[row - 1][col - 1].attr; }

}  // namespace platform
