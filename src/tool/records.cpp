#include "tool/records.h"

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

void put_json_string(Output& out, std::string_view s) {
    std::string q;
    q.reserve(s.size() + 2);
    q += '"';
    for (char c : s) {
        auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            q += '\\';
            q += c;
        } else if (u < 0x20 || u == 0x7F) {
            q += ' ';  // no control byte in a text field
        } else {
            q += c;
        }
    }
    q += '"';
    out.put(q);
}

void put_json_value(Output& out, Field f) {
    if (f.number && f.text.empty())
        out.put("null");
    else if (f.number && is_json_number(f.text))
        out.put(f.text);
    else
        put_json_string(out, f.text);
}

RecordWriter::RecordWriter(Output& out, RecordFormat format, std::vector<std::string> names)
    : out_(out), format_(format), names_(std::move(names)) {
    if (format_ == RecordFormat::json) {
        out_.put("[");
        return;
    }
    for (size_t i = 0; i < names_.size(); ++i) {
        if (i) out_.put(format_ == RecordFormat::csv ? "," : "\t");
        put_field(names_[i]);
    }
    out_.put("\n");
}

void RecordWriter::put_field(std::string_view field) {
    // No control byte in a text field: tabs and line ends in TSV included.
    const std::string text = without_controls(field);
    if (format_ == RecordFormat::tsv) {
        out_.put(text);
        return;
    }
    if (text.find_first_of(",\"") == std::string::npos) {
        out_.put(text);
        return;
    }
    std::string s = "\"";
    for (char c : text) {
        if (c == '"') s += '"';
        s += c;
    }
    s += '"';
    out_.put(s);
}

void RecordWriter::row(const Field* fields, size_t n) {
    if (format_ == RecordFormat::json) {
        out_.put(first_ ? "\n{" : ",\n{");
        for (size_t i = 0; i < names_.size(); ++i) {
            if (i) out_.put(",");
            put_json_string(out_, names_[i]);
            out_.put(":");
            put_json_value(out_, i < n ? fields[i] : Field{"", true});
        }
        out_.put("}");
    } else {
        for (size_t i = 0; i < names_.size(); ++i) {
            if (i) out_.put(format_ == RecordFormat::csv ? "," : "\t");
            if (i < n) put_field(fields[i].text);
        }
        out_.put("\n");
    }
    first_ = false;
}

void RecordWriter::finish() {
    if (format_ == RecordFormat::json) out_.put(first_ ? "]\n" : "\n]\n");
}

}  // namespace tool
