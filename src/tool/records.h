// Rows of named fields for scripts and spreadsheets: CSV, TSV or a JSON
// array of objects, one record a line, written to an Output.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tool/output.h"

namespace tool {

enum class RecordFormat { csv, tsv, json };

// "csv", "tsv" or "json".
std::optional<RecordFormat> record_format(std::string_view name);

// A field's text and whether it is a number: JSON writes a number bare, an
// empty one as null, and anything that is not a JSON number as a string.
struct Field {
    std::string_view text;
    bool number = false;
};

// CSV quotes a field holding a comma or quote (quotes doubled); control
// bytes in a field (tabs and line ends too) become blanks.
class RecordWriter {
public:
    // Writes the header line (CSV, TSV) or opens the array (JSON).
    RecordWriter(Output& out, RecordFormat format, std::vector<std::string> names);
    // One record; fields past the names are dropped, missing ones are empty.
    void row(const Field* fields, size_t n);
    void row(std::initializer_list<Field> fields) { row(fields.begin(), fields.size()); }
    // Closes the JSON array; nothing for CSV and TSV.
    void finish();

private:
    // The buffer holding at least n bytes.
    char* room(size_t n);
    // A CSV or TSV line: the header or a record.
    void write_line(const Field* fields, size_t n);

    Output& out_;
    RecordFormat format_;
    std::vector<std::string> names_;
    bool first_ = true;
    std::vector<std::string> keys_;  // JSON: each name as a key, colon included
    std::string line_;  // the record being built, its bytes kept
};

// A JSON string literal, quotes included, control bytes as blanks. Text
// bytes from 0x80 up pass as they are (the Output makes them UTF-8).
void put_json_string(Output& out, std::string_view s);
// A field as a JSON value (see Field).
void put_json_value(Output& out, Field f);
bool is_json_number(std::string_view s);

// s without leading and trailing blanks.
std::string_view trim_blanks(std::string_view s);

}  // namespace tool
