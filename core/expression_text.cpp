#include "core/expression_text.hpp"

#include <array>

namespace quotivo {

namespace {

using fields = std::array<std::string, mg_num>;

// The keypad types digits into every field and a minus only at the front of the whole part,
// at most 7 characters a field. An empty text is fine; the reason otherwise.
std::string check_field(const std::string& text, int field, int operand, const std::string& arg,
                        quote_fn quote) {
    static constexpr const char* names[] = {"whole part", "numerator", "denominator"};
    const std::string where =
        "operand " + std::to_string(operand) + " " + quote(arg) + ": the " + names[field];
    if (text.size() > 7) return where + " has more than 7 characters";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') continue;
        if (c == '-' && field == 0 && i == 0) continue;
        if (c == '-')
            return where +
                   " holds a minus sign, which may stand only at the front of the whole part";
        return where + " holds a character other than a digit";
    }
    return {};
}

std::optional<fields> parse_operand(const std::string& arg, int operand, quote_fn quote,
                                    std::string& error) {
    fields f;
    const auto fail = [&](const std::string& why) {
        error = "operand " + std::to_string(operand) + " " + quote(arg) + ": " + why;
        return std::nullopt;
    };
    if (arg.find(',') != std::string::npos) {
        const std::size_t c1 = arg.find(',');
        const std::size_t c2 = arg.find(',', c1 + 1);
        if (c2 == std::string::npos || arg.find(',', c2 + 1) != std::string::npos)
            return fail("write the three fields as W,N,D with exactly two commas");
        f = {arg.substr(0, c1), arg.substr(c1 + 1, c2 - c1 - 1), arg.substr(c2 + 1)};
    } else {
        std::vector<std::string> words;
        std::size_t i = 0;
        while (i < arg.size()) {
            while (i < arg.size() && arg[i] == ' ') ++i;
            const std::size_t start = i;
            while (i < arg.size() && arg[i] != ' ') ++i;
            if (i > start) words.push_back(arg.substr(start, i - start));
        }
        if (words.empty()) return fail("empty operand (write ,, for an empty row)");
        if (words.size() > 2) return fail("expected W, N/D or \"W N/D\"");
        std::string fraction_part;
        if (words.size() == 2) {
            f[0] = words[0];
            fraction_part = words[1];
            if (fraction_part.find('/') == std::string::npos) return fail("expected \"W N/D\"");
        } else if (words[0].find('/') != std::string::npos) {
            fraction_part = words[0];
            if (fraction_part[0] == '-') {  // -3/4: the sign goes to the whole part
                f[0] = "-";
                fraction_part.erase(0, 1);
            }
        } else {
            f[0] = words[0];
        }
        if (!fraction_part.empty()) {
            const std::size_t slash = fraction_part.find('/');
            if (fraction_part.find('/', slash + 1) != std::string::npos)
                return fail("more than one \"/\"");
            f[1] = fraction_part.substr(0, slash);
            f[2] = fraction_part.substr(slash + 1);
        }
    }
    for (int k = 0; k < mg_num; ++k) {
        error = check_field(f[std::size_t(k)], k, operand, arg, quote);
        if (!error.empty()) return std::nullopt;
    }
    return f;
}

int operator_index(std::string_view op) {
    if (op == "+") return 0;
    if (op == "-") return 1;
    if (op == "x" || op == "×") return 2;
    if (op == "/" || op == "÷") return 3;
    return -1;
}

parsed_expression refused(std::string why) {
    parsed_expression p;
    p.error = std::move(why);
    return p;
}

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

parsed_expression parse_expression_terms(const std::vector<std::string>& terms, quote_fn quote) {
    solve_input in;
    if (terms.empty()) return refused("no operands (try --help)");
    if (terms.size() % 2 == 0) return refused("an operand is missing after " + quote(terms.back()));
    const std::size_t count = (terms.size() + 1) / 2;
    if (count < 2) return refused("at least 2 operands are needed");
    if (count > static_cast<std::size_t>(mg_fractions_max))
        return refused("at most 6 operands are possible");
    in.rows = static_cast<int>(count);
    for (std::size_t k = 0; k < count; ++k) {
        std::string error;
        const std::optional<fields> f =
            parse_operand(terms[2 * k], static_cast<int>(k + 1), quote, error);
        if (!f) return refused(error);
        in.fields[k] = *f;
        if (k + 1 < count) {
            const int op = operator_index(terms[2 * k + 1]);
            if (op < 0)
                return refused("operator " + std::to_string(k + 1) + " " + quote(terms[2 * k + 1]) +
                               ": expected + - x × / ÷");
            in.operators[k] = op;
        }
    }
    parsed_expression p;
    p.input = in;
    return p;
}

parsed_expression parse_expression_text(std::string_view text, quote_fn quote) {
    // Far more than six full operands: anything longer is not an expression.
    if (text.size() > 400) return refused("the text is too long for an expression");
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && is_blank(text[i])) ++i;
        const std::size_t start = i;
        while (i < text.size() && !is_blank(text[i])) ++i;
        if (i > start) words.emplace_back(text.substr(start, i - start));
    }
    bool solve = false;
    if (!words.empty() && words.back().size() > 1 && words.back().back() == '=') {
        words.back().pop_back();
        solve = true;
    } else if (!words.empty() && words.back() == "=") {
        words.pop_back();
        solve = true;
    }
    if (words.empty()) return refused("no expression");

    // An operand is one word, or two for a mixed number ("1 1/2"); then an operator.
    std::vector<std::string> terms;
    bool want_operand = true;
    bool may_continue = false;  // the operand so far is one word without "/"
    for (std::string& w : words) {
        if (w == "*") w = "x";
        if (want_operand) {
            terms.push_back(w);
            want_operand = false;
            may_continue = w.find('/') == std::string::npos && w.find(',') == std::string::npos;
        } else if (may_continue && operator_index(w) < 0 && w.find('/') != std::string::npos) {
            terms.back() += " " + w;
            may_continue = false;
        } else {
            terms.push_back(w);
            want_operand = true;
        }
    }
    parsed_expression p = parse_expression_terms(terms, quote);
    p.solve = solve;
    return p;
}

}  // namespace quotivo
