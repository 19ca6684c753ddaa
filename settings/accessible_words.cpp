#include "settings/accessible_words.hpp"

#include <algorithm>
#include <array>

#include "settings/messages.hpp"

namespace quotivo {

namespace {

using word_row = std::array<const char*, word_number>;

// One row per language in the order of the message table. A null cell is a word not
// known well enough in that language: the English one is said there.
constexpr word_row english{{
    "zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine",
    "backspace", "clear", "clear entry", "change sign", "equals",
    "operand", "whole part", "numerator", "denominator", "empty", "minus",
    "operator", "plus", "minus", "times", "divided by", "none",
    "history", "previous calculation", "next calculation", "undo", "e-mail", "clear history", "show keypad", "result",
    "opens the list", "page shown", "in use", "selected", "key",
    "digits into the selected field", "next field", "previous field", "from the whole part to the numerator",
    "from the numerator to the denominator", "then on to the next operand",
    "copy the shown page", "these keys", "close", "paste an expression",
    "Settings screen: Tab, Shift+Tab; Enter or Space presses; arrows in lists; Escape: OK",
}};

constexpr word_row none{};

constexpr std::array<const word_row*, mg_language_number> rows{{
    &none, &english, &none, &none, &none, &none, &none, &none, &none, &none,
    &none, &none, &none, &none, &none, &none, &none, &none, &none,
}};

const char* cell(int lang, word w) {
    const int i = static_cast<int>(w);
    if (i < 0 || i >= word_number || lang < 0 || lang >= mg_language_number) return nullptr;
    return (*rows[std::size_t(lang)])[std::size_t(i)];
}

}  // namespace

std::string_view accessible_word(int lang, word w) {
    if (const char* own = cell(lang, w)) return own;
    const char* en = cell(1, w);
    return en ? en : "";
}

bool has_own_word(int lang, word w) { return lang != 1 && cell(lang, w) != nullptr; }

}  // namespace quotivo
