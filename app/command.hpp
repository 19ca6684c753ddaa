#pragma once
// What a press asks for. Each control is given its command where it is built and sends
// it when pressed; nothing reads a command back from a caption.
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

// The command of a press given as an element name and label (process_button); nothing for
// one that sends no command (the empty key slot).
std::optional<command_press> command_of(const QString& name, const QString& label);

}  // namespace quotivo
