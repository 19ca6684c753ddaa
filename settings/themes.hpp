#pragma once
// Colour themes and the fixed colours, held as "0x" texts.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quotivo {

struct color_theme {
    std::string_view screencolor, bgcolor, textcolor, textcolor3, disabledtextcolor, textcolor2,
        btncolor, btnovercolor;
};

inline constexpr int mg_theme_number = 7;
extern const std::array<color_theme, mg_theme_number> mga_color;

// mga_color[index]; an index out of range reads as the first theme.
const color_theme& theme_at(int index);

inline constexpr std::string_view mg_enable_color = "0xffffff";
inline constexpr std::string_view mg_bg_color = "0x000000";
inline constexpr std::string_view mg_line_color = "0xeeeeee";
inline constexpr std::string_view mg_over_color = "0xdddddd";

// The stored text read as 24-bit RGB.
std::uint32_t colour_value(std::string_view text);

}  // namespace quotivo
