/*
 * Turns solution markup into the plain text of a mail, percent-encodes text for a URL and builds
 * the mailto link, each compared with exact expected strings. Small builders assemble the markup
 * so that a row of the table shows only what matters to it. The text conversion comes first in use
 * and its result is what the link carries as its body, which is why both the line ends and the
 * blanks are pinned down to the byte.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/email.hpp"

namespace {

using quotivo::email_text;
using quotivo::mailto_url;
using quotivo::signature;
using quotivo::uri_component;

// Markup pieces as the solution writes them in the stacked style.
std::string fraction(const std::string& n, const std::string& d) {
    // Both arguments go in as raw markup, so a numerator may itself hold operator boxes. The slash
    // in the divider box is the one that shows up in the text, as in 1/2.
    return "<div class=\"fraction\"><div class=\"numerator\">" + n +
           "</div><div class=\"divider\">/</div>"
           "<div class=\"denominator\">" +
           d + "</div></div>";
}
// One blank on each side and a non-breaking hyphen, against two blanks around operator_piece. The
// expected texts depend on that difference: a sign gives " - 36", an operator "3  +  2".
const std::string minus_box = " <div class=\"operator\">&#8209;</div> ";
std::string operator_piece(const std::string& s) {
    return "  <div class=\"operator\">" + s + "</div>  ";
}
// No blank follows the box here. The one in "3 1/2" is added by the conversion where the box
// closes, so an unclosed box yields just "7".
std::string whole(const std::string& w) { return "<div class=\"wholenumber\">" + w + "</div>"; }
// Each <br> counts as one line end and the inner box adds none, so two blocks in a row have two
// line ends between A and B.
std::string black(const std::string& t) {
    return "<br><div class=\"style_black\">" + t + "</div><br>";
}

// Lives at namespace scope because the rows keep its address.
const signature sig{"quotivo.example", "Fractions, step by step"};

TEST(Email, PlainText) {
    struct email_case {
        std::string what, markup;
        // Null leaves the signature out altogether; otherwise a line end, an empty line and the
        // two signature lines follow the text, even when the text is empty.
        const signature* sig;
        std::string expected;
    };
    // Every expected text starts with a line end. Parentheses appear only around a part with
    // several numbers: 1 × 3 + 1 × 2 over 6 becomes (1 × 3  +  1 × 2)/6, while a lone signed 36
    // over 20 stays " - 36/20". Inside parentheses the blank before a leading sign goes, giving
    // "(- 36".
    const email_case cases[] = {
        {"history page of one line",
         fraction("1", "2") + " <div class=\"operator\">  +  </div> " + fraction("1", "3") + " = " +
             fraction("5", "6") + " ≈ 0.833",
         &sig,
         "\r\n1/2   +   1/3 = 5/6 ≈ 0.833\r\n\r\nquotivo.example\r\nFractions, step by step\r\n"},
        {"neither page nor solution", "", &sig,
         "\r\n\r\n\r\nquotivo.example\r\nFractions, step by step\r\n"},
        {"no signature", "", nullptr, "\r\n"},
        // the sign covers the whole mixed number; before a proper fraction it keeps its blanks
        {"negative mixed number", minus_box + " " + whole("1") + fraction("4", "5"), nullptr,
         "\r\n -1 4/5"},
        {"negative fraction", minus_box + " " + fraction("4", "5"), nullptr, "\r\n -  4/5"},
        // a stacked fraction over several numbers keeps its grouping
        {"sum over a common denominator",
         fraction("1 × 3" + operator_piece("+") + "1 × 2", "6") + "  =  " +
             fraction("3" + operator_piece("+") + "2", "6"),
         nullptr, "\r\n(1 × 3  +  1 × 2)/6  =  (3  +  2)/6"},
        {"negative first numerator", fraction(minus_box + "36" + operator_piece("-") + "10", "20"),
         nullptr, "\r\n(- 36  -  10)/20"},
        {"one signed number needs no parentheses", fraction(minus_box + "36", "20"), nullptr,
         "\r\n - 36/20"},
        {"several numbers in the denominator", fraction("1", "2" + operator_piece("×") + "3"),
         nullptr, "\r\n1/(2  ×  3)"},
        {"unclosed fraction box", "<div class=\"fraction\"><div class=\"numerator\">1 + 2", nullptr,
         "\r\n1 + 2"},
        // the common multiple on a line of its own, as on the page
        {"common-multiple block",
         fraction("1", "4") + "  <div class=\"operator\"></div> <div class=\"style_grey\">LCM(4,6)"
                              "   <div class=\"operator\">=</div>  12</div><br> next",
         nullptr, "\r\n1/4\r\nLCM(4,6)   =  12\r\n next"},
        {"mixed number keeps its blank",
         whole("3") + fraction("1", "2") + operator_piece("+") + "2", nullptr, "\r\n3 1/2  +  2"},
        {"error page", "<p><font color='#E51B16'>Incorrect value</font></p>", nullptr,
         "\r\nIncorrect value"},
        {"division by zero",
         "ERROR: DIVISION BY ZERO<br><p><font color='#E51B16'>Falscher Wert</font></p>", nullptr,
         "\r\nERROR: DIVISION BY ZERO\r\nFalscher Wert"},
        {"two black blocks", black("A") + black("B"), nullptr, "\r\n\r\nA\r\n\r\nB\r\n"},
        {"entities, any case", "a&NBSP;b &#62; &#60; &#8734;&#177;&#8746; ↑2 &#8209;", nullptr,
         "\r\na b > < ∞±∪ ^2 -"},
        {"signs that a mail URL would misread", "50% a;b #1 x@y", nullptr,
         "\r\n50%25 a%25b %231 x%40y"},
        {"line breaks in any case", "a<BR>b<bR>", nullptr, "\r\na\r\nb\r\n"},
        {"end marker", "a<div class=\"end\"></end>b", nullptr, "\r\nab"},
        {"a tag needs at least one character", "a<>b>c <> d", nullptr, "\r\nac <> d"},
        {"a lone < stays", "x < y", nullptr, "\r\nx < y"},
        {"tag across a line end", "a<div\nclass=\"x\">b", nullptr, "\r\nab"},
        {"whole-part box across a line end", whole("1<br>") + "2", nullptr, "\r\n1\r\n 2"},
        {"unclosed whole-part box", "<div class=\"wholenumber\">7", nullptr, "\r\n7"},
    };
    for (const auto& c : cases) EXPECT_EQ(email_text(c.markup, c.sig), c.expected) << c.what;
}

TEST(Email, UriComponentAndUrl) {
    struct uri_case {
        std::string text, expected;
    };
    // Letters, digits and the marks in the first row pass unchanged; other bytes become % and two
    // upper-case hex digits. It works byte by byte, so ≈ gives three escapes and a lone 0xFF is
    // still encoded. The row with the zero byte needs its explicit length, or the string would end
    // before it. An existing %25 is escaped again to %2525, so text must be encoded just once.
    const uri_case cases[] = {
        {"AZaz09-_.!~*'()", "AZaz09-_.!~*'()"},
        {"", ""},
        {"a b", "a%20b"},
        {"/?&=+#%,;:@$", "%2F%3F%26%3D%2B%23%25%2C%3B%3A%40%24"},
        {"\r\n", "%0D%0A"},
        {"≈", "%E2%89%88"},
        {"é×", "%C3%A9%C3%97"},
        {std::string("\0\xff", 2), "%00%FF"},
        {"%25", "%2525"},
    };
    for (const auto& c : cases) EXPECT_EQ(uri_component(c.text), c.expected) << c.text;

    // The address is a single blank and the subject falls back to Quotivo when none is given. The
    // leading line end that email_text puts first survives as %0D%0A.
    EXPECT_EQ(mailto_url("\r\n1/2 = 0.5"), "mailto: ?subject=Quotivo&body=%0D%0A1%2F2%20%3D%200.5");
    EXPECT_EQ(mailto_url("x", "Other"), "mailto: ?subject=Other&body=x");
}

}  // namespace
