#pragma once
// The localised text table: 19 languages x 21 messages.
#include <array>
#include <string>
#include <string_view>
#include "core/nearest.hpp"   // list_entry

namespace quotivo {

inline constexpr int mg_language_number = 19;
inline constexpr int mg_message_number = 21;

using message_table = std::array<std::array<std::string, mg_message_number>, mg_language_number>;

// ma_mg_message[language][message].
const message_table& ma_mg_message();
// Message n in language lang (clamped into the table).
const std::string& message(int lang, int n);
// The language list entries: own name and the index as text.
const std::array<list_entry, mg_language_number>& mg_lang_data();
// Start-up choice from the system language code (first two characters, exact).
int language_from_code(std::string_view code);

}  // namespace quotivo
