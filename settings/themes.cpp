#include "settings/themes.hpp"

#include <cctype>

namespace quotivo {

// screencolor, bgcolor, textcolor, textcolor3, disabledtextcolor, textcolor2, btncolor, btnovercolor
const std::array<color_theme, mg_theme_number> mga_color{{
    {"0xffffff", "0x0f1596", "0x0c106d", "0x0c106d", "0x969696", "0x313131", "0xffffff",
     "0x1921d1"},
    {"0xffffff", "0x0189cd", "0x005baf", "0x005baf", "0x969696", "0x313131", "0xffffff",
     "0x007ab7"},
    {"0xffffff", "0x7bad0f", "0x247500", "0x247500", "0x969696", "0x313131", "0xffffff",
     "0x6a960c"},
    {"0xffffff", "0xf27b03", "0xe16f00", "0xe16f00", "0x969696", "0x313131", "0xffffff",
     "0xdb6e02"},
    {"0xffffff", "0xd51320", "0x931c22", "0x931c22", "0x969696", "0x313131", "0xffffff",
     "0xb92129"},
    {"0xffffff", "0x871963", "0x54103e", "0x54103e", "0x969696", "0x313131", "0xffffff",
     "0x94436b"},
    {"0xffffff", "0x555555", "0x313131", "0x313131", "0x969696", "0x313131", "0xffffff",
     "0x777777"},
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
