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
// known_number: the text is a JSON number already (format_fixed's text of a
// finite value), written as it is without a look at its bytes.
struct Field {
    std::string_view text;
    bool number = false;
    bool known_number = false;
};

// CSV quotes a field holding a comma or quote (quotes doubled); control
// bytes in a field (tabs and line ends too) become blanks.
class RecordWriter {
public:
    // Writes the header line (CSV, TSV) or opens the array (JSON). gather:
    // records go to the output some kilobytes at a time (a whole table),
    // else each as it is written (answers to input read a line at a time).
    RecordWriter(Output& out, RecordFormat format, std::vector<std::string> names, bool gather = false);
    // Sends what is gathered.
    ~RecordWriter();
    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;
    // One record; fields past the names are dropped, missing ones are empty.
    void row(const Field* fields, size_t n);
    void row(std::initializer_list<Field> fields) { row(fields.begin(), fields.size()); }
    // Sends what is gathered and closes the JSON array (nothing more for
    // CSV and TSV).
    void finish();

private:
    static constexpr size_t GATHER = 16 * 1024;
    // Room for n more bytes after those kept: where they go.
    char* room(size_t n);
    // The bytes up to end are a whole record: sent, or kept while gathering.
    void written(const char* end);
    void send();
    // A CSV or TSV line: the header or a record.
    void write_line(const Field* fields, size_t n);

    Output& out_;
    RecordFormat format_;
    bool gather_;
    std::vector<std::string> names_;
    bool first_ = true;
    // JSON: each name as a key, colon included, a comma before all but the
    // first; the first with what opens a record, first of all or after one.
    std::vector<std::string> keys_;
    std::string open_first_, open_next_;
    std::string line_;  // the records being built, the first used_ bytes written
    size_t used_ = 0;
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
