#pragma once
// What a screen reader says of the maths, and of a refused key, in each interface
// language: the data behind the spoken solution. Beside the message table; pure, no Qt.
#include <string_view>

#include "core/spoken_text.hpp"

namespace quotivo {

enum class spoken {
    decimal_separator,
    fraction,  // "{n} over {d}"
    mixed,     // "{w} and {f}"
    negative,
    plus,
    minus,
    times,
    divided_by,
    equals,
    approximately,
    lcm,  // "least common multiple of {list}"
    division_by_zero,
    field_full,    // "{n}": the most characters a field takes
    sign_refused,  // +/- pressed where the sign does not go
    count_         // not a cell: the number of cells
};

inline constexpr int spoken_number = static_cast<int>(spoken::count_);

// The cell of language lang (0 to 18; English outside).
std::string_view spoken_word(int lang, spoken s);
// The maths of language lang, for spoken_lines.
speech_forms speech_forms_for(int lang);

}  // namespace quotivo
