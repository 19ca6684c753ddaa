// What litehtml is given in place of the document, and the families it gets.
#include <gtest/gtest.h>

#include <QString>
#include <ostream>

#include "platform/lite_html/container.hpp"
#include "platform/lite_html/page_text.hpp"

namespace lite_html = quotivo::platform::lite_html;

namespace {

// Checks two text steps that feed litehtml: layout_text, which rewrites a document for layout, and
// resolve_family, which picks one family from a CSS list. Each row of the text table becomes a
// test of its own that compares the whole rewritten string, while the families run in a loop
// inside one test. Both steps take and return strings, so nothing is drawn here.
struct text_case {
    const char* name;
    const char* document;
    const char* laid_out;
};

// units_per_px is 64: "10px" is laid out as 640 units.
const text_case text_cases[] = {
    {"operator box blanks go, the blanks between boxes stay",
     "<div class=\"style_black\"> <div class=\"operator\">  +  </div>  <div "
     "class=\"operator\">=</div>  5</div>",
     "<div class=\"style_black\"><div class=\"operator\">+</div>  <div class=\"operator\">=</div>  "
     "5</div>"},
    {"a numerator starting with a minus box",
     "<div class=\"numerator\"> <div class=\"operator\">&#8209;</div> 9 × 4</div>",
     "<div class=\"numerator\"><div class=\"operator\">&#8209;</div> 9 × 4</div>"},
    {"no-break spaces are not blanks", "<div>20:5 = 4&nbsp;&nbsp;</div>",
     "<div>20:5 = 4&nbsp;&nbsp;</div>"},
    {"every line break gets its line", "a<br><br>b<BR/>", "a\u200b<br>\u200b<br>b\u200b<br>"},
    {"lengths in style attributes and sheets are in layout units",
     "<style>div.x{margin: 10px; top:-2px; border-top: 1.5pt solid}</style><div style=\"width: "
     "200%; left: 0px\">5px</div>",
     "<style>div.x{margin: 640px; top:-128px; border-top: 128px solid}</style><div style=\"width: "
     "200%; left: 0px\">5px</div>"},
};

// GoogleTest finds this through text_case's own namespace; without it a failing row would be
// printed as raw bytes.
void PrintTo(const text_case& c, std::ostream* os) { *os << c.name; }

class layout_text : public ::testing::TestWithParam<text_case> {};

TEST_P(layout_text, reads_the_document_as_a_browser_lays_it_out) {
    const text_case& c = GetParam();
    EXPECT_EQ(lite_html::layout_text(QString::fromUtf8(c.document)).toStdString(), c.laid_out);
}

// Test names may hold only letters, digits and underscores and must differ within the suite, so "a
// numerator starting with a minus box" becomes a_numerator_starting_with_a_minus_box.
INSTANTIATE_TEST_SUITE_P(cases, layout_text, ::testing::ValuesIn(text_cases), [](const auto& info) {
    std::string n;
    for (const char* p = info.param.name; *p; ++p) n += std::isalnum(*p) ? *p : '_';
    return n;
});

TEST(family, css_lists_resolve_as_the_web_engine_resolves_them) {
    // An unknown name passes the choice on to the next in the list, and a list with no known name,
    // or an empty one, ends at Liberation Sans.
    struct family_case {
        const char* css;
        const char* family;
    } cases[] = {
        {"Helvetica,Verdana,Sans-serif,Geneva,Futura,Arial", "Liberation Sans"},
        {"'Tahoma', sans-serif", "DejaVu Sans"},
        {"No Such Face, DejaVu Sans", "DejaVu Sans"},
        {"No Such Face", "Liberation Sans"},
        {"", "Liberation Sans"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lite_html::container::resolve_family(QString::fromUtf8(c.css)).toStdString(),
                  c.family)
            << c.css;
}

}  // namespace
