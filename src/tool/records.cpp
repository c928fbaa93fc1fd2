#include "tool/records.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "tool/shown_text.h"

namespace tool {

namespace {

// Reads a JSON number from the start of s, each byte read also written at
// out when COPY (the caller gives room for s): whether s is one whole. In
// one pass, a number field costs no more than a copy. Digits are ASCII
// only, whatever the locale.
template <bool COPY>
bool scan_json_number(std::string_view s, char*& out) {
    const char* i = s.data();
    const char* const e = i + s.size();
    char* p = out;
    auto take = [&] {
        if constexpr (COPY) *p++ = *i;
        ++i;
    };
    auto digits = [&] {
        const char* start = i;
        while (i != e && static_cast<unsigned char>(*i - '0') < 10) take();
        return i != start;
    };
    if (i != e && *i == '-') take();
    if (i != e && *i == '0')
        take();
    else if (!digits())
        return false;
    if (i != e && *i == '.') {
        take();
        if (!digits()) return false;
    }
    if (i != e && (*i == 'e' || *i == 'E')) {
        take();
        if (i != e && (*i == '+' || *i == '-')) take();
        if (!digits()) return false;
    }
    if (i != e) return false;
    out = p;
    return true;
}

}  // namespace

std::optional<RecordFormat> record_format(std::string_view name) {
    if (name == "csv") return RecordFormat::csv;
    if (name == "tsv") return RecordFormat::tsv;
    if (name == "json") return RecordFormat::json;
    return std::nullopt;
}

std::string_view trim_blanks(std::string_view s) {
    size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(' ');
    return s.substr(b, e - b + 1);
}

bool is_json_number(std::string_view s) {
    char* none = nullptr;
    return scan_json_number<false>(s, none);
}

namespace {

// A record is written with a pointer into a buffer made large enough for it
// first: each field takes at most twice its bytes and its quotes (or
// "null").
size_t room_for(std::string_view s) { return 2 * s.size() + 4; }

char* copy(char* p, std::string_view s) {
    std::memcpy(p, s.data(), s.size());
    return p + s.size();
}

char* append_json_string(char* p, std::string_view s) {
    *p++ = '"';
    for (char c : s) {
        if (c == '"' || c == '\\') {
            *p++ = '\\';
            *p++ = c;
        } else {
            *p++ = is_control(c) ? ' ' : c;  // no control byte in a text field
        }
    }
    *p++ = '"';
    return p;
}

char* append_json_value(char* p, Field f) {
    if (f.number && f.text.empty()) return copy(p, "null");
    char* end = p;
    if (f.number && scan_json_number<true>(f.text, end)) return end;
    return append_json_string(p, f.text);
}

// A field as CSV or TSV has it. No control byte in a text field: tabs and
// line ends in TSV included.
char* append_field(char* p, std::string_view field, RecordFormat format) {
    // the bytes that need more than a copy
    static constexpr auto special = [] {
        std::array<bool, 256> t{};
        for (int c = 0; c < 0x20; ++c) t[static_cast<size_t>(c)] = true;
        t[0x7F] = t[','] = t['"'] = true;
        return t;
    }();
    bool plain = true;
    for (char c : field) plain &= !special[static_cast<unsigned char>(c)];
    if (plain) return copy(p, field);
    const bool quoted = format == RecordFormat::csv && field.find_first_of(",\"") != std::string_view::npos;
    if (quoted) *p++ = '"';
    for (char c : field) {
        if (quoted && c == '"') *p++ = '"';
        *p++ = is_control(c) ? ' ' : c;
    }
    if (quoted) *p++ = '"';
    return p;
}

}  // namespace

void put_json_string(Output& out, std::string_view s) {
    std::string q(room_for(s), '\0');
    q.resize(static_cast<size_t>(append_json_string(q.data(), s) - q.data()));
    out.put(q);
}

void put_json_value(Output& out, Field f) {
    std::string q(room_for(f.text), '\0');
    q.resize(static_cast<size_t>(append_json_value(q.data(), f) - q.data()));
    out.put(q);
}

// A record goes to the output whole, built in one buffer kept from record
// to record.
RecordWriter::RecordWriter(Output& out, RecordFormat format, std::vector<std::string> names)
    : out_(out), format_(format), names_(std::move(names)) {
    if (format_ == RecordFormat::json) {
        for (const std::string& name : names_) {
            std::string key(room_for(name) + 1, '\0');
            char* p = append_json_string(key.data(), name);
            *p++ = ':';
            key.resize(static_cast<size_t>(p - key.data()));
            keys_.push_back(std::move(key));
        }
        out_.put("[");
        return;
    }
    std::vector<Field> fields;
    for (const std::string& name : names_) fields.push_back({name});
    write_line(fields.data(), fields.size());
}

char* RecordWriter::room(size_t n) {
    if (line_.size() < n) line_.resize(std::max(n, 2 * line_.size()));
    return line_.data();
}

void RecordWriter::write_line(const Field* fields, size_t n) {
    const char separator = format_ == RecordFormat::csv ? ',' : '\t';
    size_t need = names_.size() + 1;
    for (size_t i = 0; i < n && i < names_.size(); ++i) need += room_for(fields[i].text);
    char* const start = room(need);
    char* p = start;
    for (size_t i = 0; i < names_.size(); ++i) {
        if (i) *p++ = separator;
        if (i < n) p = append_field(p, fields[i].text, format_);
    }
    *p++ = '\n';
    out_.put(std::string_view(start, static_cast<size_t>(p - start)));
}

void RecordWriter::row(const Field* fields, size_t n) {
    if (format_ != RecordFormat::json) {
        write_line(fields, n);
        return;
    }
    size_t need = 4;
    for (size_t i = 0; i < names_.size(); ++i)
        need += keys_[i].size() + 1 + (i < n ? room_for(fields[i].text) : 4);
    char* const start = room(need);
    char* p = copy(start, first_ ? "\n{" : ",\n{");
    for (size_t i = 0; i < names_.size(); ++i) {
        if (i) *p++ = ',';
        p = copy(p, keys_[i]);
        p = append_json_value(p, i < n ? fields[i] : Field{"", true});
    }
    *p++ = '}';
    out_.put(std::string_view(start, static_cast<size_t>(p - start)));
    first_ = false;
}

void RecordWriter::finish() {
    if (format_ == RecordFormat::json) out_.put(first_ ? "]\n" : "\n]\n");
}

}  // namespace tool
