/*
 * Checks the table of theme colours and the functions that turn a colour text into a number or a
 * style sheet colour. One test pins chosen entries, another walks through every theme for the form
 * of its texts and the values the themes share, and the last feeds the two converters, css_colour
 * also with incomplete texts.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/page.hpp"
#include "settings/themes.hpp"

namespace {

using quotivo::mga_color;

// Accepts "0x" and six lower-case hex digits, nothing else. The length is tested first, which
// keeps substr(2) in range.
bool is_colour_text(std::string_view s) {
    if (s.size() != 8 || s.substr(0, 2) != "0x") return false;
    for (char c : s.substr(2))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

TEST(Themes, Entries) {
    struct entry {
        int theme;
        // A pointer to member, so one loop can compare a different key in each row.
        std::string_view quotivo::color_theme::*key;
        const char* value;
    };
    using t = quotivo::color_theme;
    const entry cases[] = {
        {0, &t::bgcolor, "0x0f1596"},      {0, &t::btnovercolor, "0x1921d1"},
        {1, &t::bgcolor, "0x027dbc"},      {1, &t::btnovercolor, "0x0273ad"},
        {1, &t::textcolor, "0x005baf"},    {2, &t::textcolor3, "0x247500"},
        {3, &t::btnovercolor, "0xad5501"}, {4, &t::bgcolor, "0xd51320"},
        {5, &t::textcolor, "0x54103e"},    {5, &t::btnovercolor, "0x94436b"},
        {6, &t::bgcolor, "0x555555"},      {6, &t::textcolor, "0x313131"},
        {6, &t::textcolor2, "0x313131"},   {6, &t::btnovercolor, "0x6d6d6d"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mga_color[c.theme].*c.key, c.value) << "theme " << c.theme;
}

TEST(Themes, SharedKeysAndForm) {
    for (int i = 0; i < quotivo::mg_theme_number; ++i) {
        SCOPED_TRACE("theme " + std::to_string(i));
        const auto& c = mga_color[i];
        for (auto v : {c.screencolor, c.bgcolor, c.textcolor, c.textcolor3, c.disabledtextcolor,
                       c.textcolor2, c.btncolor, c.btnovercolor})
            EXPECT_TRUE(is_colour_text(v)) << v;
        EXPECT_EQ(c.screencolor, "0xffffff");
        EXPECT_EQ(c.disabledtextcolor, "0x969696");
        EXPECT_EQ(c.textcolor2, "0x313131");
        EXPECT_EQ(c.btncolor, "0xffffff");
        EXPECT_EQ(c.textcolor, c.textcolor3);
    }
}

TEST(Themes, ColourValueAndStyleSheetColour) {
    EXPECT_EQ(quotivo::colour_value("0x0189cd"), 0x0189cdu);
    EXPECT_EQ(quotivo::colour_value("0xFFFFFF"), 0xffffffu);
    EXPECT_EQ(quotivo::colour_value(quotivo::mg_bg_color), 0u);
    EXPECT_EQ(quotivo::colour_value(quotivo::mg_line_color), 0xeeeeeeu);

    struct css {
        const char* text;
        const char* expected;
    };
    // Every "0x" or "0X" becomes "#" wherever it stands, and other characters stay: "00x1" keeps
    // its first zero.
    const css cases[] = {
        {"0x1921d1", "#1921d1"},
        {"0X1921D1", "#1921D1"},
        {"0xdb6e02", "#db6e02"},
        {"", ""},
        {"0x", "#"},
        {"a0xb0Xc", "a#b#c"},
        {"00x1", "0#1"},
    };
    for (const auto& c : cases) EXPECT_EQ(quotivo::css_colour(c.text), c.expected) << c.text;
}

}  // namespace
