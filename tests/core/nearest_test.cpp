/*
 * Checks rounding a result to the nearest multiple of a chosen unit fraction, and the line of text
 * that reports it. A menu index goes through prepare_RF to a denominator, m_RF_round_check_f finds
 * the nearest numerator over it in exact integers, and nearest_fraction_text joins the result, the
 * rounded fraction and its reduced form. Hand-written rows cover the rules and edge cases, and a
 * large sweep compares both functions with 128-bit reference arithmetic. Results are passed in
 * already reduced, together with their own markup.
 */
#include "core/nearest.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "expected_markup.hpp"
#include "reference.hpp"

namespace quotivo {
namespace {

using namespace expected;

// The position in the list is the key: entry i carries i as text in data, and prepare_RF(i) must
// give the denominator its label shows. Reordering the list therefore means changing both.
TEST(RoundingChoices, LabelsAndDenominators) {
    const char* labels[] = {"-",    "1/2",  "1/4",  "1/8",   "1/12",
                            "1/16", "1/32", "1/64", "1/128", "1/256"};
    const int denominators[] = {0, 2, 4, 8, 12, 16, 32, 64, 128, 256};
    const auto& data = mg_rf_data();
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(data[i].label, labels[i]);
        EXPECT_EQ(data[i].data, std::to_string(i));
        EXPECT_EQ(prepare_RF(i), denominators[i]);
    }
    // An index outside the list gives 0, the same as the "-" entry, which means no rounding.
    EXPECT_EQ(prepare_RF(-1), 0);
    EXPECT_EQ(prepare_RF(10), 0);
}

// The numerator is f times the unit, rounded with halves toward plus infinity: 1/24 in twelfths is
// 0.5 and becomes 1, -1/24 is -0.5 and becomes 0. -5/7 is -8.57 and becomes -9. The fraction is
// left unreduced, so 5/6 comes back as 10/12 and 3 as 36/12.
TEST(RoundCheckF, NearestMultiple) {
    struct {
        fraction f;
        int unit;
        std::int64_t n, d;
    } cases[] = {
        {{5, 6}, 12, 10, 12},
        {{1, 24}, 12, 1, 12},
        {{-1, 24}, 12, 0, 12},
        {{5, 12}, 12, 5, 12},
        {{1, 3}, 256, 85, 256},
        {{3, 1}, 12, 36, 12},
        {{-5, 7}, 12, -9, 12},
        {{1, 8}, 4, 1, 4},
        // past 2^53: the numerator of a fifteen-digit whole result in twelfths
        {{899999820000009, 1}, 12, 10799997840000108, 12},
    };
    for (auto& c : cases) {
        const std::optional<exact_fraction> q = m_RF_round_check_f(c.f, c.unit);
        // Stops the test here when there is no value, since the lines below read through the
        // optional.
        ASSERT_TRUE(q) << c.f.numerator << "/" << c.f.denominator;
        EXPECT_EQ(q->numerator, c.n) << c.f.numerator << "/" << c.f.denominator;
        EXPECT_EQ(q->denominator, c.d);
    }
    // no fraction of integers: nothing to round
    EXPECT_FALSE(m_RF_round_check_f(invalid_fraction(), 12));
    EXPECT_FALSE(m_RF_round_check_f({1.5, 2}, 12));
    // Both parts are integers here, but a zero denominator has no value to round.
    EXPECT_FALSE(m_RF_round_check_f({1, 0}, 12));
}

using reference::i128;

// Standard streams and to_string do not take 128-bit integers, so the digits are peeled off from
// the right. Only for v >= 0: a negative value would skip the loop and give an empty string, so
// callers pass magnitudes.
std::string digits(i128 v) {
    if (v == 0) return "0";
    std::string s;
    for (; v > 0; v /= 10) s.insert(s.begin(), char('0' + int(v % 10)));
    return s;
}

// The mixed-number markup of q, written out from the reference's own integers.
std::string expected_mixed(const reference::rational& q) {
    // Follows the rules of display_value1 without calling it, so that the two can disagree. 21/12
    // becomes 1 and 9/12, a denominator of 1 gives a bare integer, and 36/12 stays a fraction
    // because nothing remains after the division.
    if (q.num == 0) return "0";
    const i128 m = q.num < 0 ? -q.num : q.num;
    const std::string sign = q.num < 0 ? minus + " " : "";
    if (q.den == 1) return sign + digits(m);
    if (m > q.den && m % q.den != 0)
        return sign + whole(digits(m / q.den)) + fr(digits(m % q.den), digits(q.den));
    return sign + fr(digits(m), digits(q.den));
}

// Results up to and past 6 * 10^15, the most six extended numerators sum to, over every
// rounding denominator from 2 to 256, both signs: held against exact integer arithmetic.
TEST(RoundCheckF, LargeResultsAgreeWithTheExactReference) {
    // The numerators crowd around 6 * 10^15 and 2^53 (9007199254740992), where a double runs out
    // of odd integers and an inexact product would show. The small ones, 1 and 7, over large
    // denominators cover results that round to 0.
    const std::int64_t numerators[] = {5999999999999993,
                                       5999999999999999,
                                       6000000000000000,
                                       6000000000000001,
                                       6000000000000007,
                                       9007199254740991,
                                       9007199254740992,
                                       899999820000009,
                                       1799999640000019,
                                       1017411464925820,
                                       1,
                                       7};
    const std::int64_t denominators[] = {1, 2, 3, 7, 9, 256, 9999999, 103333323, 999999999999999};
    for (const std::int64_t n0 : numerators)
        for (const std::int64_t d0 : denominators)
            for (const int sign : {1, -1}) {
                // Reduced first, because the functions under test are given results in lowest
                // terms.
                const reference::rational r = reference::reduced({sign * i128(n0), i128(d0)});
                // The conversion loses nothing: no numerator is above 2^53 and the denominators
                // are smaller still.
                const fraction f{double(r.num), double(r.den)};
                for (int unit = 2; unit <= 256; ++unit) {
                    SCOPED_TRACE(testing::Message() << sign * n0 << "/" << d0 << " in 1/" << unit);
                    const reference::rational want = reference::nearest(r, unit);
                    const std::optional<exact_fraction> got = m_RF_round_check_f(f, unit);
                    ASSERT_TRUE(got);
                    // The value is already in the chosen units and must come back unchanged. Its
                    // text is left to OffOrExactGivesNothing.
                    if (r.den == unit) {
                        EXPECT_EQ(got->numerator, std::int64_t(r.num));
                        EXPECT_EQ(got->denominator, unit);
                        continue;
                    }
                    // The cast cannot overflow: the largest case is 2^53 * 256 = 2^61.
                    EXPECT_EQ(got->numerator, std::int64_t(want.num));
                    EXPECT_EQ(got->denominator, unit);
                    // the line shows it, and its reduced form, exactly
                    const std::string r2 = display_value1(f, 0, true, markup_style{});
                    // The caller's markup r2 is used as the left side of the line, so it has to
                    // belong to the same value as f.
                    const nearest_text t = nearest_fraction_text(f, r2, unit, markup_style{});
                    const std::string t1 = expected_mixed(want);
                    if (t1 == r2) {
                        EXPECT_EQ(t.text, "");
                        continue;
                    }
                    EXPECT_EQ(t.m_rnd_result, t1);
                    const std::string t2 = expected_mixed(reference::reduced(want));
                    // The last part appears only if reducing changes the text; otherwise the line
                    // would repeat the same fraction after the equals sign.
                    EXPECT_EQ(t.text, r2 + " ≈ " + t1 + (t2 != t1 ? " = " + t2 : ""));
                }
            }
}

// mixed-number markup of a reduced value, as the solver passes it
std::string mixed(const fraction& f) { return display_value1(f, 0, true, markup_style{}); }

// 7/4 is 21/12, shown as 1 9/12 and then 1 3/4. 1/100 is 0.12 twelfths and rounds to 0, which has
// no second form. 5/12 and 0 are exact in twelfths, so there is no line for them.
TEST(NearestText, Twelfths) {
    struct {
        fraction r;
        std::string text;
    } cases[] = {
        {{5, 6}, fr("5", "6") + " ≈ " + fr("10", "12") + " = " + fr("5", "6")},
        {{1, 3}, fr("1", "3") + " ≈ " + fr("4", "12") + " = " + fr("1", "3")},
        {{5, 7}, fr("5", "7") + " ≈ " + fr("9", "12") + " = " + fr("3", "4")},
        {{7, 4},
         whole("1") + fr("3", "4") + " ≈ " + whole("1") + fr("9", "12") + " = " + whole("1") +
             fr("3", "4")},
        {{3, 1}, "3 ≈ " + fr("36", "12") + " = 3"},
        {{1, 100}, fr("1", "100") + " ≈ 0"},
        {{1, 24}, fr("1", "24") + " ≈ " + fr("1", "12")},
        {{-1, 24}, minus + " " + fr("1", "24") + " ≈ 0"},
        {{-5, 7},
         minus + " " + fr("5", "7") + " ≈ " + minus + " " + fr("9", "12") + " = " + minus + " " +
             fr("3", "4")},
        {{5, 12}, ""},
        {{0, 1}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.r.numerator << "/" << c.r.denominator);
        const nearest_text t = nearest_fraction_text(c.r, mixed(c.r), 12, markup_style{});
        EXPECT_EQ(t.text, c.text);
    }
}

TEST(NearestText, RoundedResultsAreKept) {
    const nearest_text t = nearest_fraction_text({5, 7}, fr("5", "7"), 12, markup_style{});
    EXPECT_EQ(t.m_rnd_result, fr("9", "12"));
    EXPECT_EQ(t.m_rnd_result2, fr("3", "4"));

    // already reduced: no second form
    const nearest_text u = nearest_fraction_text({1, 3}, fr("1", "3"), 256, markup_style{});
    // A third of 256 is 85.33, hence 85; it is odd and 256 is a power of two, so nothing cancels
    // and the second form stays empty.
    EXPECT_EQ(u.text, fr("1", "3") + " ≈ " + fr("85", "256"));
    EXPECT_EQ(u.m_rnd_result, fr("85", "256"));
    EXPECT_EQ(u.m_rnd_result2, "");
}

// A denominator of 0, which prepare_RF gives for "-", turns the line off. An empty text also
// stands for a result that rounding would not change, so callers cannot tell the two apart by the
// text.
TEST(NearestText, OffOrExactGivesNothing) {
    EXPECT_EQ(nearest_fraction_text({1, 3}, fr("1", "3"), 0, markup_style{}).text, "");
    // the result is already in units of the chosen denominator
    EXPECT_EQ(nearest_fraction_text({1, 4}, fr("1", "4"), 4, markup_style{}).text, "");
    EXPECT_EQ(
        nearest_fraction_text({-3, 256}, minus + " " + fr("3", "256"), 256, markup_style{}).text,
        "");
}

}  // namespace
}  // namespace quotivo
