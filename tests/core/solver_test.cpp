/*
 * Feeds typed rows and operators through calculate and compares the outcome, the page markup, the
 * history line and the rounded values with expected ones. The input helper turns row strings and
 * operator symbols into a solve_input, which the tests pass on with default or adjusted settings.
 * The first test spells its markup out by hand, and later ones build theirs from short helpers.
 * Tables then cover full pages, numeric results, refusals, long results and the effect of
 * settings.
 */
#include "core/solver.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expected_markup.hpp"

namespace quotivo {
namespace {

using namespace expected;

using row = std::array<std::string, 3>;

// Rows as typed (W, N, D) and the operators between them by symbol.
solve_input input(std::vector<row> rows, std::vector<std::string> ops) {
    // Operators are stored as indexes into mg_operations, so a symbol must be spelled as it is
    // there, "×" and "÷" included. One that matches no entry leaves the operator at its initial
    // value.
    solve_input in;
    // Empty rows count as well: 1/3 followed by an empty row is an input of two rows.
    in.rows = static_cast<int>(rows.size());
    for (size_t k = 0; k < rows.size(); ++k) in.fields[k] = rows[k];
    // Operator k joins rows k and k + 1, so ops is one entry shorter than rows.
    for (size_t k = 0; k < ops.size(); ++k) {
        for (int i = 0; i < 4; ++i)
            if (ops[k] == mg_operations[i].value) in.operators[k] = i;
    }
    return in;
}

// Changes only the decimal places. Rounding keeps its default, twelfths, unless a test sets
// rf_round itself.
solve_settings places(int dp) {
    solve_settings s;
    s.dp_max = dp;
    return s;
}

// Read from default settings, so the refusal table follows the default message if that changes.
const std::string error_text = solve_settings{}.error_text;

// The worked example, every character written out.
TEST(Solver, HalfPlusThirdFullPage) {
    const solve_result r = calculate(input({{"", "1", "2"}, {"", "1", "3"}}, {"+"}), {});
    ASSERT_EQ(r.outcome, solve_outcome::solved);
    const std::string half =
        "<div class=\"fraction\"><div class=\"numerator\">1</div><div class=\"divider\">/</div>"
        "<div class=\"denominator\">2</div></div>";
    const std::string third =
        "<div class=\"fraction\"><div class=\"numerator\">1</div><div class=\"divider\">/</div>"
        "<div class=\"denominator\">3</div></div>";
    const std::string five_sixths =
        "<div class=\"fraction\"><div class=\"numerator\">5</div><div class=\"divider\">/</div>"
        "<div class=\"denominator\">6</div></div>";
    const std::string ten_twelfths =
        "<div class=\"fraction\"><div class=\"numerator\">10</div><div class=\"divider\">/</div>"
        "<div class=\"denominator\">12</div></div>";
    const std::string typed = half + " <div class=\"operator\">  +  </div> " + third;
    // The equals sign has two blanks on either side here, while inside the rounding line and the
    // history it is a bare " = ". The comparison is by character, so these blanks count.
    const std::string equals = "  <div class=\"operator\">=</div>  ";
    // The page runs from the headline through the rounding line and the decimal line to the steps.
    // The common multiple of 2 and 3 is 6, so the numerators become 1 × 3 and 1 × 2, their sum is
    // 3 + 2, and the result is 5/6. In twelfths that is 5/6 × 12 = 10, hence 10/12.
    const std::string expected_page =
        "<div class=\"style_green\">" + typed + equals + five_sixths +
        "</div><br>"
        "<br><div class=\"style_black\">" +
        five_sixths + " ≈ " + ten_twelfths + " = " + five_sixths +
        "</div><br>"
        "<br><div class=\"style_black\">" +
        five_sixths + equals + "0.83333333 ≈ 0.833 </div><br>" + half +
        "   <div class=\"operator\">+</div>   " + third +
        "  <div class=\"operator\"></div> "
        "<div class=\"style_grey\">LCM(2,3)   <div class=\"operator\">=</div>  6</div><br> "
        "<div class=\"fraction\"><div class=\"numerator\">1 × 3   <div class=\"operator\">+</div>  "
        " 1 × 2</div>"
        "<div class=\"divider\">/</div><div class=\"denominator\">6</div></div>" +
        equals +
        "<div class=\"fraction\"><div class=\"numerator\">3   <div class=\"operator\">+</div>   "
        "2</div>"
        "<div class=\"divider\">/</div><div class=\"denominator\">6</div></div>" +
        equals + " " + five_sixths;
    EXPECT_EQ(r.mg_result, expected_page);
    // The history keeps the typed expression and the result but shows only the short decimal,
    // without the eight-place one from the page.
    EXPECT_EQ(r.history_line, typed + " = " + five_sixths + " ≈ 0.833");
    EXPECT_EQ(r.result.numerator, 5);
    EXPECT_EQ(r.result.denominator, 6);
    // The first rounded text keeps the requested denominator, 12; the second is the same value in
    // lowest terms.
    EXPECT_EQ(r.m_rnd_result, ten_twelfths);
    EXPECT_EQ(r.m_rnd_result2, five_sixths);
    EXPECT_EQ(r.m_DP_max, 3);
}

struct page_case {
    const char* name;
    solve_input in;
    solve_settings settings;
    std::string page;
    std::string history;
};

// Each block works out one calculation by hand. The expected page is put together in page order,
// and parts that do not apply to the result are simply left out of the sum of strings.
std::vector<page_case> page_cases() {
    std::vector<page_case> cases;
    {
        // the start-up example
        const std::string typed = " " + minus + " " + whole("1") + fr("4", "5") + typed_op("+") +
                                  fr("3", "4") + typed_op("-") + fr("1", "2");
        // The steps rewrite a mixed operand as an improper fraction, 1 4/5 as 9/5, with the minus
        // in front.
        const std::string first =
            minus + " " + fr("9", "5") + piece("+") + fr("3", "4") + piece("-") + fr("1", "2");
        // Over 20 the sum is (-36 + 15 - 10)/20 = -31/20. The steps end with this improper form
        // and then the mixed one, -1 11/20, which is the form the headline and the history use.
        const std::string r1 = minus + " " + fr("31", "20");
        const std::string r2 = minus + " " + whole("1") + fr("11", "20");
        // -31/20 × 12 = -18.6, so the nearest multiple is -19/12, shown as -1 7/12. It is already
        // in lowest terms, so the rounding line has no second form. The decimal -1.55 ends within
        // three places and therefore follows an equals sign instead of ≈.
        cases.push_back(
            {"start-up example",
             input({{"-1", "4", "5"}, {"", "3", "4"}, {"", "1", "2"}}, {"+", "-"}),
             {},
             green(typed + eq + r2) + black(r2 + " ≈ " + minus + " " + whole("1") + fr("7", "12")) +
                 decimal_line(r2, "-1.55") + typed + eq + first + eq_cut +
                 grey("LCM(5,4,2) " + eq + "20<br>20:5 = 4" + nbsp5 + "20:4 = 5" + nbsp5 +
                      "20:2 = 10" + nbsp5) +
                 fr(minus + "9 × 4" + piece("+") + "3 × 5" + piece("-") + "1 × 10", "20") + eq +
                 fr(minus + "36" + piece("+") + "15" + piece("-") + "10", "20") + eq + " " + r1 +
                 eq + r2,
             typed + " = " + r2 + " = -1.55"});
    }
    {
        // division shows the reciprocal; 4/1 prints as 4
        const std::string typed = fr("1", "2") + typed_op("÷") + fr("1", "4");
        const std::string first = fr("1", "2") + piece("÷") + fr("1", "4");
        // Dividing by 1/4 becomes multiplying by 4, so 1/2 × 4 = 2. A whole result has no decimal
        // line and no decimal in the history, but it still has a rounding line, 24/12 = 2.
        cases.push_back({"1/2 ÷ 1/4",
                         input({{"", "1", "2"}, {"", "1", "4"}}, {"÷"}),
                         {},
                         green(typed + eq + "2") + rounding_line("2", fr("24", "12"), "2") + first +
                             eq + fr("1", "2") + piece("×") + "4" + eq + " 2",
                         typed + " = 2"});
    }
    {
        // one operand left after the product: no intermediate line
        const std::string typed = fr("1", "2") + typed_op("×") + fr("1", "4");
        // 1/8 is 1.5 twelfths, exactly halfway between two multiples, and the larger one is
        // expected: 2/12 = 1/6.
        cases.push_back({"1/2 × 1/4",
                         input({{"", "1", "2"}, {"", "1", "4"}}, {"×"}),
                         {},
                         green(typed + eq + fr("1", "8")) +
                             rounding_line(fr("1", "8"), fr("2", "12"), fr("1", "6")) +
                             decimal_line(fr("1", "8"), "0.125") + fr("1", "2") + piece("×") +
                             fr("1", "4") + eq + " " + fr("1", "8"),
                         typed + " = " + fr("1", "8") + " = 0.125"});
    }
    {
        // equal denominators: operands stay unreduced, no common-multiple block
        const std::string typed = fr("2", "4") + typed_op("+") + fr("1", "4");
        // The numerators join over the shared denominator, (2 + 1)/4 = 3/4. Reducing 2/4 to 1/2
        // beforehand would make the denominators differ and bring in a common multiple step.
        cases.push_back({"2/4 + 1/4",
                         input({{"", "2", "4"}, {"", "1", "4"}}, {"+"}),
                         {},
                         green(typed + eq + fr("3", "4")) +
                             rounding_line(fr("3", "4"), fr("9", "12"), fr("3", "4")) +
                             decimal_line(fr("3", "4"), "0.75") + fr("2", "4") + piece("+") +
                             fr("1", "4") + eq + fr("2" + piece("+") + "1", "4") + eq + " " +
                             fr("3", "4"),
                         typed + " = " + fr("3", "4") + " = 0.75"});
    }
    {
        // extension factors; the result is already in twelfths, so no rounding block
        const std::string typed = fr("1", "4") + typed_op("+") + fr("1", "6");
        // The quotients 12:4 = 3 and 12:6 = 2 are the factors for the numerators, so the sum is (3
        // + 2)/12. Its decimal, 0.41666667, does not end within three places, so 0.417 follows ≈
        // on the page and in the history.
        cases.push_back(
            {"1/4 + 1/6",
             input({{"", "1", "4"}, {"", "1", "6"}}, {"+"}),
             {},
             green(typed + eq + fr("5", "12")) +
                 decimal_line(fr("5", "12"), "0.41666667 ≈ 0.417 ") + fr("1", "4") + piece("+") +
                 fr("1", "6") + eq_cut +
                 grey("LCM(4,6) " + eq + "12<br>12:4 = 3" + nbsp5 + "12:6 = 2" + nbsp5) +
                 fr("1 × 3" + piece("+") + "1 × 2", "12") + eq + fr("3" + piece("+") + "2", "12") +
                 eq + " " + fr("5", "12"),
             typed + " = " + fr("5", "12") + " ≈ 0.417"});
    }
    {
        const std::string typed = fr("1", "2") + typed_op("+") + fr("1", "2");
        // The joined numerator is shown before it is reduced: (1 + 1)/2 gives 2/2 and only then 1.
        // The headline has the reduced form alone.
        cases.push_back({"1/2 + 1/2",
                         input({{"", "1", "2"}, {"", "1", "2"}}, {"+"}),
                         {},
                         green(typed + eq + "1") + rounding_line("1", fr("12", "12"), "1") +
                             fr("1", "2") + piece("+") + fr("1", "2") + eq +
                             fr("1" + piece("+") + "1", "2") + eq + " " + fr("2", "2") + eq + "1",
                         typed + " = 1"});
    }
    {
        // an empty first row before "-" is a sign
        const std::string typed = typed_op("-") + fr("3", "4");
        const std::string value = minus + " " + fr("3", "4");
        // The empty row adds no zero, so the typed expression begins with the minus. A typed 0 in
        // that place is kept, as the row 0 - 3/4 in the results table shows.
        cases.push_back({"empty row then -",
                         input({{"", "", ""}, {"", "3", "4"}}, {"-"}),
                         {},
                         green(typed + eq + value) +
                             rounding_line(value, minus + " " + fr("9", "12"), value) +
                             decimal_line(value, "-0.75") + typed + eq + value + eq + " " + value,
                         typed + " = " + value + " = -0.75"});
    }
    {
        // −3 typed into the whole part next to ×: bracketed once, first line not repeated
        const std::string typed = "2" + typed_op("×") + "(" + minus + " 3)";
        const std::string value = minus + " 6";
        // The product is -6, or -72/12 in twelfths. The brackets belong to the operand, not to the
        // result, which carries a bare minus.
        cases.push_back({"2 × -3",
                         input({{"2", "", ""}, {"-3", "", ""}}, {"×"}),
                         {},
                         green(typed + eq + value) +
                             rounding_line(value, minus + " " + fr("72", "12"), value) + "2" +
                             piece("×") + "(" + minus + " 3)" + eq + " " + value,
                         typed + " = " + value});
    }
    {
        // 7/4 reached through a sum: improper in the steps, mixed in the headline
        const std::string typed = "1" + typed_op("+") + fr("3", "4");
        const std::string mixed = whole("1") + fr("3", "4");
        // 1 becomes 4/4 and the sum is 7/4. In twelfths that is 21/12, printed as 1 9/12: the
        // whole part is split off, but the fraction part stays unreduced until the second form, 1
        // 3/4.
        cases.push_back(
            {"1 + 3/4",
             input({{"1", "", ""}, {"", "3", "4"}}, {"+"}),
             {},
             green(typed + eq + mixed) + rounding_line(mixed, whole("1") + fr("9", "12"), mixed) +
                 decimal_line(mixed, "1.75") + "1" + piece("+") + fr("3", "4") + eq_cut +
                 grey("LCM(1,4) " + eq + "4") + fr("1 × 4" + piece("+") + "3 × 1", "4") + eq +
                 fr("4" + piece("+") + "3", "4") + eq + " " + fr("7", "4") + eq + mixed,
             typed + " = " + mixed + " = 1.75"});
    }
    {
        // no places: they grow until a digit shows; rounding off
        solve_settings s = places(0);
        // Zero in rf_round removes the rounding block. With no places 1/3 would print as 0, so one
        // place is used and 0.3 appears. A value such as 2/3 prints as 1 with no places and needs
        // no growth.
        s.rf_round = 0;
        const std::string third = fr("1", "3");
        cases.push_back({"1/3 with 0 places", input({{"", "1", "3"}, {"", "", ""}}, {"+"}), s,
                         green(third + eq + third) + decimal_line(third, "0.33333333 ≈ 0.3 ") +
                             third + eq + " " + third,
                         third + " = " + third + " ≈ 0.3"});
    }
    {
        // a single zero among empty rows is solved
        cases.push_back({"single zero",
                         input({{"", "", ""}, {"0", "", ""}, {"", "", ""}}, {"+", "+"}),
                         {},
                         green("0" + eq + "0") + "0" + eq + " 0",
                         "0 = 0"});
    }
    return cases;
}

TEST(Solver, FullPages) {
    for (const auto& c : page_cases()) {
        SCOPED_TRACE(c.name);
        const solve_result r = calculate(c.in, c.settings);
        // Fatal, because without a solved outcome there are no steps to compare. The two text
        // checks below are not, so a wrong page still lets the later cases run.
        ASSERT_EQ(r.outcome, solve_outcome::solved);
        EXPECT_EQ(r.mg_result, c.page);
        EXPECT_EQ(r.history_line, c.history);
    }
}

// The sign is expected on n, while d stays positive: -4 1/2 is -9 over 2.
struct value_case {
    const char* name;
    solve_input in;
    double n, d;
    std::string history;
};

// Results are expected in lowest terms: 1/4 + 1/4 + 1/6 = (3 + 3 + 2)/12 = 8/12, stored as 2 over
// 3. Products and quotients bind before sums, so 1 + 2 ÷ -3 is 1 - 2/3 = 1/3 and not -1.
TEST(Solver, ResultsAndHistoryLines) {
    // In the first long row, 3 19999/9999998 is 30019993/9999998. Its reciprocal plus itself has
    // the numerator 9999998² + 30019993² = 1001199939720053 over 30019993 × 9999998 =
    // 300199869960014. The tiny product, 1/99999980000001, has its first nonzero digit at the
    // fourteenth place, so the places grow from 3 to 14 and the history ends in 1e-14.
    const value_case cases[] = {
        {"0 - 3/4", input({{"0", "", ""}, {"", "3", "4"}}, {"-"}), -3, 4,
         "0" + typed_op("-") + fr("3", "4") + " = " + minus + " " + fr("3", "4") + " = -0.75"},
        {"0 - 3/4 + 1/4", input({{"0", "", ""}, {"", "3", "4"}, {"", "1", "4"}}, {"-", "+"}), -1, 2,
         "0" + typed_op("-") + fr("3", "4") + typed_op("+") + fr("1", "4") + " = " + minus + " " +
             fr("1", "2") + " = -0.5"},
        {"5 + 0 - 2", input({{"5", "", ""}, {"0", "", ""}, {"2", "", ""}}, {"+", "-"}), 3, 1,
         "5" + typed_op("+") + "0" + typed_op("-") + "2 = 3"},
        {"1/4 + 1/4 + 1/6", input({{"", "1", "4"}, {"", "1", "4"}, {"", "1", "6"}}, {"+", "+"}), 2,
         3,
         fr("1", "4") + typed_op("+") + fr("1", "4") + typed_op("+") + fr("1", "6") + " = " +
             fr("2", "3") + " ≈ 0.667"},
        // a negative operand after - folds into a +
        {"1 - -1/2", input({{"1", "", ""}, {"-", "1", "2"}}, {"-"}), 3, 2,
         "1" + typed_op("+") + fr("1", "2") + " = " + whole("1") + fr("1", "2") + " = 1.5"},
        // a negative divisor: brackets in the typed expression, sign on the numerator
        {"1 + 2 ÷ -3", input({{"1", "", ""}, {"2", "", ""}, {"-3", "", ""}}, {"+", "÷"}), 1, 3,
         "1" + typed_op("+") + "2" + typed_op("÷") + "(" + minus + " 3)" + " = " + fr("1", "3") +
             " ≈ 0.333"},
        {"-2 1/4 × 2", input({{"-2", "1", "4"}, {"2", "", ""}}, {"×"}), -9, 2,
         "(" + minus + " " + whole("2") + fr("1", "4") + ")" + typed_op("×") + "2 = " + minus +
             " " + whole("4") + fr("1", "2") + " = -4.5"},
        // an empty row between operands takes the operator before it away
        {"1/2, empty, × 1/3", input({{"", "1", "2"}, {"", "", ""}, {"", "1", "3"}}, {"+", "×"}), 1,
         6, fr("1", "2") + typed_op("×") + fr("1", "3") + " = " + fr("1", "6") + " ≈ 0.167"},
        {"two empty rows then + and -",
         input({{"", "", ""}, {"", "", ""}, {"", "3", "4"}}, {"+", "-"}), -3, 4,
         typed_op("-") + fr("3", "4") + " = " + minus + " " + fr("3", "4") + " = -0.75"},
        {"0 × 0 with an empty row", input({{"0", "", ""}, {"0", "", ""}, {"", "", ""}}, {"×", "+"}),
         0, 1, "0" + typed_op("×") + "0 = 0"},
        {"a tiny result keeps growing places",
         input({{"", "1", "9999999"}, {"", "1", "9999999"}}, {"×"}), 1, 99999980000001.0,
         fr("1", "9999999") + typed_op("×") + fr("1", "9999999") + " = " +
             fr("1", "99999980000001") + " = 1e-14"},
        // Reduced results past fifteen digits are exact: six extended numerators within the
        // limit sum below 2^53. The first is the fuzz input that once was refused.
        {"sum of extended numerators beyond fifteen digits",
         input({{"1", "", ""}, {"3", "19999", "9999998"}, {"3", "19999", "9999998"}}, {"÷", "+"}),
         1001199939720053.0, 300199869960014.0,
         "1" + typed_op("÷") + whole("3") + fr("19999", "9999998") + typed_op("+") + whole("3") +
             fr("19999", "9999998") + " = " + whole("3") +
             fr("100600329840011", "300199869960014") + " ≈ 3.335"},
        {"9618781 30/9999999 - -99 7038190/31",
         input({{"9618781", "30", "9999999"}, {"-99", "7038190", "31"}}, {"-"}), 1017411464925820.0,
         103333323.0,
         whole("9618781") + fr("30", "9999999") + typed_op("+") + whole("99") +
             fr("7038190", "31") + " = " + whole("9845918") + fr("40000306", "103333323") +
             " ≈ 9845918.387"},
        {"9999999 × 9999999 + 9999999 × 9999999 + 1/9",
         input({{"9999999", "", ""},
                {"9999999", "", ""},
                {"9999999", "", ""},
                {"9999999", "", ""},
                {"", "1", "9"}},
               {"×", "+", "×", "+"}),
         1799999640000019.0, 9.0,
         "9999999" + typed_op("×") + "9999999" + typed_op("+") + "9999999" + typed_op("×") +
             "9999999" + typed_op("+") + fr("1", "9") + " = " + whole("199999960000002") +
             fr("1", "9") + " ≈ 199999960000002.111"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const solve_result r = calculate(c.in, {});
        ASSERT_EQ(r.outcome, solve_outcome::solved) << r.mg_result;
        // Comparing doubles for equality is exact here: whole numbers up to 2^53 =
        // 9007199254740992 have their own double, and the largest numerator in the table is
        // 1799999640000019.
        EXPECT_EQ(r.result.numerator, c.n);
        EXPECT_EQ(r.result.denominator, c.d);
        EXPECT_EQ(r.history_line, c.history);
    }
}

TEST(Solver, CommonMultipleBlock) {
    // two distinct denominators among three operands: no factor line
    const solve_result three =
        calculate(input({{"", "1", "4"}, {"", "1", "4"}, {"", "1", "6"}}, {"+", "+"}), {});
    // The list names 4 once for each operand that has it. The searched text includes the end of
    // the grey block right after 12, so a factor line in between would break the match.
    EXPECT_NE(three.mg_result.find(grey("LCM(4,4,6) " + eq + "12")), std::string::npos)
        << three.mg_result;
    // 5 + 0 - 2: the zero leaves, the denominators are equal
    const solve_result zero =
        calculate(input({{"5", "", ""}, {"0", "", ""}, {"2", "", ""}}, {"+", "-"}), {});
    // The search is for the style class and not for LCM, so it holds whatever the message text is.
    // Both remaining operands, 5 and 2, have the denominator 1.
    EXPECT_EQ(zero.mg_result.find("style_grey"), std::string::npos);
    // the message text comes from the settings
    solve_settings s;
    s.lcm_text = "KGV";
    const solve_result de = calculate(input({{"", "1", "2"}, {"", "1", "3"}}, {"+"}), s);
    // lcm_text replaces only the word in front of the bracket; the list of denominators stays the
    // same.
    EXPECT_NE(de.mg_result.find("KGV(2,3)"), std::string::npos);
}

TEST(Solver, PlainStylesBracketTheCombinedNumerator) {
    solve_settings s;
    s.res_format = 0;
    const solve_result r = calculate(input({{"", "1", "2"}, {"", "1", "3"}}, {"+"}), s);
    ASSERT_EQ(r.outcome, solve_outcome::solved);
    // Without a fraction bar the sum needs brackets: 3 + 2/6 would read as three plus two sixths,
    // not as 5/6. Both steps must have them, the one with the factors and the one with the
    // products.
    EXPECT_NE(
        r.mg_result.find("(1 × 3" + piece("+") + "1 × 2)/6" + eq + "(3" + piece("+") + "2)/6"),
        std::string::npos)
        << r.mg_result;
    // The plain style reaches the history as well: operands and result are written with a slash,
    // while the operator keeps its markup.
    EXPECT_EQ(r.history_line, "1/2" + typed_op("+") + "1/3 = 5/6 ≈ 0.833");
}

// Both outcome and text are needed, since two different causes of refusal can share one outcome
// and differ only in the message.
struct refusal_case {
    const char* name;
    solve_input in;
    solve_outcome outcome;
    std::string text;
};

// The last refusals come from size, not from a bad row. 9999999³ has 21 digits. The three
// denominators 9999991, 9999973 and 9999971 share no factor, so their common multiple is their
// product, about 1e21. In the mixed case each product fits in fourteen digits, but bringing
// 9999999² over 9999991 × 9999973 = 99999640000243 needs a numerator near 1e28.
TEST(Solver, RefusalsAndNothing) {
    // The first part is the same in every language; the message from the settings follows it.
    const std::string div0 = "ERROR: DIVISION BY ZERO<br>" + error_text;
    // A zero typed as denominator makes the row invalid and gives the plain message. A valid row
    // worth zero, such as 0 or 0/5, gives the division message when it is the divisor. If both
    // occur, the invalid row decides, even when it stands after the division.
    const refusal_case cases[] = {
        {"1/0", input({{"", "1", "0"}, {"", "1", "2"}}, {"+"}), solve_outcome::refused, error_text},
        {"1/0 in a later row", input({{"", "1", "2"}, {"", "1", "2"}, {"", "1", "0"}}, {"+", "+"}),
         solve_outcome::refused, error_text},
        {"numerator without denominator", input({{"2", "3", ""}, {"1", "", ""}}, {"+"}),
         solve_outcome::refused, error_text},
        {"3 ÷ 0", input({{"3", "", ""}, {"0", "", ""}}, {"÷"}), solve_outcome::refused, div0},
        {"3 ÷ 0/5", input({{"3", "", ""}, {"", "0", "5"}}, {"÷"}), solve_outcome::refused, div0},
        {"invalid row wins over division by zero",
         input({{"3", "", ""}, {"0", "", ""}, {"", "", "4"}}, {"÷", "+"}), solve_outcome::refused,
         error_text},
        {"0 ÷ 0", input({{"0", "", ""}, {"0", "", ""}}, {"÷"}), solve_outcome::refused, div0},
        {"0 × 0", input({{"0", "", ""}, {"0", "", ""}}, {"×"}), solve_outcome::bare_zero, "0"},
        {"0 + 0 + 0", input({{"0", "", ""}, {"-", "", ""}, {"", "0", "5"}}, {"+", "+"}),
         solve_outcome::bare_zero, "0"},
        {"three factors of 9999999",
         input({{"9999999", "", ""}, {"9999999", "", ""}, {"9999999", "", ""}}, {"×", "×"}),
         solve_outcome::refused, error_text},
        {"common multiple beyond fifteen digits",
         input({{"", "1", "9999991"}, {"", "1", "9999973"}, {"", "1", "9999971"}}, {"+", "+"}),
         solve_outcome::refused, error_text},
        {"scaled numerator beyond fifteen digits",
         input(
             {{"9999999", "", ""}, {"9999999", "", ""}, {"", "1", "9999991"}, {"", "1", "9999973"}},
             {"×", "+", "×"}),
         solve_outcome::refused, error_text},
        {"every row empty", input({{"", "", ""}, {"", "", ""}}, {"-"}), solve_outcome::nothing, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const solve_result r = calculate(c.in, {});
        // Zeros alone come back as bare_zero, and the rows for it here contain no empty row. With
        // an empty row beside them, 0 and 0 × 0 are expected as solved in the tables above.
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.mg_result, c.text);
        // The history stays empty for each of these outcomes, bare zero included, although that
        // one has a text to show.
        EXPECT_EQ(r.history_line, "");
    }
}

// The nearest fraction scales a result of up to sixteen digits by its denominator, past what a
// double holds: it is computed and shown exactly, not refused.
TEST(Solver, NearestFractionOfLongResults) {
    // Both inputs use factors that stay within the limits until the final sum: 9999999 × 9999999 ×
    // 9 = 899999820000009 has fifteen digits, and two of these added have sixteen.
    const row big = {"9999999", "", ""}, nine = {"9", "", ""}, ninth = {"", "1", "9"};
    // 9999999 × 9999999 × 9 + 9999999 × 9999999 × 9 = 1799999640000018
    const solve_input sixteen_digits =
        input({big, big, nine, big, big, nine}, {"×", "×", "+", "×", "×"});
    // 9999999 × 9999999 + 9999999 × 9999999 + 1/9
    const solve_input with_ninth = input({big, big, big, big, ninth}, {"×", "+", "×", "+"});
    // 1799999640000018 × 12 = 21599995680000216 lies above 2^53, where doubles skip whole numbers,
    // so the last digits would show a detour through double. In the second case 1/9 × 256 is about
    // 28.4, giving 28/256 = 7/64 beside the whole part.
    struct {
        const char* name;
        solve_input in;
        int rf;
        double n, d;
        std::string nearest, nearest_reduced;
    } cases[] = {
        {"a sixteen-digit whole result in twelfths", sixteen_digits, 12, 1799999640000018.0, 1,
         fr("21599995680000216", "12"), "1799999640000018"},
        {"199999960000002 1/9 in 256ths", with_ninth, 256, 1799999640000019.0, 9,
         whole("199999960000002") + fr("28", "256"), whole("199999960000002") + fr("7", "64")},
        {"without the rounding line", sixteen_digits, 0, 1799999640000018.0, 1, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        solve_settings s;
        // The results n and d do not depend on this setting: the first and third cases share one
        // input and expect the same value with rounding on and off.
        s.rf_round = c.rf;
        const solve_result r = calculate(c.in, s);
        ASSERT_EQ(r.outcome, solve_outcome::solved) << r.mg_result;
        EXPECT_EQ(r.result.numerator, c.n);
        EXPECT_EQ(r.result.denominator, c.d);
        EXPECT_EQ(r.m_rnd_result, c.nearest);
        EXPECT_EQ(r.m_rnd_result2, c.nearest_reduced);
        // With rounding off both texts are empty, and the joined search text below would look for
        // a line that must not exist.
        if (!c.nearest.empty()) {
            // Ties the stored texts to the page: the unreduced form has to come first, followed by
            // the reduced one.
            EXPECT_NE(r.mg_result.find(" ≈ " + c.nearest + " = " + c.nearest_reduced),
                      std::string::npos)
                << r.mg_result;
        }
    }
}

TEST(Solver, ErrorTextFollowsTheLanguage) {
    solve_settings s;
    s.error_text = "<p>Valeur incorrecte</p>";
    // An invalid row yields the configured message and nothing else.
    EXPECT_EQ(calculate(input({{"", "1", "0"}, {"", "", ""}}, {"+"}), s).mg_result, s.error_text);
    // Here the valid divisor 0 puts the fixed line in front of the same message.
    EXPECT_EQ(calculate(input({{"1", "", ""}, {"0", "", ""}}, {"÷"}), s).mg_result,
              "ERROR: DIVISION BY ZERO<br>" + s.error_text);
}

TEST(Solver, DecimalPlacesAndRoundingSettings) {
    // At 8 places 2/3 is written with an equals sign although 0.66666667 is rounded; below that it
    // follows ≈. In 256ths, 2/3 × 256 is about 170.7, so 171/256 is expected, and rf 0 leaves the
    // rounded text empty.
    struct {
        int dp, rf;
        std::string history;
        int dp_after;
        std::string rnd;
    } cases[] = {
        {3, 12, fr("2", "3") + " = " + fr("2", "3") + " ≈ 0.667", 3, fr("8", "12")},
        {8, 12, fr("2", "3") + " = " + fr("2", "3") + " = 0.66666667", 8, fr("8", "12")},
        {0, 0, fr("2", "3") + " = " + fr("2", "3") + " ≈ 1", 0, ""},
        {1, 256, fr("2", "3") + " = " + fr("2", "3") + " ≈ 0.7", 1, fr("171", "256")},
        {12, 12, fr("2", "3") + " = " + fr("2", "3") + " = 0.66666667", 8,
         fr("8", "12")},  // held at 8
    };
    for (const auto& c : cases) {
        solve_settings s = places(c.dp);
        s.rf_round = c.rf;
        // The empty second row drops out together with its operator, so the settings act on a
        // single operand, 2/3.
        const solve_result r = calculate(input({{"", "2", "3"}, {"", "", ""}}, {"+"}), s);
        EXPECT_EQ(r.history_line, c.history) << c.dp;
        // Reports the places really used, which can differ from the setting: 12 comes back as 8.
        // Zero stays zero, since 2/3 rounds to 1 and already shows a digit.
        EXPECT_EQ(r.m_DP_max, c.dp_after) << c.dp;
        EXPECT_EQ(r.m_rnd_result, c.rnd) << c.dp;
    }
}

}  // namespace
}  // namespace quotivo
