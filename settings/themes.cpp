#include "settings/themes.hpp"

#include <cctype>

namespace quotivo {

// Each text colour reaches 4.5:1 against what it is drawn on (white, the 0xeeeeee band,
// the page's 0xf0f0f0 headline): where the first palette fell short, the colour was
// darkened by the least lightness that gets there, keeping its hue.
// screencolor, bgcolor, textcolor, textcolor3, disabledtextcolor, textcolor2, btncolor, btnovercolor
const std::array<color_theme, mg_theme_number> mga_color{{
    {"0xffffff", "0x0f1596", "0x0c106d", "0x0c106d", "0x969696", "0x313131", "0xffffff",
     "0x1921d1"},
    {"0xffffff", "0x027dbc", "0x005baf", "0x005baf", "0x969696", "0x313131", "0xffffff",
     "0x0273ad"},
    {"0xffffff", "0x5b8201", "0x247500", "0x247500", "0x969696", "0x313131", "0xffffff",
     "0x547800"},
    {"0xffffff", "0xba5d01", "0xac5301", "0xac5301", "0x969696", "0x313131", "0xffffff",
     "0xad5501"},
    {"0xffffff", "0xd51320", "0x931c22", "0x931c22", "0x969696", "0x313131", "0xffffff",
     "0xb92129"},
    {"0xffffff", "0x871963", "0x54103e", "0x54103e", "0x969696", "0x313131", "0xffffff",
     "0x94436b"},
    {"0xffffff", "0x555555", "0x313131", "0x313131", "0x969696", "0x313131", "0xffffff",
     "0x6d6d6d"},
}};

const color_theme& theme_at(int index) {
    return mga_color[static_cast<std::size_t>(index < 0 || index >= mg_theme_number ? 0 : index)];
}

std::uint32_t colour_value(std::string_view text) {
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.remove_prefix(2);
    else if (!text.empty() && text[0] == '#') text.remove_prefix(1);
    std::uint32_t v = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else break;
        v = (v << 4) | static_cast<std::uint32_t>(digit);
    }
    return v & 0xffffffu;
}

}  // namespace quotivo
