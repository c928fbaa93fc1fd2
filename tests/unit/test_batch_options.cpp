// The option tables: the --help lines they give, and the manual pages
// describing every option they read.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "rtd/batch.h"
#include "tool/options.h"
#include "watt/batch.h"

namespace {

TEST(BatchOptions, HelpLinesLineUpUnderTheirOption) {
    const std::vector<tool::OptionDoc> docs = {
        {"--list", nullptr, "the catalogue"},
        {"--from", "N", "range\nin whole degrees"},
        {"--to", "N", nullptr},
        {"--a-long-name", "VALUE", "still a blank before"},
    };
    EXPECT_EQ(tool::options_help(docs, 17),
              "  --list           the catalogue\n"
              "  --from N, --to N range\n"
              "                   in whole degrees\n"
              "  --a-long-name VALUE still a blank before\n");
}

// The options the OPTIONS section of a manual page gives an entry: every
// "\-\-name" on the line after a .TP or a .TQ.
std::set<std::string> man_options(const std::string& page) {
    std::ifstream in(std::string(KAVEX_MAN_DIR) + "/" + page);
    EXPECT_TRUE(in) << page;
    std::set<std::string> names;
    bool options = false, tag = false;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(".SH")) options = line == ".SH OPTIONS";
        const bool is_tag = tag;
        tag = line == ".TP" || line == ".TQ";
        if (!options || !is_tag) continue;
        for (size_t at = 0; (at = line.find("\\-\\-", at)) != std::string::npos;) {
            std::string name = "--";
            for (at += 4; at < line.size(); ++at) {
                if (line.compare(at, 2, "\\-") == 0) {
                    name += '-';
                    ++at;
                } else if (std::isalnum(static_cast<unsigned char>(line[at]))) {
                    name += line[at];
                } else {
                    break;
                }
            }
            if (name != "--") names.insert(name);
        }
    }
    return names;
}

TEST(BatchOptions, EachHasAnEntryInTheManualPage) {
    const std::set<std::string> screen = {"--help", "--version", "--color", "--no-title"};
    struct Case {
        const char* page;
        const std::vector<tool::OptionDoc>& table;
    } cases[] = {{"watt.1", watt::batch_options()}, {"rtd.1", rtd::batch_options()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        const std::set<std::string> documented = man_options(c.page);
        std::set<std::string> read(screen);
        for (const tool::OptionDoc& d : c.table) {
            EXPECT_TRUE(documented.count(d.name)) << d.name << " has no entry";
            read.insert(d.name);
        }
        // Nor does the page describe an option the program no longer reads.
        for (const std::string& name : documented) EXPECT_TRUE(read.count(name)) << name << " is not read";
    }
}

}  // namespace
