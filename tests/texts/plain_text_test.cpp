// The plain text of solutions read as a reader would: every side of every equation evaluates
// to the result.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/email.hpp"
#include "core/solver.hpp"
#include "plain_reference.hpp"
#include "settings/engine_settings.hpp"
#include "settings/messages.hpp"

namespace {

using namespace plain_reference;

// Returns the number of sides read, so that the caller can tell a true text from one in which
// nothing was found to check. EXPECT is needed here, since the fatal ASSERT macros work only in
// functions returning void.
int check_equations(const std::string& plain, const q& result, bool history) {
    int sides = 0;
    const auto wrong = false_side(plain, result, history, &sides);
    EXPECT_FALSE(wrong) << wrong.value_or("");
    return sides;
}

// Needs max_len of at least 3, as the remainder below is taken by max_len - 2.
std::string number(std::mt19937_64& g, int max_len) {
    const unsigned r = g() % 100;
    // 55 in 100 numbers have one digit, 30 have two and the rest 3 to max_len: for 7 that is 3
    // plus 0 to 4.
    const int len =
        r < 55 ? 1 : (r < 85 ? 2 : 3 + static_cast<int>(g() % static_cast<unsigned>(max_len - 2)));
    // The first digit is 1 to 9, so no denominator made from this is zero.
    std::string s(1, static_cast<char>('1' + g() % 9));
    for (int i = 1; i < len; ++i) s.push_back(static_cast<char>('0' + g() % 10));
    return s;
}

// The parts are whole number, numerator and denominator. A sign stands in the first, even alone
// before a bare fraction.
std::array<std::string, 3> random_operand(std::mt19937_64& g) {
    switch (g() % 7) {
    case 0:
        return {number(g, 7), "", ""};
    case 1:
        return {"-" + number(g, 6), "", ""};
    case 2:
        return {"", number(g, 4), number(g, 4)};
    case 3:
        return {"-", number(g, 4), number(g, 4)};
    case 4:
        return {number(g, 3), number(g, 3), number(g, 3)};
    case 5:
        return {"-" + number(g, 3), number(g, 3), number(g, 3)};
    default:
        return {"", "", ""};  // an empty row now and then
    }
}

TEST(PlainText, EveryEquationOfASolutionReadsTrue) {
    std::mt19937_64 g(20261223);
    int solved = 0, sides = 0;
    // Stops at 600 solved inputs, or after 1500 tries if many are refused.
    for (int i = 0; i < 1500 && solved < 600; ++i) {
        quotivo::solve_input in;
        in.rows = 2 + static_cast<int>(g() % 5);
        for (int k = 0; k < in.rows; ++k) in.fields[k] = random_operand(g);
        for (int k = 0; k + 1 < in.rows; ++k) in.operators[k] = static_cast<int>(g() % 4);
        const int rounding = (g() % 3 == 0) ? 0 : 12;
        const int language = static_cast<int>(g() % quotivo::mg_language_number);
        // the error text in that language too; refused ones are skipped
        const quotivo::solve_settings s = quotivo::solve_settings_for(language, 3, rounding, 2);
        const quotivo::solve_result r = quotivo::calculate(in, s);
        if (r.outcome != quotivo::solve_outcome::solved) continue;
        ++solved;
        const q result{static_cast<i128>(r.result.numerator),
                       static_cast<i128>(r.result.denominator)};
        SCOPED_TRACE(quotivo::email_text(r.history_line, nullptr));
        sides += check_equations(quotivo::email_text(r.mg_result, nullptr), result, false);
        sides += check_equations(quotivo::email_text(r.history_line, nullptr), result, true);
        // One bad solution is enough; more would bury its trace.
        if (testing::Test::HasFailure()) break;
    }
    EXPECT_GE(solved, 300);
    // Guards against a reader that finds no equations and so passes everything.
    EXPECT_GT(sides, 4 * solved);
}

}  // namespace
