#include "tool/records.h"

#include <array>
#include <cctype>

#include "tool/shown_text.h"

namespace tool {

namespace {

bool digits(std::string_view s, size_t& i) {
    size_t start = i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    return i > start;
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
    size_t i = 0;
    if (i < s.size() && s[i] == '-') ++i;
    if (i < s.size() && s[i] == '0')
        ++i;
    else if (!digits(s, i))
        return false;
    if (i < s.size() && s[i] == '.') {
        ++i;
        if (!digits(s, i)) return false;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        if (!digits(s, i)) return false;
    }
    return i == s.size();
}

namespace {

void append_json_string(std::string& q, std::string_view s) {
    q += '"';
    for (char c : s) {
        if (c == '"' || c == '\\') {
            q += '\\';
            q += c;
        } else {
            q += is_control(c) ? ' ' : c;  // no control byte in a text field
        }
    }
    q += '"';
}

void append_json_value(std::string& q, Field f) {
    if (f.number && f.text.empty())
        q += "null";
    else if (f.number && is_json_number(f.text))
        q += f.text;
    else
        append_json_string(q, f.text);
}

}  // namespace

void put_json_string(Output& out, std::string_view s) {
    std::string q;
    q.reserve(s.size() + 2);
    append_json_string(q, s);
    out.put(q);
}

void put_json_value(Output& out, Field f) {
    std::string q;
    append_json_value(q, f);
    out.put(q);
}

// A record goes to the output whole, built in one buffer kept from record
// to record.
RecordWriter::RecordWriter(Output& out, RecordFormat format, std::vector<std::string> names)
    : out_(out), format_(format), names_(std::move(names)) {
    if (format_ == RecordFormat::json) {
        for (const std::string& name : names_) {
            keys_.emplace_back();
            append_json_string(keys_.back(), name);
            keys_.back() += ':';
        }
        out_.put("[");
        return;
    }
    line_.clear();
    for (size_t i = 0; i < names_.size(); ++i) {
        if (i) line_ += format_ == RecordFormat::csv ? ',' : '\t';
        put_field(names_[i]);
    }
    line_ += '\n';
    out_.put(line_);
}

void RecordWriter::put_field(std::string_view field) {
    // No control byte in a text field: tabs and line ends in TSV included.
    // the bytes that need more than a copy
    static constexpr auto special = [] {
        std::array<bool, 256> t{};
        for (int c = 0; c < 0x20; ++c) t[static_cast<size_t>(c)] = true;
        t[0x7F] = t[','] = t['"'] = true;
        return t;
    }();
    bool plain = true;
    for (char c : field) plain &= !special[static_cast<unsigned char>(c)];
    if (plain) {
        line_ += field;
        return;
    }
    const bool quoted = format_ == RecordFormat::csv && field.find_first_of(",\"") != std::string_view::npos;
    if (quoted) line_ += '"';
    for (char c : field) {
        if (quoted && c == '"') line_ += '"';
        line_ += is_control(c) ? ' ' : c;
    }
    if (quoted) line_ += '"';
}

void RecordWriter::row(const Field* fields, size_t n) {
    line_.clear();
    if (format_ == RecordFormat::json) {
        line_ += first_ ? "\n{" : ",\n{";
        for (size_t i = 0; i < names_.size(); ++i) {
            if (i) line_ += ',';
            line_ += keys_[i];
            append_json_value(line_, i < n ? fields[i] : Field{"", true});
        }
        line_ += '}';
    } else {
        for (size_t i = 0; i < names_.size(); ++i) {
            if (i) line_ += format_ == RecordFormat::csv ? ',' : '\t';
            if (i < n) put_field(fields[i].text);
        }
        line_ += '\n';
    }
    out_.put(line_);
    first_ = false;
}

void RecordWriter::finish() {
    if (format_ == RecordFormat::json) out_.put(first_ ? "]\n" : "\n]\n");
}

}  // namespace tool
