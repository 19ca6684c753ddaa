// Random expressions as the keypad can type them, checked against exact rational arithmetic.
#include "core/markup.hpp"
#include "core/solver.hpp"
#include "reference.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <sstream>
#include <string>

namespace quotivo {
namespace {

using reference::verdict;

// What the engine must answer: the exact reference's verdict, with its refusals told apart and
// the engine's fifteen-digit limits applied.
enum class expected { solved, invalid, division_by_zero, bare_zero, nothing, too_large };

using typed_row = reference::row;

// Maps the reference's verdict to the engine's answer. The value and unknown verdicts leave the
// switch together, because the size limits below must be applied to both.
expected expected_of(const reference::expression_answer& a) {
    switch (a.kind) {
    case verdict::refused:
        return a.by_zero ? expected::division_by_zero : expected::invalid;
    case verdict::bare_zero:
        return expected::bare_zero;
    case verdict::nothing:
        return expected::nothing;
    case verdict::value:
    case verdict::unknown:
        break;
    }
    // This test has to come first: an unknown verdict is acceptable when the engine refuses the
    // size anyway, and counts as a failure only after that.
    if (reference::beyond_engine(a)) return expected::too_large;
    // The engine's limits keep every value it solves within what the reference follows.
    EXPECT_EQ(a.kind, verdict::value) << "the reference lost a value the engine keeps";
    return expected::solved;
}

std::string digits(std::mt19937_64& g, int len) {
    std::string s;
    for (int i = 0; i < len; ++i) s.push_back(static_cast<char>('0' + g() % 10));
    return s;
}

// Mostly short numbers; now and then the keypad's full seven characters.
std::string number(std::mt19937_64& g, int max_len = 7) {
    const unsigned r = g() % 100;
    // Sixty percent of the numbers have one digit, 28 percent two, and the rest from 3 to max_len.
    // max_len must be at least 3, since 2 would make the modulus zero.
    const int len = r < 60 ? 1 : (r < 88 ? 2 : 3 + static_cast<int>(g() % (max_len - 2)));
    return digits(g, len);
}

// The first seven shapes are fixed and the last mixes freely. Braced lists evaluate from left to
// right, so W, N and D draw from the generator in a fixed order and a seed reproduces its row.
typed_row random_row(std::mt19937_64& g) {
    switch (g() % 8) {
    case 0:
        return {"", "", ""};
    case 1:
        return {number(g), "", ""};
    case 2:
        // Six digits at most, because the minus takes one of the seven characters.
        return {std::string("-") + number(g, 6), "", ""};
    case 3:
        return {"", number(g), number(g)};
    case 4:
        return {number(g), number(g), number(g)};
    case 5:
        return {g() % 2 ? "-" : "-0", number(g), number(g)};
    case 6:
        return {std::string("-") + number(g, 6), number(g), number(g)};
    default: {
        // any mix the keypad can produce, valid or not
        auto field = [&g](bool sign) {
            const unsigned r = g() % 6;
            // Half of the draws are an empty field, "0" or "00". With the sign added below, the
            // whole part can also become "-", "-0" or "-00".
            std::string s = r == 0 ? "" : (r == 1 ? "0" : (r == 2 ? "00" : number(g, 6)));
            if (sign && g() % 3 == 0) s.insert(0, 1, '-');
            return s;
        };
        return {field(true), field(false), field(false)};
    }
    }
}

std::string describe(const std::vector<typed_row>& rows, const std::vector<int>& ops) {
    static const char* symbols[] = {"+", "-", "x", "/"};
    std::ostringstream os;
    for (size_t k = 0; k < rows.size(); ++k) {
        // Operator k - 1 stands before row k, so ops must hold at least one entry fewer than rows.
        if (k > 0) os << ' ' << symbols[ops[k - 1]] << ' ';
        os << '[' << rows[k].w << '|' << rows[k].n << '|' << rows[k].d << ']';
    }
    return os.str();
}

TEST(SolverRandom, MatchesExactArithmetic) {
    const std::uint64_t base_seed = 20240611;
    const int expressions = 4000;
    const solve_settings settings;
    const std::string div0 = "ERROR: DIVISION BY ZERO<br>" + settings.error_text;
    // Indexed by the value of expected, so its size and the closing loop must grow with that enum.
    int seen[6] = {};
    for (int i = 0; i < expressions; ++i) {
        // Each expression has its own generator, so the seed in the trace is enough to rebuild a
        // failing one without running those before it.
        const std::uint64_t seed = base_seed + static_cast<std::uint64_t>(i);
        std::mt19937_64 g(seed);
        // From 2 to 6 rows, joined by 1 to 5 operators.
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

        const auto answer = reference::evaluate(rows.data(), count, ops.data());
        const expected want = expected_of(answer);
        // Counted before the engine runs, so the tally describes what the generator produced and
        // not what the engine answered.
        ++seen[static_cast<int>(want)];
        const solve_result got = calculate(in, settings);
        switch (want) {
        case expected::solved:
            ASSERT_EQ(got.outcome, solve_outcome::solved) << got.mg_result;
            ASSERT_EQ(got.result.numerator, static_cast<double>(answer.value.num));
            ASSERT_EQ(got.result.denominator, static_cast<double>(answer.value.den));
            ASSERT_FALSE(got.history_line.empty());
            // A result already over rf_round, or zero, is not checked for a rounding line.
            if (answer.value.den != settings.rf_round && answer.value.num != 0) {
                // The rounding line shows the reference's nearest multiple, printed the same way.
                const reference::rational q = reference::nearest(answer.value, settings.rf_round);
                const exact_fraction e{static_cast<std::int64_t>(q.num),
                                       static_cast<std::int64_t>(q.den)};
                const std::string shown = display_value1(e, 0, true, markup_style{});
                // When the nearest multiple prints just like the result, m_rnd_result is left
                // unchecked.
                if (shown != display_value1(got.result, 0, true, markup_style{})) {
                    ASSERT_EQ(got.m_rnd_result, shown);
                }
            }
            break;
        // The engine gives the same outcome and text for both, so only the reference can tell them
        // apart in the tally.
        case expected::invalid:
        case expected::too_large:
            ASSERT_EQ(got.outcome, solve_outcome::refused);
            ASSERT_EQ(got.mg_result, settings.error_text);
            break;
        case expected::division_by_zero:
            ASSERT_EQ(got.outcome, solve_outcome::refused);
            ASSERT_EQ(got.mg_result, div0);
            break;
        case expected::bare_zero:
            ASSERT_EQ(got.outcome, solve_outcome::bare_zero);
            ASSERT_EQ(got.mg_result, "0");
            break;
        case expected::nothing:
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
