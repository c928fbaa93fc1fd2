// The printer and print-to-disk menus both programs share, the readiness
// test, and the printer job with its Esc stop. The document itself comes
// from the program's own writer.
#pragma once
#include "dialogs/filename.h"
#include "tool/output.h"

namespace dialogs {

// Writes the whole document to out and closes it; dest 1 a printer, 0 a
// disk file. It may pause between pages on a printer (end_escape, then
// start_escape to go on, or close out to stop there).
using document_writer = void (*)(tool::Output& out, int dest);

struct box_at {
    int x1, y1, x2, y2;  // window
    int x, y;            // select, or the field
};

// What differs between the programs' printer and disk menus.
struct print_layout {
    box_at printer_menu;  // " Print to Printer " and its select
    box_at chars, lines;  // setting windows and their fields
    box_at paper, port;   // pick windows and their selects
    int chars_min, lines_min, max;
    const char* chars_msg;  // shown when a value is out of range
    const char* lines_msg;
    box_at disk_menu;  // " Print to Disk "
    const char* disk_hint;
    const char* disk_fields;  // the field lines after the rule
    bool disk_format;         // the table program's Format line and dialog
    name_box disk_name;
    path_box disk_path;
    void (*message)(const char*);  // the program's message line
    document_writer writer;
    void (*print_to_disk)();
};

void printer_menu(const print_layout& l);
void print_to_disk_menu(const print_layout& l);

// The menus' line callback: line 1, the rule, is never highlighted.
int show_print_menu(int line);

// The four setting dialogs.
void get_chars(const print_layout& l);
void get_lines(const print_layout& l);
void get_paper_type(const print_layout& l);
void get_port(const print_layout& l);
// The print-to-disk name, path and format dialogs.
void get_print_filename(const print_layout& l);
void get_print_path(const print_layout& l);
void get_disk_format();

// 1 once the selected port is ready; 0 when the user gives up.
int printer_ready();
// " Printer not ready" with Quit and Continue, the bar at (select_x, 15):
// 1 for Continue, 0 for Quit or Esc.
int not_ready_prompt(int select_x);
// One printer job of the document on the selected port.
void print_to_printer(document_writer writer);
// The Esc notice and the keyboard watch of the running job.
void start_escape();
void end_escape();

// Writes a document to the print-to-disk file with this extension: the
// path checked, a question before a file is written over that this run did
// not write, the file created or emptied, a failed file removed. Every
// failure is reported.
void print_to_disk_file(const char* ext, void (*write)(tool::Output& out));
// Every print file counts as not written in this run again.
void forget_disk_files();

// The menu line of a port: its name, and where it leads when a variable
// sets it (" → |lp -d office"), cut to width characters.
void port_line(int port, char* out, int width);

}  // namespace dialogs
