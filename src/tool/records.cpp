#include "tool/records.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "tool/short_copy.h"
#include "tool/shown_text.h"

namespace tool {

namespace {

bool is_digit(char c) { return static_cast<unsigned char>(c - '0') < 10; }  // ASCII, whatever the locale

// Past the digits from i on; nullptr where there is none.
const char* past_digits(const char* i, const char* e) {
    const char* start = i;
    while (i != e && is_digit(*i)) ++i;
    return i == start ? nullptr : i;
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
    const char* i = s.data();
    const char* const e = i + s.size();
    if (i != e && *i == '-') ++i;
    if (i != e && *i == '0')
        ++i;
    else if (!(i = past_digits(i, e)))
        return false;
    if (i != e && *i == '.' && !(i = past_digits(i + 1, e))) return false;
    if (i != e && (*i == 'e' || *i == 'E')) {
        ++i;
        if (i != e && (*i == '+' || *i == '-')) ++i;
        if (!(i = past_digits(i, e))) return false;
    }
    return i == e;
}

namespace {

// A record is written with a pointer into a buffer made large enough for it
// first: each field takes at most twice its bytes and its quotes (or
// "null").
size_t room_for(std::string_view s) { return 2 * s.size() + 4; }

char* copy(char* p, std::string_view s) { return short_copy(p, s.data(), s.size()); }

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

char* append_json_value(char* p, const Field& f) {
    if (f.known_number) return copy(p, f.text);
    if (f.number && f.text.empty()) return copy(p, "null");
    if (f.number && is_json_number(f.text)) return copy(p, f.text);
    return append_json_string(p, f.text);
}

// Whether no byte of the word is a control byte, a comma or a quote: each
// test below sets a byte's top bit where that byte is one of them (a byte
// from 0x80 up is none).
bool plain_word(uint64_t w) {
    constexpr uint64_t ONES = 0x0101010101010101ull, TOPS = 0x8080808080808080ull;
    auto zero_byte = [](uint64_t x) { return (x - ONES) & ~x & TOPS; };
    const uint64_t special =
        ((w - 0x20 * ONES) & ~w & TOPS) | zero_byte(w ^ (0x7F * ONES)) | zero_byte(w ^ (',' * ONES)) | zero_byte(w ^ ('"' * ONES));
    return special == 0;
}

// Whether a field is copied as it is: eight bytes at a time, the last word
// overlapping the one before, and a short field as one word from two
// halves.
bool plain_field(std::string_view f) {
    const char* s = f.data();
    const size_t n = f.size();
    auto word = [](const char* at) {
        uint64_t w;
        std::memcpy(&w, at, 8);
        return w;
    };
    if (n >= 8) {
        for (size_t i = 0; i + 8 < n; i += 8)
            if (!plain_word(word(s + i))) return false;
        return plain_word(word(s + n - 8));
    }
    if (n >= 4) {
        uint32_t lo, hi;
        std::memcpy(&lo, s, 4);
        std::memcpy(&hi, s + n - 4, 4);
        return plain_word(lo | static_cast<uint64_t>(hi) << 32);
    }
    uint64_t w = 0x6161616161616161ull;  // 'a' where the field has no byte
    std::memcpy(&w, s, n);
    return plain_word(w);
}

// A field as CSV or TSV has it. No control byte in a text field: tabs and
// line ends in TSV included.
char* append_field(char* p, std::string_view field, RecordFormat format) {
    if (plain_field(field)) return copy(p, field);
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
// to record (and, gathered, with the records before it).
RecordWriter::RecordWriter(Output& out, RecordFormat format, std::vector<std::string> names, bool gather)
    : out_(out), format_(format), gather_(gather), names_(std::move(names)) {
    if (format_ == RecordFormat::json) {
        for (const std::string& name : names_) {
            std::string key(room_for(name) + 2, '\0');
            char* p = key.data();
            if (!keys_.empty()) *p++ = ',';
            p = append_json_string(p, name);
            *p++ = ':';
            key.resize(static_cast<size_t>(p - key.data()));
            keys_.push_back(std::move(key));
        }
        const std::string first_key = keys_.empty() ? "" : keys_[0];
        open_first_ = "\n{" + first_key;
        open_next_ = ",\n{" + first_key;
        out_.put("[");
        return;
    }
    std::vector<Field> fields;
    for (const std::string& name : names_) fields.push_back({name});
    write_line(fields.data(), fields.size());
}

RecordWriter::~RecordWriter() { send(); }

char* RecordWriter::room(size_t n) {
    if (line_.size() < used_ + n) line_.resize(std::max(used_ + n, 2 * line_.size()));
    return line_.data() + used_;
}

void RecordWriter::written(const char* end) {
    used_ = static_cast<size_t>(end - line_.data());
    if (!gather_ || used_ >= GATHER) send();
}

void RecordWriter::send() {
    out_.put(std::string_view(line_.data(), used_));
    used_ = 0;
}

void RecordWriter::write_line(const Field* fields, size_t n) {
    const char separator = format_ == RecordFormat::csv ? ',' : '\t';
    size_t need = names_.size() + 1;
    for (size_t i = 0; i < n && i < names_.size(); ++i) need += room_for(fields[i].text);
    char* p = room(need);
    for (size_t i = 0; i < names_.size(); ++i) {
        if (i) *p++ = separator;
        if (i < n) p = fields[i].known_number ? copy(p, fields[i].text) : append_field(p, fields[i].text, format_);
    }
    *p++ = '\n';
    written(p);
}

void RecordWriter::row(const Field* fields, size_t n) {
    if (format_ != RecordFormat::json) {
        write_line(fields, n);
        return;
    }
    size_t need = 4;
    for (size_t i = 0; i < names_.size(); ++i)
        need += keys_[i].size() + (i < n ? room_for(fields[i].text) : 4);
    char* p = copy(room(need), first_ ? open_first_ : open_next_);
    static constexpr Field NONE{"", true};
    for (size_t i = 0; i < names_.size(); ++i) {
        if (i) p = copy(p, keys_[i]);
        p = append_json_value(p, i < n ? fields[i] : NONE);
    }
    *p++ = '}';
    first_ = false;
    written(p);
}

void RecordWriter::finish() {
    send();
    if (format_ == RecordFormat::json) out_.put(first_ ? "]\n" : "\n]\n");
}

}  // namespace tool
