#include "core/nearest.hpp"

#include <gtest/gtest.h>

#include "expected_markup.hpp"

namespace quotivo {
namespace {

using namespace expected;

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
    EXPECT_EQ(prepare_RF(-1), 0);
    EXPECT_EQ(prepare_RF(10), 0);
}

TEST(RoundCheckF, NearestMultiple) {
    struct {
        fraction f;
        int unit;
        double n, d;
    } cases[] = {
        {{5, 6}, 12, 10, 12},   {{1, 24}, 12, 1, 12}, {{-1, 24}, 12, 0, 12}, {{5, 12}, 12, 5, 12},
        {{1, 3}, 256, 85, 256}, {{3, 1}, 12, 36, 12}, {{-5, 7}, 12, -9, 12}, {{1, 8}, 4, 1, 4},
    };
    for (auto& c : cases) {
        const fraction q = m_RF_round_check_f(c.f, c.unit);
        EXPECT_EQ(q.numerator, c.n) << c.f.numerator << "/" << c.f.denominator;
        EXPECT_EQ(q.denominator, c.d);
    }
}

// mixed-number markup of a reduced value, as the solver passes it
std::string mixed(const fraction& f) { return display_value1(f, 0, true, markup_style{}); }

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
    EXPECT_EQ(u.text, fr("1", "3") + " ≈ " + fr("85", "256"));
    EXPECT_EQ(u.m_rnd_result, fr("85", "256"));
    EXPECT_EQ(u.m_rnd_result2, "");
}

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
