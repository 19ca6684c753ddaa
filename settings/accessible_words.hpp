#pragma once
// The words a screen reader says for controls, and those of the key list, in the
// interface languages. Beside the message table; pure, no Qt.
#include <string_view>

namespace quotivo {

enum class word {
    zero,
    one,
    two,
    three,
    four,
    five,
    six,
    seven,
    eight,
    nine,
    backspace,
    clear,
    clear_entry,
    change_sign,
    equals,
    operand,
    whole_part,
    numerator,
    denominator,
    empty,
    minus_sign,
    operator_list,
    plus,
    minus,
    times,
    divided_by,
    no_operator,
    history,
    previous_calculation,
    next_calculation,
    undo,
    email,
    clear_history,
    on_history_page,
    show_keypad,
    result,
    opens_list,
    page_shown,
    in_use,
    selected,
    key,
    digits_help,
    next_field,
    previous_field,
    to_numerator,
    to_denominator,
    then_next_operand,
    copy_page,
    these_keys,
    quit,
    paste,
    not_pasted,
    settings_keys,
    save_page,
    print_page,
    count_  // not a word: the number of words
};

inline constexpr int word_number = static_cast<int>(word::count_);

// The word in language lang (0 to 18); English where the language has no word of its own.
std::string_view accessible_word(int lang, word w);
// Whether language lang has a word of its own (not the English one) for w.
bool has_own_word(int lang, word w);

}  // namespace quotivo
