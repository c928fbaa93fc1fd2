// The real front end: the controlling terminal in raw mode, shown through the
// Presenter and read through the KeyDecoder, in the character set of the
// user's locale. The terminal is put back as it was on every way out: a
// normal end, a fatal signal, SIGTERM, SIGHUP, SIGINT, SIGQUIT (re-raised
// through the handler installed before ours, so the parent sees the signal),
// with its modes, palette, title and size. Ctrl-C is a key; Ctrl-Z suspends
// where a shell can resume the program (it redraws on resume) and is refused
// on the bottom line elsewhere. A terminal of 24 lines shows the short
// screen (after asking for 25); a smaller one shows a "too small" message,
// dropping keys but F10, Esc and Ctrl-C, which leave, until it is enlarged.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/frontend.h"
#include "platform/keydecoder.h"
#include "platform/presenter.h"

namespace platform {

class GraphicsEncoder;

class Terminal final : public Frontend {
public:
    // Takes over the controlling terminal (raw mode, alternate screen,
    // signal handlers). Throws std::runtime_error when there is none. Only
    // one exists at a time.
    Terminal(ColorMode mode, int esc_delay_ms);
    ~Terminal() override;
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    int next_key() override;
    bool key_waiting() override;
    void present() override;
    void pause(int ms) override;
    bool wait_key(int ms) override;
    [[noreturn]] void end(int status, const char* message) override;
    ColorMode color_mode() const override { return mode_; }
    bool show_graphics(const Framebuffer* fb) override;
    // Where the terminal told its colour of that entry (so that it is put
    // back at exit) and half blocks show the page.
    bool set_palette_entry(int index, uint8_t r, uint8_t g, uint8_t b) override;
    bool wants_title() const override { return title_; }
    void skip_title() { title_ = false; }

    // Puts the terminal back as it was found; harmless when already done.
    void restore();

private:
    void wait_for_answers(int ms, bool size, bool version);
    void take_signals();
    void draw();
    void read_size();
    void invalidate_screen();
    // Reads what the terminal has sent: at once, after a poll has told that
    // there is some; or waiting, blocked until there is or a signal ends the
    // wait. False when nothing was read.
    bool read_input(bool wait = false);
    void take_replies();
    void take_reply(const TerminalReply& r);
    void read_pending();
    // How long a poll may wait, at most limit ms (-1: no limit), so that a
    // lone Esc still becomes a key when its delay runs out.
    int key_timeout(int limit) const;
    // In the background: whether the terminal's foreground has come to be
    // ours, looked at every FRONT_LOOK_MS while a key is awaited.
    void look_for_front();
    static constexpr int FRONT_LOOK_MS = 250;
    std::optional<int> take_key();
    void suspend();
    void put_back_palette_entries();

    ColorMode mode_;
    Charset charset_;
    KeyDecoder decoder_;
    Presenter presenter_;
    int cols_ = SCREEN_COLS, rows_ = SCREEN_ROWS;
    bool too_small_ = false;
    bool message_shown_ = false;
    bool title_ = true;
    const Framebuffer* fb_ = nullptr;  // shown in place of the cells, with graphics_
    std::unique_ptr<GraphicsEncoder> graphics_;
    // The terminal's colours set for the graphics (by text colour), and
    // those due at the next present.
    uint16_t palette_changed_ = 0;
    std::string palette_due_;
    bool asked_size_ = false;  // for 80x25, at start
    // The answers to the start's queries.
    bool size_reported_ = false, attributes_seen_ = false;
    std::string version_;
    std::vector<int> secondary_;
    int first_cols_ = 0, first_rows_ = 0;
    uint64_t last_read_ticks_ = 0;  // when input was last read
    bool block_in_read_ = false;     // the key wait blocks in its read, not in poll
};

}  // namespace platform
