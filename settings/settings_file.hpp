#pragma once
// The text of the settings file "quotivo_dat.txt": four records.
#include <string>
#include <string_view>

namespace quotivo {

inline constexpr std::string_view settings_file_name = "quotivo_dat.txt";

struct stored_settings {
    int bgcolor = 1;        // mg_bgcolor, 0..6
    int textcolor = 1;      // mg_textcolor, written, never applied
    int language = 1;       // mg_language, 0..18
    int dp_max = 3;         // mg_DP_max, 0..8
    int fractions_num = 3;  // mg_format, 2..6
};

// "btncolor_1_1;mg_language_1;mg_DP_max_3;mg_format_3;"
std::string settings_text(const stored_settings& s);
// Reads each record on its own; missing or out-of-range values leave the field as it was.
void read_settings_text(std::string_view text, stored_settings& s);

}  // namespace quotivo
