/*
 * Compares the HTML page built around a solution with literal text, character for character where
 * the whole page matters and by searched pieces where only a few values change. update_header_font
 * turns an accent colour and a style number into three strings, page_document joins these around a
 * normalised text, and normalise_markup is then checked alone on short inputs. The two long
 * constants hold the strings expected for accent 0x1921d1 with style 2, so a change to the style
 * sheet or to the wrapper has to be made in them too.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/page.hpp"

namespace {

using quotivo::normalise_markup;
using quotivo::page_document;
using quotivo::update_header_font;

// The head of theme 0 (accent 0x1921d1) in the stacked-fraction style, written out in full.
const std::string head_theme0 =
    "<!DOCTYPE HTML><head><style type=\"text/css\">"
    ".math{font-family: Helvetica,Verdana,Sans-serif,Geneva,Futura,Arial;}"
    "div.math{width: 100%; text-align: center; word-spacing: normal;}"
    "span.baseline{font-weight: normal; vertical-align: middle;}"
    "div.operator{display: inline-block; position: relative; vertical-align: baseline; "
    "font-weight: normal; font-size: 1.3em; color: #000000;}"
    "div.wholenumber{display: inline-block; position: relative; vertical-align: middle; "
    "font-weight: normal; top: -2px;}"
    ".wholenumber span.divider{position: absolute; top: 0px; display: none;}"
    "div.fraction{display: inline-block; position: relative; vertical-align: middle; white-space: "
    "nowrap;}"
    "div.numerator{padding-top: 0px; padding-left: 5px; padding-right: 5px; padding-bottom: 0px; "
    "text-align: center;}"
    "div.divider{position: absolute; top: 0px; display: none;}"
    "div.denominator{margin-left: 2px; margin-right: 2px; border-top: 2px solid #313131; "
    "padding-top: 0px; padding-left: 3px; padding-right: 3px; padding-bottom: 0px; text-align: "
    "center; top:-2px;}"
    "div.sqrt{display: inline-block; position: relative; margin-left: 0px; margin-right: 2px; "
    "border-top: 3px solid #313131; padding-top: 0px; padding-left: 3px; padding-right: 3px; "
    "padding-bottom: 0px; text-align: center; top: 0px;}"
    "div.sqrtsign{display: inline-block; position: relative; margin: 0px; border: 0px; "
    "padding-top: 0px; padding: 0px; font-size: 1.0em; font-weight: bold; text-align: center; top: "
    "0px;}"
    "div.sqrtsign2{display: inline-block; position: relative; margin: 0px; border: 0px; "
    "padding-top: 0px; padding: 0px; font-size: 1.8em; font-weight: bold; text-align: center; top: "
    "0.2em;}"
    "sup {display: inline-block; position: relative; font-weight: normal; font-size: 0.8em; "
    "text-align: left;}"
    "sub {display: inline-block; position: relative; font-weight: normal; font-size: 0.8em; "
    "text-align: left;}"
    "div.original {display: inline-block; position: relative; top: 0px; left: 0px; color: #1921d1; "
    "font-weight: normal; font-size: 1.0em; text-align: left; line-height: 1.2em;}"
    "div.result {display: block; position: relative; top: 0px; left: 0px; color: #111111; "
    "font-weight: normal; font-size: 1.0em; text-align: left; line-height: 1.2em;}"
    "div.font1 {position: relative; display: block; margin: 0px; padding-left: 5px; padding-right: "
    "5px; font-size: 1.0em; color: #111111; background: #b8fac3; line-height: 1.2; vertical-align: "
    "middle; top: 0px; left: 0px;}"
    "div.font2 {display: inline; font-size: 1.0em; color: #555555; line-height: 1.2; "
    "vertical-align: middle;}"
    "div.font3 {display: inline; font-size: 1.0em; color: #555555; line-height: 1.2; "
    "vertical-align: middle;}"
    "div.style_green{display: block; position: relative; margin: 0px; padding-left: 5px; "
    "padding-right: 5px; font-size: 1.0em; color: #1921d1; background: #f0f0f0; line-height: 1.2; "
    "vertical-align: middle; top: 0px; left: 0px}"
    "div.style_grey{display: block; position: relative; margin: 0px; padding-left: 5px; "
    "padding-right: 5px; font-size: 0.8em; color: #111111; background: #f0f0f0; line-height: 1.0; "
    "text-align: left; vertical-align: middle; top: 0px; left: 0px}"
    "div.style_black{display: block; position: relative; margin: 0px; padding-left: 5px; "
    "padding-right: 5px; font-size: 1.0em; color: #111111; background: #f0f0f0; line-height: 1.2; "
    "text-align: left; vertical-align: middle; top: 0px; left: 0px}"
    "</style></head>";

// The opening body tag and the one div that wraps the whole text; m_footer1 closes both again. The
// style shows in the last value: line-height is 1.3 for style 2 but 1.5 for style 1.
const std::string body_start =
    "<body style=\"color: #111111; font-family: Helvetica,Verdana,Sans-serif,Geneva,Futura,Arial; "
    "background: #fbfbfb; margin: 10px; white-space: nowrap;\">"
    "<div style=\"width: 200%; position: relative; display: block; margin: 0px; border: 0px; "
    "padding: 0px; "
    "color: #434343; background: #fbfbfb; font-family: "
    "Helvetica,Verdana,Sans-serif,Geneva,Futura,Arial; "
    "font-weight: normal; font-size: 1.0em; font-style: normal; font-variant: normal; "
    "text-decoration: none; "
    "text-align: left; vertical-align: baseline; top: 0px; left: 0px; white-space: nowrap; "
    "line-height: 1.3;\">";

// Fixes the order of the parts: m_header, m_header1, the normalised text, five line breaks,
// m_footer1. The strings are compared whole, so one changed space in the style sheet fails the
// test.
TEST(Page, WholeDocumentOfASmallText) {
    const auto head = update_header_font("0x1921d1", 2);
    EXPECT_EQ(head.m_header, head_theme0);
    EXPECT_EQ(head.m_header1, body_start);
    EXPECT_EQ(head.m_footter1, "<br><br></div></body>");
    // The spaces at the start and after <br> go while the one before <br> stays, which leaves "1/2
    // <br>x". Five of the breaks are added by page_document and two come with m_footer1.
    EXPECT_EQ(
        page_document("  1/2 <br>  x", head),
        head_theme0 + body_start + "1/2 <br>x" + "<br><br><br><br><br>" + "<br><br></div></body>");
    // Any text, even an empty one, ends with seven line breaks.
    const std::string empty_page = page_document("", head);
    // 41 is the length of that tail: seven <br> of 4 characters make 28, </div> adds 6 and </body>
    // 7.
    EXPECT_EQ(empty_page.substr(empty_page.size() - 41),
              "<br><br><br><br><br><br><br></div></body>");
}

TEST(Page, HeadFollowsThemeAndStyle) {
    // One row holds the two arguments and the pieces expected from them. The first three pieces
    // depend on the style, colour on the accent.
    struct head_case {
        std::string accent;
        int style;
        // The heights keep their closing semicolon, so that 1.2 cannot match the start of a longer
        // number such as 1.25.
        std::string wholenumber, font1_height, wrapper_height, colour;
    };
    // Style 2 gives line heights of 1.2 in font1 and 1.3 in the wrapper, style 1 gives 1.5 in
    // both, and style 0 gives 1.3 in both and sets the whole number bold on the baseline. The
    // accent swaps its 0x or 0X for a # and its letters keep their case: 0X94436B becomes #94436B.
    const head_case cases[] = {
        {"0xdb6e02", 2, "vertical-align: middle; font-weight: normal; top: -2px;}",
         "line-height: 1.2;", "line-height: 1.3;\">", "#db6e02"},
        {"0x007ab7", 1, "vertical-align: middle; font-weight: normal; top: -2px;}",
         "line-height: 1.5;", "line-height: 1.5;\">", "#007ab7"},
        {"0x007ab7", 0, "vertical-align: baseline; font-size: 1.3em; font-weight: bold;}",
         "line-height: 1.3;", "line-height: 1.3;\">", "#007ab7"},
        {"0X94436B", 2, "vertical-align: middle; font-weight: normal; top: -2px;}",
         "line-height: 1.2;", "line-height: 1.3;\">", "#94436B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.accent + " style " + std::to_string(c.style));
        const auto head = update_header_font(c.accent, c.style);
        // Starting the search at the selector ties the piece to div.wholenumber, as the same
        // declarations in another rule must not count.
        EXPECT_NE(head.m_header.find("div.wholenumber{display: inline-block; position: relative; " +
                                     c.wholenumber),
                  std::string::npos);
        // In this head #b8fac3 is the background of div.font1 alone, so it picks out that rule's
        // line height among the many others.
        EXPECT_NE(head.m_header.find("background: #b8fac3; " + c.font1_height), std::string::npos);
        // The line height is the last value in m_header1, so only a tail as long as the expected
        // piece is compared.
        EXPECT_EQ(head.m_header1.substr(head.m_header1.size() - c.wrapper_height.size()),
                  c.wrapper_height);
        // The accent has to reach two rules, div.original here and div.style_green in the next
        // check.
        EXPECT_NE(
            head.m_header.find(
                "div.original {display: inline-block; position: relative; top: 0px; left: 0px; "
                "color: " +
                c.colour + ";"),
            std::string::npos);
        EXPECT_NE(
            head.m_header.find(
                "div.style_green{display: block; position: relative; margin: 0px; padding-left: "
                "5px; padding-right: 5px; font-size: 1.0em; color: " +
                c.colour + ";"),
            std::string::npos);
        // A prefix left over would make an invalid CSS colour. Lengths such as 0px do not match,
        // because of the p between.
        EXPECT_EQ(head.m_header.find("0x"), std::string::npos);
        EXPECT_EQ(head.m_header.find("0X"), std::string::npos);
    }
}

TEST(Page, Normalisation) {
    struct normalise_case {
        std::string text, expected;
    };
    // Runs of blanks and tabs shrink to two spaces at most, and vanish at both ends of the text
    // and after <br>. A < or > becomes a character reference only with white space on both sides,
    // so "x <y" and real tags pass. A block drops one line break on each side: </div><br><br>next
    // keeps one, while two breaks between two blocks both go. A closing </DIV> comes back in lower
    // case.
    const normalise_case cases[] = {
        {"   a b", "a b"},
        {"a b  \t ", "a b"},
        {"a   b", "a  b"},
        {"a\t\tb", "a  b"},
        {"a<br>   b", "a<br>b"},
        {"a<BR> \t<Br>b", "a<br><br>b"},
        // white space around a line end goes with it, and so do empty lines
        {"a  \n  b", "a<br>b"},
        {"a\n\n\n b", "a<br>b"},
        {"x < y", "x &#60; y"},
        {"x  <\t y", "x &#60; y"},
        {"x > y", "x &#62; y"},
        {"1 <  2 > 3", "1 &#60; 2 &#62; 3"},
        {"x <y", "x <y"},
        {"x< y", "x< y"},
        {"a <div class=\"operator\">", "a <div class=\"operator\">"},
        // blocks stand on lines of their own: their line breaks go
        {"<div class=\"style_green\">g</div><br>n", "<div class=\"style_green\">g</div>n"},
        {"<DIV>g</DIV><br>n", "<DIV>g</div>n"},
        {"x<br><div class=\"style_black\">b</div><br>", "x<div class=\"style_black\">b</div>"},
        {"<br><div class=\"style_black\">A</div><br><br><div class=\"style_black\">B</div><br>",
         "<div class=\"style_black\">A</div><div class=\"style_black\">B</div>"},
        // two history lines keep the empty line between them
        {"1 = 1<br><br>2 = 2", "1 = 1<br><br>2 = 2"},
        {"</div><br><br>next", "</div><br>next"},
        {"", ""},
        {" \n\t ", ""},
    };
    // The quotes around the input make white space at its ends visible in a failure message.
    for (const auto& c : cases)
        EXPECT_EQ(normalise_markup(c.text), c.expected) << '"' << c.text << '"';
}

}  // namespace
