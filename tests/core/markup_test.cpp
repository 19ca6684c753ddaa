/*
 * Checks the HTML that shows numbers and operators, in the three styles 0, 1 and 2. The lowest
 * layer is a table of text fragments indexed by fragment and then by style; markup_style offers
 * the composed pieces, and display_value1 turns a fraction into finished markup. Comparisons are
 * on whole strings, so each blank counts. The helpers from expected_markup.hpp describe style 2
 * only, which is why the other styles are written out as literals.
 */
#include "core/markup.hpp"

#include <gtest/gtest.h>

#include "expected_markup.hpp"

namespace quotivo {
namespace {

using namespace expected;

TEST(Markup, CompositePieces) {
    // The operator boxes must not depend on the style; only fractions and whole parts do.
    for (int style = 0; style < 3; ++style) {
        markup_style s{style, "&#8209;"};
        EXPECT_EQ(s.minus_box(), " <div class=\"operator\">&#8209;</div> ") << style;
        EXPECT_EQ(s.operator_box("+"), " <div class=\"operator\">+</div> ") << style;
    }
    // A default markup_style is style 2, which the later tests rely on when they write
    // markup_style{}.
    const markup_style s2;
    EXPECT_EQ(s2.fraction_markup("4", "5"), fr("4", "5"));
    EXPECT_EQ(s2.whole_box("1"), whole("1"));
    EXPECT_EQ((markup_style{0, "&#8209;"}.fraction_markup("4", "5")), "4/5");
    // Style 0 writes the fraction as plain text, so the whole part carries a trailing blank;
    // without it 1 4/5 would read as 14/5.
    EXPECT_EQ((markup_style{0, "&#8209;"}.whole_box("1")), "<div class=\"wholenumber\">1 </div>");
    EXPECT_EQ((markup_style{1, "&#8209;"}.fraction_markup("4", "5")),
              "<sup>4</sup>&frasl;<sub>5</sub>");
}

TEST(Markup, ReservedAndBlockFragments) {
    const auto& t = ma_mg_resFormat();
    EXPECT_EQ(t[0][2], "<div class=\"math\">");
    EXPECT_EQ(t[0][0], "");
    EXPECT_EQ(t[9][0], "  ");
    EXPECT_EQ(t[9][1], " ");
    EXPECT_EQ(t[9][2], "");
    EXPECT_EQ(t[20][0], "(");
    EXPECT_EQ(t[20][2], "");
    // These rows hold the same text in every style. Rows 16, 18 and 22 open a div, and 17 and 23
    // close one and break the line, so an opening row has to be paired with a closing one.
    for (int style = 0; style < 3; ++style) {
        EXPECT_EQ(t[1][style], "");
        EXPECT_EQ(t[16][style], "<div class=\"style_grey\">");
        EXPECT_EQ(t[17][style], "</div><br>");
        EXPECT_EQ(t[18][style], "<div class=\"style_green\">");
        EXPECT_EQ(t[22][style], "<br><div class=\"style_black\">");
        EXPECT_EQ(t[23][style], "</div><br>");
    }
}

// Mode 2 puts a negative value in parentheses, mode 0 leaves it bare; mixed asks for the whole
// part to be split off.
struct value_case {
    fraction f;
    int mode;
    bool mixed;
    std::string markup;
};

// The sign is taken off before splitting: -9/5 has 9 = 1 * 5 + 4 and shows as minus, 1, 4/5.
// Splitting needs a remainder, so 24/12 stays a fraction even when mixed, while a denominator of 1
// shows as an integer. Zero is a bare 0 over any denominator here. The blank after the opening
// parenthesis appears before a fraction or mixed number but not before an integer.
TEST(DisplayValue, StyleTwo) {
    const value_case cases[] = {
        {{0, 7}, 2, true, "0"},
        {{0, 1}, 0, false, "0"},
        {{5, 1}, 0, false, "5"},
        {{5, 1}, 2, true, "5"},
        {{-3, 1}, 0, false, minus + " 3"},
        {{-3, 1}, 2, false, "(" + minus + " 3)"},
        {{7, 2}, 0, false, fr("7", "2")},
        {{7, 2}, 0, true, whole("3") + fr("1", "2")},
        {{-9, 5}, 0, true, minus + " " + whole("1") + fr("4", "5")},
        {{-3, 4}, 2, false, "( " + minus + " " + fr("3", "4") + ")"},
        {{-9, 5}, 2, true, "( " + minus + " " + whole("1") + fr("4", "5") + ")"},
        {{-3, 4}, 0, false, minus + " " + fr("3", "4")},
        {{24, 12}, 0, true, fr("24", "12")},
        {{12, 12}, 0, true, fr("12", "12")},
        {{4, 4}, 0, true, fr("4", "4")},
        {{6, 4}, 0, false, fr("6", "4")},  // never reduced
        {{99999980000001.0, 2}, 0, true, whole("49999990000000") + fr("1", "2")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.f.numerator << "/" << c.f.denominator << " mode "
                                        << c.mode << " mixed " << c.mixed);
        EXPECT_EQ(display_value1(c.f, c.mode, c.mixed, markup_style{}), c.markup);
    }
}

// Written without the helpers, so a mistake in them cannot hide one in the markup. The two blanks
// after the minus are the one that ends its box and the one display_value1 adds.
TEST(DisplayValue, SpelledOutInEveryStyle) {
    const fraction v{-9, 5};
    EXPECT_EQ(display_value1(v, 0, true, markup_style{2, "&#8209;"}),
              " <div class=\"operator\">&#8209;</div>  <div class=\"wholenumber\">1</div><div "
              "class=\"fraction\">"
              "<div class=\"numerator\">4</div><div class=\"divider\">/</div><div "
              "class=\"denominator\">5</div></div>");
    EXPECT_EQ(display_value1(v, 0, true, markup_style{0, "&#8209;"}),
              " <div class=\"operator\">&#8209;</div>  <div class=\"wholenumber\">1 </div>4/5");
    EXPECT_EQ(display_value1(v, 0, true, markup_style{1, "&#8209;"}),
              " <div class=\"operator\">&#8209;</div>  <div "
              "class=\"wholenumber\">1</div><sup>4</sup>&frasl;<sub>5</sub>");
}

}  // namespace
}  // namespace quotivo
