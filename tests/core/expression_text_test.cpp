// An expression as one line of text, as a paste brings it: what it fills in, and
// why anything else is refused. The command line reads its terms with the same code.
#include <gtest/gtest.h>

#include <string>

#include "core/expression_text.hpp"
#include "core/quoted_text.hpp"

namespace {

using quotivo::parse_expression_text;
using quotivo::parsed_expression;

std::string quoted(std::string_view s) { return quotivo::quoted_text(s); }

// "W,N,D|W,N,D ..." and the operators as indices, for short expectations.
std::string rows_of(const quotivo::solve_input& in) {
    std::string s;
    for (int k = 0; k < in.rows; ++k) {
        if (k) s += "|";
        s += in.fields[k][0] + "," + in.fields[k][1] + "," + in.fields[k][2];
    }
    s += " ";
    for (int k = 0; k + 1 < in.rows; ++k) s += std::to_string(in.operators[k]);
    return s;
}

TEST(ExpressionText, AcceptedTexts) {
    struct accepted {
        const char* text;
        const char* rows;
        bool solve;
    };
    const accepted cases[] = {
        {"1 1/2 + 3/4 x -2", "1,1,2|,3,4|-2,, 02", false},
        {"1/2 + 1/3 =", ",1,2|,1,3 0", true},
        {"1/2 + 1/3=", ",1,2|,1,3 0", true},
        {"-1,4,5 + ,3,4 - ,1,2", "-1,4,5|,3,4|,1,2 01", false},
        {"-3/4 ÷ 2 × 5 / 7 * 1", "-,3,4|2,,|5,,|7,,|1,, 3232", false},
        {"  2 1/3\tx 3/4\n", "2,1,3|,3,4 2", false},
        {"1 + 2 + 3 + 4 + 5 + 6 =", "1,,|2,,|3,,|4,,|5,,|6,, 00000", true},
        {"1234567 - 1/7654321", "1234567,,|,1,7654321 1", false},
        {"- + 1", "-,,|1,, 0", false},    // a lone minus is a whole part the keypad can type
        {"1/ + /2", ",1,|,,2 0", false},  // half fractions too: the solver has the word on them
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const parsed_expression p = parse_expression_text(c.text, quoted);
        ASSERT_TRUE(p.input) << p.error;
        EXPECT_EQ(rows_of(*p.input), c.rows);
        EXPECT_EQ(p.solve, c.solve);
        EXPECT_TRUE(p.error.empty());
    }
}

TEST(ExpressionText, RefusedTextsSayWhy) {
    struct refused {
        const char* text;
        const char* names;  // what the reason must name
    };
    const refused cases[] = {
        {"", "no expression"},
        {"  \n ", "no expression"},
        {"=", "no expression"},
        {"1 + 2 + 3 + 4 + 5 + 6 + 7", "at most 6"},
        {"5", "at least 2"},
        {"1 +", "missing"},
        {"a + 1", "operand 1"},
        {"1 + 2b", "operand 2"},
        {"12345678 + 1", "more than 7"},
        {"1 + 1/12345678", "more than 7"},
        {"1 1/2/3 + 1", "more than one"},
        {"1 2 3 + 1", "operator 1"},
        {"1 2 + 1", "missing"},
        {"1/2+1/3", "at least 2"},  // operators stand between blanks
        {"1 ? 2", "operator 1"},
        {"1,2 + 3", "two commas"},
        {"1 + 1-", "minus sign"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const parsed_expression p = parse_expression_text(c.text, quoted);
        EXPECT_FALSE(p.input);
        EXPECT_NE(p.error.find(c.names), std::string::npos) << p.error;
        EXPECT_EQ(p.error.find('\n'), std::string::npos) << p.error;
    }
}

TEST(ExpressionText, ALongTextIsRefusedBeforeItIsRead) {
    const std::string huge(100000, '9');
    const parsed_expression p = parse_expression_text(huge + " + 1", quoted);
    EXPECT_FALSE(p.input);
    EXPECT_LT(p.error.size(), 200u);
}

}  // namespace
