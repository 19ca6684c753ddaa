#pragma once
// What the keys are called in each interface language: the names printed on that
// country's keycaps, or the word its users know the key by where the caps carry only a
// symbol. The key list (F1) and the hints screen readers give are written with them.
// Pure, no Qt.
#include <string_view>

namespace quotivo {

enum class keycap {
    ctrl,
    alt,
    shift,
    tab,
    backspace,
    del,
    ins,
    esc,
    enter,
    space,
    left,
    right,
    count_  // not a key: the number of names
};

inline constexpr int keycap_number = static_cast<int>(keycap::count_);

// The name in language lang (0 to 18; out of range reads as English).
std::string_view keycap_name(int lang, keycap k);

}  // namespace quotivo
