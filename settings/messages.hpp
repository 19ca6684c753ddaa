#pragma once
// The localised text table: 19 languages x 21 messages.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include "core/nearest.hpp"  // list_entry

namespace quotivo {

inline constexpr int mg_language_number = 19;
inline constexpr int mg_message_number = 21;

// The row of language lang in a table kept in the order of the language list: English's
// for a number outside the list.
constexpr std::size_t language_row(int lang) {
    return static_cast<std::size_t>(lang >= 0 && lang < mg_language_number ? lang : 1);
}

// Cell i of language lang's row in a table of rows of `cells` texts; empty for a cell
// outside the row.
template <typename Rows>
constexpr std::string_view language_cell(const Rows& rows, int lang, int i, int cells) {
    if (i < 0 || i >= cells) return {};
    return rows[language_row(lang)][static_cast<std::size_t>(i)];
}

// The cells of a row: what each message is.
namespace msg {
enum : int {
    maker_site = 0,  // the maker's address, also the other apps'
    error = 1,       // "Incorrect value"
    rate = 2,
    language = 3,
    terms = 4,   // "Terms of Use"
    rights = 5,  // the legal notice's second line
    terms_address = 6,
    settings = 7,
    help = 8,
    other_apps = 9,
    appearance = 10,
    rate_now = 11,
    about = 12,
    remind_later = 13,
    title = 14,  // "Fraction calculator"
    no_thanks = 15,
    lcm = 16,
    share = 17,
    fractions_number = 18,
    decimal_places = 19,
    round_fraction = 20,
};
}  // namespace msg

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
