#include "pty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace {

std::string utf8(uint32_t u) {
    std::string s;
    if (u < 0x80) {
        s += static_cast<char>(u);
    } else if (u < 0x800) {
        s += static_cast<char>(0xC0 | (u >> 6));
        s += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        s += static_cast<char>(0xE0 | (u >> 12));
        s += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (u >> 18));
        s += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (u & 0x3F));
    }
    return s;
}

}  // namespace

PtyTerminal::PtyTerminal(int cols, int rows, bool utf8) : cols_(cols), rows_(rows) {
    vt_ = vterm_new(rows, cols);
    vterm_set_utf8(vt_, utf8 ? 1 : 0);
    screen_ = vterm_obtain_screen(vt_);
    static VTermScreenCallbacks callbacks{};
    callbacks.settermprop = [](VTermProp prop, VTermValue* val, void* user) {
        return on_prop(prop, val, user);
    };
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
}

PtyTerminal::~PtyTerminal() {
    if (pid_ > 0 && !exited_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    vterm_free(vt_);
}

int PtyTerminal::on_prop(int prop, void* val, void* user) {
    auto* self = static_cast<PtyTerminal*>(user);
    auto* v = static_cast<VTermValue*>(val);
    if (prop == VTERM_PROP_ALTSCREEN) self->altscreen_ = v->boolean;
    if (prop == VTERM_PROP_CURSORVISIBLE) self->cursor_visible_ = v->boolean;
    return 1;
}

void PtyTerminal::spawn(const std::string& path, const std::vector<std::string>& args,
                        const std::vector<std::string>& env) {
    struct winsize ws {};
    ws.ws_col = static_cast<unsigned short>(cols_);
    ws.ws_row = static_cast<unsigned short>(rows_);
    struct termios tio {};
    cfmakeraw(&tio);
    // A cooked terminal, as a shell leaves it, so the restore can be checked.
    tio.c_iflag = ICRNL | IXON;
    tio.c_oflag = OPOST | ONLCR;
    tio.c_lflag = ICANON | ECHO | ECHOE | ISIG | IEXTEN;
    tio.c_cflag = CS8 | CREAD;
    cfsetispeed(&tio, B38400);
    cfsetospeed(&tio, B38400);
    tio.c_cc[VINTR] = 3;
    tio.c_cc[VSUSP] = 26;
    tio.c_cc[VERASE] = 127;
    tio.c_cc[VMIN] = 1;
    pid_ = forkpty(&master_, nullptr, &tio, &ws);
    if (pid_ < 0) throw std::runtime_error("forkpty failed");
    if (pid_ == 0) {
        clearenv();  // nothing of the developer's (NO_COLOR, ESCDELAY, LC_ALL) reaches the program
        putenv(strdup("PATH=/usr/local/bin:/usr/bin:/bin"));
        putenv(strdup("LANG=C.UTF-8"));
        // Tests start at the main screen unless they ask for the title page.
        putenv(strdup("KAVEX_NO_TITLE=1"));
        for (const std::string& e : env) putenv(strdup(e.c_str()));
        std::vector<char*> argv;
        argv.push_back(strdup(path.c_str()));
        for (const std::string& a : args) argv.push_back(strdup(a.c_str()));
        argv.push_back(nullptr);
        execv(path.c_str(), argv.data());
        _exit(127);
    }
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

void PtyTerminal::send(const std::string& bytes) {
    size_t off = 0;
    while (off < bytes.size()) {
        ssize_t n = write(master_, bytes.data() + off, bytes.size() - off);
        if (n > 0)
            off += static_cast<size_t>(n);
        else
            pump(10);
    }
}

void PtyTerminal::resize(int cols, int rows) {
    cols_ = cols;
    rows_ = rows;
    vterm_set_size(vt_, rows, cols);
    struct winsize ws {};
    ws.ws_col = static_cast<unsigned short>(cols);
    ws.ws_row = static_cast<unsigned short>(rows);
    ioctl(master_, TIOCSWINSZ, &ws);
}

void PtyTerminal::signal(int sig) { kill(pid_, sig); }

void PtyTerminal::hang_up() {
    if (master_ >= 0) close(master_);
    master_ = -1;
}

namespace {

// How many bytes at the end of s begin a UTF-8 character that is not all
// there yet; 0 when the last character is whole (or is no UTF-8 at all).
size_t cut_utf8_tail(const std::string& s) {
    for (size_t i = 1; i <= 3 && i <= s.size(); ++i) {
        const auto b = static_cast<unsigned char>(s[s.size() - i]);
        if ((b & 0xC0) == 0x80) continue;  // a continuation byte
        if (b < 0xC2 || b > 0xF4) return 0;
        const size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
        return i < length ? i : 0;
    }
    return 0;
}

}  // namespace

bool PtyTerminal::pump(int timeout_ms) {
    if (master_ < 0) {  // nothing more to read; just let the time pass
        poll(nullptr, 0, timeout_ms);
        return false;
    }
    struct pollfd p {
        master_, POLLIN, 0
    };
    if (poll(&p, 1, timeout_ms) <= 0) return false;
    char buf[8192];
    // KAVEX_PTY_READ_CHUNK=n reads at most n bytes at a time, so that a test
    // looking at a frame before all of it has come fails every time, not
    // only on a loaded machine.
    static const size_t chunk = [] {
        const char* e = std::getenv("KAVEX_PTY_READ_CHUNK");
        const long n = e ? std::strtol(e, nullptr, 10) : 0;
        return n > 0 && n < static_cast<long>(sizeof buf) ? static_cast<size_t>(n) : sizeof buf;
    }();
    ssize_t n = read(master_, buf, chunk);
    if (n <= 0) return false;
    size_t from = output_.size() > 32 ? output_.size() - 32 : 0;
    output_.append(buf, static_cast<size_t>(n));
    // libvterm decodes a character cut between two writes as two bad ones,
    // so the cut start waits for the rest.
    std::string bytes = held_ + std::string(buf, static_cast<size_t>(n));
    const size_t held = cut_utf8_tail(bytes);
    held_ = bytes.substr(bytes.size() - held);
    vterm_input_write(vt_, bytes.data(), bytes.size() - held);
    answer(from);
    return true;
}

void PtyTerminal::answer(size_t from) {
    if (honour_size_) {
        for (size_t p = output_.find("\x1b[8;", from); p != std::string::npos; p = output_.find("\x1b[8;", p + 1)) {
            int rows = 0, cols = 0, used = 0;
            if (std::sscanf(output_.c_str() + p, "\x1b[8;%d;%dt%n", &rows, &cols, &used) == 2 && used > 0 &&
                p + static_cast<size_t>(used) > size_answered_) {
                size_answered_ = p + static_cast<size_t>(used);
                resize(cols, rows);
            }
        }
    }
    if (answer_size_) {
        for (size_t p = output_.find("\x1b[18t", from); p != std::string::npos; p = output_.find("\x1b[18t", p + 1)) {
            if (p + 1 <= report_answered_) continue;
            report_answered_ = p + 1;
            send("\x1b[8;" + std::to_string(rows_) + ";" + std::to_string(cols_) + "t");
        }
    }
    // Every terminal answers the primary attributes; who it is, only when told.
    const std::pair<const char*, std::string> queries[] = {
        {"\x1b[c", "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c"},
        {"\x1b[>q", answer_identity_ ? "\x1bP>|" + identity_.first + "\x1b\\" : ""},
        {"\x1b[>c", answer_identity_ ? "\x1b[>" + identity_.second + "c" : ""},
    };
    // In the order asked: the first query not yet answered, each time.
    for (;;) {
        size_t first = std::string::npos;
        const std::string* reply = nullptr;
        for (const auto& [q, r] : queries) {
            size_t p = output_.find(q, std::max(from, identity_answered_));
            if (p < first) {
                first = p;
                reply = &r;
            }
        }
        if (!reply) break;
        identity_answered_ = first + 1;
        if (!reply->empty()) send(*reply);
    }
    if (answer_palette_) {
        for (size_t p = output_.find("\x1b]4;", from); p != std::string::npos; p = output_.find("\x1b]4;", p + 1)) {
            int index = -1, used = 0;
            if (std::sscanf(output_.c_str() + p, "\x1b]4;%d;?\x07%n", &index, &used) != 1 || used == 0 ||
                p + 1 <= palette_answered_)
                continue;
            palette_answered_ = p + 1;
            send("\x1b]4;" + std::to_string(index) + ";" + palette_colour(index) + "\x1b\\");
        }
    }
}

std::string PtyTerminal::palette_colour(int index) {
    char colour[32];
    std::snprintf(colour, sizeof colour, "rgb:%04x/0000/cdcd", 0x1111 * (index & 15));
    return colour;
}

bool PtyTerminal::wait_for(const std::function<bool()>& pred, std::chrono::milliseconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return false;
        pump(20);
    }
    return true;
}

bool PtyTerminal::wait_for_text(const std::string& text, std::chrono::milliseconds limit) {
    return wait_for([&] { return screen_text().find(text) != std::string::npos; }, limit);
}

void PtyTerminal::drain(std::chrono::milliseconds quiet) {
    while (pump(static_cast<int>(quiet.count()))) {
    }
}

int PtyTerminal::wait_exit(std::chrono::milliseconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!exited_) {
        pump(10);
        int st = 0;
        pid_t r = waitpid(pid_, &st, WNOHANG);
        if (r == pid_) {
            exited_ = true;
            status_ = st;
            break;
        }
        if (std::chrono::steady_clock::now() > end) return -1;
    }
    drain(std::chrono::milliseconds(50));
    return status_;
}

std::string PtyTerminal::row_text(int row) const { return text(0, row, cols_); }

std::string PtyTerminal::text(int from, int row, int len) const {
    std::string s;
    for (int col = from; col < from + len && col < cols_; ++col) {
        VTermScreenCell cell;
        vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
        s += cell.chars[0] ? utf8(cell.chars[0]) : " ";
    }
    return s;
}

std::string PtyTerminal::screen_text() const {
    std::string s;
    for (int row = 0; row < rows_; ++row) s += row_text(row) + "\n";
    return s;
}

namespace {
Rgb to_rgb(const VTermScreen* screen, VTermColor c) {
    vterm_screen_convert_color_to_rgb(screen, &c);
    return Rgb{c.rgb.red, c.rgb.green, c.rgb.blue};
}
}  // namespace

Rgb PtyTerminal::fg(int col, int row) const {
    VTermScreenCell cell;
    vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
    return to_rgb(screen_, cell.fg);
}

Rgb PtyTerminal::bg(int col, int row) const {
    VTermScreenCell cell;
    vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
    return to_rgb(screen_, cell.bg);
}

bool PtyTerminal::reverse(int col, int row) const {
    VTermScreenCell cell;
    vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
    return cell.attrs.reverse;
}

bool PtyTerminal::canonical_mode() const {
    struct termios t {};
    tcgetattr(master_, &t);
    return t.c_lflag & ICANON;
}

bool PtyTerminal::echo_mode() const {
    struct termios t {};
    tcgetattr(master_, &t);
    return t.c_lflag & ECHO;
}
