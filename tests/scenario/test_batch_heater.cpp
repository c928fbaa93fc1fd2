// The heater sizing and the heat-up curve without the screen: the options
// reaching the figures, the keys of the JSON and CSV, the SVG plot parsed
// and shown by a real browser, the final temperature never reached, the
// refusals with their exit status, and a failed save keeping the old file.
#include <sys/wait.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../support/png_read.h"
#include "../support/xml_parse.h"
#include "dialogs/own_file.h"
#include "platform/files.h"
#include "watt/file_menu.h"
#include "watt/heater.h"
#include "watt/wat_file.h"
#include "watt_batch_fixture.h"

namespace {

// The number after "key": in a JSON text; NaN for null or no such key.
double json_number(const std::string& json, const std::string& key, size_t from = 0) {
    const size_t at = json.find("\"" + key + "\":", from);
    if (at == std::string::npos) return NAN;
    const char* p = json.c_str() + at + key.size() + 3;
    char* end = nullptr;
    const double v = std::strtod(p, &end);
    return end == p ? NAN : v;
}

std::vector<std::string> lines_of(const std::string& s) {
    std::vector<std::string> l;
    std::istringstream in(s);
    for (std::string line; std::getline(in, line);) l.push_back(line);
    return l;
}

}  // namespace

TEST_F(WattBatch, HeaterFiguresFollowTheOptions) {
    // DISTILL needs 823.9023924482638 W; the figures by Ohm's law and the
    // three-phase relations (I = P / (√3 V); wye: V / √3 across an element).
    struct Case {
        std::vector<std::string> options;
        const char* phase;
        double rating, current, element_v, element_w, ohms;
        bool unbalanced;
    } cases[] = {
        {{}, "1", 988.6828709379165, 4.119511962241319, 240, 988.6828709379165, 58.259328337869974, false},
        {{"--margin", "25", "--volts", "480", "--phase", "3delta", "--elements", "3"},
         "3delta", 1029.8779905603296, 1.2387506980884944, 480, 343.2926635201099, 671.1474624522621, false},
        {{"--margin=0", "--volts", "400", "--phase", "3wye", "--elements", "6"},
         "3wye", 823.9023924482638, 1.1892006701649545, 230.94010767585033, 137.31706540804396, 388.39552225246655, false},
        {{"--phase", "3wye", "--elements", "4"}, "3wye", 988.6828709379165, 988.6828709379165 / (std::sqrt(3) * 240),
         240 / std::sqrt(3), 988.6828709379165 / 4, 240.0 * 240 / 3 / (988.6828709379165 / 4), true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"DISTILL.WAT", "--heater", "--format", "json"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        SCOPED_TRACE(testing::PrintToString(args));
        const BatchResult r = watt(args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_NE(r.out.find(std::string("\"phase\":\"") + c.phase + "\""), std::string::npos) << r.out;
        EXPECT_NEAR(json_number(r.out, "total_w"), 823.9023924482638, 1e-9);
        EXPECT_NEAR(json_number(r.out, "rating_w"), c.rating, 1e-9);
        EXPECT_NEAR(json_number(r.out, "line_current_a"), c.current, 1e-9);
        EXPECT_NEAR(json_number(r.out, "element_v"), c.element_v, 1e-9);
        EXPECT_NEAR(json_number(r.out, "element_w"), c.element_w, 1e-9);
        EXPECT_NEAR(json_number(r.out, "element_resistance_ohm"), c.ohms, 1e-6);
        EXPECT_NE(r.out.find(c.unbalanced ? "\"unbalanced\":true}" : "\"unbalanced\":false}"), std::string::npos);
    }
}

TEST_F(WattBatch, HeaterSettingsOfTheFileAreTheDefaults) {
    // DISTILL saved with its own heater: 10 %, 480 V delta, 3 tubular
    // elements of 1 ft by 0.05 ft.
    watt::reset_program();
    platform::Headless hl;
    hl.run([] { ASSERT_TRUE(watt::read_table(dialogs::command_line_file("DISTILL.WAT").c_str())); });
    watt::wat_contents c = watt::live_wat();
    c.heater = {10, 480, watt::PHASE_DELTA, 3, watt::SURFACE_TUBULAR, 0, 1, 0.05};
    const std::string file = (dir / "OWN.WAT").string();
    ASSERT_EQ(platform::save_file(file, watt::encode_wat(c), platform::SaveMode::replace), platform::FileStatus::ok);

    BatchResult r = watt({file, "--heater", "--format", "json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const double rating = 823.9023924482638 * 1.1, area_in2 = 3.14159265358979 * 0.05 * 1 * 144;
    EXPECT_NEAR(json_number(r.out, "margin_percent"), 10, 1e-12);
    EXPECT_NEAR(json_number(r.out, "rating_w"), rating, 1e-9);
    EXPECT_NEAR(json_number(r.out, "line_current_a"), rating / (std::sqrt(3) * 480), 1e-9);
    EXPECT_NEAR(json_number(r.out, "element_area_in2"), area_in2, 1e-9);
    EXPECT_NEAR(json_number(r.out, "watt_density_w_per_in2"), rating / 3 / area_in2, 1e-9);
    EXPECT_NE(r.out.find("\"volts\":480,\"phase\":\"3delta\",\"elements\":3,"), std::string::npos) << r.out;

    // An option replaces only its own setting; an area typed replaces the tube.
    r = watt({file, "--heater", "--format", "json", "--volts", "400", "--element-area", "10"});
    EXPECT_NEAR(json_number(r.out, "rating_w"), rating, 1e-9);
    EXPECT_NEAR(json_number(r.out, "line_current_a"), rating / (std::sqrt(3) * 400), 1e-9);
    EXPECT_NEAR(json_number(r.out, "element_area_in2"), 10, 1e-6);
    EXPECT_NE(r.out.find("\"volts\":400,\"phase\":\"3delta\",\"elements\":3,"), std::string::npos) << r.out;

    // The heat-up curve's power is the file's rating unless --watts or
    // --margin says otherwise.
    EXPECT_NEAR(json_number(watt({file, "--heatup", "--format", "json"}).out, "power_w"), rating, 1e-9);
    EXPECT_NEAR(json_number(watt({file, "--heatup", "--format", "json", "--margin", "30"}).out, "power_w"),
                823.9023924482638 * 1.3, 1e-9);
}

TEST_F(WattBatch, HeaterKeysAndText) {
    // Every key, in order, whatever is given; null where there is no value.
    BatchResult r = watt({"DISTILL.WAT", "--heater", "--format", "json"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string keys;
    for (size_t at = 0; (at = r.out.find('"', at)) != std::string::npos;) {
        const size_t end = r.out.find('"', at + 1);
        if (r.out.compare(end + 1, 1, ":") == 0) keys += r.out.substr(at + 1, end - at - 1) + " ";
        at = end + 1;
    }
    EXPECT_EQ(keys,
              "worksheet total_w margin_percent volts phase elements element_area_in2 rating_w line_current_a "
              "element_w element_v element_resistance_ohm watt_density_w_per_in2 watt_density_w_per_cm2 next_size_w "
              "unbalanced ");
    EXPECT_NE(r.out.find("\"element_area_in2\":null,"), std::string::npos);
    EXPECT_NE(r.out.find("\"watt_density_w_per_cm2\":null,\"next_size_w\":1000,"), std::string::npos);
    EXPECT_EQ(r.out.back(), '\n');

    // The area is typed in the unit the worksheet shows: inches in DISTILL,
    // centimetres in LENS; the density in the matching unit.
    r = watt({"DISTILL.WAT", "--heater", "--element-area", "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "Total minimum requirement       823.9 W\n"
              "Safety margin                   20 %\n"
              "Heater rating                   988.7 W\n"
              "Supply                          240 V, single phase\n"
              "Elements                        1\n"
              "Current per line                4.12 A\n"
              "Power per element               988.7 W\n"
              "Voltage across an element       240.0 V\n"
              "Resistance per element (hot)    58.26 Ω\n"
              "Heated surface of an element    2 in²\n"
              "Watt density                    494.34 W/in²\n"
              "Next common size                1000 W\n");
    r = watt({"LENS.WAT", "--heater", "--element-area", "2", "--format", "json"});
    EXPECT_NEAR(json_number(r.out, "element_area_in2"), 2 / 6.4516, 1e-6);
    EXPECT_NEAR(json_number(r.out, "watt_density_w_per_cm2") * 2, json_number(r.out, "element_w"), 1e-4);
    r = watt({"LENS.WAT", "--heater", "--element-area", "2"});
    EXPECT_NE(r.out.find("Heated surface of an element    2 cm²\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" W/cm²\n"), std::string::npos);

    // Three phases and four elements: the text says the lines are unequal.
    r = watt({"DISTILL.WAT", "--heater", "--phase", "3wye", "--elements", "4"});
    EXPECT_NE(r.out.find("loaded unequally"), std::string::npos) << r.out;
}

TEST_F(WattBatch, NothingIsWrittenBack) {
    const std::string file = (dir / "COPY.WAT").string();
    std::filesystem::copy_file(dialogs::command_line_file("REFLOW.WAT"), file);
    const std::string before = file_text(file);
    for (std::vector<std::string> args :
         {std::vector<std::string>{"--heater", "--margin", "35", "--volts", "120", "--element-area", "3"},
          {"--heatup", "--margin", "10", "--watts", "2000", "--unit", "C"}}) {
        args.insert(args.begin(), file);
        EXPECT_EQ(watt(args).status, 0);
    }
    EXPECT_EQ(file_text(file), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
}

TEST_F(WattBatch, HeatupCsvColumnsAndUnits) {
    struct Case {
        std::vector<std::string> options;
        const char* header;
        const char* first;
    } cases[] = {
        {{}, "time_min,linear_temperature_F,columns_temperature_F", "0.00,70.00,70.00"},
        {{"--format", "csv", "--model", "linear"}, "time_min,temperature_F", "0.00,70.00"},
        {{"--model", "columns", "--unit", "C"}, "time_min,temperature_C", "0.00,21.11"},
        {{"--unit", "c"}, "time_min,linear_temperature_C,columns_temperature_C", "0.00,21.11,21.11"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"REFLOW.WAT", "--heatup"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        SCOPED_TRACE(testing::PrintToString(args));
        const BatchResult r = watt(args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        const std::vector<std::string> lines = lines_of(r.out);
        ASSERT_GT(lines.size(), 100u);
        EXPECT_EQ(lines[0], c.header);
        EXPECT_EQ(lines[1], c.first);
        // Evenly spaced round times from 0, the temperature rising.
        const double dt = std::atof(lines[2].c_str());
        double last_t = -1;
        for (size_t i = 1; i < lines.size(); ++i) {
            EXPECT_NEAR(std::atof(lines[i].c_str()), dt * static_cast<double>(i - 1), 1e-9) << lines[i];
            const double t = std::atof(lines[i].c_str() + lines[i].rfind(',') + 1);
            EXPECT_GE(t, last_t);
            last_t = t;
        }
    }
    // The worksheet's own unit when none is asked for: LENS shows °C.
    EXPECT_EQ(lines_of(watt({"LENS.WAT", "--heatup", "--model", "linear"}).out)[0], "time_min,temperature_C");
}

TEST_F(WattBatch, HeatupJsonResults) {
    // With the warmup requirement as the power, the linear model reaches
    // the final temperature at the warmup time: the total is that power.
    BatchResult r = watt({"REFLOW.WAT", "--totals", "--format", "csv"});
    const std::string warmup = lines_of(r.out)[1].substr(lines_of(r.out)[1].find(',') + 1);
    r = watt({"REFLOW.WAT", "--heatup", "--format", "json", "--watts", warmup.substr(0, warmup.find(','))});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, 47), "{\"worksheet\":\"REFLOW.WAT\",\"unit\":\"F\",\"power_w\":");
    const double warmup_min = json_number(r.out, "warmup_time_min");
    EXPECT_NEAR(warmup_min, 20, 1e-4);
    EXPECT_EQ(json_number(r.out, "final_temperature_F"), 450);
    const size_t linear = r.out.find("\"linear\":{\"reaches_final\":true,");
    ASSERT_NE(linear, std::string::npos) << r.out.substr(0, 600);
    EXPECT_NEAR(json_number(r.out, "time_to_final_min", linear), warmup_min, warmup_min * 1e-3);
    EXPECT_NEAR(json_number(r.out, "temperature_at_warmup_time_F", linear), 450, 0.5);
    EXPECT_GT(json_number(r.out, "steady_temperature_F", linear), 450);
    ASSERT_NE(r.out.find("\"columns\":{\"reaches_final\":"), std::string::npos);
    const size_t samples = r.out.find("\"samples\":[\n{\"time_min\":0.00,\"linear_temperature_F\":70.00,"
                                      "\"columns_temperature_F\":70.00},\n");
    EXPECT_NE(samples, std::string::npos);
    EXPECT_EQ(r.out.substr(r.out.size() - 6), "}\n]\n}\n");
    // The span covers both models' arrival, a round number of minutes, and
    // the samples end there.
    const double span = json_number(r.out, "span_min");
    const size_t last = r.out.rfind("{\"time_min\":");
    EXPECT_EQ(json_number(r.out, "time_min", last), span);
    EXPECT_EQ(std::fmod(span, 5), 0);

    // One model: only its results and its key.
    r = watt({"REFLOW.WAT", "--heatup", "--format", "json", "--model", "columns", "--unit", "C"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find("\"linear\""), std::string::npos);
    EXPECT_NE(r.out.find("\"final_temperature_C\":232.2222"), std::string::npos);
    EXPECT_NE(r.out.find("{\"time_min\":0.00,\"temperature_C\":21.11}"), std::string::npos);
}

TEST_F(WattBatch, FinalTemperatureNeverReached) {
    const std::string svg = (dir / "low.svg").string();
    for (const char* format : {"csv", "json", "svg"}) {
        SCOPED_TRACE(format);
        BatchResult r = watt({"REFLOW.WAT", "--heatup", "--watts", "300", "--format", format, "--output", svg});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err,
                  "watt: 300.0 W never reaches the final temperature of 450.0 F: the linear model settles at "
                  "341.1 F, the column model settles at 366.0 F\n");
    }
    const XmlDocument doc = parse_xml(file_text(svg));
    ASSERT_EQ(doc.error, "");
    bool noted = false;
    for (const XmlElement* t : doc.all("text"))
        noted |= t->text.find("300.0 W never reaches the final temperature of 450.0 \u00B0F") == 0;
    EXPECT_TRUE(noted);

    BatchResult r = watt({"REFLOW.WAT", "--heatup", "--watts", "300", "--format", "json", "--model", "linear"});
    const size_t linear = r.out.find("\"linear\":{\"reaches_final\":false,\"time_to_final_min\":null,");
    ASSERT_NE(linear, std::string::npos) << r.out.substr(0, 600);
    EXPECT_NEAR(json_number(r.out, "steady_temperature_F", linear), 341.1, 0.05);
    EXPECT_EQ(r.err, "watt: 300.0 W never reaches the final temperature of 450.0 F: the linear model settles at 341.1 F\n");
    // Enough power: nothing said.
    EXPECT_EQ(watt({"REFLOW.WAT", "--heatup", "--watts", "2000"}).err, "");
}

TEST_F(WattBatch, HeatupSvgIsAPlot) {
    for (const char* model : {"", "linear"}) {
        SCOPED_TRACE(model);
        std::vector<std::string> args = {"REFLOW.WAT", "--heatup", "--format", "svg", "--unit", "C"};
        if (*model) args.insert(args.end(), {"--model", model});
        const BatchResult r = watt(args);
        ASSERT_EQ(r.status, 0) << r.err;
        const XmlDocument doc = parse_xml(r.out);
        ASSERT_EQ(doc.error, "") << r.out;
        EXPECT_EQ(doc.elements[0].name, "svg");
        EXPECT_EQ(doc.elements[0].attrs.at("xmlns"), "http://www.w3.org/2000/svg");
        EXPECT_EQ(doc.all("polyline").size(), *model ? 1u : 2u);
        std::string texts;
        for (const XmlElement* t : doc.all("text")) texts += t->text + "|";
        for (const char* want : {"Heat-up of REFLOW.WAT with 894.3 W|", "|Time, min|", "|Temperature, \u00B0C|",
                                 "|final 232.2 \u00B0C|", "|linear losses|"})
            EXPECT_NE(texts.find(want), std::string::npos) << want << " in " << texts;
        EXPECT_EQ(texts.find("column losses") == std::string::npos, *model != 0);
        EXPECT_EQ(texts.find("never reaches"), std::string::npos);
    }
}

// The plot as a browser shows it: Chromium without a screen renders the
// file to a PNG; the curves' colours lie in the plot, the axes are drawn.
TEST_F(WattBatch, HeatupSvgShowsInABrowser) {
    const char* browser = nullptr;
    for (const char* name : {"/usr/bin/chromium", "/usr/bin/chromium-browser"})
        if (std::filesystem::exists(name)) browser = name;
    if (!browser) GTEST_SKIP() << "no chromium";
    const std::string svg = (dir / "heat.svg").string(), png = (dir / "heat.png").string();
    const BatchResult r = watt({"REFLOW.WAT", "--heatup", "--format", "svg", "--output", svg});
    ASSERT_EQ(r.status, 0) << r.err;
    // Its profile, caches and home in the test's folder; no sandbox as root.
    const std::string d = dir.string();
    const std::string cmd = "HOME=" + d + " XDG_CONFIG_HOME=" + d + " XDG_CACHE_HOME=" + d + " timeout 20 " + browser +
                            " --headless --no-sandbox --disable-gpu --hide-scrollbars --no-first-run"
                            " --user-data-dir=" + d + "/profile --window-size=800,500 --screenshot=" + png +
                            " file://" + svg + " >" + d + "/browser.log 2>&1";
    const int st = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << file_text(d + "/browser.log");
    RgbImage img;
    ASSERT_TRUE(read_png(file_text(png), img)) << "not a PNG we read";
    ASSERT_EQ(img.width, 800u);
    ASSERT_EQ(img.height, 500u);

    // By hue: edges are blended with the white around them.
    auto reddish = [](const uint8_t* p) { return p[0] > p[1] + 80 && p[0] > p[2] + 80; };
    auto bluish = [](const uint8_t* p) { return p[2] > p[0] + 80 && p[2] > p[1] + 30; };
    auto greenish = [](const uint8_t* p) { return p[1] > p[0] + 60 && p[1] > p[2] + 60; };
    // The plot area is 80 .. 620 by 60 .. 430 pixels.
    int red = 0, blue = 0, green = 0, red_left = 0;
    for (uint32_t y = 60; y <= 430; ++y)
        for (uint32_t x = 80; x <= 620; ++x) {
            const uint8_t* p = img.at(x, y);
            red += reddish(p);
            blue += bluish(p);
            green += greenish(p);
            // The curves start at the initial temperature, low on the left.
            red_left += x < 100 && y > 330 && (reddish(p) || bluish(p));
        }
    EXPECT_GT(red, 500);
    EXPECT_GT(blue, 300);
    EXPECT_GT(green, 150) << "the final temperature's mark";
    EXPECT_GT(red_left, 10);
    // The axes: dark along the bottom and the left of the plot.
    int bottom = 0, left = 0;
    for (uint32_t x = 80; x <= 620; ++x) bottom += img.at(x, 430)[0] < 80 || img.at(x, 429)[0] < 80;
    for (uint32_t y = 60; y <= 430; ++y) left += img.at(80, y)[0] < 80 || img.at(79, y)[0] < 80;
    EXPECT_GT(bottom, 520);
    EXPECT_GT(left, 350);
}

TEST_F(WattBatch, HeaterOptionsRefused) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* err;
    } cases[] = {
        {{"--heater", "--margin", "101"}, 1, "watt: --margin needs a margin in percent from 0 to 100, not '101'\n"},
        {{"--heater", "--margin", "-1"}, 1, "watt: --margin needs a margin in percent from 0 to 100, not '-1'\n"},
        {{"--heater", "--margin", "20%"}, 1, "watt: --margin needs a margin in percent from 0 to 100, not '20%'\n"},
        {{"--heater", "--volts", "0"}, 1, "watt: --volts needs a voltage from 1 to 50000, not '0'\n"},
        {{"--heater", "--volts", "nan"}, 1, "watt: --volts needs a voltage from 1 to 50000, not 'nan'\n"},
        {{"--heater", "--elements", "0"}, 1, "watt: --elements needs a whole number from 1 to 999, not '0'\n"},
        {{"--heater", "--elements", "1.5"}, 1, "watt: --elements needs a whole number from 1 to 999, not '1.5'\n"},
        {{"--heater", "--elements", "1000"}, 1, "watt: --elements needs a whole number from 1 to 999, not '1000'\n"},
        {{"--heater", "--element-area", "0"}, 1, "watt: --element-area needs an area above 0, not '0'\n"},
        {{"--heater", "--element-area", "2e11"}, 1,
         "watt: --element-area 2e11 is more than a heater element's surface can be\n"},
        {{"--heatup", "--watts", "0"}, 1, "watt: --watts needs a power in watts above 0, up to 1e9, not '0'\n"},
        {{"--heatup", "--watts", "-5"}, 1, "watt: --watts needs a power in watts above 0, up to 1e9, not '-5'\n"},
        {{"--heater", "--phase", "3"}, 2, "watt: --phase is 1, 3wye or 3delta (see watt --help)\n"},
        {{"--heatup", "--model", "cubic"}, 2, "watt: --model is linear or columns (see watt --help)\n"},
        {{"--heatup", "--unit", "K"}, 2, "watt: --unit is F or C (see watt --help)\n"},
        {{"--heater", "--heatup"}, 2, "watt: give --heater or --heatup, not both (see watt --help)\n"},
        {{"--volts", "240"}, 2, "watt: --volts goes with --heater (see watt --help)\n"},
        {{"--margin", "10", "--totals"}, 2, "watt: --margin goes with --heater or --heatup (see watt --help)\n"},
        {{"--watts", "500"}, 2, "watt: --watts goes with --heatup (see watt --help)\n"},
        {{"--heatup", "--elements", "3"}, 2, "watt: --elements does not go with --heatup (see watt --help)\n"},
        {{"--heater", "--unit", "C"}, 2, "watt: --unit does not go with --heater (see watt --help)\n"},
        {{"--heater", "--report"}, 2, "watt: --report does not go with --heater (see watt --help)\n"},
        {{"--heatup", "--width", "80"}, 2, "watt: --width does not go with --heatup (see watt --help)\n"},
        {{"--heater", "--format", "csv"}, 2, "watt: --format with --heater is text or json (see watt --help)\n"},
        {{"--heatup", "--format", "text"}, 2, "watt: --format with --heatup is csv, json or svg (see watt --help)\n"},
        {{"--format", "svg"}, 2, "watt: --format is text, csv, tsv or json (see watt --help)\n"},
        {{"--heatup=1"}, 2, "watt: option --heatup takes no value (see watt --help)\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), "REFLOW.WAT");
        SCOPED_TRACE(testing::PrintToString(args));
        const BatchResult r = watt(args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
    // A worksheet without a warmup column has nothing to heat up.
    const BatchResult r = watt({"TANK.WAT", "--heatup", "--output", (dir / "t.csv").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("watt: TANK.WAT: no heat-up curve: ", 0), 0u) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "t.csv"));
}

TEST_F(WattBatch, HeatupOutputIsSavedWhole) {
    const std::string file = (dir / "heat.csv").string();
    std::ofstream(file) << "the old curve\n";
    BatchResult r = watt({"REFLOW.WAT", "--heatup", "--output", file});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(file_text(file), watt({"REFLOW.WAT", "--heatup"}).out);
    // "-" is standard output here too.
    r = watt({"REFLOW.WAT", "--heater", "--output", "-"});
    EXPECT_EQ(r.out, watt({"REFLOW.WAT", "--heater"}).out);
    EXPECT_FALSE(std::filesystem::exists("-"));

    // A disk that fills part way: the old file stays as it was, and no
    // temporary file is left beside it.
    std::ofstream(file) << "the old curve\n";
    static int calls;
    calls = 0;
    long (*saved)(int, const void*, size_t) = platform::save_write;
    platform::save_write = [](int fd, const void* b, size_t n) -> long {
        if (calls++ == 0) return ::write(fd, b, n / 2);
        errno = ENOSPC;
        return -1;
    };
    r = watt({"REFLOW.WAT", "--heatup", "--format", "svg", "--output", file});
    platform::save_write = saved;
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "watt: " + file + ": disk full, nothing written\n");
    EXPECT_EQ(file_text(file), "the old curve\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);

    // No such directory: refused before anything is worked out.
    r = watt({"REFLOW.WAT", "--heater", "--output", (dir / "no" / "h.txt").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "watt: cannot write " + (dir / "no" / "h.txt").string() + "\n");
}
