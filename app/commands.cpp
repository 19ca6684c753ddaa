// Keypad and toolbar commands: one dispatcher for every press, the operand store,
// clearing, the operator-list handlers, the way to the settings screen and "=".
#include <algorithm>

#include <QRegularExpression>

#include "app/command.hpp"
#include "app/document_class.hpp"
#include "core/email.hpp"
#include "core/solver.hpp"
#include "platform/notice.hpp"
#include "settings/engine_settings.hpp"

namespace quotivo {

namespace {

// Turns a press into a command and applies it to the operand fields, their store and the result
// state. process_button gets the command from command_of and hands it to process_command, which
// records the selection, drops stale result and undo state, then runs one case. Operands live both
// in widgets and in the store: the helpers here read the widget first, and update_data_in copies
// widgets into the store. For "=", calculate collects the operands through these helpers, runs the
// solver and sends the outcome to history, the result page or a notice.
platform::drop_list* operator_at(const document_class& d, int k) {
    const auto& lists = d.state().calculator.ma_Operators;
    if (k < 0 || k >= lists.size()) return nullptr;
    return lists[k].data();
}

// The text shown in a field; the store's text when the row is not built.
QString shown_text(const document_class& d, int k, int f) {
    if (auto* t = d.field_at(k, f)) return t->plain();
    if (k >= 0 && k < mg_fractions_max && f >= 0 && f < mg_num)
        return d.state().operands.ma_mg_Coefficients[k][f];
    return {};
}

// An error text on one line, as a notice shows it: its lines of plain text joined.
QString one_line(const QString& markup) {
    // A run of line breaks with the blanks around it counts as one separator, so "A \n\n B"
    // becomes "A — B"; skipping empty parts keeps a dash off either end.
    static const QRegularExpression line_ends(QStringLiteral("\\s*[\r\n]+\\s*"));
    const QString plain = QString::fromStdString(email_text(markup.toStdString(), nullptr));
    return plain.split(line_ends, Qt::SkipEmptyParts).join(QStringLiteral(" \u2014 ")).trimmed();
}

int shown_operator(const document_class& d, int k) {
    int v = 0;
    if (auto* o = operator_at(d, k)) v = o->selected();
    else if (k >= 0 && k < mg_fractions_max - 1) v = d.state().operands.mg_selected_operator[k];
    // The result indexes mg_operations, so a list with nothing selected (-1) or a stored value out
    // of range is pulled to the nearest valid entry.
    return std::clamp(v, 0, int(mg_operations.size()) - 1);
}

}  // namespace

std::optional<command_press> command_of(const QString& name, const QString& label) {
    // Glyph buttons are known by their names: their labels may equal digits.
    static const std::pair<const char*, command> by_name[] = {
        {"btn_back", command::back},     {"btn_forward", command::forward},
        {"btn_undo", command::undo},     {"btn_clearhistory", command::clear_history},
        {"btn_info", command::settings},
    };
    for (const auto& [n, c] : by_name)
        if (name == QLatin1String(n)) return command_press{c};
    // A label that is no number gives 0 here, which the count case of process_command turns down
    // as less than 2.
    if (name.contains(QLatin1String("btn_number")))
        return command_press{command::count, label.toInt()};
    static const std::pair<const char16_t*, command> by_label[] = {
        {u"\u2190", command::backspace}, {u"C", command::clear},  {u"CE", command::clear_entry},
        {u"+/-", command::change_sign},  {u"=", command::equals}, {u":", command::history_page},
    };
    for (const auto& [l, c] : by_label)
        if (label == QStringView(l)) return command_press{c};
    // isDigit also accepts digits of other scripts; the limit of 128 leaves just ASCII 0 to 9.
    if (label.size() == 1 && label[0].isDigit() && label[0].unicode() < 128)
        return command_press{command::digit, label[0].digitValue()};
    return std::nullopt;
}

void document_class::process_button(const QString& name, const QString& label) {
    if (const std::optional<command_press> press = command_of(name, label)) {
        process_command(*press);
        return;
    }
    // A press that sends nothing (the empty key slot) still clamps the selection.
    const field_cell selected = selected_field();
    operands.mg_selected_index1 = selected.i;
    operands.mg_selected_index2 = selected.j;
}

void document_class::process_command(const command_press& press) {
    const field_cell selected = selected_field();
    operands.mg_selected_index1 = selected.i;
    operands.mg_selected_index2 = selected.j;

    const int sel1 = selected.i, sel2 = selected.j;
    // Read before a command alters the field, so the length test below sees the text as it was
    // when the key was pressed.
    const QString T = shown_text(*this, sel1, sel2);
    const command c = press.what;

    // This stands before the refusal below, so even a digit turned down by a full field makes the
    // next "=" calculate afresh.
    if (c != command::equals && c != command::history_page) results.mg_is_solved = false;

    // A full field takes no more digits and no sign change; everything else still works.
    if (T.size() >= operands.mg_maxChars && (c == command::digit || c == command::change_sign)) {
        announce_field(true);  // refused, and a screen reader says why
        return;
    }

    // A repeated "=" shows the stored result again without calculating, so the history gets no
    // second entry; returning here also leaves the undo entry alone.
    if (results.mg_is_solved && c == command::equals) {
        show_results(results.mg_result, result_mode::solution);
        announce_result();
        return;
    }

    // An undo entry lasts until the next command that gets this far. Undo still needs it and
    // empties it in its own case; clear_entry starts from an empty one and captures anew if the
    // field held text.
    if (c != command::undo && c != command::clear) results.mg_undo = empty_entry();

    auto changed = [this](platform::text_field* t, int f) {
        if (t) field_changed(t, f);
    };
    // Null when the row is not built, so the cases below test it before use.
    auto* field = field_at(sel1, sel2);

    // Cases that return do their own announcing or need none; those that break go on to the
    // toolbar update and the announcement after the switch.
    switch (c) {
    case command::settings:
        if (!screen_layout.mg_keyboard) button_show();
        btn_infoClick();
        return;
    case command::history_page:
        show_history_page();
        // The page is said; leaving it, the keypad is back and typing goes on.
        if (results.mg_ishistory) announce_result();
        else focus_selection(true);
        return;
    case command::back:
        history_back();
        break;
    case command::forward:
        history_forward();
        break;
    case command::undo:
        if (!screen_layout.mg_keyboard) button_show();
        undo();
        results.mg_undo = empty_entry();
        break;
    case command::clear_history:
        clear_history();
        break;
    case command::count: {
        const int requested = press.value;
        // A positive m_fractions_max replaces the built-in limit: with 3, a request for 4 is
        // ignored.
        const int most = operands.m_fractions_max > 0 ? operands.m_fractions_max : mg_fractions_max;
        if (requested == operands.mg_fractions_num || requested < 2 || requested > most) return;
        if (!screen_layout.mg_keyboard) button_show();
        // Must run while mg_fractions_num still holds the old count, since that count decides
        // which rows are copied.
        update_data_in();
        clear_fields();
        results.mg_result.clear();
        results.mg_ishistory = false;
        operands.mg_fractions_num = operands.mg_fractions_l_num = requested;
        // A selected row that no longer exists falls back to the first: going from 4 rows to 2,
        // index 3 becomes 0 while index 1 stays.
        if (operands.mg_selected_index1 > requested - 1) operands.mg_selected_index1 = 0;
        update_fields(true);
        return;
    }
    case command::equals:
        results.mg_ishistory = false;
        results.mg_result.clear();
        // Set whatever the outcome, so after a refused calculation the next "=" opens the page
        // with the error text.
        results.mg_is_solved = true;
        // Emptying before refilling removes old text from rows past the current count; the other
        // order would leave the store blank.
        clear_data_in();
        update_data_in();
        calculate();
        update_toolbar();
        announce_result();
        return;
    case command::change_sign:
        // The sign belongs to field 0 of the row, whichever field is selected: "3" becomes "-3"
        // and back, and an empty field becomes "-".
        if (auto* whole = field_at(sel1, 0)) {
            QString s = whole->plain();
            if (s.startsWith(QLatin1Char('-'))) s.remove(0, 1);
            else s.prepend(QLatin1Char('-'));
            whole->set_plain(s);
            changed(whole, 0);
        }
        break;
    case command::clear:
        results.mg_h_postion = results.mg_history_count;
        // Has to come before clear_text, which wipes the fields and the store.
        capture_undo_C();
        clear_text();
        break;
    case command::clear_entry:
        if (field) {
            if (!field->plain().isEmpty()) {
                capture_undo_CE();
                changed(field, sel2);
            }
            field->set_plain(QString());
        }
        operands.mg_LastKey = 0;
        results.mg_result.clear();
        break;
    case command::backspace:
        if (field) {
            QString s = field->plain();
            if (!s.isEmpty()) s.chop(1);
            // Records whether text is left: "12" cut to "1" gives 1, the next press leaves nothing
            // and gives 0.
            operands.mg_LastKey = s.isEmpty() ? 0 : 1;
            field->set_plain(s);
            changed(field, sel2);
        }
        break;
    case command::digit:
        if (field) {
            field->set_plain(field->plain() + QString::number(press.value));
            changed(field, sel2);
        }
        // Copies after the digit is in the field; done earlier, the store would lag one digit
        // behind.
        update_data_in();
        operands.mg_LastKey = 1;
        break;
    }

    update_toolbar();
    // What changed is said, wherever the focus is.
    if (c == command::back || c == command::forward) announce_recalled();
    else if (c == command::digit || c == command::backspace || c == command::clear_entry ||
             c == command::change_sign)
        announce_field(false);
}

void document_class::clear_data_in() {
    for (auto& row : operands.ma_mg_Coefficients) row.fill(QString());
    operands.mg_selected_operator.fill(0);
}

// Covers the rows in use, and n rows have n - 1 operators. Fields and lists that are not built
// keep their stored values.
void document_class::update_data_in() {
    const int n = std::min(operands.mg_fractions_num, mg_fractions_max);
    for (int k = 0; k < n; ++k)
        for (int f = 0; f < mg_num; ++f)
            if (auto* t = field_at(k, f)) operands.ma_mg_Coefficients[k][f] = t->plain();
    for (int k = 0; k < n - 1; ++k)
        if (operator_at(*this, k)) operands.mg_selected_operator[k] = shown_operator(*this, k);
}

void document_class::clear_text() {
    results.mg_result.clear();
    results.mg_ishistory = false;
    results.mg_is_solved = false;
    just_clear();
    // The store is emptied along with the widgets because shown_text falls back on it, and old
    // operands would otherwise reappear for rows that are not built.
    clear_data_in();
}

void document_class::just_clear() {
    for (int k = 0; k < operands.mg_fractions_num; ++k) {
        for (int f = 0; f < mg_num; ++f)
            if (auto* t = field_at(k, f)) t->set_plain(QString());
        if (k < operands.mg_fractions_num - 1)
            if (auto* o = operator_at(*this, k)) o->set_selected(0);
    }
}

void document_class::btn_operatorChange() { position_reset(); }

void document_class::operator_select() {
    if (!screen_layout.mg_keyboard) button_show();
}

void document_class::btn_infoClick() {
    // Saves what was typed before the screen is cleared for the settings.
    update_data_in();
    resize_elements2();
    clear_screen(true);
    enter_settings_screen();
}

void document_class::calculate() {
    solve_input in;
    // The solver is given at least two rows and no more than the arrays hold; a count of 1 is
    // raised to 2.
    in.rows = std::clamp(operands.mg_fractions_num, 2, int(mg_fractions_max));
    for (int k = 0; k < in.rows; ++k)
        for (int f = 0; f < mg_num; ++f) in.fields[k][f] = shown_text(*this, k, f).toStdString();
    for (int k = 0; k < in.rows - 1; ++k) in.operators[k] = shown_operator(*this, k);

    solve_settings s = solve_settings_for(settings.mg_language, settings.mg_DP_max,
                                          settings.mg_RF_round, settings.mg_resFormat);
    s.minus = results.m_minus.toStdString();

    // The qualified name is needed: a plain calculate would find this member, which takes no
    // arguments.
    const solve_result r = quotivo::calculate(in, s);
    results.mg_result = QString::fromStdString(r.mg_result);
    results.m_rnd_result = QString::fromStdString(r.m_rnd_result);
    results.m_rnd_result2 = QString::fromStdString(r.m_rnd_result2);
    // The solver's value goes into m_DP_max, apart from the user's mg_DP_max, which stays as the
    // input for the next calculation.
    settings.m_DP_max = r.m_DP_max;

    // Only a solved calculation enters the history. The nothing outcome leaves the view as it is,
    // though the result texts above have already been replaced.
    switch (r.outcome) {
    case solve_outcome::solved: {
        append_history(QString::fromStdString(r.history_line),
                       history_entry_of(in, r.result, settings.mg_DP_max));
        show_results(results.mg_result, result_mode::solution);
        break;
    }
    case solve_outcome::refused:
        show_results(results.mg_result, result_mode::load_only);
        // The page waits behind the keypad for the next "="; the error is told at once.
        platform::show_notice(this, one_line(results.mg_result));
        break;
    case solve_outcome::bare_zero:
        show_results(results.mg_result, result_mode::load_only);
        break;
    case solve_outcome::nothing:
        break;
    }
}

}  // namespace quotivo
