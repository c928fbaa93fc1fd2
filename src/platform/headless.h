// The test front end: a script of DOS key codes in, the cells readable out.
// When the script runs dry while the program waits for a key, the program is
// unwound with ScriptEnd; ending the program unwinds with ProgramEnd.
#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/frontend.h"
#include "platform/graphics.h"

namespace platform {

struct ScriptEnd {};
struct ProgramEnd {
    int status;
    std::string message;  // what a real terminal would leave on standard error
};

class Headless : public Frontend {
public:
    explicit Headless(std::vector<int> keys = {}, ColorMode mode = ColorMode::truecolor);
    ~Headless() override;

    int next_key() override;
    bool key_waiting() override;
    void present() override { present_graphics(); }
    // A program that only pauses while the script is dry is waiting too.
    void pause(int) override;
    [[noreturn]] void end(int status, const char* message) override;
    ColorMode color_mode() const override { return mode_; }
    bool show_graphics(const Framebuffer* fb) override;
    bool wants_title() const override { return title_; }

    // The title page: off unless asked for, so scripts start at the main
    // screen. graphics false makes starting graphics fail (text title).
    void show_title(bool graphics = true) {
        title_ = true;
        graphics_ok_ = graphics;
    }
    // Keys stay unseen until the program has paused this often, as keys
    // typed a while after start.
    void hold_keys(int pauses) { hold_ = pauses; }

    // The graphics sink: what was shown while graphics were on.
    struct GraphicsFrame {
        uint64_t pixels_hash;  // FNV-1a of the pixel bytes
        std::array<Rgb6, 16> palette;
    };
    // The framebuffer shown now, or null.
    const Framebuffer* graphics() const { return shown_; }
    // Every distinct frame presented, in order.
    const std::vector<GraphicsFrame>& graphics_frames() const { return frames_; }

    void add_keys(const std::vector<int>& keys);
    // Types each byte of text as an ordinary key.
    void type(const std::string& text);
    size_t keys_left() const { return keys_.size(); }
    // The message the last end of the program left for standard error.
    const std::string& end_message() const { return end_message_; }

    // Runs fn until it returns, runs out of keys or ends the program.
    // Returns the exit status, or -1 when the script ran dry.
    int run(const std::function<void()>& fn);

    // Screen read-back, rows and columns 1-based as on screen.
    static std::string row_text(int row);  // CP437 bytes of the whole row
    static std::string text(int col, int row, int len);
    static int attr(int col, int row);

private:
    void present_graphics();

    std::deque<int> keys_;
    ColorMode mode_;
    bool title_ = false, graphics_ok_ = true;
    int hold_ = 0;
    const Framebuffer* shown_ = nullptr;
    uint64_t shown_version_ = 0;
    std::vector<GraphicsFrame> frames_;
    int idle_pauses_ = 0;
    std::string end_message_;
};

}  // namespace platform
