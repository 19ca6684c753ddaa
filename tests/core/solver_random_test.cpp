// Random expressions as the keypad can type them, checked against exact rational arithmetic.
#include "core/solver.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <sstream>
#include <string>

namespace quotivo {
namespace {

using i128 = __int128;
constexpr i128 limit = 999999999999999;  // fifteen nines

i128 gcd(i128 a, i128 b)
{
    if (a < 0) a = -a;
    if (b < 0) b = -b;
    while (b != 0) {
        const i128 t = a % b;
        a = b;
        b = t;
    }
    return a;
}

i128 abs128(i128 a) { return a < 0 ? -a : a; }

struct rational {
    i128 n = 0, d = 1;
    static rational make(i128 n, i128 d)
    {
        if (d < 0) n = -n, d = -d;
        const i128 g = gcd(n, d);
        if (g > 1) n /= g, d /= g;
        if (n == 0) d = 1;
        return {n, d};
    }
};

enum class verdict { solved, invalid, division_by_zero, bare_zero, nothing, too_large };

struct reference_result {
    verdict v = verdict::solved;
    rational value;
};

struct typed_row {
    std::string w, n, d;
};

bool all_zeros(const std::string& s)
{
    return s.find_first_not_of('0') == std::string::npos;
}
i128 digits_value(const std::string& s)
{
    i128 v = 0;
    for (char c : s) v = v * 10 + (c - '0');
    return v;
}

// The operand rules, restated for keypad texts (digits; W may start with one '-').
std::optional<rational> read_row(const typed_row& r)
{
    const bool w_present = !r.w.empty() && r.w != "-";
    if (r.n.empty() && !r.d.empty()) return std::nullopt;
    if (!r.d.empty() && all_zeros(r.d)) return std::nullopt;
    if (w_present && !r.n.empty() && (all_zeros(r.n) || r.d.empty())) return std::nullopt;
    const i128 den = r.d.empty() ? 1 : digits_value(r.d);
    const i128 num = r.n.empty() ? 0 : digits_value(r.n);
    const bool negative = !r.w.empty() && r.w[0] == '-';
    const i128 whole = digits_value(negative ? r.w.substr(1) : r.w);
    if (whole == 0) return rational::make(negative ? -num : num, den);
    return rational::make(negative ? -(whole * den + num) : whole * den + num, den);
}

// Exact value with × and ÷ before + and -, and where the engine must give up: a product
// (kept reduced) beyond fifteen digits, or over the common denominator a multiple or a
// scaled numerator beyond fifteen digits.
reference_result evaluate(const std::vector<typed_row>& rows, const std::vector<int>& ops)
{
    std::vector<std::optional<rational>> values;
    std::vector<bool> absent;
    for (const auto& r : rows) {
        auto v = read_row(r);
        if (!v) return {verdict::invalid, {}};
        values.push_back(v);
        absent.push_back(r.w.empty() && r.n.empty() && r.d.empty());
    }
    bool any = false, every_zero = true;
    for (size_t k = 0; k < rows.size(); ++k) {
        if (!absent[k]) any = true;
        if (absent[k] || values[k]->n != 0) every_zero = false;
    }
    if (!any) return {verdict::nothing, {}};
    for (size_t k = 1; k < rows.size(); ++k)
        if (!absent[k] && values[k]->n == 0 && ops[k - 1] == 3) return {verdict::division_by_zero, {}};
    if (every_zero) return {verdict::bare_zero, {}};

    // Present rows; the operator tying a row to the one before is the one right before it.
    // Rows missing at the start leave only a sign: the last operator before the first row.
    std::vector<rational> terms_in;
    std::vector<int> ops_in;
    for (size_t k = 0; k < rows.size(); ++k) {
        if (absent[k]) continue;
        rational v = *values[k];
        if (terms_in.empty()) {
            if (k > 0 && ops[k - 1] == 1) v.n = -v.n;
        } else {
            ops_in.push_back(ops[k - 1]);
        }
        terms_in.push_back(v);
    }

    bool beyond = false;
    std::vector<rational> terms{terms_in[0]};
    std::vector<int> signs{1};
    for (size_t k = 1; k < terms_in.size(); ++k) {
        const int op = ops_in[k - 1];
        if (op == 2 || op == 3) {
            rational& t = terms.back();
            const rational b = terms_in[k];
            const rational p = op == 2 ? rational::make(t.n * b.n, t.d * b.d) : rational::make(t.n * b.d, t.d * b.n);
            if (abs128(p.n) > limit || p.d > limit) beyond = true;
            t = p;
        } else {
            terms.push_back(terms_in[k]);
            signs.push_back(op == 0 ? 1 : -1);
        }
    }
    i128 lcm = 0;
    size_t nonzero = 0;
    for (const auto& t : terms) {
        if (t.n == 0) continue;
        ++nonzero;
        lcm = lcm == 0 ? t.d : lcm / gcd(lcm, t.d) * t.d;
        if (lcm > limit) beyond = true;
    }
    if (!beyond && nonzero > 1) {
        for (const auto& t : terms)
            if (t.n != 0 && abs128(t.n * (lcm / t.d)) > limit) beyond = true;
    }
    if (beyond) return {verdict::too_large, {}};

    rational sum{0, 1};
    for (size_t k = 0; k < terms.size(); ++k) {
        const rational t{signs[k] * terms[k].n, terms[k].d};
        sum = rational::make(sum.n * t.d + t.n * sum.d, sum.d * t.d);
    }
    // The result may pass fifteen digits; its nearest twelfths (the default) may not pass 2^53.
    if (sum.d != 12 && sum.n != 0) {
        const i128 twice = 2 * sum.n * 12 + sum.d;
        const i128 q = twice >= 0 ? twice / (2 * sum.d) : -((-twice + 2 * sum.d - 1) / (2 * sum.d));
        if (abs128(q) > (static_cast<i128>(1) << 53)) return {verdict::too_large, {}};
    }
    return {verdict::solved, sum};
}

std::string digits(std::mt19937_64& g, int len)
{
    std::string s;
    for (int i = 0; i < len; ++i) s.push_back(static_cast<char>('0' + g() % 10));
    return s;
}

// Mostly short numbers; now and then the keypad's full seven characters.
std::string number(std::mt19937_64& g, int max_len = 7)
{
    const unsigned r = g() % 100;
    const int len = r < 60 ? 1 : (r < 88 ? 2 : 3 + static_cast<int>(g() % (max_len - 2)));
    return digits(g, len);
}

typed_row random_row(std::mt19937_64& g)
{
    switch (g() % 8) {
    case 0: return {"", "", ""};
    case 1: return {number(g), "", ""};
    case 2: return {std::string("-") + number(g, 6), "", ""};
    case 3: return {"", number(g), number(g)};
    case 4: return {number(g), number(g), number(g)};
    case 5: return {g() % 2 ? "-" : "-0", number(g), number(g)};
    case 6: return {std::string("-") + number(g, 6), number(g), number(g)};
    default: {
        // any mix the keypad can produce, valid or not
        auto field = [&g](bool sign) {
            const unsigned r = g() % 6;
            std::string s = r == 0 ? "" : (r == 1 ? "0" : (r == 2 ? "00" : number(g, 6)));
            if (sign && g() % 3 == 0) s.insert(0, 1, '-');
            return s;
        };
        return {field(true), field(false), field(false)};
    }
    }
}

std::string describe(const std::vector<typed_row>& rows, const std::vector<int>& ops)
{
    static const char* symbols[] = {"+", "-", "x", "/"};
    std::ostringstream os;
    for (size_t k = 0; k < rows.size(); ++k) {
        if (k > 0) os << ' ' << symbols[ops[k - 1]] << ' ';
        os << '[' << rows[k].w << '|' << rows[k].n << '|' << rows[k].d << ']';
    }
    return os.str();
}

TEST(SolverRandom, MatchesExactArithmetic)
{
    const std::uint64_t base_seed = 20240611;
    const int expressions = 4000;
    const solve_settings settings;
    const std::string div0 = "ERROR: DIVISION BY ZERO<br>" + settings.error_text;
    int seen[6] = {};
    for (int i = 0; i < expressions; ++i) {
        const std::uint64_t seed = base_seed + static_cast<std::uint64_t>(i);
        std::mt19937_64 g(seed);
        const int count = 2 + static_cast<int>(g() % 5);
        std::vector<typed_row> rows;
        std::vector<int> ops;
        solve_input in;
        in.rows = count;
        for (int k = 0; k < count; ++k) {
            rows.push_back(random_row(g));
            in.fields[k] = {rows[k].w, rows[k].n, rows[k].d};
        }
        for (int k = 0; k + 1 < count; ++k) {
            ops.push_back(static_cast<int>(g() % 4));
            in.operators[k] = ops.back();
        }
        SCOPED_TRACE(testing::Message() << "seed " << seed << ": " << describe(rows, ops));

        const reference_result want = evaluate(rows, ops);
        ++seen[static_cast<int>(want.v)];
        const solve_result got = calculate(in, settings);
        switch (want.v) {
        case verdict::solved:
            ASSERT_EQ(got.outcome, solve_outcome::solved) << got.mg_result;
            ASSERT_EQ(got.result.numerator, static_cast<double>(want.value.n));
            ASSERT_EQ(got.result.denominator, static_cast<double>(want.value.d));
            ASSERT_FALSE(got.history_line.empty());
            break;
        case verdict::invalid:
        case verdict::too_large:
            ASSERT_EQ(got.outcome, solve_outcome::refused);
            ASSERT_EQ(got.mg_result, settings.error_text);
            break;
        case verdict::division_by_zero:
            ASSERT_EQ(got.outcome, solve_outcome::refused);
            ASSERT_EQ(got.mg_result, div0);
            break;
        case verdict::bare_zero:
            ASSERT_EQ(got.outcome, solve_outcome::bare_zero);
            ASSERT_EQ(got.mg_result, "0");
            break;
        case verdict::nothing:
            ASSERT_EQ(got.outcome, solve_outcome::nothing);
            ASSERT_EQ(got.mg_result, "");
            break;
        }
    }
    // the generator must reach every kind of answer, or the comparison proves little
    for (int v = 0; v < 6; ++v) EXPECT_GT(seen[v], 0) << "verdict " << v << " never produced";
}

}  // namespace
}  // namespace quotivo
