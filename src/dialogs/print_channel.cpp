#include "dialogs/print_channel.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "dialogs/own_file.h"
#include "dialogs/printer_settings.h"
#include "platform/cp437.h"
#include "platform/ports.h"
#include "tool/box.h"
#include "tool/error_window.h"
#include "tool/getstrs.h"
#include "tool/keys.h"
#include "tool/putxy.h"
#include "tool/select.h"

namespace dialogs {

using tool::closewindow;
using tool::openwindow;
using tool::putwindow;
using tool::select;

namespace {

// The print files written in this run, resolved: written over without a question.
std::set<std::string> disk_files_written;

constexpr const char* PRINTER_MENU =
    "{B}egin printing\n"
    "────────────────────────────\n"
    "{C}haracters per line:     @\n"
    "{L}ines per page:          @\n"
    "Paper {t}ype:     @\n"
    "{P}ort:                  @\n"_cp;
// A port a variable has set shows where it leads, so the line gets longer.
constexpr const char* PRINTER_MENU_MAPPED =
    "{B}egin printing\n"
    "────────────────────────────\n"
    "{C}haracters per line:     @\n"
    "{L}ines per page:          @\n"
    "Paper {t}ype:     @\n"
    "{P}ort: @\n"_cp;
constexpr int PRINTER_BAR = 28;
constexpr int MAPPED_PORT_WIDTH = PRINTER_BAR - 6;  // after "Port: "
constexpr const char* DISK_RULE = "────────────────────────────────"_cp;

enum : int { PRINTER_BEGIN, PRINTER_RULE, PRINTER_CHARS, PRINTER_LINES, PRINTER_PAPER, PRINTER_PORT, PRINTER_ESC };
enum : int { DISK_PRINT, DISK_RULE_LINE, DISK_NAME, DISK_PATH, DISK_FORMAT };

// The running printer job, and whether its Esc notice is up.
tool::StreamOutput* job = nullptr;
bool escape_shown = false;

// Error windows take at most 75 characters.
void report(const std::string& text) { tool::error_msg(text.substr(0, 75).c_str()); }

void report_printer_failure(const tool::StreamOutput& out, const platform::OutStream& stream) {
    switch (out.status()) {
    case platform::OutStatus::ok: return;
    case platform::OutStatus::timed_out: report(" Printer not ready: printing stopped"); return;
    case platform::OutStatus::no_space: report(" Printer write failed: no space left, printing stopped"); return;
    case platform::OutStatus::gone: report(" Printer went away: printing stopped"); return;
    case platform::OutStatus::spooler_failed: {
        std::string s = " Print spooler failed with status " + std::to_string(stream.exit_status());
        if (!stream.spooler_message().empty()) s += ": " + stream.spooler_message();
        report(s);
        return;
    }
    case platform::OutStatus::spooler_busy: report(" Print spooler still busy: left to finish on its own"); return;
    default: report(" Printer write failed: printing stopped"); return;
    }
}

void setting(const box_at& at, const char* label, int16_t& value, int lowest, int highest, const char* msg) {
    // Three characters; a stored value never has more.
    char buf[8] = {};
    std::snprintf(buf, sizeof buf, "%3d", value);
    buf[3] = '\0';
    openwindow(at.x1, at.y1, at.x2, at.y2, "", "");
    putwindow(label);
    int key = tool::getstring(at.x, at.y, 3, buf);
    closewindow();
    if (key == tool::KEY_ESC) return;
    int v = std::atoi(buf);  // no number gives 0
    if (v >= lowest && v <= highest)
        value = static_cast<int16_t>(v);
    else
        tool::error_msg(msg);
}

}  // namespace

int show_print_menu(int line) { return line == 1 ? 1 : 0; }

void port_line(int port, char* out, int width) {
    const platform::PortTarget target = platform::port_target(port);
    std::string s = platform::port_name(port);
    if (target.overridden) {
        s += " \x1A ";  // CP437 shows 0x1A as a right arrow; the literal helper keeps controls as they are
        if (target.kind == platform::PortKind::spooler) s += '|';
        for (char c : target.where) {
            auto u = static_cast<unsigned char>(c);
            // Braces would be taken as highlighting; other bytes may not be CP437.
            s += (u < 0x20 || u >= 0x7F || c == '{' || c == '}') ? '?' : c;
        }
    }
    std::snprintf(out, static_cast<size_t>(width) + 1, "%s", s.c_str());
}

int not_ready_prompt(int select_x) {
    static const int keys[] = {'q', 'c', 0};
    openwindow(28, 13, 48, 17, " Error ", "");
    putwindow(" Printer not ready\n       {Q}uit\n     {C}ontinue");
    int r = select(select_x, 15, 0, 2, 2, 8, tool::ret0, keys, nullptr);
    closewindow();
    return r == 1 ? 1 : 0;
}

int printer_ready() {
    for (;;) {
        if (platform::port_ready(printset.port)) return 1;
        if (!not_ready_prompt(34)) return 0;
    }
}

void start_escape() {
    openwindow(25, 13, 55, 15, "", "");
    putwindow(" {Press ESC to stop printing.}");
    escape_shown = true;
    if (job) job->watch_escape(true);
}

void end_escape() {
    if (job) job->watch_escape(false);
    if (!escape_shown) return;
    escape_shown = false;
    closewindow();
}

void print_to_printer(document_writer writer) {
    const platform::PortCharset charset = platform::port_charset(printset.port);
    if (charset == platform::PortCharset::invalid) {
        report(" " + platform::charset_variable(printset.port) + " must be cp437 or utf-8");
        return;
    }
    if (!printer_ready()) {
        platform::release_port();
        return;
    }
    platform::OutStream stream;
    if (!platform::open_port(printset.port, stream)) {
        tool::error_msg(" Cannot open printer");
        return;
    }
    // A printer takes CP437 bytes with CR LF line ends; a spooler's text
    // filter reads UTF-8 with "\n", as the disk files have it.
    const bool utf8 = charset == platform::PortCharset::utf8;
    tool::StreamOutput out(stream, utf8 ? tool::LineEnd::lf : tool::LineEnd::crlf,
                           utf8 ? tool::Charset::utf8 : tool::Charset::cp437, false);
    job = &out;
    start_escape();
    writer(out, 1);
    out.close();  // after Esc it is closed already, the line feed sent
    end_escape();  // unless a page pause has taken the notice down
    job = nullptr;
    if (out.status() != platform::OutStatus::ok) {
        stream.remove_file();  // a port set to a plain file keeps no broken job
        report_printer_failure(out, stream);
    }
}

void forget_disk_files() { disk_files_written.clear(); }

void print_to_disk_file(const char* ext, void (*write)(tool::Output& out)) {
    if (!check_path(diskset.path)) {
        tool::error_msg(" Invalid path or file");
        return;
    }
    const std::string name = full_name(diskset.path, diskset.file, ext);
    // A file this run did not write may be someone's work, not an old print.
    const std::string where = resolved_name(name);
    if (platform::name_exists(name) && !disk_files_written.count(where) && !write_over()) return;

    platform::OutStream stream;
    if (!platform::open_disk_file(name, stream)) {
        const platform::FileStatus why = platform::write_access(name);
        tool::error_msg(cannot_open(name, why == platform::FileStatus::ok ? "cannot be written" : open_failure(why)).c_str());
        return;
    }
    // A disk file is read here: the screen's characters in UTF-8, POSIX line ends.
    tool::StreamOutput out(stream, tool::LineEnd::lf, tool::Charset::utf8, true);
    write(out);
    out.close();
    if (out.status() != platform::OutStatus::ok) {
        stream.remove_file();
        tool::error_msg(out.status() == platform::OutStatus::no_space ? " Disk full: the print file was removed"
                                                                       : " Write error: the print file was removed");
        return;
    }
    disk_files_written.insert(where);
}

void get_chars(const print_layout& l) {
    setting(l.chars, "Characters per line:", printset.chars, l.chars_min, l.max, l.chars_msg);
}

void get_lines(const print_layout& l) {
    setting(l.lines, "Lines per page:", printset.lines, l.lines_min, l.max, l.lines_msg);
}

void get_paper_type(const print_layout& l) {
    static const int keys[] = {'s', 'c', tool::KEY_ESC, 0};
    openwindow(l.paper.x1, l.paper.y1, l.paper.x2, l.paper.y2, " Paper type ", "");
    putwindow("{S}ingle sheet\n{C}ontinuous");
    int r = select(l.paper.x, l.paper.y, printset.paper == 0 ? 0 : 1, 2, 2, 29, tool::ret0, keys, nullptr);
    closewindow();
    if (r != 2) printset.paper = static_cast<int16_t>(r);
}

void get_port(const print_layout& l) {
    static const int keys[] = {'1', '2', 'c', 'o', tool::KEY_ESC, 0};
    openwindow(l.port.x1, l.port.y1, l.port.x2, l.port.y2, " Printer port ", "");
    putwindow("LPT {1}\nLPT {2}\n{C}OM 1\nC{O}M 2");
    int start = printset.port >= 0 && printset.port < platform::PORT_COUNT ? printset.port : 0;
    int r = select(l.port.x, l.port.y, start, 4, 4, 19, tool::ret0, keys, nullptr);
    closewindow();
    if (r != 4) printset.port = static_cast<int16_t>(r);
}

void printer_menu(const print_layout& l) {
    static const int keys[] = {'b', 1, 'c', 'l', 't', 'p', tool::KEY_ESC, 0};
    for (;;) {
        const box_at& m = l.printer_menu;
        openwindow(m.x1, m.y1, m.x2, m.y2, " Print to Printer ", "");
        l.message("Prints table to printer.");
        char chars[8], lines[8];
        std::snprintf(chars, sizeof chars, "%3d", printset.chars);
        std::snprintf(lines, sizeof lines, "%3d", printset.lines);
        const char* paper = printset.paper == 0 ? "Single Sheet" : "  Continuous";
        char port[PRINTER_BAR + 1];
        const bool mapped = platform::port_target(printset.port).overridden;
        port_line(printset.port, port, mapped ? MAPPED_PORT_WIDTH : PRINTER_BAR);
        putwindow(mapped ? PRINTER_MENU_MAPPED : PRINTER_MENU, chars, lines, paper, port);

        switch (select(m.x, m.y, 0, 6, 6, PRINTER_BAR, show_print_menu, keys, nullptr)) {
        case PRINTER_BEGIN:
            print_to_printer(l.writer);
            closewindow();
            closewindow();  // the menu this one was opened from
            return;
        case PRINTER_CHARS: get_chars(l); break;
        case PRINTER_LINES: get_lines(l); break;
        case PRINTER_PAPER: get_paper_type(l); break;
        case PRINTER_PORT: get_port(l); break;
        case PRINTER_ESC: closewindow(); return;
        default: break;
        }
        closewindow();
    }
}

void get_print_filename(const print_layout& l) { edit_name(diskset.file, l.disk_name); }

void get_print_path(const print_layout& l) { edit_path(diskset.path, l.disk_path); }

void get_disk_format() {
    static const int keys[] = {'p', 's', tool::KEY_ESC, 0};
    openwindow(20, 12, 44, 15, " Format ", "");
    putwindow("Format same as {p}rinter\nOutput in {s}ingle column");
    int r = select(21, 13, diskset.format == 1 ? 1 : 0, 2, 2, 23, tool::ret0, keys, nullptr);
    if (r != 2) diskset.format = static_cast<int16_t>(r);
    closewindow();
}

void print_to_disk_menu(const print_layout& l) {
    static const int keys[] = {'p', 1, 'f', 'a', tool::KEY_ESC, 0};
    static const int format_keys[] = {'p', 1, 'f', 'a', 'o', tool::KEY_ESC, 0};
    const int lines = l.disk_format ? 5 : 4;  // with the Format line or without
    const int esc = lines;
    const std::string text = std::string("{P}rint to disk\n") + DISK_RULE + l.disk_fields;
    for (;;) {
        const box_at& m = l.disk_menu;
        // The bottom line tells where the path points, however long it is.
        const std::string dir = std::string(diskset.path, strnlen(diskset.path, sizeof diskset.path)) + "/";
        openwindow(m.x1, m.y1, m.x2, m.y2, " Print to Disk ",
                   where_caption(dir, static_cast<size_t>(m.x2 - m.x1 - 3)).c_str());
        l.message(l.disk_hint);
        char shown[15];
        short_path(diskset.path, shown);
        const char* format = diskset.format == 1 ? "Single Column" : "Printer Format";
        putwindow(text.c_str(), diskset.file, shown, format);
        int r = select(m.x, m.y, 0, lines, lines, 32, show_print_menu,
                       l.disk_format ? format_keys : keys, nullptr);
        if (r == esc) {
            closewindow();
            return;
        }
        switch (r) {
        case DISK_PRINT:
            l.print_to_disk();
            closewindow();
            closewindow();  // the menu this one was opened from
            return;
        case DISK_NAME: get_print_filename(l); break;
        case DISK_PATH: get_print_path(l); break;
        case DISK_FORMAT:
            if (l.disk_format) get_disk_format();
            break;
        default: break;
        }
        closewindow();
    }
}

}  // namespace dialogs
