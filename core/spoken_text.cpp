/*
 * Turns solution markup into plain lines of words in three steps. parse() builds a tree of
 * elements and decoded text, speaker walks it and writes one string in which '\n' marks the line
 * ends, and spoken_lines() cuts that string and drops the empty lines. speaker goes by class names
 * first and tags second, and leaves plain text to words(), which reads the signs and numbers in
 * it. Pieces are padded with blanks freely, because tidy() and collapsed() gather them afterwards.
 */
#include "core/spoken_text.hpp"

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "core/characters.hpp"

namespace quotivo {

namespace {

// The markup as a tree: elements with their class, and text with its references decoded.
struct node {
    // The root has "" too; that does no harm, as children() tests the tags of kids and the root is
    // nobody's kid.
    std::string tag;    // "" for text
    std::string klass;  // the class attribute
    std::string text;
    std::vector<node> kids;
};

// The first byte carries the length and the top bits, each later byte six more bits: U+2011
// becomes E2 80 91. A value of 0x110000 or more adds nothing.
void append_utf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x110000) {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// A reference that is unknown, malformed or over nine characters long stays as written: just the
// '&' is copied and the scan goes on behind it. "&#8209;" gives U+2011, "&copy;" stays "&copy;".
std::string decoded(std::string_view t) {
    std::string out;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] != '&') {
            out += t[i];
            continue;
        }
        const std::size_t end = t.find(';', i);
        if (end == std::string_view::npos || end - i > 10) {
            out += t[i];
            continue;
        }
        const std::string_view ref = t.substr(i + 1, end - i - 1);
        std::uint32_t c = 0;
        bool ok = true;
        if (ref.size() > 1 && ref[0] == '#') {
            const bool hex = ref[1] == 'x' || ref[1] == 'X';
            for (std::size_t k = hex ? 2 : 1; k < ref.size() && ok; ++k) {
                const char d = ref[k];
                if (is_digit(d)) c = c * (hex ? 16 : 10) + std::uint32_t(d - '0');
                else if (hex && d >= 'a' && d <= 'f') c = c * 16 + std::uint32_t(d - 'a' + 10);
                else if (hex && d >= 'A' && d <= 'F') c = c * 16 + std::uint32_t(d - 'A' + 10);
                else ok = false;
                // Tested after each digit, so c is small enough before the next multiplication
                // that it cannot wrap round 32 bits.
                if (c > 0x10FFFF) ok = false;
            }
        } else if (ref == "nbsp") {
            c = 0xA0;
        } else if (ref == "lt") {
            c = '<';
        } else if (ref == "gt") {
            c = '>';
        } else if (ref == "amp") {
            c = '&';
        } else if (ref == "quot") {
            c = '"';
        } else {
            ok = false;
        }
        if (!ok) {
            out += t[i];
            continue;
        }
        append_utf8(out, c);
        i = end;
    }
    return out;
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

// Gives the whole quoted value, so "fraction big" does not equal "fraction" in speaker. A missing,
// unquoted or unclosed attribute gives an empty class.
std::string class_of(std::string_view tag) {
    const std::size_t at = tag.find("class=");
    if (at == std::string_view::npos || at + 6 >= tag.size()) return {};
    const char q = tag[at + 6];
    if (q != '"' && q != '\'') return {};
    const std::size_t end = tag.find(q, at + 7);
    return end == std::string_view::npos ? std::string{}
                                         : std::string(tag.substr(at + 7, end - at - 7));
}

node parse(std::string_view t) {
    node root;
    // The path from the root to the innermost open element. The pointers lead into kids vectors
    // and stay valid because just the innermost element gains kids, and none of those is on the
    // path yet. Adding to an outer element could move one that is still open.
    std::vector<node*> open{&root};
    std::size_t i = 0;
    while (i < t.size()) {
        const std::size_t lt = t.find('<', i);
        const std::size_t gt = lt == std::string_view::npos ? lt : t.find('>', lt + 1);
        // A '<' with no '>' behind it is no tag: the rest of the markup, '<' included, becomes one
        // text and the loop ends.
        const std::size_t text_end = gt == std::string_view::npos ? t.size() : lt;
        if (text_end > i) {
            node n;
            n.text = decoded(t.substr(i, text_end - i));
            open.back()->kids.push_back(std::move(n));
        }
        if (gt == std::string_view::npos) break;
        const std::string_view inside = t.substr(lt + 1, gt - lt - 1);
        i = gt + 1;
        if (inside.empty()) continue;
        if (inside[0] == '/') {
            const std::string name = lower(inside.substr(1, inside.find_first_of(" >", 1) - 1));
            // Closes the nearest open element of that name; a stray closing tag is ignored.
            for (std::size_t k = open.size(); k-- > 1;)
                if (open[k]->tag == name) {
                    // Also closes what was left open inside: in "<p><b>x</p>" the b goes with the
                    // p. The search stops at index 1, so the root stays and open.back() is valid.
                    open.resize(k);
                    break;
                }
            continue;
        }
        const std::string name = lower(inside.substr(0, inside.find_first_of(" /")));
        node n;
        n.tag = name;
        n.klass = class_of(inside);
        open.back()->kids.push_back(std::move(n));
        // These must not be opened: the text behind a br would become its kids, and children()
        // writes a mere line break for br, so that text would be lost.
        const bool empty = name == "br" || name == "img" || name == "hr" || inside.back() == '/';
        if (!empty) open.push_back(&open.back()->kids.back());
    }
    return root;
}

// Fills the first place of each key, wherever the language puts it: "{n} over {d}" with 3 and 4
// gives "3 over 4". A key the pattern lacks drops its value.
std::string filled(std::string_view pattern,
                   std::initializer_list<std::pair<std::string_view, std::string>> cells) {
    std::string out(pattern);
    for (const auto& [key, value] : cells) {
        const std::size_t at = out.find(key);
        if (at != std::string::npos) out.replace(at, key.size(), value);
    }
    return out;
}

// Whether the last character before i, blanks passed over, ends a number or a group.
bool after_number(std::string_view t, std::size_t i) {
    while (i > 0 && (t[i - 1] == ' ' || t[i - 1] == '\t')) --i;
    return i > 0 && (is_digit(t[i - 1]) || t[i - 1] == ')');
}

// i may equal t.size() but not exceed it, or compare() throws.
bool starts(std::string_view t, std::size_t i, std::string_view what) {
    return t.compare(i, what.size(), what) == 0;
}

// Blanks gathered: one between words, none at the ends of a line.
std::string tidy(std::string_view t) {
    std::string out;
    // A gap is held back until the next character is known, so it vanishes at line ends, after '('
    // and before ',' or ')': "( 5 , 4 )" gives "(5, 4)".
    bool blank = false;
    for (const char c : t) {
        if (c == ' ' || c == '\t' || c == '\r') {
            blank = true;
            continue;
        }
        if (c == '\n') {
            out += '\n';
            blank = false;
            continue;
        }
        if (blank && !out.empty() && out.back() != '\n' && out.back() != '(' && c != ',' &&
            c != ')')
            out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

// Makes one line of the text. The second tidy() is needed because line breaks turned into blanks
// can form new runs, as in "a\n\nb".
std::string collapsed(std::string_view t) {
    std::string s = tidy(t);
    for (char& c : s)
        if (c == '\n') c = ' ';
    s = tidy(s);
    while (!s.empty() && s.front() == ' ') s.erase(0, 1);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// children() picks a reading for each kid, part() goes back into children() for a numerator or
// denominator, and text ends in words(). The object holds a view and a reference, so the
// abbreviation and the forms must outlive it.
class speaker {
public:
    speaker(std::string_view lcm, const speech_forms& f) : lcm_(lcm), f_(f) {}

    std::string children(const node& n) const {
        std::string out;
        for (std::size_t i = 0; i < n.kids.size(); ++i) {
            const node& k = n.kids[i];
            if (k.tag.empty()) {
                out += words(k.text);
            } else if (k.klass == "wholenumber") {
                // Looks past blank texts for a fraction that belongs to this whole number. With
                // "{w} and {f}" and "{n} over {d}", 1 and 4/5 become "1 and 4 over 5". A no-break
                // space is not blank to collapsed() and keeps the two apart.
                std::size_t j = i + 1;
                while (j < n.kids.size() && n.kids[j].tag.empty() &&
                       collapsed(n.kids[j].text).empty())
                    ++j;
                const std::string whole = collapsed(children(k));
                if (j < n.kids.size() && n.kids[j].klass == "fraction") {
                    out += ' ' + filled(f_.mixed, {{"{w}", whole}, {"{f}", fraction(n.kids[j])}}) +
                           ' ';
                    // The fraction is already said; without this the loop would say it again.
                    i = j;
                } else {
                    out += ' ' + whole + ' ';
                }
            } else if (k.klass == "fraction") {
                out += ' ' + fraction(k) + ' ';
            } else if (k.klass == "operator") {
                out += ' ' + operator_word(collapsed(children(k))) + ' ';
            } else if (k.klass == "divider") {
                continue;  // the bar is said by the fraction's pattern
            } else if (k.tag == "br") {
                out += '\n';
            } else if (k.tag == "p" || k.klass.rfind("style_", 0) == 0) {
                // Text may stand directly on either side, so both breaks are needed;
                // spoken_lines() drops the empty lines they make.
                out += '\n' + children(k) + '\n';
            } else {
                out += children(k);
            }
        }
        return out;
    }

private:
    std::string part(const node& fraction_node, std::string_view which) const {
        for (const node& k : fraction_node.kids)
            if (k.klass == which) {
                // A blank is the test for a group, so a signed number gets brackets too: with
                // "negative" as the word, "-3" becomes "(negative 3)".
                std::string s = collapsed(children(k));
                // A sum over a denominator is said as one group.
                return s.find(' ') == std::string::npos ? s : '(' + s + ')';
            }
        return {};
    }
    std::string fraction(const node& n) const {
        return filled(f_.fraction,
                      {{"{n}", part(n, "numerator")}, {"{d}", part(n, "denominator")}});
    }

    // The text has already been through words(). A lone "-" comes out of it unchanged, having no
    // number before it, and is settled here as minus; a sign already turned into a word leaves by
    // the last line.
    std::string operator_word(const std::string& t) const {
        if (t == "\u2011" || t == "\u2212") return std::string(f_.negative);
        if (t == "+") return std::string(f_.plus);
        if (t == "-") return std::string(f_.minus);
        if (t == "\u00d7") return std::string(f_.times);
        if (t == "\u00f7") return std::string(f_.divided_by);
        if (t == "=") return std::string(f_.equals);
        return words(t);
    }

    // "LCM(5,4,2)" said as the language's words for it, the numbers listed.
    bool lcm_at(std::string_view t, std::size_t& i, std::string& out) const {
        // An empty abbreviation would match everywhere. Until the list is accepted neither i nor
        // out changes, so after false words() can read the same text in another way.
        if (lcm_.empty() || !starts(t, i, lcm_)) return false;
        std::size_t k = i + lcm_.size();
        while (k < t.size() && t[k] == ' ') ++k;
        if (k >= t.size() || t[k] != '(') return false;
        const std::size_t close = t.find(')', k);
        if (close == std::string_view::npos) return false;
        std::string list;
        for (std::size_t p = k + 1; p < close; ++p) {
            const char c = t[p];
            if (c == ',') list += ", ";
            else if (is_digit(c)) list += c;
            else if (c != ' ') return false;
        }
        out += ' ' + filled(f_.lcm, {{"{list}", list}}) + ' ';
        i = close + 1;
        return true;
    }

    // "1/16" written out in a text (a list's entry) is said as a fraction too.
    bool fraction_at(std::string_view t, std::size_t& i, std::string& out) const {
        std::size_t k = i;
        while (k < t.size() && is_digit(t[k])) ++k;
        // i stands on the first digit. For "1/16" from 0, k is 1 and e becomes 4, which gives "1"
        // and "16".
        if (k + 1 >= t.size() || t[k] != '/' || !is_digit(t[k + 1])) return false;
        std::size_t e = k + 1;
        while (e < t.size() && is_digit(t[e])) ++e;
        out += filled(f_.fraction, {{"{n}", std::string(t.substr(i, k - i))},
                                    {"{d}", std::string(t.substr(k + 1, e - k - 1))}});
        i = e;
        return true;
    }

    // The order of the branches matters: "1/16" is tried as a fraction before its digits are taken
    // as a number, and two no-break spaces before one. Every branch must move i on; lcm_at() and
    // fraction_at() do it themselves, hence their empty bodies.
    std::string words(std::string_view t) const {
        std::string out;
        for (std::size_t i = 0; i < t.size();) {
            const char c = t[i];
            // Tells a sign from an operation: in "5 -3" the '-' follows a blank and touches a
            // digit, so it is negative, while "5 - 3" goes on to the minus branch.
            const char before = i > 0 ? t[i - 1] : ' ';
            if (starts(t, i, "ERROR: DIVISION BY ZERO")) {
                out += std::string(f_.division_by_zero) + '\n';
                i += 23;
            } else if (lcm_at(t, i, out)) {
            } else if (is_digit(c) && fraction_at(t, i, out)) {
            } else if (is_digit(c)) {
                while (i < t.size() && is_digit(t[i])) out += t[i++];
                // A point counts as decimal with a digit behind it, so the full stop in "3."
                // stays.
                if (i + 1 < t.size() && t[i] == '.' && is_digit(t[i + 1])) {
                    out += f_.decimal_separator;
                    ++i;
                    while (i < t.size() && is_digit(t[i])) out += t[i++];
                }
            } else if (c == '-' && i + 1 < t.size() && is_digit(t[i + 1]) && !is_digit(before) &&
                       before != ')') {
                out += ' ' + std::string(f_.negative) + ' ';  // the sign of a number: "-1.55"
                ++i;
            } else if (c == '-' && after_number(t, i) && (i + 1 == t.size() || t[i + 1] == ' ')) {
                out += ' ' + std::string(f_.minus) + ' ';  // between two numbers
                ++i;
            } else if (c == ':' && is_digit(before) && i + 1 < t.size() && is_digit(t[i + 1])) {
                out += ' ' + std::string(f_.divided_by) + ' ';
                ++i;
            } else if (c == '=' || c == '+') {
                out += ' ' + std::string(c == '=' ? f_.equals : f_.plus) + ' ';
                ++i;
            } else if (starts(t, i, "\u2248")) {
                out += ' ' + std::string(f_.approximately) + ' ';
                i += 3;
            } else if (starts(t, i, "\u00d7") || starts(t, i, "\u00f7")) {
                // Both signs are two bytes in UTF-8 and begin with C3; the second is 97 for × and
                // B7 for ÷.
                out += ' ' + std::string(t[i + 1] == '\x97' ? f_.times : f_.divided_by) + ' ';
                i += 2;
            } else if (starts(t, i, "\u2011") || starts(t, i, "\u2212")) {
                out += ' ' + std::string(f_.negative) + ' ';
                i += 3;
            } else if (starts(t, i, "\u00a0\u00a0")) {
                // The page's gap between the extension factors: a pause.
                while (starts(t, i, "\u00a0")) i += 2;
                out += ", ";
            } else if (starts(t, i, "\u00a0")) {
                out += ' ';
                i += 2;
            } else {
                out += c;
                ++i;
            }
        }
        return out;
    }

    std::string_view lcm_;
    const speech_forms& f_;
};

}  // namespace

std::vector<std::string> spoken_lines(std::string_view markup, std::string_view lcm_abbreviation,
                                      const speech_forms& forms) {
    const node root = parse(markup);
    const std::string all = tidy(speaker(lcm_abbreviation, forms).children(root));
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from <= all.size()) {
        std::size_t end = all.find('\n', from);
        if (end == std::string::npos) end = all.size();
        // A gap at the end of a line was said as ", "; collapsed() takes the blank and the loop
        // below the comma.
        std::string line = collapsed(all.substr(from, end - from));
        while (!line.empty() && (line.back() == ',' || line.back() == ' ')) line.pop_back();
        if (!line.empty()) lines.push_back(std::move(line));
        from = end + 1;
    }
    return lines;
}

}  // namespace quotivo
