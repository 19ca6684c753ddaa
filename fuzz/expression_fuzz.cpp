// A whole expression of 2 to 6 rows through the solver, the page document, the e-mail text
// and the mailto URL.
//
// Input: four setting bytes (rows, places, rounding, style and theme), a language byte, then
// space-separated tokens "W,N,D OP W,N,D OP ..." with OP one of + - x /. Field texts are cut
// to what the keypad can type (digits, a leading minus on the whole part, seven characters).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check.hpp"
#include "core/email.hpp"
#include "core/nearest.hpp"
#include "core/page.hpp"
#include "core/solver.hpp"
#include "core/split.hpp"
#include "plain_reference.hpp"
#include "reference.hpp"
#include "settings/engine_settings.hpp"
#include "settings/messages.hpp"
#include "settings/themes.hpp"

namespace {

using quotivo::split;

// The limit counts characters kept, so a minus takes one of the seven places and bytes that were
// dropped take none.
constexpr std::size_t keypad_limit = 7;

// Foreign characters are skipped rather than ending the field, but the minus is tested against its
// position in the raw text: "1a2" gives "12", "-12345678" gives "-123456", and "a-5" gives "5"
// because its minus is not first.
std::string keypad_field(std::string_view raw, bool whole) {
    std::string out;
    for (std::size_t i = 0; i < raw.size() && out.size() < keypad_limit; ++i) {
        const char c = raw[i];
        if ((c >= '0' && c <= '9') || (whole && i == 0 && c == '-')) out += c;
    }
    return out;
}

// Every token yields an operator, so malformed input still makes an expression to solve. An
// unknown token goes by its first byte: "*" is 42, and 42 % 4 = 2 means multiplication. The
// indices follow the order of "+-x/", which the expression text below relies on.
int operator_index(std::string_view tok) {
    if (tok == "+") return 0;
    if (tok == "-") return 1;
    if (tok == "x") return 2;
    if (tok == "/") return 3;
    return tok.empty() ? 0 : static_cast<unsigned char>(tok[0]) % 4;
}

// Euclid's algorithm. Only the sign of a is dropped, so b must be positive; the caller has checked
// that for the denominator. With a = 0 it returns b, which makes 0/1 the one reduced form of zero.
long long gcd_ll(long long a, long long b) {
    if (a < 0) a = -a;
    while (b != 0) {
        const long long r = a % b;
        a = b;
        b = r;
    }
    return a;
}

// The value of a hexadecimal digit in either case, or -1, which the escape check below takes as
// broken.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The characters JavaScript's encodeURIComponent leaves as they are; any other byte has to arrive
// as a percent escape.
bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           std::string_view("-_.!~*'()").find(static_cast<char>(c)) != std::string_view::npos;
}

// The URL must be the fixed prefix and an encoded body that decodes back to the plain text.
void check_mailto(const std::string& plain, const std::string& expr) {
    const std::string url = quotivo::mailto_url(plain);
    const std::string_view prefix = "mailto: ?subject=Quotivo&body=";
    FUZZ_CHECK(url.compare(0, prefix.size(), prefix) == 0, "%s: mailto URL starts %s", expr.c_str(),
               fuzz::quoted(url.substr(0, 40)).c_str());
    std::string decoded;
    for (std::size_t i = prefix.size(); i < url.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        if (c == '%') {
            // Both digits must lie inside the URL, so a "%4" at the very end counts as broken
            // instead of being read past. "%0A" gives 0 and 10, hence byte 10, a line feed.
            const int hi = i + 2 < url.size() ? hex_digit(url[i + 1]) : -1;
            const int lo = i + 2 < url.size() ? hex_digit(url[i + 2]) : -1;
            FUZZ_CHECK(hi >= 0 && lo >= 0, "%s: broken escape at %zu of %s", expr.c_str(), i,
                       fuzz::quoted(url).c_str());
            decoded += static_cast<char>(hi * 16 + lo);
            // Steps over the two digits; the loop's own increment steps over the percent sign.
            i += 2;
        } else {
            // A raw "&" would end the body parameter and a raw blank would break the URL, so
            // decoding alone is not enough: the byte must also have been allowed to stand
            // unescaped.
            FUZZ_CHECK(unreserved(c), "%s: unencoded byte 0x%02x in the mailto body", expr.c_str(),
                       c);
            decoded += static_cast<char>(c);
        }
    }
    // Decoding works byte by byte, so a UTF-8 character comes back from its separate escapes and
    // the comparison covers it whole.
    FUZZ_CHECK(decoded == plain, "%s: mailto body decodes to %s, not %s", expr.c_str(),
               fuzz::quoted(decoded).c_str(), fuzz::quoted(plain).c_str());
}

// Takes the page apart at its known head and foot, then checks what lies between them. The content
// check is only meaningful once both ends have matched.
void check_page(const std::string& text, const quotivo::page_head& head, const std::string& expr) {
    const std::string page = quotivo::page_document(text, head);
    const std::string start = head.m_header + head.m_header1;
    const std::string end = "<br><br><br><br><br>" + head.m_footter1;
    // The size is tested first: it keeps the subtractions here and below from wrapping around, and
    // keeps head and foot from matching the same bytes twice.
    FUZZ_CHECK(page.size() >= start.size() + end.size() &&
                   page.compare(0, start.size(), start) == 0 &&
                   page.compare(page.size() - end.size(), end.size(), end) == 0,
               "%s: page is not head + content + foot", expr.c_str());
    // A view into page, which outlives it in this function.
    const std::string_view content(page.data() + start.size(),
                                   page.size() - start.size() - end.size());
    FUZZ_CHECK(content.find('\n') == std::string_view::npos,
               "%s: line feed left in page content %s", expr.c_str(),
               fuzz::quoted(content).c_str());
    // HTML folds a run of plain blanks into one, so spacing must not depend on them. Runs of two
    // still pass.
    FUZZ_CHECK(content.find("   ") == std::string_view::npos,
               "%s: three blanks left in page content %s", expr.c_str(),
               fuzz::quoted(content).c_str());
}

}  // namespace

// Builds one expression, gives it to the solver and to the reference, and compares outcome, value
// and decimal in that order. The texts the solver produced then go through the page, e-mail and
// URL checks, whatever the outcome was.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 5) return 0;
    quotivo::solve_input in;
    in.rows = 2 + data[0] % 5;
    // One byte carries two choices: the remainder by 3 is the style and the quotient picks the
    // theme, so 7 means style 1 and theme index 2 before the wrap to the number of themes.
    const int theme = (data[3] / 3) % quotivo::mg_theme_number;
    const int language = data[4] % quotivo::mg_language_number;
    const quotivo::solve_settings settings = quotivo::solve_settings_for(
        language, data[1] % 9, quotivo::prepare_RF(data[2] % 10), data[3] % 3);

    const auto tokens =
        split(std::string_view(reinterpret_cast<const char*>(data + 5), size - 5), ' ');
    reference::row rows[quotivo::mg_fractions_max];
    for (int k = 0; k < in.rows; ++k) {
        // Operands sit at even token positions and operators at odd ones: row 1 is token 2, and
        // the operator after it is token 3.
        const std::size_t t = 2 * static_cast<std::size_t>(k);
        const auto fields =
            t < tokens.size() ? split(tokens[t], ',') : std::vector<std::string_view>{};
        // Missing fields become empty and fields beyond the third are ignored, so a short input
        // still fills every row.
        for (int f = 0; f < quotivo::mg_num; ++f)
            in.fields[k][f] =
                keypad_field(f < static_cast<int>(fields.size()) ? fields[f] : "", f == 0);
        // The reference gets the texts after cutting, the same ones the solver gets, so a
        // difference can only come from the calculation.
        rows[k] = {in.fields[k][0], in.fields[k][1], in.fields[k][2]};
        // The last row has no operator after it; a missing token counts as +.
        if (k + 1 < in.rows)
            in.operators[k] = t + 1 < tokens.size() ? operator_index(tokens[t + 1]) : 0;
    }

    // Rebuilt from the fields as cut, so a failure message shows the expression that was solved
    // and not the raw input.
    std::string expr;
    for (int k = 0; k < in.rows; ++k) {
        if (k > 0) expr += std::string(" ") + "+-x/"[in.operators[k - 1]] + " ";
        expr += in.fields[k][0] + "," + in.fields[k][1] + "," + in.fields[k][2];
    }

    const quotivo::solve_result res = quotivo::calculate(in, settings);
    const auto want = reference::evaluate(rows, in.rows, in.operators.data());
    using quotivo::solve_outcome;
    using reference::verdict;

    if (res.outcome != solve_outcome::solved)
        FUZZ_CHECK(res.history_line.empty(), "%s: no solution, yet the history line %s",
                   expr.c_str(), fuzz::quoted(res.history_line).c_str());

    switch (want.kind) {
    case verdict::refused:
        FUZZ_CHECK(res.outcome == solve_outcome::refused, "%s: must be refused, outcome %d",
                   expr.c_str(), static_cast<int>(res.outcome));
        break;
    case verdict::bare_zero:
        FUZZ_CHECK(res.outcome == solve_outcome::bare_zero && res.mg_result == "0",
                   "%s: must be the bare zero, outcome %d, text %s", expr.c_str(),
                   static_cast<int>(res.outcome), fuzz::quoted(res.mg_result).c_str());
        break;
    case verdict::nothing:
        FUZZ_CHECK(res.outcome == solve_outcome::nothing, "%s: nothing to solve, outcome %d",
                   expr.c_str(), static_cast<int>(res.outcome));
        break;
    case verdict::value:
    case verdict::unknown:
        // Refusing is still right when an intermediate goes beyond fifteen digits.
        FUZZ_CHECK(res.outcome == solve_outcome::solved || res.outcome == solve_outcome::refused,
                   "%s: a value or a refusal expected, outcome %d", expr.c_str(),
                   static_cast<int>(res.outcome));
        break;
    }

    // Covers every refusal, including one given where the reference found a value. The error text
    // has to come last, but other text may precede it.
    if (res.outcome == solve_outcome::refused) {
        const std::string& err = settings.error_text;
        FUZZ_CHECK(
            res.mg_result.size() >= err.size() &&
                res.mg_result.compare(res.mg_result.size() - err.size(), err.size(), err) == 0,
            "%s: refused without the error text: %s", expr.c_str(),
            fuzz::quoted(res.mg_result).c_str());
    }

    if (res.outcome == solve_outcome::solved) {
        const double n = res.result.numerator, d = res.result.denominator;
        // Comes first because the casts to integers below lose nothing only for whole numbers.
        FUZZ_CHECK(fuzz::integral(n) && fuzz::integral(d) && d > 0,
                   "%s: result %.17g/%.17g is no fraction with a positive denominator",
                   expr.c_str(), n, d);
        // Six extended numerators within fifteen digits sum below 2^53: the result is exact.
        FUZZ_CHECK(std::fabs(n) <= 9007199254740992.0 && d <= quotivo::mg_nMax,
                   "%s: result %.17g/%.17g beyond what is exact", expr.c_str(), n, d);
        // 6/4 has the common divisor 2 and fails; 0/5 has 5 and fails as well.
        FUZZ_CHECK(gcd_ll(static_cast<long long>(n), static_cast<long long>(d)) == 1,
                   "%s: result %.17g/%.17g not reduced", expr.c_str(), n, d);
        if (want.kind == verdict::value)
            FUZZ_CHECK(n == static_cast<double>(want.value.num) &&
                           d == static_cast<double>(want.value.den),
                       "%s: result %.17g/%.17g, exact value %lld/%lld", expr.c_str(), n, d,
                       static_cast<long long>(want.value.num),
                       static_cast<long long>(want.value.den));
        FUZZ_CHECK(!res.history_line.empty() && !res.mg_result.empty(),
                   "%s: solved without a solution or a history line", expr.c_str());

        // The decimal value, rounded once from the exact fraction, ends the history line.
        if (d > 1) {
            const auto want_dec = plain_reference::decimal_expected(
                static_cast<std::int64_t>(n), static_cast<std::int64_t>(d), settings.dp_max);
            // The sign tells whether digits were lost: 1/3 has no finite decimal, while 1/4 is
            // exact from two places on.
            const std::string suffix =
                want_dec.approximate ? " ≈ " + want_dec.w : " = " + want_dec.v;
            const std::string& h = res.history_line;
            FUZZ_CHECK(h.size() >= suffix.size() &&
                           h.compare(h.size() - suffix.size(), suffix.size(), suffix) == 0,
                       "%s: history line %s, the decimal value is %s", expr.c_str(),
                       fuzz::quoted(h).c_str(), fuzz::quoted(suffix).c_str());
            // The solver must report the places the reference arrived at, which need not be the
            // maximum that was set.
            FUZZ_CHECK(res.m_DP_max == want_dec.places, "%s: %d places, %d expected", expr.c_str(),
                       res.m_DP_max, want_dec.places);
        }
        // The plain text says what the page shows: every side of every equation is the result.
        if (settings.res_format == 2) {
            const plain_reference::q exact{static_cast<plain_reference::i128>(n),
                                           static_cast<plain_reference::i128>(d)};
            for (const auto& [text, history] :
                 {std::pair{&res.mg_result, false}, std::pair{&res.history_line, true}}) {
                // No signature is passed here, so only the solution's own text is searched for
                // sides that differ from the result.
                const auto wrong = plain_reference::false_side(quotivo::email_text(*text, nullptr),
                                                               exact, history);
                FUZZ_CHECK(!wrong, "%s: %s", expr.c_str(), wrong.value_or("").c_str());
            }
        }
    }

    // What the screen and the e-mail hand-off do with the text.
    const quotivo::page_head head = quotivo::update_header_font(
        std::string(quotivo::mga_color[theme].btnovercolor), settings.res_format);
    const quotivo::signature sig{"quotivo.example", "Quotivo - fractions, step by step"};
    // Runs for refusals and the bare zero too; an empty text has nothing to show or send.
    for (const std::string* text : {&res.mg_result, &res.history_line}) {
        if (text->empty()) continue;
        check_page(*text, head, expr);
        const std::string plain = quotivo::email_text(*text, &sig);
        FUZZ_CHECK(plain.find_first_of("<>") == std::string::npos,
                   "%s: tag left in the e-mail text %s", expr.c_str(), fuzz::quoted(plain).c_str());
        // Takes the same text that was just checked for tags, signature argument included.
        check_mailto(plain, expr);
    }
    return 0;
}
