/*
 * Works out which character set the terminal uses and turns a CP437 byte into the single byte to
 * send for it. locale_charset reads the codeset name from the user's locale and
 * charset_from_codeset sorts it into one of three sets, which is then handed to term_glyph. That
 * function goes through Unicode and tries its lookups in a fixed order. A 0 from dec_line or
 * dec_symbol means "no entry, try the next", while ascii_standin ends the chain with a character
 * for whatever is left.
 */
#include "platform/charset.h"

#include <langinfo.h>

#include <cctype>
#include <clocale>
#include <string>

#include "platform/cp437.h"

namespace platform {

namespace {

// Lines, corners and shading in the DEC Special Graphics set; double lines
// have no form of their own there and are drawn single.
uint8_t dec_line(char32_t u) {
    // Mixed single and double forms share a case with the plain ones, so a frame keeps its joints.
    // No entry maps to 0, which leaves 0 free to mean no match.
    switch (u) {
    case 0x2500: case 0x2550: return 'q';                          // ─ ═
    case 0x2502: case 0x2551: return 'x';                          // │ ║
    case 0x250C: case 0x2554: case 0x2552: case 0x2553: return 'l';  // ┌ ╔ ╒ ╓
    case 0x2510: case 0x2557: case 0x2555: case 0x2556: return 'k';  // ┐ ╗ ╕ ╖
    case 0x2514: case 0x255A: case 0x2558: case 0x2559: return 'm';  // └ ╚ ╘ ╙
    case 0x2518: case 0x255D: case 0x255B: case 0x255C: return 'j';  // ┘ ╝ ╛ ╜
    case 0x251C: case 0x2560: case 0x255E: case 0x255F: return 't';  // ├ ╠ ╞ ╟
    case 0x2524: case 0x2563: case 0x2561: case 0x2562: return 'u';  // ┤ ╣ ╡ ╢
    case 0x252C: case 0x2566: case 0x2564: case 0x2565: return 'w';  // ┬ ╦ ╤ ╥
    case 0x2534: case 0x2569: case 0x2567: case 0x2568: return 'v';  // ┴ ╩ ╧ ╨
    case 0x253C: case 0x256C: case 0x256A: case 0x256B: return 'n';  // ┼ ╬ ╪ ╫
    case 0x2591: case 0x2592: case 0x2593: return 'a';              // ░ ▒ ▓
    default: return 0;
    }
}

// Symbols the DEC set has and Latin-1 may lack.
uint8_t dec_symbol(char32_t u) {
    switch (u) {
    case 0x00B0: return 'f';  // °
    case 0x00B1: return 'g';  // ±
    case 0x2264: return 'y';  // ≤
    case 0x2265: return 'z';  // ≥
    case 0x03C0: return '{';  // π
    case 0x00A3: return '}';  // £
    case 0x00B7: case 0x2219: return '~';  // · ∙
    case 0x2666: return '`';  // ♦
    default: return 0;
    }
}

// One ASCII cell for what no set above shows.
uint8_t ascii_standin(char32_t u) {
    // Accented letters get here only when the charset is not Latin-1, since term_glyph returns
    // those as they are before it comes to this table.
    switch (u) {
    case 0x00C7: return 'C';
    case 0x00FC: case 0x00FB: case 0x00F9: case 0x00FA: case 0x00B5: return 'u';
    case 0x00E9: case 0x00EA: case 0x00EB: case 0x00E8: case 0x00E6: case 0x03B5: return 'e';
    case 0x00E2: case 0x00E4: case 0x00E0: case 0x00E5: case 0x00E1: case 0x00AA: case 0x03B1: return 'a';
    case 0x00E7: case 0x00A2: return 'c';
    case 0x00EF: case 0x00EE: case 0x00EC: case 0x00ED: return 'i';
    case 0x00C4: case 0x00C5: case 0x00C6: return 'A';
    case 0x00C9: case 0x03A3: return 'E';
    case 0x00F4: case 0x00F6: case 0x00F2: case 0x00F3: case 0x00BA: case 0x263A: case 0x263B: case 0x25CB:
        return 'o';
    case 0x00FF: return 'y';
    case 0x00D6: case 0x03A9: case 0x0398: return 'O';  // Ω: "100 O at 0°C" reads as ohms, W would be watts
    case 0x00DC: return 'U';
    case 0x00A5: return 'Y';
    case 0x20A7: case 0x00B6: return 'P';
    case 0x0192: case 0x03C6: return 'f';
    case 0x00F1: case 0x2229: case 0x207F: case 0x03C0: return 'n';
    case 0x00D1: return 'N';
    case 0x00BF: return '?';
    case 0x00A1: case 0x203C: return '!';
    case 0x2310: case 0x00AC: case 0x25AC: case 0x2194: return '-';
    case 0x00BD: case 0x00BC: return '%';
    case 0x00AB: case 0x25C4: case 0x2190: return '<';
    case 0x00BB: case 0x25BA: case 0x2192: return '>';
    case 0x00DF: return 'B';
    case 0x0393: return 'G';
    case 0x03C3: return 's';
    case 0x03C4: return 't';
    case 0x03A6: return 'F';
    case 0x03B4: return 'd';
    case 0x221E: return '8';
    case 0x2261: return '=';
    case 0x2320: case 0x2321: case 0x2195: case 0x21A8: case 0x258C: case 0x2590: return '|';
    case 0x00F7: return '/';
    case 0x2248: return '~';
    case 0x221A: case 0x2193: case 0x25BC: return 'v';
    case 0x00B2: return '2';
    case 0x00A7: return 'S';
    case 0x221F: return 'L';
    case 0x2191: case 0x25B2: case 0x2302: return '^';
    case 0x00A0: return ' ';
    case 0x2588: case 0x2584: case 0x2580: case 0x25A0: case 0x25D8: case 0x25D9: return '#';
    default: return '*';  // the card suits, notes, sun, bullet and gender signs
    }
}

}  // namespace

Charset charset_from_codeset(const char* codeset) {
    if (!codeset) return Charset::ascii;
    std::string n;
    // Keeps letters and digits only, in upper case, so "UTF-8" and "utf8" both compare as "UTF8"
    // and "ISO-8859-1" becomes "ISO88591". The match is on the whole name: "ISO-8859-15" becomes
    // "ISO885915" and falls through to ascii.
    for (const char* p = codeset; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) n += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    if (n == "UTF8") return Charset::utf8;
    if (n == "ISO88591" || n == "LATIN1") return Charset::latin1;
    return Charset::ascii;
}

Charset locale_charset() {
    const char* now = std::setlocale(LC_CTYPE, nullptr);
    // Copied because the next setlocale call may overwrite the string that the pointer refers to.
    std::string saved = now ? now : "C";
    Charset cs = Charset::ascii;
    // nl_langinfo describes the locale now in force, so it has to run between the switch and the
    // restore. If the environment names a locale the system lacks, setlocale returns null and the
    // result stays ascii.
    if (std::setlocale(LC_CTYPE, "")) cs = charset_from_codeset(nl_langinfo(CODESET));
    std::setlocale(LC_CTYPE, saved.c_str());
    return cs;
}

TermGlyph term_glyph(uint8_t b, Charset cs) {
    char32_t u = cp437::to_unicode[b];
    if (u < 0x80) return {static_cast<uint8_t>(u), false};
    // Line drawing comes before the charset test, so frames use the DEC set in Latin-1 and ASCII
    // alike: byte 0xC4 is U+2500 and gives 'q' with dec true.
    if (uint8_t d = dec_line(u)) return {d, true};
    // Latin-1 bytes from 0xA0 up equal their code points, so the cast is the whole conversion.
    // This must precede dec_symbol: the degree sign, U+00B0, goes out as 0xB0 in Latin-1 and as
    // DEC 'f' only in ASCII.
    if (cs == Charset::latin1 && u >= 0xA0 && u <= 0xFF) return {static_cast<uint8_t>(u), false};
    if (uint8_t d = dec_symbol(u)) return {d, true};
    return {ascii_standin(u), false};
}

}  // namespace platform
