#pragma once
// What a press asks for, read once from the pressed control's element name and label;
// everything after that speaks commands, never captions.
#include <QString>
#include <optional>

namespace quotivo {

enum class command {
    digit,         // value: the digit
    backspace,     // "←"
    clear,         // "C"
    clear_entry,   // "CE"
    change_sign,   // "+/-"
    equals,        // "="
    history_page,  // ":"
    back,
    forward,
    undo,
    clear_history,
    settings,
    count,  // value: the operand count asked for
};

struct command_press {
    command what = command::digit;
    int value = 0;
};

// Nothing for a control that sends no command (the empty key slot).
std::optional<command_press> command_of(const QString& name, const QString& label);

}  // namespace quotivo
