// The history of solved expressions (list and page kept in step), stepping through
// it, the one undo entry, and the toolbar's enabling.
#include <algorithm>

#include "app/document_class.hpp"
#include "core/solver.hpp"

namespace quotivo {

const QString& rotate_request_text() {
    static const QString text =
        QStringLiteral("&#8635; - Please rotate your device to landscape mode");
    return text;
}

namespace {

const QString kSeparator = QStringLiteral("<br><br>");

bool any_text(const history_entry& e) {
    for (const auto& row : e.ma_fields)
        for (const auto& t : row)
            if (!t.isEmpty()) return true;
    return false;
}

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
    e.fractions_number = mg_fractions_num;
    for (int k = 0; k < mg_fractions_num; ++k) {
        QVector<QString> row;
        for (int f = 0; f < mg_num; ++f) {
            QString t;
            if (k < ma_textFields.size() && f < ma_textFields[k].size() && ma_textFields[k][f])
                t = ma_textFields[k][f]->plain();
            else if (k < int(ma_mg_Coefficients.size())) t = ma_mg_Coefficients[k][f];
            row.push_back(t);
        }
        e.ma_fields.push_back(row);
    }
    for (int k = 0; k < mg_fractions_num - 1; ++k) {
        int v = k < int(mg_selected_operator.size()) ? mg_selected_operator[k] : 0;
        if (k < ma_Operators.size() && ma_Operators[k]) v = ma_Operators[k]->selected();
        e.ma_operators.push_back(std::max(v, 0));
    }
    return e;
}

// Writes an entry into the operand store for the operands shown; what the entry
// does not hold becomes empty.
void document_class::load_store(const history_entry& e) {
    for (int k = 0; k < mg_fractions_num && k < int(ma_mg_Coefficients.size()); ++k)
        for (int f = 0; f < mg_num; ++f)
            ma_mg_Coefficients[k][f] = (k < e.ma_fields.size() && f < e.ma_fields[k].size())
                                           ? e.ma_fields[k][f]
                                           : QString();
    for (int k = 0; k < mg_fractions_num - 1 && k < int(mg_selected_operator.size()); ++k)
        mg_selected_operator[k] = k < e.ma_operators.size() ? e.ma_operators[k] : 0;
}

void document_class::append_history(const QString& line, const history_entry& entry) {
    mg_history = mg_history.isEmpty() ? line : line + kSeparator + mg_history;
    ma_mg_history.push_back(entry);
    mg_history_count = ma_mg_history.size();
    while (mg_history_count > mg_history_max && !ma_mg_history.isEmpty()) {
        const int cut = mg_history.lastIndexOf(kSeparator);
        mg_history = cut >= 0 ? mg_history.left(cut) : QString();
        ma_mg_history.removeFirst();
        mg_history_count = ma_mg_history.size();
    }
    mg_h_postion = mg_history_count;
}

void document_class::show_history_page() {
    if (mg_ishistory) {
        mg_ishistory = false;
        if (!mg_keyboard) button_show();
        return;
    }
    if (!mg_keyboard) button_show();
    mg_ishistory = true;
    show_results(mg_history, result_mode::history);
}

void document_class::history_back() {
    if (!mg_keyboard) button_show();
    mg_h_postion = mg_h_postion > 0 ? mg_h_postion - 1 : 0;
    show_instance();
    show_results(mg_result, result_mode::solution);
}

void document_class::history_forward() {
    if (!mg_keyboard) button_show();
    const int last = mg_history_count - 1;
    mg_h_postion = mg_h_postion >= last ? last : mg_h_postion + 1;
    show_instance();
    show_results(mg_result, result_mode::solution);
}

void document_class::show_instance() {
    // An empty history leaves the position at -1 after "forward": nothing to load.
    if (mg_h_postion < 0 || mg_h_postion >= ma_mg_history.size()) return;

    mg_ishistory = false;
    clear_data_in();
    clear_fields();
    mg_result.clear();

    const history_entry& e = ma_mg_history[mg_h_postion];
    const int count = std::clamp(e.fractions_number, 2, int(mg_fractions_max));
    if (count != mg_fractions_num) mg_fractions_num = mg_fractions_l_num = count;

    load_store(e);

    if (mg_orientation == 0 && mg_fractions_num > mg_fractions_max2) {
        mg_fractions_num = mg_fractions_max2;
        mg_need_rotate = true;
        mg_result = rotate_request_text();
    }
    if (mg_selected_index1 > mg_fractions_l_num - 1) mg_selected_index1 = 0;

    update_fields(true);
}

void document_class::capture_undo_C() {
    const history_entry now = shown_entry();
    if (!any_text(now)) return;  // a second "C" keeps what the first one cleared
    mg_undo.fractions_number = now.fractions_number;
    mg_undo.ma_fields = now.ma_fields;
    mg_undo.ma_operators = now.ma_operators;
}

void document_class::capture_undo_CE() {
    const int k = mg_selected_index1, f = mg_selected_index2;
    if (k >= ma_textFields.size() || f >= ma_textFields[k].size() || !ma_textFields[k][f]) return;
    if (ma_textFields[k][f]->plain().isEmpty()) return;
    mg_undo = shown_entry();
}

void document_class::undo() {
    if (mg_undo.fractions_number <= 0) return;
    clear_fields();
    mg_ishistory = false;
    const int count = std::clamp(mg_undo.fractions_number, 2, int(mg_fractions_max));
    if (count != mg_fractions_num && mg_orientation == 1)
        mg_fractions_num = mg_fractions_l_num = count;
    // Fewer operands than before: the selection must stay on one that is shown.
    if (mg_selected_index1 > mg_fractions_num - 1) mg_selected_index1 = 0;
    load_store(mg_undo);
    update_fields(true);
}

void document_class::clear_history() {
    mg_history.clear();
    mg_h_postion = 0;
    mg_history_count = 0;
    ma_mg_history.clear();
    if (!mg_keyboard) button_show();
    mg_ishistory = false;
    save_history();  // the file forgets at once, whatever happens next
}

void document_class::set_history_for_test(const QVector<history_entry>& entries) {
    ma_mg_history = entries;
    mg_history_count = int(entries.size());
    mg_h_postion = mg_history_count;
}

void document_class::position_reset() {
    mg_result.clear();
    mg_is_solved = false;
    if (mg_history_count == 1) {
        mg_h_postion = 1;
        update_toolbar();
    }
}

void document_class::update_toolbar() {
    const int c = mg_history_count, p = mg_h_postion;
    const bool has_history = !mg_history.isEmpty();

    const bool back = (p == 1 && c == 1) ? mg_result.isEmpty() : (has_history && p > 0);
    const bool forward = has_history && p < c - 1 && p >= 0;

    set_glyph_state(btn_history, has_history, btns_hFormat, btns_h_dFormat);
    set_glyph_state(btn_back, back, btns_back_forward_Format, btns_back_forward_d_Format);
    set_glyph_state(btn_forward, forward, btns_back_forward_Format, btns_back_forward_d_Format);
    set_glyph_state(btn_undo, mg_undo.fractions_number > 0, btns_undo_Format, btns_undo_d_Format);
    update_page_actions();
    update_accessibility();  // every press and rebuild ends here: names follow the texts
}

}  // namespace quotivo
