#include "platform/keydecoder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Feeds the bytes at once, then lets any pending sequence settle.
std::vector<int> decode(const std::string& bytes, Charset cs = Charset::utf8) {
    KeyDecoder d(50, cs);
    d.feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 1000);
    std::vector<int> keys;
    while (auto k = d.poll(100000)) keys.push_back(*k);
    return keys;
}

struct Case {
    const char* bytes;
    std::vector<int> keys;
};

void expect_cases(const std::vector<Case>& cases, Charset cs = Charset::utf8) {
    for (const Case& c : cases)
        EXPECT_EQ(decode(c.bytes, cs), c.keys) << "bytes: " << testing::PrintToString(c.bytes);
}

}  // namespace

TEST(KeyDecoder, PlainAndControlBytes) {
    expect_cases({
        {"aZ5 ~", {'a', 'Z', '5', ' ', '~'}},
        {"\r", {key::ENTER}},
        {"\n", {key::ENTER}},
        {"\x7f", {key::BACKSPACE}},
        {"\b", {key::BACKSPACE}},
        {"\t", {key::TAB}},
        {"\x01\x13\x1a", {1, 0x13, 0x1A}},
    });
    // NUL cannot travel in a C string
    KeyDecoder d;
    d.feed(0, 0);
    EXPECT_EQ(d.poll(0), key::CTRL_AT);
}

TEST(KeyDecoder, XtermVteAlacrittyKitty) {
    expect_cases({
        {"\x1bOP\x1bOQ\x1bOR\x1bOS", {key::F1, key::F2, key::F3, key::F4}},
        {"\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
         {key::F5, key::F6, key::F7, key::F8, key::F9, key::F10}},
        {"\x1b[1;2P\x1b[1;5Q\x1b[1;3R\x1b[1;6S", {key::F1, key::F2, key::F3, key::F4}},
        {"\x1b[15;5~\x1b[21;2~", {key::F5, key::F10}},
        {"\x1b[A\x1b[B\x1b[C\x1b[D", {key::UP, key::DOWN, key::RIGHT, key::LEFT}},
        {"\x1bOA\x1bOB\x1bOC\x1bOD", {key::UP, key::DOWN, key::RIGHT, key::LEFT}},
        {"\x1b[1;5A\x1b[1;2B\x1b[1;3C\x1b[1;8D", {key::UP, key::DOWN, key::RIGHT, key::LEFT}},
        {"\x1b[H\x1b[F\x1bOH\x1bOF\x1b[1;5H", {key::HOME, key::END, key::HOME, key::END, key::HOME}},
        {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~\x1b[3;5~", {key::INS, key::DEL, key::PGUP, key::PGDN, key::DEL}},
        {"\x1b[Z", {key::SHIFT_TAB}},
        {"\x1bOM\x1bOp\x1bOy\x1bOk", {key::ENTER, '0', '9', '+'}},  // application keypad
        // kitty and xterm's modifyOtherKeys
        {"\x1b[27u\x1b[13u\x1b[127u", {key::ESC, key::ENTER, key::BACKSPACE}},
        {"\x1b[97;5u\x1b[120;3u\x1b[97;2u", {1, 0x2D00, 'A'}},
        {"\x1b[27;5;13~\x1b[27;3;113~", {key::ENTER, 0x1000}},
    });
}

TEST(KeyDecoder, RxvtScreenTmuxLinuxConsole) {
    expect_cases({
        // rxvt: F1..F4 as CSI 11~..14~, Home/End 7~/8~, Shift and Ctrl finals
        {"\x1b[11~\x1b[12~\x1b[13~\x1b[14~", {key::F1, key::F2, key::F3, key::F4}},
        {"\x1b[7~\x1b[8~", {key::HOME, key::END}},
        {"\x1b[a\x1b[b\x1b[c\x1b[d", {key::UP, key::DOWN, key::RIGHT, key::LEFT}},
        {"\x1bOa\x1bOd", {key::UP, key::LEFT}},
        {"\x1b[2^\x1b[3$\x1b[11^\x1b[5@", {key::INS, key::DEL, key::F1, key::PGUP}},
        // screen, tmux
        {"\x1b[1~\x1b[4~", {key::HOME, key::END}},
        // Linux console
        {"\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E", {key::F1, key::F2, key::F3, key::F4, key::F5}},
        {"\x1b[G", {}},  // keypad 5
    });
}

TEST(KeyDecoder, RepliesAndReportsAreDroppedWhole) {
    // Each is followed by "x" to show that decoding goes on after it.
    expect_cases({
        {"\x1b[?1;2cx", {'x'}},                                 // device attributes
        {"\x1b[>41;352;0cx", {'x'}},
        {"\x1b[12;40Rx", {'x'}},                                // cursor position
        {"\x1b[<0;10;5Mx\x1b[<0;10;5mx", {'x', 'x'}},         // SGR mouse
        {"\x1b[M !!x", {'x'}},                                  // X10 mouse
        {"\x1b[M\xff\xff\xffx", {'x'}},
        {"\x1b[32;10;5Mx", {'x'}},                              // urxvt mouse
        {"\x1b[Ix\x1b[Ox", {'x', 'x'}},                         // focus
        {"\x1b[200~hi\x1b[201~", {'h', 'i'}},                   // bracketed paste
        {"\x1b]11;rgb:0000/0000/0000\x07x", {'x'}},             // OSC, BEL end
        {"\x1b]11;rgb:0/0/0\x1b\\x", {'x'}},                    // OSC, ST end
        {"\x1bP1$r0m\x1b\\x", {'x'}},                           // DCS
        {"\x1b_Gi=1;OK\x1b\\x", {'x'}},                         // APC
        {"\x1b[?2026;2$yx", {'x'}},                             // mode report
        {"\x1b[99~\x1b[1;5Xx", {'x'}},                          // unknown keys
        {"\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15Ax", {'x'}},  // overlong
    });
}

TEST(KeyDecoder, RepliesBecomeTypedEventsBesideTheKeys) {
    using Kind = TerminalReply::Kind;
    KeyDecoder d;
    std::string in = "1\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c2\x1b[>41;370;0c\x1bP>|XTerm(370)\x1b\\3"
                     "\x1b[?2;0;1000;1000S\x1b[6;20;10t\x1b[8;24;80t\x1b_Gi=31;OK\x1b\\\x1b_Gi=31;ENOENT\x07"
                     "\x1b[6;5t4";
    d.feed(reinterpret_cast<const uint8_t*>(in.data()), in.size(), 1000);
    std::vector<int> keys;
    while (auto k = d.poll(100000)) keys.push_back(*k);
    EXPECT_EQ(keys, (std::vector<int>{'1', '2', '3', '4'}));
    struct Want {
        Kind kind;
        std::vector<int> numbers;
        std::string text;
        bool ok;
    };
    const Want want[] = {
        {Kind::attributes, {1, 2, 6, 9, 15, 16, 17, 18, 21, 22, 28}, "", false},
        {Kind::secondary, {41, 370, 0}, "", false},
        {Kind::version, {}, "XTerm(370)", false},
        {Kind::graphics, {2, 0, 1000, 1000}, "", false},
        {Kind::cell_size, {20, 10}, "", false},
        {Kind::text_area, {24, 80}, "", false},
        {Kind::kitty, {}, "", true},
        {Kind::kitty, {}, "", false},
    };
    for (const Want& w : want) {
        auto r = d.poll_reply();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->kind, w.kind);
        EXPECT_EQ(r->numbers, w.numbers);
        EXPECT_EQ(r->text, w.text);
        EXPECT_EQ(r->ok, w.ok);
    }
    EXPECT_FALSE(d.poll_reply());  // "CSI 6;5 t" is no answer of ours

    // A flood of replies nobody takes keeps only the first few.
    std::string flood;
    for (int i = 0; i < 1000; ++i) flood += "\x1b[?1c";
    d.feed(reinterpret_cast<const uint8_t*>(flood.data()), flood.size(), 2000);
    size_t n = 0;
    while (d.poll_reply()) ++n;
    EXPECT_EQ(n, KeyDecoder::MAX_REPLIES);
}

TEST(KeyDecoder, MalformedSequenceKeepsTheByteThatBrokeIt) {
    expect_cases({
        {"\x1b[1;5\r", {key::ENTER}},
        {"\x1b[[\x7f", {key::BACKSPACE}},
        {"\x1bO\x01", {1}},
        {"\x1b[1\x1b[A", {key::UP}},
    });
}

TEST(KeyDecoder, Utf8BecomesCp437OrNothing) {
    expect_cases({
        {"\xc2\xb0", {0xF8}},               // °
        {"\xc3\xa9\xc3\x84", {0x82, 0x8E}},  // é Ä
        {"\xce\xa9\xe2\x96\x91", {0xEA, 0xB0}},  // Ω ░
        {"\xe2\x82\xac", {KeyDecoder::REFUSED}},  // € has no CP437 form
        {"\xe2\x98\xba", {KeyDecoder::REFUSED}},  // ☺ is a glyph of control byte 1, not a key
        {"\x1b[252u\x1b[27;2;220~", {0x81, 0x9A}},  // ü Ü as kitty and xterm's modifyOtherKeys send them
        {"\xff\xfe\x80x", {'x'}},           // not UTF-8
        {"\xc3x", {alt_key('c'), 'x'}},     // cut short: the lead was Alt+C with the eighth bit
        {"\xc0\xaf\xe0\x80\xaf", {}},       // overlong
        {"\xed\xa0\x80", {}},               // surrogate
        {"\xf4\x90\x80\x80", {}},           // beyond U+10FFFF
    });
}

TEST(KeyDecoder, AltWithLettersDigitsAndOtherKeys) {
    // DOS numbers the Alt codes along the keyboard rows.
    const char* rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    const int first[] = {0x10, 0x1E, 0x2C};
    for (int r = 0; r < 3; ++r) {
        for (int i = 0; rows[r][i]; ++i) {
            char lower = rows[r][i], upper = static_cast<char>(lower - 32);
            std::vector<int> want{(first[r] + i) << 8};
            EXPECT_EQ(decode(std::string("\x1b") + lower), want) << lower;
            EXPECT_EQ(decode(std::string("\x1b") + upper), want) << upper;
        }
    }
    expect_cases({
        {"\x1b"
         "1\x1b"
         "0\x1b-\x1b=",
         {0x7800, 0x8100, 0x8200, 0x8300}},
        {"\x1b\r", {key::ESC, key::ENTER}},
        {"\x1b\x7f", {key::ESC, key::BACKSPACE}},
        {"\x1b\xc2\xb0", {key::ESC, 0xF8}},
        {"\x1bO", {0x1800}},  // Alt+O, not the start of an SS3 key
        {"\x1bP", {0x1900}},  // Alt+P, not the start of a DCS
        {"\x1b[", {}},
    });
}

TEST(KeyDecoder, DoubleEscIsEscThenWhatFollows) {
    expect_cases({
        {"\x1b\x1b", {key::ESC, key::ESC}},
        {"\x1b\x1b[A", {key::ESC, key::UP}},
        {"\x1b\x1bx", {key::ESC, 0x2D00}},
    });
}

TEST(KeyDecoder, LoneEscWaitsForTheDelay) {
    KeyDecoder d;
    EXPECT_FALSE(d.deadline());
    d.feed(0x1B, 1000);
    EXPECT_EQ(d.deadline(), 1051u);
    EXPECT_FALSE(d.poll(1000));
    EXPECT_FALSE(d.poll(1050));
    EXPECT_FALSE(d.ready(1050));
    EXPECT_TRUE(d.ready(1051));
    EXPECT_EQ(d.poll(1051), key::ESC);
    EXPECT_FALSE(d.deadline());
    EXPECT_FALSE(d.poll(2000));
}

TEST(KeyDecoder, WhatFollowsEscDependsOnWhen) {
    KeyDecoder d;
    d.feed(0x1B, 0);
    d.feed('x', 50);  // within the delay: Alt+X
    EXPECT_EQ(d.poll(50), 0x2D00);

    d.feed(0x1B, 100);
    d.feed('x', 151);  // later, even unpolled: Esc, then x
    EXPECT_EQ(d.poll(151), key::ESC);
    EXPECT_EQ(d.poll(151), 'x');

    // a sequence arriving in pieces, each within the delay of the last
    d.feed(0x1B, 200);
    d.feed('[', 240);
    d.feed('1', 280);
    d.feed('5', 320);
    EXPECT_FALSE(d.poll(360));
    d.feed('~', 360);
    EXPECT_EQ(d.poll(360), key::F5);

    // an unfinished one is dropped once the long delay is up
    d.feed(0x1B, 400);
    d.feed('[', 400);
    d.feed('1', 400);
    EXPECT_FALSE(d.poll(1400));
    d.feed('y', 1401);
    EXPECT_EQ(d.poll(1401), 'y');
}

namespace {
uint64_t clock_now = 0;
int clock_reads = 0;
uint64_t read_test_clock() {
    ++clock_reads;
    return clock_now;
}
constexpr KeyDecoder::Clock test_clock{read_test_clock};
}  // namespace

TEST(KeyDecoder, TheClockIsReadOnlyWhileASequenceIsUnderWay) {
    KeyDecoder d;
    auto feed = [&](const char* bytes, uint64_t at) {
        clock_now = at;
        d.feed(reinterpret_cast<const uint8_t*>(bytes), std::strlen(bytes), test_clock);
    };
    clock_reads = 0;
    feed("\x1b[Cab", 1000);  // whole keys: the time is never wanted
    EXPECT_EQ(d.poll(test_clock), key::RIGHT);
    EXPECT_EQ(d.poll(test_clock), 'a');
    EXPECT_EQ(d.poll(test_clock), 'b');
    EXPECT_FALSE(d.poll(test_clock));
    EXPECT_EQ(clock_reads, 0);

    // a sequence left under way is stamped with the time it came, and its
    // delays run from then
    feed("x\x1b", 2000);
    EXPECT_EQ(d.poll(test_clock), 'x');
    EXPECT_EQ(d.deadline(), 2051u);
    clock_now = 2050;
    EXPECT_FALSE(d.poll(test_clock));
    clock_now = 2051;
    EXPECT_TRUE(d.ready(test_clock));
    EXPECT_EQ(d.poll(test_clock), key::ESC);

    feed("\x1b[1", 3000);
    feed("5~", 3900);  // within the long delay: still F5
    EXPECT_EQ(d.poll(test_clock), key::F5);
    feed("\x1b[1", 4000);
    feed("y", 5001);  // after it: the sequence is dropped
    EXPECT_EQ(d.poll(test_clock), 'y');
    EXPECT_GT(clock_reads, 0);
}

TEST(KeyDecoder, AStartedSequenceWaitsTheLongDelayALoneEscOnlyTheShortOne) {
    KeyDecoder d(50, Charset::utf8, 1000);
    // A slow link splits "ESC [ 2 1 ~" (F10): the rest is still F10, not "1~".
    d.feed(reinterpret_cast<const uint8_t*>("\x1b[2"), 3, 1000);
    EXPECT_EQ(d.deadline(), 2001u);
    EXPECT_FALSE(d.poll(1900));
    d.feed(reinterpret_cast<const uint8_t*>("1~"), 2, 1900);
    EXPECT_EQ(d.poll(1900), key::F10);
    EXPECT_FALSE(d.poll(5000));

    // ESC O and a started UTF-8 character wait long too.
    d.feed(reinterpret_cast<const uint8_t*>("\x1bO"), 2, 6000);
    EXPECT_FALSE(d.poll(6500));
    d.feed('B', 6500);
    EXPECT_EQ(d.poll(6500), key::DOWN);

    // A lone ESC, and ESC P (Alt+P, which also opens a device string), settle short.
    d.feed(0x1B, 8000);
    EXPECT_EQ(d.deadline(), 8051u);
    EXPECT_EQ(d.poll(8051), key::ESC);
    d.feed(reinterpret_cast<const uint8_t*>("\x1bP"), 2, 9000);
    EXPECT_EQ(d.poll(9051), alt_key('p'));
}

TEST(KeyDecoder, StWithTheKeypadInApplicationMode) {
    expect_cases({
        {"\x1b[2~\x1b[3~", {key::INS, key::DEL}},
        {"\x1b[1~\x1b[4~\x1b[5~\x1b[6~", {key::HOME, key::END, key::PGUP, key::PGDN}},
        {"\x1bOA\x1bOB\x1bOC\x1bOD", {key::UP, key::DOWN, key::RIGHT, key::LEFT}},
        {"\x1bOP\x1b[15~\x1b[21~\x1b[1;2P", {key::F1, key::F5, key::F10, key::F1}},
        {"\x1bOM\x1bOk\x1bOm\x1bOp", {key::ENTER, '+', '-', '0'}},
        {"\x03\x1a", {3, 26}},  // Ctrl-C and Ctrl-Z are keys
    });
}

TEST(KeyDecoder, ACharacterCodePage437LacksIsRefusedInItsPlace) {
    constexpr int NO = KeyDecoder::REFUSED;
    expect_cases({
        {"K\xc3\xbc\xe2\x82\xac!", {'K', 0x81, NO, '!'}},  // ü €
        {"\xe4\xb8\xad\xf0\x9f\x98\x80", {NO, NO}},          // 中 and an emoji
        {"\x1b[8364u\x1b[57399u", {NO}},                       // €; kitty's keypad 0 is no character
        {"\xc0\xaf", {}},                                      // not a character at all
    });
    expect_cases({{"K\xfc\xbe", {'K', 0x81, NO}}}, Charset::latin1);  // ü ¾
    expect_cases({{"\xe9", {alt_key('i')}}}, Charset::ascii);         // Alt+I with the eighth bit
}

TEST(KeyDecoder, EightBitMetaAndLatin1) {
    // xterm without metaSendsEscape: Alt sets the eighth bit.
    expect_cases({{"\xf8\xe1", {alt_key('x'), alt_key('a')}}, {"\xb1", {alt_key('1')}}, {"\xa0", {}}},
                 Charset::ascii);
    // In a UTF-8 locale, where the byte cannot begin a character or nothing
    // that continues one follows.
    expect_cases({
        {"\xc1", {alt_key('a')}},
        {"\xf8", {alt_key('x')}},
        {"\xe1x", {alt_key('a'), 'x'}},
        {"\xe1", {alt_key('a')}},
        {"\xc3\xa9", {0x82}},  // é stays a letter
    });
    // Latin-1: letters CP437 has are those letters, the rest refused.
    expect_cases({{"\xe9\xb0\xc4\xfe", {0x82, 0xF8, 0x8E, KeyDecoder::REFUSED}}, {"\x1bx", {alt_key('x')}}},
                 Charset::latin1);
}

TEST(KeyDecoder, PaletteRepliesAreReportedAndNotKeys) {
    KeyDecoder d;
    EXPECT_FALSE(d.take_palette_reply());
    std::string r = "a\x1b]4;1;rgb:0000/0000/eeee\x1b\\b\x1b]10;rgb:1/1/1\x07";
    d.feed(reinterpret_cast<const uint8_t*>(r.data()), r.size(), 0);
    EXPECT_EQ(d.poll(0), 'a');
    EXPECT_EQ(d.poll(0), 'b');
    EXPECT_FALSE(d.poll(5000));
    EXPECT_TRUE(d.take_palette_reply());
    EXPECT_FALSE(d.take_palette_reply());
    std::string bel = "\x1b]4;0;rgb:0/0/0\x07";
    d.feed(reinterpret_cast<const uint8_t*>(bel.data()), bel.size(), 6000);
    EXPECT_TRUE(d.take_palette_reply());
    // Each entry's colour is kept as told, to be set back; nothing that is
    // not a colour is ever kept to be sent back to the terminal.
    std::string more = "\x1b]4;15;rgb:ffff/ffff/ffff\x1b\\\x1b]4;14;rgb:1/2/3\x1b]2;x\x07\x07\x1b]4;16;rgb:1/1/1\x07"
                       "\x1b]4;2;?\x07\x1b]4;3;#00ff00\x07\x1b]4;1;rgb:cd/00/00\x07\x1b]4;5;a\x1b[1mb\x07";
    d.feed(reinterpret_cast<const uint8_t*>(more.data()), more.size(), 7000);
    const std::array<std::string, 16>& p = d.palette_replies();
    EXPECT_EQ(p[0], "rgb:0/0/0");
    EXPECT_EQ(p[1], "rgb:cd/00/00");
    EXPECT_EQ(p[15], "rgb:ffff/ffff/ffff");
    EXPECT_EQ(p[14], "");  // cut short by an ESC that starts something else
    EXPECT_EQ(p[2], "");
    EXPECT_EQ(p[3], "#00ff00");
    EXPECT_EQ(p[4], "");
    EXPECT_EQ(p[5], "");
}

TEST(KeyDecoder, DelayComesFromTheConstructor) {
    KeyDecoder slow(200);
    slow.feed(0x1B, 0);
    slow.feed('q', 150);
    EXPECT_EQ(slow.poll(150), 0x1000);

    // With no delay, bytes read together still form a sequence.
    KeyDecoder fast(0);
    fast.feed(reinterpret_cast<const uint8_t*>("\x1b[A\x1b"), 4, 10);
    EXPECT_EQ(fast.poll(10), key::UP);
    EXPECT_FALSE(fast.poll(10));
    EXPECT_EQ(fast.poll(11), key::ESC);
}

TEST(KeyDecoder, FastPasteKeepsEveryKeyInOrder) {
    std::string paste, text = "Ambient 20.5\r";
    std::vector<int> want;
    for (int i = 0; i < 200; ++i) {
        paste += text + "\x1b[B\xc2\xb0";
        for (char c : text) want.push_back(c);
        want.push_back(key::DOWN);
        want.push_back(0xF8);
    }
    EXPECT_EQ(decode(paste), want);
}

TEST(KeyDecoder, ClearForgetsPendingInput) {
    KeyDecoder d;
    d.feed(reinterpret_cast<const uint8_t*>("ab\x1b["), 4, 0);
    d.clear();
    EXPECT_FALSE(d.deadline());
    d.feed('A', 1);
    EXPECT_EQ(d.poll(1), 'A');
    EXPECT_FALSE(d.poll(1000));
}
