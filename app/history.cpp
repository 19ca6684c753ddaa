// The history of solved expressions (list and page kept in step), stepping through
// it, the one undo entry, and the toolbar's enabling.
#include <algorithm>

#include "app/document_class.hpp"
#include "core/solver.hpp"

namespace quotivo {

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid; show_instance puts a copy of it into mg_result as the page to show.
const QString& rotate_request_text() {
    static const QString text =
        QStringLiteral("&#8635; - Please rotate your device to landscape mode");
    return text;
}

// Keeps only the operands in use: with in.rows 3 the entry gets three rows of fields and two
// operators, whatever else in's arrays hold. in.rows must not exceed the size of those arrays.
history_entry history_entry_of(const solve_input& in, const fraction& result, int places) {
    history_entry e;
    e.fractions_number = in.rows;
    e.m_result = result;
    e.m_DP_max = places;
    for (int k = 0; k < in.rows; ++k) {
        QVector<QString> row;
        for (const std::string& f : in.fields[std::size_t(k)])
            row.push_back(QString::fromStdString(f));
        e.ma_fields.push_back(row);
    }
    for (int k = 0; k + 1 < in.rows; ++k) e.ma_operators.push_back(in.operators[std::size_t(k)]);
    return e;
}

namespace {

// Joins the lines of the history page and is searched for again when append_history trims it, so a
// solved line must not contain it. load_history joins with the same literal: if the two differed,
// trimming a restored page would find no cut and empty it.
const QString kSeparator = QStringLiteral("<br><br>");

// Operators do not count as text: a row with operators chosen but every field empty is an empty
// row to capture_undo_C.
bool any_text(const history_entry& e) {
    for (const auto& row : e.ma_fields)
        for (const auto& t : row)
            if (!t.isEmpty()) return true;
    return false;
}

// Setting the caption to itself changes only its format and keeps the glyph. A missing button is
// passed over, so update_toolbar need not check which buttons exist.
void set_glyph_state(platform::skinned_button* b, bool on, const platform::text_format& enabled,
                     const platform::text_format& disabled) {
    if (!b) return;
    b->set_caption(b->caption(), enabled);
    b->set_disabled_format(disabled);
    b->setEnabled(on);
    b->update();
}

}  // namespace

// The shown operand row as an entry: every shown field's text and every gap's choice.
history_entry document_class::shown_entry() const {
    history_entry e;
    e.fractions_number = operands.mg_fractions_num;
    for (int k = 0; k < operands.mg_fractions_num; ++k) {
        QVector<QString> row;
        for (int f = 0; f < mg_num; ++f) {
            // The field on the screen wins over the store; the store is read only where no field
            // exists, and without either the text stays empty. The row still gets mg_num texts.
            QString t;
            if (k < calculator.ma_textFields.size() && f < calculator.ma_textFields[k].size() &&
                calculator.ma_textFields[k][f])
                t = calculator.ma_textFields[k][f]->plain();
            else if (k < int(operands.ma_mg_Coefficients.size()))
                t = operands.ma_mg_Coefficients[k][f];
            row.push_back(t);
        }
        e.ma_fields.push_back(row);
    }
    for (int k = 0; k < operands.mg_fractions_num - 1; ++k) {
        int v =
            k < int(operands.mg_selected_operator.size()) ? operands.mg_selected_operator[k] : 0;
        if (k < calculator.ma_Operators.size() && calculator.ma_Operators[k])
            v = calculator.ma_Operators[k]->selected();
        // A list that reports a negative selection is stored as operator 0, so the entry holds no
        // negative index.
        e.ma_operators.push_back(std::max(v, 0));
    }
    return e;
}

// Writes an entry into the operand store for the operands shown; what the entry
// does not hold becomes empty.
void document_class::load_store(const history_entry& e) {
    // Only the first mg_fractions_num operands are written and the rest of the store is left
    // alone, so callers settle that count before they call.
    for (int k = 0; k < operands.mg_fractions_num && k < int(operands.ma_mg_Coefficients.size());
         ++k)
        for (int f = 0; f < mg_num; ++f)
            operands.ma_mg_Coefficients[k][f] =
                (k < e.ma_fields.size() && f < e.ma_fields[k].size()) ? e.ma_fields[k][f]
                                                                      : QString();
    for (int k = 0;
         k < operands.mg_fractions_num - 1 && k < int(operands.mg_selected_operator.size()); ++k)
        operands.mg_selected_operator[k] = k < e.ma_operators.size() ? e.ma_operators[k] : 0;
}

// The page runs newest first while the list runs oldest first, so the oldest entry is the page's
// last line and the list's first element. With room for 2, adding C to "B, A" makes "C, B, A"; the
// cut at the last separator leaves "C, B" and removeFirst drops A.
void document_class::append_history(const QString& line, const history_entry& entry) {
    results.mg_history =
        results.mg_history.isEmpty() ? line : line + kSeparator + results.mg_history;
    results.ma_mg_history.push_back(entry);
    results.mg_history_count = results.ma_mg_history.size();
    while (results.mg_history_count > results.mg_history_max && !results.ma_mg_history.isEmpty()) {
        const int cut = results.mg_history.lastIndexOf(kSeparator);
        results.mg_history = cut >= 0 ? results.mg_history.left(cut) : QString();
        results.ma_mg_history.removeFirst();
        results.mg_history_count = results.ma_mg_history.size();
    }
    // One past the newest entry: with 3 entries the position is 3, and the first step back lands
    // on index 2, the newest.
    results.mg_h_postion = results.mg_history_count;
}

// Works as a toggle: when the history page is already on, the flag is cleared and no page is shown
// in its place by show_results.
void document_class::show_history_page() {
    if (results.mg_ishistory) {
        results.mg_ishistory = false;
        if (!screen_layout.mg_keyboard) button_show();
        return;
    }
    if (!screen_layout.mg_keyboard) button_show();
    results.mg_ishistory = true;
    show_results(results.mg_history, result_mode::history);
}

void document_class::history_back() {
    if (!screen_layout.mg_keyboard) button_show();
    // Stops at 0, so a further step back loads the oldest entry again. show_instance must run
    // before show_results, because it replaces mg_result.
    results.mg_h_postion = results.mg_h_postion > 0 ? results.mg_h_postion - 1 : 0;
    show_instance();
    show_results(results.mg_result, result_mode::solution);
}

void document_class::history_forward() {
    if (!screen_layout.mg_keyboard) button_show();
    const int last = results.mg_history_count - 1;
    // A position at or beyond the newest entry becomes the newest: with 3 entries, both 2 and 3
    // give 2.
    results.mg_h_postion = results.mg_h_postion >= last ? last : results.mg_h_postion + 1;
    show_instance();
    show_results(results.mg_result, result_mode::solution);
}

void document_class::show_instance() {
    // An empty history leaves the position at -1 after "forward": nothing to load.
    if (results.mg_h_postion < 0 || results.mg_h_postion >= results.ma_mg_history.size()) return;

    results.mg_ishistory = false;
    clear_data_in();
    clear_fields();
    results.mg_result.clear();

    // A reference into the list, so ma_mg_history must not change until load_store has read the
    // entry.
    const history_entry& e = results.ma_mg_history[results.mg_h_postion];
    const int count = std::clamp(e.fractions_number, 2, int(mg_fractions_max));
    if (count != operands.mg_fractions_num)
        operands.mg_fractions_num = operands.mg_fractions_l_num = count;

    // Loaded before the count is cut for portrait, since load_store writes only the operands
    // counted. All the entry's operands thus reach the store, and mg_fractions_l_num still holds
    // their full number after the cut.
    load_store(e);

    if (display.mg_orientation == 0 && operands.mg_fractions_num > operands.mg_fractions_max2) {
        operands.mg_fractions_num = operands.mg_fractions_max2;
        display.mg_need_rotate = true;
        results.mg_result = rotate_request_text();
    }
    if (operands.mg_selected_index1 > operands.mg_fractions_l_num - 1)
        operands.mg_selected_index1 = 0;

    update_fields(true);
}

// Must run before the row is cleared, as it reads what is shown. The undo entry's result and
// decimal places are left alone, because undo reads neither.
void document_class::capture_undo_C() {
    const history_entry now = shown_entry();
    if (!any_text(now)) return;  // a second "C" keeps what the first one cleared
    results.mg_undo.fractions_number = now.fractions_number;
    results.mg_undo.ma_fields = now.ma_fields;
    results.mg_undo.ma_operators = now.ma_operators;
}

// Keeps the whole row although one field is concerned, so undo restores both kinds of clearing the
// same way. If the selected field is missing or already empty, the earlier undo entry stays.
void document_class::capture_undo_CE() {
    const int k = operands.mg_selected_index1, f = operands.mg_selected_index2;
    if (k >= calculator.ma_textFields.size() || f >= calculator.ma_textFields[k].size() ||
        !calculator.ma_textFields[k][f])
        return;
    if (calculator.ma_textFields[k][f]->plain().isEmpty()) return;
    results.mg_undo = shown_entry();
}

void document_class::undo() {
    // A count of 0 means there is nothing to undo; update_toolbar enables the button by the same
    // test. The entry is not emptied here after use.
    if (results.mg_undo.fractions_number <= 0) return;
    clear_fields();
    results.mg_ishistory = false;
    const int count = std::clamp(results.mg_undo.fractions_number, 2, int(mg_fractions_max));
    if (count != operands.mg_fractions_num && display.mg_orientation == 1)
        operands.mg_fractions_num = operands.mg_fractions_l_num = count;
    // Fewer operands than before: the selection must stay on one that is shown.
    if (operands.mg_selected_index1 > operands.mg_fractions_num - 1)
        operands.mg_selected_index1 = 0;
    load_store(results.mg_undo);
    update_fields(true);
}

void document_class::clear_history() {
    results.mg_history.clear();
    results.mg_h_postion = 0;
    results.mg_history_count = 0;
    // The list and position must be cleared before save_history, which writes them as they stand;
    // an existing file is then overwritten with an empty history.
    results.ma_mg_history.clear();
    if (!screen_layout.mg_keyboard) button_show();
    results.mg_ishistory = false;
    save_history();  // the file forgets at once, whatever happens next
}

void document_class::set_history_for_test(const QVector<history_entry>& entries) {
    results.ma_mg_history = entries;
    results.mg_history_count = int(entries.size());
    results.mg_h_postion = results.mg_history_count;
}

// With a single entry the position returns to 1, one past it, so that entry can be recalled again.
// The result is cleared first because update_toolbar then enables "back" only if it is empty.
void document_class::position_reset() {
    results.mg_result.clear();
    results.mg_is_solved = false;
    if (results.mg_history_count == 1) {
        results.mg_h_postion = 1;
        update_toolbar();
    }
}

void document_class::update_toolbar() {
    const int c = results.mg_history_count, p = results.mg_h_postion;
    const bool has_history = !results.mg_history.isEmpty();

    // With one entry and position 1, a result still on show blocks "back". Otherwise the position
    // decides: of 3 entries, position 3 allows only back, 1 allows both and 0 only forward.
    const bool back = (p == 1 && c == 1) ? results.mg_result.isEmpty() : (has_history && p > 0);
    const bool forward = has_history && p < c - 1 && p >= 0;

    set_glyph_state(calculator.btn_history, has_history, formats.btns_hFormat,
                    formats.btns_h_dFormat);
    set_glyph_state(calculator.btn_back, back, formats.btns_back_forward_Format,
                    formats.btns_back_forward_d_Format);
    set_glyph_state(calculator.btn_forward, forward, formats.btns_back_forward_Format,
                    formats.btns_back_forward_d_Format);
    set_glyph_state(calculator.btn_undo, results.mg_undo.fractions_number > 0,
                    formats.btns_undo_Format, formats.btns_undo_d_Format);
    update_page_actions();
    update_accessibility();  // every press and rebuild ends here: names follow the texts
}

}  // namespace quotivo
