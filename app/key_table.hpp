#pragma once
// The calculator screen's hardware keys, in one table: what is pressed, what it does
// and the words that describe it. The key handling, the key list (F1, the settings
// button's tooltip) and the hints screen readers give are all read from it.
#include <QKeySequence>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

#include "app/command.hpp"
#include "settings/accessible_words.hpp"

class QKeyEvent;

namespace quotivo {

enum class key_action {
    command,  // the control that sends the command is pressed
    email,    // the e-mail button
    copy,     // the shown page as plain text to the clipboard
    help,     // the key list
    quit,     // the window closes, as by its close button
    paste,    // an expression from the clipboard into the row
    next_field,
    previous_field,
    to_numerator,     // Space
    slash,            // "/"
    choose_operator,  // value: the operator's index
};

struct key_binding {
    QList<QKeySequence> keys;  // key combinations, as pressed
    QString chars;             // typed characters that act alike, whatever the shift state
    key_action action = key_action::command;
    command cmd = command::digit;
    int value = 0;            // digit and count: taken from the key or character matched
    std::vector<word> words;  // what it does, for the key list
    int message = -1;         // or a message of the text table that names it
};

const std::vector<key_binding>& calculator_keys();

// The desktop window's shortcuts, its context menu's entries (listed with the keys): the
// shown page saved as a file or printed, and the window turned as a device turns.
inline constexpr QKeyCombination window_save_key = Qt::ControlModifier | Qt::Key_S;
inline constexpr QKeyCombination window_print_key = Qt::ControlModifier | Qt::Key_P;
inline constexpr QKeyCombination window_rotate_key = Qt::ControlModifier | Qt::Key_R;

struct key_match {
    const key_binding* binding = nullptr;
    int value = 0;
};
// The first row of the table the key event stands for.
std::optional<key_match> match_key(const QKeyEvent& e);

// The key list, one line per row, in language lang.
QString key_help(int lang);
// The key that presses a command, as a hint ("key Backspace", "Ctrl+H"); empty if none.
QString key_hint(int lang, command c, int value = 0);
// The keys of a row that is not a command (e-mail, copy), joined for a hint.
QString keys_text(int lang, key_action a);
// A key combination named as the keycaps of language lang name it ("Strg+Umschalt+Entf").
QString key_text(int lang, QKeyCombination k);

}  // namespace quotivo
