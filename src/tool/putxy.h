// Marked-up text output: "{" starts and "}" ends highlighting; in putxyvar
// and putwindow "@" takes the next string argument.
#pragma once
#include <initializer_list>
#include <span>

namespace tool {

// Writes s at column x, row y (1-based; 0,0 is the cell under the cursor)
// into cells whose attributes were laid down before.
void putxy(const char* s, int x, int y);

// Writes n copies of ch from column x, row y (1-based) on, as far as the
// row's end, into cells whose attributes were laid down before.
void putrun(char ch, int n, int x, int y);

// As putxy, each "@" replaced by the next argument. A missing argument
// counts as an empty one.
void putxyvar(const char* s, int x, int y, std::span<const char* const> args);
inline void putxyvar(const char* s, int x, int y, std::initializer_list<const char*> args) {
    putxyvar(s, x, y, std::span<const char* const>(args.begin(), args.size()));
}

// Writes s into the top window from its first inner cell; "\n" starts the
// next line, "@@" shows one "@".
void putwindow_args(const char* s, std::span<const char* const> args);
template <class... Args>
void putwindow(const char* s, Args... args) {
    const char* list[] = {static_cast<const char*>(args)..., nullptr};
    putwindow_args(s, std::span<const char* const>(list, sizeof...(Args)));
}

}  // namespace tool
