#include "quoted_text.hpp"

namespace quotivo {

namespace {

// Length of the well-formed UTF-8 sequence at the start of `s`, 0 if it is none
// (overlong forms, surrogates and values past U+10FFFF included).
std::size_t utf8_length(std::string_view s) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = b(0);
    if (c < 0x80) return 1;
    std::size_t n;
    unsigned char lo = 0x80, hi = 0xbf;
    if (c >= 0xc2 && c <= 0xdf) n = 2;
    else if (c >= 0xe0 && c <= 0xef) {
        n = 3;
        if (c == 0xe0) lo = 0xa0;
        if (c == 0xed) hi = 0x9f;
    } else if (c >= 0xf0 && c <= 0xf4) {
        n = 4;
        if (c == 0xf0) lo = 0x90;
        if (c == 0xf4) hi = 0x8f;
    } else {
        return 0;
    }
    if (s.size() < n) return 0;
    if (b(1) < lo || b(1) > hi) return 0;
    for (std::size_t i = 2; i < n; ++i)
        if (b(i) < 0x80 || b(i) > 0xbf) return 0;
    return n;
}

// The code point of a well-formed sequence of n > 1 bytes.
char32_t code_point(std::string_view s) {
    const auto b = [&](std::size_t i) {
        return static_cast<char32_t>(static_cast<unsigned char>(s[i]));
    };
    if (s.size() == 2) return ((b(0) & 0x1f) << 6) | (b(1) & 0x3f);
    if (s.size() == 3) return ((b(0) & 0x0f) << 12) | ((b(1) & 0x3f) << 6) | (b(2) & 0x3f);
    return ((b(0) & 0x07) << 18) | ((b(1) & 0x3f) << 12) | ((b(2) & 0x3f) << 6) | (b(3) & 0x3f);
}

// Marks, embeddings, overrides and isolates of the bidirectional algorithm.
bool bidi_control(char32_t c) {
    return c == 0x061c || c == 0x200e || c == 0x200f || (c >= 0x202a && c <= 0x202e) ||
           (c >= 0x2066 && c <= 0x2069);
}

void hex_escape(std::string& out, unsigned char c) {
    static constexpr char hex[] = "0123456789abcdef";
    out += "\\x";
    out += hex[c >> 4];
    out += hex[c & 15];
}

}  // namespace

std::string quoted_text(std::string_view text, std::size_t limit) {
    std::string out = "\"";
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t n = utf8_length(text.substr(i));
        const std::size_t step = n == 0 ? 1 : n;
        if (i + step > limit) break;
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (n == 0) {
            hex_escape(out, c);
        } else if (n == 1) {
            if (c == '\n') out += "\\n";
            else if (c == '\t') out += "\\t";
            else if (c == '\r') out += "\\r";
            else if (c == '"') out += "\\\"";
            else if (c == '\\') out += "\\\\";
            else if (c < 0x20 || c == 0x7f) hex_escape(out, c);
            else out += static_cast<char>(c);
        } else if (n == 2 && c == 0xc2 && static_cast<unsigned char>(text[i + 1]) < 0xa0) {
            // U+0080..U+009F: C1 controls, which terminals act on too.
            hex_escape(out, c);
            hex_escape(out, static_cast<unsigned char>(text[i + 1]));
        } else if (const char32_t cp = code_point(text.substr(i, n)); bidi_control(cp)) {
            // They reorder the text around them on screen and in terminals.
            out += "\\u";
            static constexpr char hex[] = "0123456789abcdef";
            for (int shift = 12; shift >= 0; shift -= 4) out += hex[(cp >> shift) & 15];
        } else {
            out.append(text.substr(i, n));
        }
        i += step;
    }
    out += '"';
    if (i < text.size()) out += "...";
    return out;
}

}  // namespace quotivo
