// An expression as a paste brings it: what it fills in, and why anything else is refused,
// with the piece of the text at fault as it was typed. The command line's strict reader of
// one term per argument shares the operand check and the reasons.
#include <gtest/gtest.h>

#include <string>

#include "core/expression_text.hpp"

namespace {

using quotivo::expression_refusal;
using quotivo::parse_expression_terms;
using quotivo::parse_pasted_text;
using quotivo::parsed_expression;
using quotivo::refusal_kind;
using quotivo::refusal_text;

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

TEST(PastedText, ReadsWhatPeopleWrite) {
    struct accepted {
        const char* text;
        const char* rows;
        bool solve;
    };
    const accepted cases[] = {
        {"1 1/2 + 3/4 x -2", "1,1,2|,3,4|-2,, 02", false},
        {"1/2 + 1/3 =", ",1,2|,1,3 0", true},
        {"1/2 + 1/3=", ",1,2|,1,3 0", true},
        {"1/2+1/3", ",1,2|,1,3 0", false},
        {"1/2+1/3=", ",1,2|,1,3 0", true},
        {"1/2 + 1/3 = \n", ",1,2|,1,3 0", true},
        {"1/2 : 1/3", ",1,2|,1,3 3", false},
        {"1/2:1/3", ",1,2|,1,3 3", false},
        {"2*3", "2,,|3,, 2", false},
        {"2x3 X 4", "2,,|3,,|4,, 22", false},
        {"1/2 / 1/4", ",1,2|,1,4 3", false},
        {"1/2÷1/4×3", ",1,2|,1,4|3,, 32", false},
        {"5 − 2", "5,,|2,, 1", false},  // U+2212, as typeset text has it
        {"5−2", "5,,|2,, 1", false},
        {"−3/4 + 1", "-,3,4|1,, 0", false},
        {"1 - -2", "1,,|-2,, 1", false},
        {"1--2", "1,,|-2,, 1", false},
        {"- 3/4 + 1", "-,3,4|1,, 0", false},
        {"\"1 1/2\" + 1/4", "1,1,2|,1,4 0", false},
        {"'-1 4/5' + “3/4” - „1/2“", "-1,4,5|,3,4|,1,2 01", false},
        {"\"1  1/2\"+1/4", "1,1,2|,1,4 0", false},
        {"-1,4,5 + ,3,4 - ,1,2", "-1,4,5|,3,4|,1,2 01", false},
        {"-3/4 ÷ 2 × 5 / 7 * 1", "-,3,4|2,,|5,,|7,,|1,, 3232", false},
        {"  2 1/3\tx 3/4\n", "2,1,3|,3,4 2", false},
        {"1/2\u00a0+\u00a01/3", ",1,2|,1,3 0", false},  // no-break spaces from a web page
        {"1 + 2 + 3 + 4 + 5 + 6 =", "1,,|2,,|3,,|4,,|5,,|6,, 00000", true},
        {"1234567 - 1/7654321", "1234567,,|,1,7654321 1", false},
        {"- + 1", "-,,|1,, 0", false},    // a lone minus is a whole part the keypad can type
        {"1/ + /2", ",1,|,,2 0", false},  // half fractions too: the solver has the word on them
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const parsed_expression p = parse_pasted_text(c.text);
        ASSERT_TRUE(p.input) << refusal_text(p.refusal);
        EXPECT_EQ(rows_of(*p.input), c.rows);
        EXPECT_EQ(p.solve, c.solve);
    }
    // each operand as typed, for what is said about it
    const parsed_expression p = parse_pasted_text("\"1 1/2\"+ - 3/4");
    ASSERT_TRUE(p.input);
    EXPECT_EQ(p.typed[0], "\"1 1/2\"");
    EXPECT_EQ(p.typed[1], "- 3/4");
}

TEST(PastedText, RefusesWhatTheKeypadCannotTypeAndSaysWhy) {
    struct refused {
        const char* text;
        refusal_kind kind;
        const char* fragment;  // the piece named, as typed
        const char* says;      // the whole reason
    };
    using K = refusal_kind;
    const refused cases[] = {
        {"", K::no_expression, "", "no expression"},
        {"  \n ", K::no_expression, "", "no expression"},
        {"=", K::no_expression, "", "no expression"},
        {"hello 1/0", K::letters, "hello",
         "operand 1 \"hello\": letters cannot be typed on the keypad"},
        {"1 + a", K::letters, "a", "operand 2 \"a\": letters cannot be typed on the keypad"},
        {"1 + 2b", K::letters, "2b", "operand 2 \"2b\": letters cannot be typed on the keypad"},
        {"0x1F + 1", K::letters, "1F", "operand 2 \"1F\": letters cannot be typed on the keypad"},
        {"1.5 + 1", K::character, "1.5", "operand 1 \"1.5\": \".\" cannot be typed on the keypad"},
        {"(1/2) + 1", K::character, "(1/2)",
         "operand 1 \"(1/2)\": \"(\" cannot be typed on the keypad"},
        {"1 + ½", K::character, "½", "operand 2 \"½\": \"½\" cannot be typed on the keypad"},
        {"\"1 + 2\" + 3", K::character, "\"1 + 2\"",
         "operand 1 \"\\\"1 + 2\\\"\": \"+\" cannot be typed on the keypad"},
        {"1 = 2", K::equals_not_at_end, "=", "\"=\" may stand only at the end"},
        {"\"1 1/2 + 1", K::unclosed_quote, "\"", "the quote mark \"\\\"\" is not closed"},
        {"1 + 2 + 3 + 4 + 5 + 6 + 7", K::too_many_operands, "", "at most 6 operands are possible"},
        {"5", K::too_few_operands, "", "at least 2 operands are needed"},
        {"5 =", K::too_few_operands, "", "at least 2 operands are needed"},
        {"1 +", K::operand_missing_after, "+", "an operand is missing after \"+\""},
        {"1 + × 2", K::operand_missing_after, "+", "an operand is missing after \"+\""},
        {"× 2 + 1", K::operand_missing_before, "×", "an operand is missing before \"×\""},
        {"1 + 1-", K::operand_missing_after, "-", "an operand is missing after \"-\""},
        {"1 2 3 + 1", K::operator_missing, "2", "an operator is missing before \"2\""},
        {"1/2 3/4", K::operator_missing, "3/4", "an operator is missing before \"3/4\""},
        {"12345678 + 1", K::field_too_long, "12345678",
         "operand 1 \"12345678\": the whole part has more than 7 characters"},
        {"1 + 1/12345678", K::field_too_long, "1/12345678",
         "operand 2 \"1/12345678\": the denominator has more than 7 characters"},
        {"1 1/2/3 + 1", K::slashes, "1 1/2/3", "operand 1 \"1 1/2/3\": more than one \"/\""},
        {"1,2 + 3", K::commas, "1,2",
         "operand 1 \"1,2\": write the three fields as W,N,D with exactly two commas"},
        {"1,-2,3 + 3", K::misplaced_minus, "1,-2,3",
         "operand 1 \"1,-2,3\": the numerator holds a minus sign, which may stand only at the "
         "front of the whole part"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const parsed_expression p = parse_pasted_text(c.text);
        EXPECT_FALSE(p.input);
        EXPECT_EQ(p.refusal.kind, c.kind);
        EXPECT_EQ(p.refusal.fragment, c.fragment);
        EXPECT_EQ(refusal_text(p.refusal), c.says);
    }
}

TEST(PastedText, ALongTextIsRefusedBeforeItIsRead) {
    const std::string huge(100000, '9');
    const parsed_expression p = parse_pasted_text(huge + " + 1");
    EXPECT_FALSE(p.input);
    EXPECT_EQ(p.refusal.kind, refusal_kind::too_long);
    EXPECT_LT(refusal_text(p.refusal).size(), 200u);
    // the blank lines of a copy around it do not count
    EXPECT_TRUE(parse_pasted_text(std::string(500, '\n') + "1 + 2" + std::string(500, ' ')).input);
}

// A fragment shown back is quoted and harmless, however it was typed.
TEST(PastedText, ReasonsQuoteTheFragmentSafely) {
    const parsed_expression p = parse_pasted_text("1 + 2\x1b[31m");
    ASSERT_FALSE(p.input);
    const std::string says = refusal_text(p.refusal);
    EXPECT_EQ(says.find('\x1b'), std::string::npos) << says;
    EXPECT_NE(says.find("\\x1b"), std::string::npos) << says;
    // the calculator's own error text follows an operand it refuses
    const expression_refusal r{refusal_kind::operand_refused, "1/0", {}, 2, -1, 0};
    EXPECT_EQ(refusal_text(r, "Incorrect value"), "operand 2 \"1/0\": Incorrect value");
}

// A quoted operand is shown back without its own quote marks, whichever pair it was typed in.
TEST(PastedText, FragmentsLoseTheirOwnQuoteMarks) {
    const std::pair<const char*, const char*> cases[] = {
        {"\"1 2\"", "1 2"},
        {"'1 2'", "1 2"},
        {"\u201e1 2\u201c", "1 2"},
        {"\u201c1 2\u201d", "1 2"},
        {"\u2018a\u2019", "a"},
        {"\"\"", ""},
        {"\"", "\""},
        {"1/2", "1/2"},
        {"\"1 2'", "\"1 2'"},
        {"", ""},
    };
    for (const auto& [typed, shown] : cases)
        EXPECT_EQ(quotivo::without_quotes(typed), shown) << typed;
}

// The command line keeps one term per argument: no blanks needed, none read around operators.
TEST(ExpressionTerms, StayStrict) {
    const parsed_expression ok = parse_expression_terms({"-1 4/5", "+", ",3,4", "÷", "2"});
    ASSERT_TRUE(ok.input) << refusal_text(ok.refusal);
    EXPECT_EQ(rows_of(*ok.input), "-1,4,5|,3,4|2,, 03");
    struct refused {
        std::vector<std::string> terms;
        const char* says;
    };
    const refused cases[] = {
        {{}, "no operands (try --help)"},
        {{"1", "*", "2"}, "operator 1 \"*\": expected + - x × / ÷"},
        {{"1+1/3", "+", "1"},
         "operand 1 \"1+1/3\": the numerator holds a character other than a digit"},
        {{"1", "+"}, "an operand is missing after \"+\""},
        {{"1", "+", ""}, "operand 2 \"\": empty operand (write ,, for an empty row)"},
    };
    for (const auto& c : cases) {
        const parsed_expression p = parse_expression_terms(c.terms);
        EXPECT_FALSE(p.input);
        EXPECT_EQ(refusal_text(p.refusal), c.says);
    }
}

}  // namespace
