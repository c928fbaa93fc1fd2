// Showing a framebuffer on a terminal: detection from the terminal's
// answers, the half-block encoder and the image formats.
#include "platform/graphics_terminal.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/adapter.h"
#include "platform/headless.h"
#include "tool/title.h"

using namespace platform;

namespace {

// What the probe takes from input: its replies, and the keys typed meanwhile
// into keys.
GraphicsReplies replies_of(const std::string& input, std::vector<int>& keys) {
    KeyDecoder d;
    // The decoder is handed its times as plain numbers, so no real clock is involved. The keys are
    // polled at 100000, long after the bytes came in at 1000. Replies are drained first, and one
    // that take_graphics_reply does not accept fails the calling test.
    d.feed(reinterpret_cast<const uint8_t*>(input.data()), input.size(), 1000);
    GraphicsReplies r;
    while (auto reply = d.poll_reply()) EXPECT_TRUE(take_graphics_reply(*reply, r));
    while (auto k = d.poll(100000)) keys.push_back(*k);
    return r;
}

}  // namespace

TEST(GraphicsDetection, RepliesAreTakenOutOfTheInput) {
    struct Case {
        const char* input;
        // da1 says that the primary attributes answer came at all. sixel needs a 4 among the
        // attributes after the first number, and kitty needs an OK, not just any graphics reply.
        bool da1, sixel, geometry, kitty;
        // The terminal reports height before width, so 6;20;10t gives cell_w 10 and cell_h 20.
        // Zero stands for a size that was not told, and larger sizes are cut to 128.
        int cell_w, cell_h;
        const char* rest;
    };
    const Case cases[] = {
        {"\x1b[?62;4;9;22c", true, true, false, false, 0, 0, ""},                 // xterm -ti vt340
        {"\x1b[?64;1;9;15;21;22c", true, false, false, false, 0, 0, ""},          // plain xterm: no 4
        {"\x1b[?4;6c", true, false, false, false, 0, 0, ""},                      // 4 only as the class
        {"\x1b[?2;0;1000;1000S\x1b[?65;4c", true, true, true, false, 0, 0, ""},   // foot
        {"\x1b[?2;3;0S\x1b[?62c", true, false, false, false, 0, 0, ""},           // geometry refused
        {"\x1b_Gi=31;OK\x1b\\\x1b[6;20;10t\x1b[?62;c", true, false, false, true, 10, 20, ""},  // kitty
        {"\x1b_Gi=31;ENOTSUPPORTED\x1b\\\x1b[?1;2c", true, false, false, false, 0, 0, ""},
        {"q\x1b[A\x1b[?62;4c", true, true, false, false, 0, 0, "q\x1b[A"},          // keys typed meanwhile
        {"", false, false, false, false, 0, 0, ""},                                  // no answer
        {"\x1b[6;99999999999999999999;8t", false, false, false, false, 8, 128, ""},  // a size past any screen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.input)));
        std::vector<int> rest;
        GraphicsReplies r = replies_of(c.input, rest);
        EXPECT_EQ(r.da1, c.da1);
        EXPECT_EQ(r.da1_sixel, c.sixel);
        EXPECT_EQ(r.sixel_geometry, c.geometry);
        EXPECT_EQ(r.kitty, c.kitty);
        EXPECT_EQ(r.cell_w, c.cell_w);
        EXPECT_EQ(r.cell_h, c.cell_h);
        std::vector<int> typed;
        // The expected keys are written as raw input and decoded the same way, so the table need
        // not know the decoder's key codes.
        replies_of(c.rest, typed);
        EXPECT_EQ(rest, typed);
    }
}

TEST(GraphicsDetection, HugeAndOverlongNumbersAreHarmless) {
    struct Case {
        std::string input;
        bool da1, sixel;
        int cell_w, cell_h;
    };
    // Forty nines overflow any integer type, so the parser has to stop growing the number and not
    // wrap round to a small or negative one.
    const std::string digits(40, '9');
    // Two numbers of 30 digits still leave the 4 within what is read, and sixel is seen. With two
    // of 40 digits the 4 comes too late, but the answer still counts as da1. In the last row the
    // overlong geometry reply must not spoil the ordinary one that follows it.
    const Case cases[] = {
        {"\x1b[6;6000;3000t\x1b[?62c", true, false, 128, 128},                       // cells of thousands of pixels
        {"\x1b[6;0;8t\x1b[?62c", true, false, 8, 0},                                  // not told
        {"\x1b[6;" + digits + ";" + digits + "t\x1b[?62c", true, false, 128, 128},   // past any int
        {"\x1b[?" + digits.substr(0, 30) + ";" + digits.substr(0, 30) + ";4c", true, true, 0, 0},
        {"\x1b[?62;" + digits + ";" + digits + ";4c", true, false, 0, 0},  // past what is read: the 4 unseen
        {"\x1b[?2;0;" + digits + ";" + digits + "S\x1b[?64;1;2;6;9;15;16;17;18;21;22;28;4c", true, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.input));
        std::vector<int> keys;
        GraphicsReplies r = replies_of(c.input, keys);
        EXPECT_EQ(r.da1, c.da1);
        EXPECT_EQ(r.da1_sixel, c.sixel);
        EXPECT_EQ(r.cell_w, c.cell_w);
        EXPECT_EQ(r.cell_h, c.cell_h);
        // Cutting a reply short must not let its remaining digits through as typed keys.
        EXPECT_TRUE(keys.empty());
    }
}

TEST(GraphicsDetection, TheProbeReadsThroughTheDecoderAndALateReplyIsNoKey) {
    // Two pipes play the terminal: the probe reads its input from the first and writes its
    // question to the second.
    int to_probe[2], from_probe[2];
    ASSERT_EQ(pipe(to_probe), 0);
    ASSERT_EQ(pipe(from_probe), 0);
    auto send = [&](const std::string& s) {
        ASSERT_EQ(write(to_probe[1], s.data(), s.size()), static_cast<ssize_t>(s.size()));
    };
    // One decoder serves both probes and the polls between them. Keys typed during a probe wait in
    // it, which is why the probe takes it from the caller.
    KeyDecoder d;
    std::vector<TerminalReply> others;
    // Replies that are not about graphics are handed to this callback and not dropped.
    auto keep = [&](const TerminalReply& r) { others.push_back(r); };

    // The answers are in the pipe before the probe starts, so this part does not depend on timing.
    // The key a comes before the replies and b right behind the last one.
    send("a\x1b[>41;370;0c\x1b[6;9000;12t\x1b[?62;4cb");
    GraphicsReplies r = probe_graphics(to_probe[0], from_probe[1], "\x1b[c", 1000, d, keep);
    // The zeroed buffer ends the three bytes read below, so they can be compared as a string.
    char asked[8] = {};
    EXPECT_EQ(read(from_probe[0], asked, sizeof asked), 3);
    EXPECT_STREQ(asked, "\x1b[c");
    EXPECT_TRUE(r.da1 && r.da1_sixel);
    EXPECT_EQ(r.cell_w, 12);
    // The reported height of 9000 is cut to 128, while the width of 12 is kept.
    EXPECT_EQ(r.cell_h, 128);
    ASSERT_EQ(others.size(), 1u);  // the secondary attributes, for the front end
    EXPECT_EQ(others[0].kind, TerminalReply::Kind::secondary);
    // Both keys come through in the order typed, including b, which followed the reply that ends
    // the probe.
    EXPECT_EQ(d.poll(5000), 'a');
    EXPECT_EQ(d.poll(5000), 'b');

    // No answer within the wait: the probe gives up; the answers that come
    // later are replies all the same, never keys.
    r = probe_graphics(to_probe[0], from_probe[1], "\x1b[c", 20, d, keep);
    EXPECT_FALSE(r.da1);
    std::string late = "\x1b_Gi=31;OK\x1b\\\x1b[6;20;10t\x1b[?62;4c";
    // The late bytes go into the same decoder, as the main loop would feed them once the probe is
    // over.
    d.feed(reinterpret_cast<const uint8_t*>(late.data()), late.size(), 6000);
    EXPECT_FALSE(d.poll(10000));
    int n = 0;
    while (d.poll_reply()) ++n;
    // The three are the graphics answer, the cell size and the attributes.
    EXPECT_EQ(n, 3);
    // Both ends of both pipes belong to this test.
    for (int fd : {to_probe[0], to_probe[1], from_probe[0], from_probe[1]}) close(fd);
}

TEST(GraphicsDetection, BestWayForTheTerminal) {
    // A default GraphicsReplies means that nothing was answered, so none serves for the rows
    // decided by the terminal's name and modes alone.
    GraphicsReplies none, kitty, sixel;
    kitty.kitty = true;
    sixel.da1_sixel = true;
    struct Case {
        const GraphicsReplies* r;
        ColorMode mode;
        const char* term;
        bool utf8;
        GraphicsKind want;
    };
    // The mlterm row has no replies at all: the name is enough for sixel. Otherwise, without an
    // image format, half blocks remain, and these need a UTF-8 locale. Forced monochrome wins even
    // over a terminal that answered for kitty images.
    const Case cases[] = {
        {&kitty, ColorMode::truecolor, "xterm-kitty", true, GraphicsKind::kitty},
        {&sixel, ColorMode::xterm256, "xterm-256color", false, GraphicsKind::sixel},  // images need no UTF-8
        {&none, ColorMode::truecolor, "mlterm", true, GraphicsKind::sixel},
        {&none, ColorMode::xterm256, "tmux-256color", true, GraphicsKind::halfblock},
        {&none, ColorMode::ansi8, "ansi", true, GraphicsKind::halfblock},
        {&none, ColorMode::ansi16, "xterm", false, GraphicsKind::none},              // non-UTF-8 locale
        {&kitty, ColorMode::mono, "xterm-kitty", true, GraphicsKind::none},          // monochrome forced
    };
    for (const Case& c : cases)
        EXPECT_EQ(choose_graphics(*c.r, c.mode, c.term, c.utf8), c.want) << c.term;

    EXPECT_TRUE(tool::title_skipped_by_env("1"));
    EXPECT_FALSE(tool::title_skipped_by_env("0"));
    EXPECT_FALSE(tool::title_skipped_by_env(""));
    // A null pointer is what getenv gives for an unset variable. It counts the same as an empty
    // value or 0: the title is shown.
    EXPECT_FALSE(tool::title_skipped_by_env(nullptr));
}

namespace {

// The search goes on one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
size_t count_of(const std::string& s, const std::string& part) {
    size_t n = 0;
    for (size_t i = s.find(part); i != std::string::npos; i = s.find(part, i + 1)) ++n;
    return n;
}

}  // namespace

TEST(GraphicsDetection, AMultiplexerIsAskedOnlyWhatItAnswersItself) {
    // The tmux and sty fields are the values of the environment variables, with nullptr for unset.
    // The second row shows that an empty value counts as unset.
    struct {
        const char *term, *tmux, *sty;
        bool everything;
    } cases[] = {
        {"xterm-256color", nullptr, nullptr, true},
        {"xterm-kitty", "", "", true},
        {"xterm-256color", "/tmp/tmux-0/default,1,0", nullptr, false},  // tmux with TERM overridden
        {"tmux-256color", nullptr, nullptr, false},
        {"screen.xterm-256color", nullptr, nullptr, false},
        {"xterm", nullptr, "1234.pts-0.host", false},  // GNU screen with TERM overridden
    };
    for (const auto& c : cases) {
        std::string q = graphics_query(c.term, c.tmux, c.sty);
        EXPECT_EQ(q.find("\x1b_G") != std::string::npos, c.everything) << c.term;
        // The bare attributes request is three bytes long. Together with the check on the ending,
        // this means that a multiplexer is sent that request and nothing else.
        EXPECT_EQ(q.size() > 3, c.everything) << c.term;
        // The attributes request goes last. Terminals answer in order, so its reply tells that the
        // others have had their turn.
        EXPECT_TRUE(q.ends_with("\x1b[c")) << c.term;
    }
}

TEST(HalfBlocks, DotsAreAreaAveragedAndOnlyChangesAreSent) {
    Framebuffer fb(VGA);  // dots of 8 x 9.6 pixels: dot row 0 is pixel rows 0..9
    fb.set_fill_style(SOLID_FILL, 15);
    fb.bar(0, 0, 3, 9);    // the left half of dot (0, 0): grey
    fb.bar(8, 0, 15, 10);  // dot (1, 0) and one row of dot (1, 1)
    fb.bar(0, 470, 7, 479);
    HalfBlockEncoder e(ColorMode::truecolor);
    std::string first = e.update(fb, 0);
    // Four of the eight columns are white: 255 / 2 = 127.5, rounded up to 128, which is 0x80.
    EXPECT_EQ(e.dot(0, 0), 0x808080u);
    EXPECT_EQ(e.dot(1, 0), 0xFFFFFFu);
    // 255 * 8 / 80 = 25.5 rounds to 26, which is 0x1A.
    EXPECT_EQ(e.dot(1, 1), 0x1A1A1Au);  // 8 of its 80 pixels white
    EXPECT_EQ(e.dot(2, 0), 0u);
    EXPECT_EQ(e.dot(0, 49), 0xFFFFFFu);
    // A cell shows two dots, one above the other, as an upper half, a lower half, a full block or
    // a space. Adding up the four gives 80 * 25 cells, so the first frame sends the whole screen
    // and each cell once.
    EXPECT_EQ(count_of(first, "\xE2\x96\x80") + count_of(first, "\xE2\x96\x84") + count_of(first, "\xE2\x96\x88") +
                  count_of(first, " "),
              80u * 25u);
    EXPECT_TRUE(e.update(fb, 0).empty());  // nothing changed

    fb.set_rgb_palette(15, 0, 63, 0);  // green: three cells change, only they are sent
    std::string next = e.update(fb, 0);
    EXPECT_EQ(e.dot(1, 0), 0x00FF00u);
    EXPECT_LT(next.size(), 150u);
    // H ends the sequence that moves the cursor. Neighbouring cells share one move because the
    // cursor advances by itself.
    EXPECT_EQ(count_of(next, "H"), 2u);  // cells (1, 1) and (2, 1) at once, then (1, 25)
    EXPECT_NE(next.find("\x1b[25;1H"), std::string::npos);
}

TEST(HalfBlocks, AFrameKeepsToItsLimitAndTheRestFollows) {
    Framebuffer fb(VGA);
    // The second argument is the most bytes that one update may return.
    HalfBlockEncoder e(ColorMode::truecolor, 1000);
    // The black screen is taken first, so that the updates below have only the bars to send.
    e.update(fb, 0);
    // Bars 8 pixels wide at steps of 16 give 40 columns that alternate with black, which leaves
    // few runs to shorten the output. The colours go round from 1 to 14, never 0.
    for (int x = 0; x < 640; x += 16) {  // every other dot column changes
        fb.set_fill_style(SOLID_FILL, 1 + x / 16 % 14);
        fb.bar(x, 0, x + 7, 479);
    }
    Framebuffer final_fb = fb;
    size_t frames = 0;
    // An empty string means that the encoder has caught up. Until then each call sends a further
    // part, though the framebuffer no longer changes.
    for (std::string s = e.update(fb, 0); !s.empty(); s = e.update(fb, 0), ++frames) ASSERT_LE(s.size(), 1000u);
    EXPECT_GT(frames, 2u);
    HalfBlockEncoder fresh(ColorMode::truecolor);
    fresh.update(final_fb, 0);
    // An encoder built without the limit argument sees the same picture. Equal dots show that
    // splitting the frame lost no cell and left none out of date.
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 80; ++x) ASSERT_EQ(e.dot(x, y), fresh.dot(x, y));
}

TEST(HalfBlocks, ColourModesQuantiseTheAverage) {
    Framebuffer fb(VGA);
    // Palette entry 4 has red at 42 of 63, and 42 * 255 / 63 = 170.
    fb.set_fill_style(SOLID_FILL, 4);  // red (170, 0, 0)
    fb.bar(0, 0, 639, 479);
    HalfBlockEncoder e16(ColorMode::ansi16), e256(ColorMode::xterm256);
    std::string s16 = e16.update(fb, 0);
    // In the indexed modes dot() gives a colour number and not an RGB value. This 4 is red in the
    // PC order, where ANSI counts red as 1, hence the 41 below.
    EXPECT_EQ(e16.dot(5, 5), 4u);
    EXPECT_NE(s16.find("\x1b[41m"), std::string::npos);  // ANSI red background
    e256.update(fb, 0);
    // The colour cube starts at 16 and a step of red is worth 36. Red level 3 is 175, the nearest
    // to 170, so 16 + 3 * 36 = 124.
    EXPECT_EQ(e256.dot(5, 5), 124u);
}

TEST(HalfBlocks, TitlePagesKeepToTheirByteBudgets) {
    ASSERT_TRUE(register_fonts());
    struct Case {
        ColorMode mode;
        int adapter;
    };
    const Case cases[] = {{ColorMode::truecolor, VGA}, {ColorMode::xterm256, VGA}, {ColorMode::ansi16, EGA},
                          {ColorMode::ansi8, CGA}};
    for (const Case& c : cases) {
        for (tool::TitleArt art : {tool::TitleArt::glowing_trace, tool::TitleArt::ray_fan}) {
            SCOPED_TRACE(static_cast<int>(c.mode) * 10 + static_cast<int>(art));
            Headless hl;
            Framebuffer fb(c.adapter);
            tool::use_framebuffer(&fb);
            // A new encoder for each page knows nothing of the screen, so its first update is the
            // full frame that the 40 KB limit is meant for.
            HalfBlockEncoder e(c.mode);
            // the first frame the user sees: the art with the boxes and the finished curve
            tool::title_page page{art, "Heater Sizer", {"Kavex Products, Inc.", "a", "b", "c", "d", "Press"}, {}, nullptr};
            hl.run([&] { tool::title_screen(page); });
            EXPECT_LE(e.update(fb, 0).size(), 40u * 1024);
            // the pulse of the heater trace
            for (int k = 0; k < 24; ++k) {
                // Over the 24 steps entry 4 goes from (61, 40, 0) to (38, 17, 0). No pixel is
                // redrawn, so an update should cost only the cells that show this colour.
                fb.set_rgb_palette(4, 61 - k, 40 - k, 0);
                ASSERT_LE(e.update(fb, 0).size(), 8u * 1024);
            }
            // The title code must let go of fb before the loop destroys it.
            tool::use_framebuffer(nullptr);
        }
    }
}

TEST(HalfBlocks, TheInformationBoxIsWrittenInCharacters) {
    ASSERT_TRUE(register_fonts());
    for (int adapter : {VGA, EGA, CGA}) {
        for (tool::TitleArt art : {tool::TitleArt::glowing_trace, tool::TitleArt::ray_fan}) {
            SCOPED_TRACE(adapter * 10 + static_cast<int>(art));
            Headless hl;
            Framebuffer fb(adapter);
            tool::use_framebuffer(&fb);
            HalfBlockEncoder e(ColorMode::truecolor);
            tool::title_page page{art,
                                  "Heater Sizer",
                                  {"Kavex Products, Inc.", "Electric heaters and controls", "1200 Foundry Road",
                                   "Millbrook, USA", "Phone (555) 014-2200", "Press a key . . ."},
                                  {},
                                  nullptr};
            hl.run([&] { tool::title_screen(page); });
            std::string first = e.update(fb, 0);
            // Each line has to appear as one unbroken piece, so no colour change or cursor move
            // may fall between its characters.
            for (const char* line : page.info) EXPECT_NE(first.find(line), std::string::npos) << line;
            // white on the box's black, whatever the dots under the text were
            size_t at = first.find("Press a key");
            uint8_t r, g, b;
            // White is looked up in the palette of the adapter at hand, so the expected pen is
            // right for all three.
            fb.rgb(tool::White, r, g, b);
            std::string pen = "38;2;" + std::to_string(r) + ";" + std::to_string(g) + ";" + std::to_string(b);
            // The search runs backwards from the text, because a pen is set once and then holds
            // for what follows.
            EXPECT_NE(first.rfind(pen, at), std::string::npos);
            tool::use_framebuffer(nullptr);
        }
    }
    // A change of the text's colour sends the text again; a cleared frame has none.
    Framebuffer fb(VGA);
    fb.set_text_style(SMALL_FONT, 0);
    fb.set_user_char_size(8, 8, 19, 8);
    fb.set_text_justify(CENTER_TEXT, BOTTOM_TEXT);
    fb.set_color(14);
    fb.text_line(320, 240, "Press a key", 0);
    HalfBlockEncoder e(ColorMode::truecolor);
    EXPECT_NE(e.update(fb, 0).find("Press a key"), std::string::npos);
    // Only the palette changes here, not the pixels and not the recorded line, and still the
    // characters must go out again. Red at 63 becomes 255 in the sequence expected next.
    fb.set_rgb_palette(14, 63, 0, 0);
    EXPECT_NE(e.update(fb, 0).find("\x1b[38;2;255;0;0mPress a key"), std::string::npos);
    fb.clear();
    std::string cleared = e.update(fb, 0);
    EXPECT_EQ(cleared.find("Press"), std::string::npos);
    // A piece from the middle of the line is looked for too, in case only some of its cells were
    // sent again.
    EXPECT_EQ(cleared.find("a k"), std::string::npos);
}

// In sixel data ~ is a column with all six pixels set, ? is one with none, and !6 repeats the next
// character six times. A picture 6 pixels high is a single band. Each colour in it gets its own
// pass, and $ goes back to the left edge for the next one.
TEST(Images, SixelRunsPerColourAndBand) {
    Framebuffer fb(VGA);
    fb.set_fill_style(SOLID_FILL, 15);
    fb.bar(0, 0, 319, 479);  // the left half white
    std::string s = sixel_image(fb, 12, 6);
    EXPECT_TRUE(s.starts_with("\x1bP0;1;0q\"1;1;12;6#0;2;0;0;0"));
    // Sixel colours are percentages, so 63 of 63 becomes 100.
    EXPECT_NE(s.find("#15;2;100;100;100"), std::string::npos);
    // one band: colour 0 on the right six columns, colour 15 on the left six
    EXPECT_NE(s.find("#0!6?!6~$#15!6~$-\x1b\\"), std::string::npos);
}

TEST(Images, ScalingDownAveragesSoThinStrokesStay) {
    Framebuffer fb(VGA);
    fb.set_color(15);
    // The strokes take the odd columns. At half size each result pixel covers one white and one
    // black column, whereas picking single pixels would give all white or all black.
    for (int x = 1; x < 640; x += 2) fb.line(x, 0, x, 479);  // one-pixel white strokes on black
    std::vector<uint8_t> half = scaled_image(fb, 320, 240);
    EXPECT_EQ(half[0], 8);  // grey, nearest of the 16 to their mean
    EXPECT_EQ(std::count(half.begin(), half.end(), 8), 320 * 240);
    // The whole band is one run of colour 8, so the encoder works from the averaged picture too.
    EXPECT_NE(sixel_image(fb, 320, 240).find("#8!320~$"), std::string::npos);
    // An area of one colour keeps its index, though another has the same colour.
    fb.set_rgb_palette(4, 0, 0, 0);
    // Entry 4 is now as black as entry 0. A search for the nearest colour could therefore return
    // 0, and a later change of entry 4 would then not reach these pixels.
    fb.set_fill_style(SOLID_FILL, 4);
    fb.bar(0, 0, 639, 479);
    // 640 to 480 and 480 to 312 are no whole ratios, so result pixels cover parts of frame pixels
    // here.
    EXPECT_EQ(scaled_image(fb, 480, 312)[1000], 4);
    // Scaled up, each pixel is the frame's under it.
    fb.put_pixel(0, 0, 15);
    // At double size columns 0 and 1 both come from frame column 0, and column 2 comes from frame
    // column 1.
    std::vector<uint8_t> big = scaled_image(fb, 1280, 960);
    EXPECT_EQ(big[0], 15);
    EXPECT_EQ(big[1], 15);
    EXPECT_EQ(big[2], 4);
}

TEST(Images, KittyImageIsChunkedZlibRgb) {
    Framebuffer fb(VGA);
    std::string s = kitty_image(fb, 80, 25);
    EXPECT_TRUE(s.starts_with("\x1b_Ga=T,f=24,o=z,i=1,p=1,q=2,C=1,s=640,v=480,c=80,r=25,"));
    EXPECT_TRUE(s.ends_with("\x1b\\"));
    // Uncompressed, the picture is 640 * 480 * 3 = 921600 bytes.
    EXPECT_LT(s.size(), 20000u);  // a black screen is almost nothing

    // Three bytes fill one group of four characters, TWFu. The single byte left over needs two
    // characters and two signs of padding.
    EXPECT_EQ(base64({'M', 'a', 'n', 'M'}), "TWFuTQ==");
}

// zlib itself decodes what the encoder makes: runs at both distances, the
// longest match, every byte value, and no input at all.
TEST(Images, ZlibStreamsInflateToTheirInput) {
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
        // The length of a row in bytes, which lets the encoder look for matches in the row above.
        // Zero means that the data has no rows.
        size_t stride;
    };
    std::vector<Case> cases = {{"empty", {}, 0}, {"one byte", {0x2a}, 0}, {"repeats", {'a', 'b', 'c', 'a', 'b', 'c', 'a', 'b', 'c'}, 0}};
    std::vector<uint8_t> all(512);
    // 7 is odd, so i * 7 modulo 256 passes through all 256 byte values before it repeats; 512
    // entries hold each of them twice.
    for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<uint8_t>(i * 7);
    cases.push_back({"every byte value", all, 0});
    // One deflate match covers at most 258 bytes, so 3000 equal bytes have to be split over
    // several.
    cases.push_back({"flat, runs past 258", std::vector<uint8_t>(3 * 1000, 0x55), 30});
    std::vector<uint8_t> rows(640 * 3 * 40);
    // Each value fills 60 bytes, or 20 pixels, and depends only on the place within the row of
    // 1920 bytes. All 40 rows are therefore alike, and the stride matches their length.
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<uint8_t>((i % 1920) / 60 * 37);
    cases.push_back({"rows that repeat the row above", rows, 640 * 3});
    std::vector<uint8_t> noise(70000);
    // A fixed seed makes the noise the same on each run, so a failure can be repeated.
    uint32_t x = 12345;
    for (uint8_t& b : noise) b = static_cast<uint8_t>((x = x * 1103515245 + 12345) >> 16);
    // Deflate cannot refer back further than 32768 bytes. With a stride of 40000 the encoder must
    // not use the row above at all, or zlib would reject the stream.
    cases.push_back({"noise, distances beyond 32768", noise, 40000});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> z = zlib_compress(c.data, c.stride);
        // The spare byte gives the empty case a real buffer. It also lets a stream that is one
        // byte too long decode, so that it shows up as a difference in the comparison below.
        std::vector<uint8_t> back(c.data.size() + 1);
        // n goes in as the room available and comes back as the length decoded, which the resize
        // then applies.
        uLongf n = back.size();
        ASSERT_EQ(uncompress(back.data(), &n, z.data(), z.size()), Z_OK);
        back.resize(n);
        EXPECT_EQ(back, c.data);
    }
}
