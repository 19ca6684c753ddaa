/*
 * Turns key presses into calculator actions and describes those keys to the user, both from one
 * table built on first use. match_key walks the table in order and returns the first row that
 * fits, with a value taken from the row, the key or the character, so the order of rows is part of
 * the behaviour. The help and hint functions walk the same rows and name the keys through
 * combination_text, in the keycap names of the language asked for. The window's own shortcuts are
 * not in the table; key_help adds them from their constants.
 */
#include "app/key_table.hpp"

#include <QKeyEvent>
#include <QStringList>

#include "settings/interface_texts.hpp"
#include "settings/key_names.hpp"
#include "settings/messages.hpp"

namespace quotivo {

namespace {

// Each combination becomes a sequence of one key press, so reading element [0] further down reads
// all of it.
QList<QKeySequence> seqs(std::initializer_list<QKeyCombination> keys) {
    QList<QKeySequence> out;
    for (QKeyCombination k : keys) out.push_back(QKeySequence(k));
    return out;
}

// The keys given in more come before the platform's own, which matters to key_hint: it names the
// first key of a row. The platform may define none for k, and then more is all there is.
QList<QKeySequence> standard(QKeySequence::StandardKey k, QList<QKeySequence> more = {}) {
    return more + QKeySequence::keyBindings(k);
}

constexpr auto ctrl = Qt::ControlModifier;
constexpr auto alt = Qt::AltModifier;
constexpr auto shift = Qt::ShiftModifier;

std::vector<key_binding> build() {
    using A = key_action;
    using C = command;
    using W = word;
    std::vector<key_binding> t;
    // The arguments follow the order of key_binding's members. Rows whose action is not command
    // pass C::digit only to fill the place; cmd is read together with the command action. With
    // message left at -1 the words describe the row.
    auto row = [&t](QList<QKeySequence> keys, QString chars, A a, C c, int value,
                    std::vector<W> words, int message = -1) {
        t.push_back(
            key_binding{std::move(keys), std::move(chars), a, c, value, std::move(words), message});
    };
    // Combinations with Ctrl or Alt first; a plain key below also matches with Shift held.
    row(standard(QKeySequence::Undo), {}, A::command, C::undo, 0, {W::undo});
    // Alt+Left stands first so that key_hint names it and not the browser key, which the key list
    // leaves out.
    row(seqs({alt | Qt::Key_Left, QKeyCombination(Qt::Key_Back)}), {}, A::command, C::back, 0,
        {W::previous_calculation});
    row(seqs({alt | Qt::Key_Right, QKeyCombination(Qt::Key_Forward)}), {}, A::command, C::forward,
        0, {W::next_calculation});
    row(seqs({ctrl | Qt::Key_H}), {}, A::command, C::history_page, 0, {W::history});
    row(seqs({ctrl | Qt::Key_E}), {}, A::email, C::digit, 0, {W::email});
    row(standard(QKeySequence::Copy), {}, A::copy, C::digit, 0, {W::copy_page});
    // Like its button, which only the history page shows.
    row(seqs({ctrl | shift | Qt::Key_Delete, ctrl | shift | Qt::Key_Backspace}), {}, A::command,
        C::clear_history, 0, {W::clear_history, W::on_history_page});
    // The count is the key's place in the list, from 2.
    row(seqs({ctrl | Qt::Key_2, ctrl | Qt::Key_3, ctrl | Qt::Key_4, ctrl | Qt::Key_5,
              ctrl | Qt::Key_6}),
        {}, A::command, C::count, 2, {}, msg::fractions_number);
    row(standard(QKeySequence::Preferences, seqs({ctrl | Qt::Key_Comma})), {}, A::command,
        C::settings, 0, {}, msg::settings);
    row(seqs({QKeyCombination(Qt::Key_F9), alt | Qt::Key_Minus, alt | Qt::Key_Underscore}), {},
        A::command, C::change_sign, 0, {W::change_sign});
    row(seqs({QKeyCombination(Qt::Key_F1)}), {}, A::help, C::digit, 0, {W::these_keys});
    row(standard(QKeySequence::Paste), {}, A::paste, C::digit, 0, {W::paste});
    row(seqs({ctrl | Qt::Key_Q, ctrl | Qt::Key_W}), {}, A::quit, C::digit, 0, {W::quit});

    // Must stay above the Tab row: a plain key also matches with Shift held, so Shift+Tab would
    // otherwise move to the next field.
    row(seqs({shift | Qt::Key_Tab, QKeyCombination(Qt::Key_Backtab)}), {}, A::previous_field,
        C::digit, 0, {W::previous_field});
    row(seqs({QKeyCombination(Qt::Key_Tab)}), {}, A::next_field, C::digit, 0, {W::next_field});
    row(seqs({QKeyCombination(Qt::Key_Backspace)}), {}, A::command, C::backspace, 0,
        {W::backspace});
    row(seqs({QKeyCombination(Qt::Key_Delete)}), {}, A::command, C::clear_entry, 0,
        {W::clear_entry});
    row(seqs({QKeyCombination(Qt::Key_Escape)}), {}, A::command, C::clear, 0, {W::clear});
    row(seqs({QKeyCombination(Qt::Key_Return), QKeyCombination(Qt::Key_Enter)}),
        QStringLiteral("="), A::command, C::equals, 0, {W::equals});
    row(seqs({QKeyCombination(Qt::Key_Space)}), {}, A::to_numerator, C::digit, 0,
        {W::to_numerator});
    // The digit is the character typed.
    row({}, QStringLiteral("0123456789"), A::command, C::digit, 0, {W::digits_help});
    // The values 0 to 3 of the operator rows are indexes into the operator lists. The slash
    // handling in keyboard.cpp passes 3 for division itself, so a new order has to be made there
    // too.
    row({}, QStringLiteral("+"), A::choose_operator, C::digit, 0, {W::plus, W::then_next_operand});
    row({}, QStringLiteral("-\u2212"), A::choose_operator, C::digit, 1,
        {W::minus, W::then_next_operand});
    row(seqs({QKeyCombination(Qt::Key_multiply)}), QStringLiteral("*xX\u00d7"), A::choose_operator,
        C::digit, 2, {W::times, W::then_next_operand});
    // The colon is how many countries write a division.
    row(seqs({QKeyCombination(Qt::Key_division)}), QStringLiteral(":\u00f7"), A::choose_operator,
        C::digit, 3, {W::divided_by, W::then_next_operand});
    // Kept out of the division row because its meaning depends on the selected field: it may lead
    // to the denominator, and divides only where that does not apply.
    row({}, QStringLiteral("/"), A::slash, C::digit, 0, {W::to_denominator});
    return t;
}

// For the count row the matched key's place is added to the row's value: Ctrl+4 is the third key,
// so 2 + 2 gives 4.
bool takes_value_from_key(const key_binding& b) {
    return b.action == key_action::command && b.cmd == command::count;
}
// For the digit row the value is the digit typed, and the row's own 0 is not used.
bool takes_value_from_char(const key_binding& b) {
    return b.action == key_action::command && b.cmd == command::digit;
}

QString chars_text(const QString& chars) {
    // Must equal the digit row's characters in build exactly, or the help would list ten separate
    // digits.
    if (chars == QLatin1String("0123456789")) return QStringLiteral("0\u20139");
    QStringList out;
    for (const QChar c : chars)
        if (!(c.isLetter() && c.isUpper())) out << QString(c);  // x stands for X too
    return out.join(QLatin1Char(' '));
}

// Keys few keyboards have are not listed: the browser and copy keys, F13 and up, the
// keypad's own Enter, × and ÷.
bool listed(QKeyCombination k) {
    // Affects only what the help shows; match_key accepts these keys all the same.
    switch (k.key()) {
    case Qt::Key_Backtab:
    case Qt::Key_Back:
    case Qt::Key_Forward:
    case Qt::Key_Copy:
    case Qt::Key_Paste:
    case Qt::Key_Enter:
    case Qt::Key_multiply:
    case Qt::Key_division:
        return false;
    default:
        return k.key() < Qt::Key_F13 || k.key() > Qt::Key_F35;
    }
}

QString key_word(int lang, keycap k) {
    const std::string_view s = keycap_name(lang, k);
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// A key combination in the names of the language's keycaps ("Strg+Umschalt+Entf"), not
// Qt's, which are English where a translation is missing and wrong in some that exist.
QString combination_text(int lang, QKeyCombination k) {
    QString out;
    const Qt::KeyboardModifiers mods = k.keyboardModifiers();
    // The keycap names have none for Meta, so Qt's text for Meta+A is taken and its last letter
    // dropped, which leaves the name with its plus sign.
    if (mods & Qt::MetaModifier)
        out += QKeySequence(Qt::MetaModifier | Qt::Key_A).toString().chopped(1);
    if (mods & Qt::ControlModifier) out += key_word(lang, keycap::ctrl) + QLatin1Char('+');
    if (mods & Qt::AltModifier) out += key_word(lang, keycap::alt) + QLatin1Char('+');
    if (mods & Qt::ShiftModifier) out += key_word(lang, keycap::shift) + QLatin1Char('+');
    // Backtab shares Tab's name and Enter shares Return's, so either key of a pair reads the same.
    static constexpr std::pair<Qt::Key, keycap> named[] = {
        {Qt::Key_Tab, keycap::tab},
        {Qt::Key_Backtab, keycap::tab},
        {Qt::Key_Backspace, keycap::backspace},
        {Qt::Key_Delete, keycap::del},
        {Qt::Key_Insert, keycap::ins},
        {Qt::Key_Escape, keycap::esc},
        {Qt::Key_Return, keycap::enter},
        {Qt::Key_Enter, keycap::enter},
        {Qt::Key_Space, keycap::space},
        {Qt::Key_Left, keycap::left},
        {Qt::Key_Right, keycap::right},
    };
    for (const auto& [key, name] : named)
        if (k.key() == key) return out + key_word(lang, name);
    // Letters, digits, signs and function keys read alike everywhere.
    return out + QKeySequence(k.key()).toString(QKeySequence::PortableText);
}

QString row_keys_text(int lang, const key_binding& b) {
    QStringList parts;
    for (const QKeySequence& k : b.keys) {
        if (!listed(k[0])) continue;
        const QString s = combination_text(lang, k[0]);
        // Compares the texts, not the keys: Ctrl+comma is given in the table and may also be the
        // platform's own settings key, yet is listed once.
        if (!parts.contains(s)) parts << s;
    }
    // A run of keys for a run of values: the first and the last.
    if (takes_value_from_key(b) && parts.size() > 2)
        parts = QStringList{parts.first() + QStringLiteral(" \u2026 ") + parts.last()};
    // Typed characters follow the named keys, so the equals row reads as its Enter key and then
    // "=".
    if (!b.chars.isEmpty()) parts << chars_text(b.chars);
    return parts.join(QStringLiteral(", "));
}

QString row_words(int lang, const key_binding& b) {
    // A message number of 0 or more wins over the words, so 0 is a valid message and only a
    // negative number means none.
    if (b.message >= 0) return QString::fromStdString(message(lang, b.message)).trimmed();
    QStringList w;
    for (word x : b.words) {
        const std::string_view s = accessible_word(lang, x);
        w << QString::fromUtf8(s);
    }
    return w.join(QStringLiteral(", "));
}

}  // namespace

QString key_text(int lang, QKeyCombination k) { return combination_text(lang, k); }

// The table is not changed after it is built and lives as long as the program, so the row pointers
// that match_key hands out stay valid.
const std::vector<key_binding>& calculator_keys() {
    static const std::vector<key_binding> table = build();
    return table;
}

std::optional<key_match> match_key(const QKeyEvent& e) {
    // The keypad and group-switch flags are dropped, so a key on the keypad matches the same row
    // as its twin on the main block.
    const Qt::KeyboardModifiers mods =
        e.modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    const int key = e.key();
    // Shift alone still counts as plain, because the typed character already shows its effect.
    const bool plain = !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const QString text = e.text();
    for (const key_binding& b : calculator_keys()) {
        for (int i = 0; i < b.keys.size(); ++i) {
            const QKeyCombination k = b.keys[i][0];
            // Modifiers must agree exactly, except that a key listed without them also accepts
            // Shift. Shift+Backspace therefore erases as Backspace does, while Ctrl+Backspace does
            // not match that row.
            const bool same =
                k.key() == key && (k.keyboardModifiers() == mods ||
                                   (k.keyboardModifiers() == Qt::NoModifier && plain));
            if (same) return key_match{&b, takes_value_from_key(b) ? b.value + i : b.value};
        }
        // Tried only after the row's keys, and not with Ctrl, Alt or Meta held. Typing 7 finds the
        // digit row and gives 7; typing * finds the multiplication row and gives its value, 2.
        if (plain && text.size() == 1 && b.chars.contains(text[0]))
            return key_match{&b, takes_value_from_char(b) ? text[0].digitValue() : b.value};
    }
    return std::nullopt;
}

QString key_help(int lang) {
    QStringList lines;
    for (const key_binding& b : calculator_keys()) {
        const QString keys = row_keys_text(lang, b);
        // A row with no listed key and no typed characters gets no line.
        if (!keys.isEmpty()) lines << keys + QStringLiteral(": ") + row_words(lang, b);
    }
    // Not keys of the screen but of the window (its context menu, the desktop's turn of the
    // device).
    auto said = [lang](word w) { return QString::fromUtf8(accessible_word(lang, w)); };
    const QString gap = QStringLiteral(": ");
    lines << key_text(lang, window_save_key) + gap + said(word::save_page);
    lines << key_text(lang, window_print_key) + gap + said(word::print_page);
    lines << key_text(lang, window_rotate_key) + gap + QString::fromUtf8(rotate_item(lang));
    lines << said(word::settings_keys);
    return lines.join(QLatin1Char('\n'));
}

QString key_hint(int lang, command c, int value) {
    for (const key_binding& b : calculator_keys()) {
        // Digits get no hint, since their row has characters but no keys. Testing the action keeps
        // out the rows that carry C::digit only as a filler.
        if (b.action != key_action::command || b.cmd != c || b.keys.isEmpty()) continue;
        int i = 0;
        if (takes_value_from_key(b)) {
            // The inverse of match_key's sum: a count of 4 gives index 2 and so Ctrl+4, while 9
            // gives 7, beyond the five keys, and the row is passed over.
            i = value - b.value;
            if (i < 0 || i >= b.keys.size()) continue;
        }
        const QString k = key_text(lang, b.keys[i][0]);
        // A combination is clear as it stands; a single keycap name gets the language's word for
        // "key" before it.
        if (b.keys[i][0].keyboardModifiers() != Qt::NoModifier) return k;
        const std::string_view w = accessible_word(lang, word::key);
        return QString::fromUtf8(w) + QLatin1Char(' ') + k;
    }
    return {};
}

// Returns at the first row with the action, so it suits actions that have a single row; for
// choose_operator it would give only the keys for plus.
QString keys_text(int lang, key_action a) {
    for (const key_binding& b : calculator_keys())
        if (b.action == a) return row_keys_text(lang, b);
    return {};
}

}  // namespace quotivo
