/*
 * Prints one value, whole, fraction or mixed number, as markup in one of three styles. Both
 * display_value1 overloads feed value_markup, which gets double or 64-bit helpers by the number
 * type and joins their digits with fragments. The fragments come through markup_style from a table
 * filled on first use and shared afterwards. A row says what is opened or closed and a column
 * gives the style, so res_format must stay within 0 to 2.
 */
#include "markup.hpp"

#include <cmath>
#include <cstdint>
#include <string>

#include "number_text.hpp"

namespace quotivo {

namespace {

fragment_table make_table() {
    fragment_table t{};  // every cell starts empty
    auto all = [&t](int row, const char* text) { t[row] = {text, text, text}; };
    t[0][2] = "<div class=\"math\">";
    // Rows 4 to 8 go around the digits in order, so what one opens a later one must close. The
    // last style opens two boxes here; row 5 closes the numerator's, and row 8 closes the
    // fraction's along with the denominator's.
    t[4] = {"", "<sup>", "<div class=\"fraction\"><div class=\"numerator\">"};
    t[5] = {"", "</sup>", "</div>"};
    t[6] = {"/", "&frasl;", "<div class=\"divider\">/</div>"};
    t[7] = {"", "<sub>", "<div class=\"denominator\">"};
    t[8] = {"", "</sub>", "</div></div>"};
    t[9] = {"  ", " ", ""};
    all(10, "<div class=\"wholenumber\">");
    // The blank in the first style keeps the whole part off the numerator, so 1 and 1/2 do not run
    // together as 11/2.
    t[11] = {" </div>", "</div>", "</div>"};
    all(12, "<sup>");
    all(13, "</sup>");
    all(14, " <div class=\"operator\">");
    all(15, "</div> ");
    all(16, "<div class=\"style_grey\">");
    all(17, "</div><br>");
    all(18, "<div class=\"style_green\">");
    all(19, "</div><br>");
    t[20] = {"(", "(", ""};
    t[21] = {")", ")", ""};
    all(22, "<br><div class=\"style_black\">");
    all(23, "</div><br>");
    return t;
}

}  // namespace

const fragment_table& ma_mg_resFormat() {
    static const fragment_table table = make_table();
    return table;
}

std::string markup_style::minus_box() const { return operator_box(minus); }

std::string markup_style::operator_box(const std::string& symbol) const {
    return frag(fragment::operator_open) + symbol + frag(fragment::operator_close);
}

std::string markup_style::fraction_markup(const std::string& n, const std::string& d) const {
    std::string s;
    s.reserve(96 + n.size() + d.size());
    s += frag(fragment::fraction_open);
    s += n;
    s += frag(fragment::numerator_close);
    s += frag(fragment::fraction_bar);
    s += frag(fragment::denominator_open);
    s += d;
    s += frag(fragment::fraction_close);
    return s;
}

std::string markup_style::whole_box(const std::string& w) const {
    return frag(fragment::whole_open) + w + frag(fragment::whole_close);
}

namespace {

// The value's digits and the split of a mixed number, for both kinds of fraction.
std::string digits_of(double x) { return number_text(x); }
std::string digits_of(std::int64_t x) { return std::to_string(x); }
double remainder_part(double m, double d) { return rounded(std::fmod(m, d)); }
std::int64_t remainder_part(std::int64_t m, std::int64_t d) { return m % d; }
// Taking the remainder off first makes the division come out whole: 7 over 3 gives (7 - 1) / 3 =
// 2.
double whole_part(double m, double r, double d) { return rounded((m - r) / d); }
std::int64_t whole_part(std::int64_t m, std::int64_t r, std::int64_t d) { return (m - r) / d; }

template <class Number>
std::string value_markup(Number n, Number d, int bracket_mode, bool mixed,
                         const markup_style& style) {
    // Zero is a bare 0 whatever its denominator.
    if (n == 0) return "0";
    const bool negative = n < 0;
    const bool brackets = negative && bracket_mode == 2;
    const Number magnitude = negative ? -n : n;

    std::string s;
    s.reserve(160);  // a fraction box is about a hundred characters
    if (d == 1) {
        if (!negative) return digits_of(n);
        if (brackets) s += "(";
        s += style.minus_box();
        s += " ";
        s += digits_of(magnitude);
        if (brackets) s += ")";
        return s;
    }

    if (negative) {
        if (brackets) s += "( ";
        s += style.minus_box();
        s += " ";
    }
    // The comparison is strict, and a multiple of d stays a fraction: 7/3 becomes 2 and 1/3, while
    // 3/3 and 6/3 print as they are. Each branch opens the fraction that the lines below close.
    if (mixed && magnitude > d) {
        const Number r = remainder_part(magnitude, d);
        if (r != 0) {
            s += style.whole_box(digits_of(whole_part(magnitude, r, d)));
            s += style.frag(fragment::fraction_open);
            s += digits_of(r);
        } else {
            s += style.frag(fragment::fraction_open);
            s += digits_of(magnitude);
        }
    } else {
        s += style.frag(fragment::fraction_open);
        s += digits_of(magnitude);
    }
    s += style.frag(fragment::numerator_close);
    s += style.frag(fragment::fraction_bar);
    s += style.frag(fragment::denominator_open);
    s += digits_of(d);
    s += style.frag(fragment::fraction_close);
    if (brackets) s += ")";
    return s;
}

}  // namespace

std::string display_value1(const fraction& value, int bracket_mode, bool mixed,
                           const markup_style& style) {
    return value_markup(value.numerator, value.denominator, bracket_mode, mixed, style);
}

// Digits taken from 64-bit integers keep a numerator above 2^53 exact, which nearest_fraction_text
// needs after scaling by up to 256.
std::string display_value1(const exact_fraction& value, int bracket_mode, bool mixed,
                           const markup_style& style) {
    return value_markup(value.numerator, value.denominator, bracket_mode, mixed, style);
}

}  // namespace quotivo
