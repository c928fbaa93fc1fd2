// Where keys come from and where the screen goes: the real terminal or the
// scripted test front end. Program code never talks to either directly; the
// console asks for keys and the front end presents the screen while waiting.
#pragma once
#include <cstdint>

namespace platform {

class Framebuffer;

// Colour capability found at start, which decides the adapter class.
enum class ColorMode { truecolor, xterm256, ansi16, ansi8, mono };

class Frontend {
public:
    virtual ~Frontend() = default;
    // Blocks until a key arrives; returns a DOS key code: an ordinary key is
    // its byte (1..255), an extended key its scan code times 256.
    virtual int next_key() = 0;
    virtual bool key_waiting() = 0;
    // Shows the current cells now (done anyway before every wait).
    virtual void present() = 0;
    // Waits about ms milliseconds, presenting first.
    virtual void pause(int ms) = 0;
    // As pause, but over as soon as a key arrives: true when one is waiting
    // (left unread). A front end that cannot watch the keyboard meanwhile
    // looks before and after the pause.
    virtual bool wait_key(int ms) {
        if (key_waiting()) return true;
        pause(ms);
        return key_waiting();
    }
    // Ends the program with the given status; never returns. A message is
    // written to standard error once the screen is gone, so it stays visible.
    [[noreturn]] virtual void end(int status, const char* message) = 0;
    virtual ColorMode color_mode() const = 0;
    // Shows fb in place of the cells from now on, presented as the cells are
    // (before every wait and pause); null goes back to the cells. False when
    // this front end cannot show graphics, so the caller takes the text path.
    virtual bool show_graphics(const Framebuffer* fb) { return !fb; }
    // Sets the terminal's own colour for text colour index (0..15) to r, g, b
    // (0..255) while graphics show, where the terminal can and the graphics
    // show that colour through it: a palette animation for a few bytes a
    // step. False where it cannot; the graphics then show the entry at rest.
    virtual bool set_palette_entry(int /*index*/, uint8_t /*r*/, uint8_t /*g*/, uint8_t /*b*/) { return false; }
    // Whether the program opens with its title page.
    virtual bool wants_title() const { return true; }
};

// The front end in use; a test or main installs one before the program runs.
Frontend& frontend();
void set_frontend(Frontend* f);

// Ends the program through the front end.
[[noreturn]] void end_program(int status, const char* message = nullptr);

}  // namespace platform
