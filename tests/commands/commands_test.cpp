// Key scripts run through the screen driver on the real application object; each
// leaves the calculator in a state that is read back from the object itself.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTimer>
#include <QUrl>

#include <map>
#include <string>
#include <vector>

#include "app/document_class.hpp"
#include "core/email.hpp"
#include "core/page.hpp"
#include "core/solver.hpp"
#include "driven_app.hpp"
#include "driver.hpp"
#include "platform/system_services.hpp"
#include "settings/engine_settings.hpp"
#include "settings/interface_texts.hpp"
#include "settings/maker.hpp"
#include "settings/messages.hpp"
#include "settings/themes.hpp"

namespace {

using quotivo::document_class;
using quotivo::test::PrintTo;

// probe matches this text against mg_result character for character to tell a rotate request from
// a solution. The arrow stays an HTML entity because mg_result holds markup; with the plain
// character here the comparison would miss and probe would answer "solution".
const QString kRotate = QStringLiteral("&#8635; - Please rotate your device to landscape mode");

// Adds to the driven application a way to read what one driver step prints. A failing step is
// recorded with its line and error text but does not stop the test, so the caller still gets
// whatever output there was.
struct session : quotivo::test::driven_app {
    QString step_output(const QString& line) {
        QString out, err;
        EXPECT_TRUE(drv.step(line, &out, &err)) << line.toStdString() << ": " << err.toStdString();
        return out;
    }
};

// Rebuilds the complete document the view should hold for a piece of markup, so that pages are
// compared as whole strings. The header depends on the theme's btnovercolor and on the result
// format in force now, so a page drawn under other settings may not compare equal. The palette is
// indexed directly here, without the range check of theme_at, so mg_bgcolor has to lie in 0 to 6.
std::string page_of(const document_class& d, const QString& text) {
    const auto& theme = quotivo::mga_color[d.state().settings.mg_bgcolor];
    const auto head = quotivo::update_header_font(std::string(theme.btnovercolor),
                                                  d.state().settings.mg_resFormat);
    return quotivo::page_document(text.toStdString(), head);
}

// Empty cells keep their comma, so a row always shows which part is missing: 3/4 without a whole
// part reads ",3,4" and an untouched operand reads ",,".
QString join_row(const QVector<QString>& row) {
    QStringList l;
    for (const auto& t : row) l << t;
    return l.join(',');
}

// A few words for each part of the state a script can change.
std::string probe(const document_class& d, const std::string& key) {
    // The answers are short texts so that a script can list them as plain strings. The state is
    // read afresh on each call, and nothing in it is changed.
    const quotivo::document_state& st = d.state();
    auto b = [](bool v) { return std::string(v ? "1" : "0"); };
    // A button that has not been created counts as disabled; the pointer is tested before it is
    // used.
    auto on = [](const auto& btn) { return btn && btn->isEnabled(); };
    // Reads the text fields themselves, limited to the operands now in use. Cells come as whole
    // part, numerator, denominator and rows are parted by "|", so the start-up example reads
    // "-1,4,5|,3,4|,1,2".
    if (key == "fields") {
        QStringList rows;
        for (int k = 0; k < st.operands.mg_fractions_num; ++k) {
            QVector<QString> row;
            for (int f = 0; f < 3; ++f) row << st.calculator.ma_textFields[k][f]->plain();
            rows << join_row(row);
        }
        return rows.join('|').toStdString();
    }
    // Reads the stored coefficients instead of the fields, and without the limit of the current
    // operand count. After C with three operands in use it therefore still lists six rows,
    // ",,|,,|,,|,,|,,|,,".
    if (key == "store") {
        QStringList rows;
        for (const auto& r : st.operands.ma_mg_Coefficients)
            rows << QStringList{r[0], r[1], r[2]}.join(',');
        return rows.join('|').toStdString();
    }
    // There is one operator fewer than there are operands, so three operands give two codes, such
    // as "0,1" at start-up.
    if (key == "ops") {
        QStringList l;
        for (int k = 0; k < st.operands.mg_fractions_num - 1; ++k)
            l << QString::number(st.calculator.ma_Operators[k]->selected());
        return l.join(',').toStdString();
    }
    // The first number is the operands in use now, the second the count that landscape brings
    // back. Six operands turned to portrait read "4/6", and "6/6" once the screen is wide again.
    if (key == "count")
        return std::to_string(st.operands.mg_fractions_num) + "/" +
               std::to_string(st.operands.mg_fractions_l_num);
    if (key == "entries") return std::to_string(st.results.ma_mg_history.size());
    if (key == "pos") return std::to_string(st.results.mg_h_postion);
    if (key == "solved") return b(st.results.mg_is_solved);
    if (key == "keypad") return b(st.screen_layout.mg_keyboard);
    if (key == "ishistory") return b(st.results.mg_ishistory);
    // The undo copy is told by its operand count, where 0 means there is nothing to undo. Clearing
    // the three start-up operands gives "3", and the next digit or the undo itself brings it back
    // to "0".
    if (key == "undo") return std::to_string(st.results.mg_undo.fractions_number);
    if (key == "rotate") return b(st.display.mg_need_rotate);
    if (key == "lastkey") return std::to_string(st.operands.mg_LastKey);
    if (key == "selected")
        return std::to_string(st.operands.mg_selected_index1) + "," +
               std::to_string(st.operands.mg_selected_index2);
    // history, back, forward, undo buttons
    if (key == "toolbar")
        return b(on(st.calculator.btn_history)) + b(on(st.calculator.btn_back)) +
               b(on(st.calculator.btn_forward)) + b(on(st.calculator.btn_undo));
    // The order matters: the known special texts are sorted out first and whatever remains is
    // called "solution". The error is looked up in the current language, so the answer stays
    // "incorrect" after a change of language. A new kind of special text needs its own line above
    // the last one, or scripts would see it as a solution.
    if (key == "result") {
        if (st.results.mg_result.isEmpty()) return "empty";
        if (st.results.mg_result.toStdString() == quotivo::message(st.settings.mg_language, 1))
            return "incorrect";
        if (st.results.mg_result == kRotate) return "rotate";
        if (st.results.mg_result == QLatin1String("0")) return "bare zero";
        return "solution";
    }
    if (key == "notice") {  // the one-line notice over the screen, if one is shown
        // Labels are found by object name and hidden ones are passed over, so a notice that was
        // taken down but still exists reads as "none".
        for (const auto* l : d.findChildren<QLabel*>(QStringLiteral("notice")))
            if (l->isVisible()) return l->text().toStdString();
        return "none";
    }
    // A view that does not exist and a view with an empty document both read as "none".
    if (key == "page") {  // what the HTML view was last given
        const std::string page = st.calculator.result_webview
                                     ? st.calculator.result_webview->document().toStdString()
                                     : "";
        if (page.empty()) return "none";
        // The result is compared before the history. The test for empty text keeps a page built
        // from empty markup from being reported as a result when there is none.
        if (!st.results.mg_result.isEmpty() && page == page_of(d, st.results.mg_result))
            return "result";
        if (!st.results.mg_history.isEmpty() && page == page_of(d, st.results.mg_history))
            return "history";
        return "other";
    }
    // A misspelt key yields a text that no script in the table expects, so it cannot pass for a
    // real value.
    return "unknown key " + key;
}

// What holds after every script: list, page and count agree; the lower half shows
// either the keypad or the result view, never both.
void check_invariants(const document_class& d) {
    // Run after a script's own expectations, this checks rules that do not depend on which keys
    // were pressed.
    const quotivo::document_state& st = d.state();
    EXPECT_EQ(st.results.mg_history_count, st.results.ma_mg_history.size());
    // Entries on the history page are parted by a double line break, so there is one line more
    // than there are breaks: two entries have one break. Empty text needs its own case, since the
    // sum would give 1 for it.
    const int lines = st.results.mg_history.isEmpty()
                          ? 0
                          : st.results.mg_history.count(QStringLiteral("<br><br>")) + 1;
    EXPECT_EQ(lines, st.results.ma_mg_history.size());
    for (const auto& key : st.calculator.ma_btns) {
        // Places without a key and keys without a text are left out of the check. Every other key
        // must be visible exactly when mg_keyboard is set, and its object name is printed if it is
        // not.
        if (key && !key->text().isEmpty()) {
            EXPECT_EQ(key->isVisible(), st.screen_layout.mg_keyboard)
                << key->objectName().toStdString();
        }
    }
    // The view may not exist yet, as after C and = with nothing to solve, so attachment is
    // compared only once there is one.
    if (st.calculator.result_webview) {
        EXPECT_EQ(st.calculator.result_webview->attached(), !st.screen_layout.mg_keyboard);
    }
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores. The steps are driver commands run in order, and the keys of expect are those that
// probe understands. A script lists just the keys that matter to it.
struct script_case {
    const char* name;
    QStringList steps;
    std::map<std::string, std::string> expect;
};

// Fills the numerator of the second operand to seven characters, the length at which further
// digits are refused. CE comes first because typed digits are appended to the "3" that the
// start-up example has there.
const QStringList kType7 = {
    "tap fraction_1_1", "key CE", "key 1", "key 2", "key 3", "key 4", "key 5", "key 6", "key 7"};
// Seven nines typed: three such operands multiplied have more than 15 digits.
const QStringList kNines(7, QStringLiteral("key 9"));

// Scripts start from -1 4/5 + 3/4 - 1/2. In "fraction_r_f" r is the operand and f its cell, both
// from 0; "op k c" sets operator k to code c: 0 plus, 1 minus, 2 times, 3 divide. The toolbar
// value "1101" means history, back and undo are enabled and forward is not. The digit limit needs
// three operands of nines: two multiply to 99999980000001, 14 digits, while three reach 21. Back
// lowers "pos" and loads the entry at that index, so a position equal to the entry count stands
// after the newest.
const std::vector<script_case> kScripts = {
    {"start_up_example_solved",
     {"key ="},
     {{"keypad", "0"},
      {"result", "solution"},
      {"page", "result"},
      {"entries", "1"},
      {"pos", "1"},
      {"solved", "1"},
      {"toolbar", "1000"},
      {"fields", "-1,4,5|,3,4|,1,2"}}},
    {"equals_twice_one_entry",
     {"key =", "tap show_hide", "key ="},
     {{"keypad", "0"}, {"entries", "1"}, {"page", "result"}, {"pos", "1"}}},
    {"history_page_between_equals",
     {"key =", "tap btn_history", "tap btn_history", "key ="},
     {{"entries", "1"}, {"keypad", "0"}, {"page", "result"}, {"solved", "1"}}},
    {"refused_operand_behind_keypad",
     {"tap fraction_0_2", "key CE", "key 0", "key ="},
     {{"keypad", "1"},
      {"result", "incorrect"},
      {"page", "result"},
      {"entries", "0"},
      {"solved", "1"},
      {"toolbar", "0000"},
      {"pos", "-1"}}},
    {"refused_operand_in_front_on_second_equals",
     {"tap fraction_0_2", "key CE", "key 0", "key =", "key ="},
     {{"keypad", "0"},
      {"result", "incorrect"},
      {"page", "result"},
      {"entries", "0"},
      {"notice", "none"}}},
    // The error page waits behind the keypad, but the error is told at once.
    {"zero_denominator_told_at_once",
     {"tap fraction_0_2", "key CE", "key 0", "key ="},
     {{"keypad", "1"}, {"notice", "Incorrect value"}, {"solved", "1"}}},
    {"division_by_zero_told_at_once",
     {"key C", "key 3", "op 0 3", "tap fraction_1_0", "key 0", "key ="},
     {{"keypad", "1"}, {"notice", "ERROR: DIVISION BY ZERO \u2014 Incorrect value"}}},
    {"value_past_fifteen_digits_told_at_once",
     QStringList{"key C"} + kNines + QStringList{"op 0 2", "tap fraction_1_0"} + kNines +
         QStringList{"op 1 2", "tap fraction_2_0"} + kNines + QStringList{"key ="},
     {{"keypad", "1"}, {"notice", "Incorrect value"}, {"entries", "0"}}},
    {"a_notice_goes_at_the_next_press",
     {"tap fraction_0_2", "key CE", "key 0", "key =", "key 5"},
     {{"notice", "none"}, {"fields", "-1,4,05|,3,4|,1,2"}}},
    {"a_solution_brings_no_notice", {"key ="}, {{"notice", "none"}, {"keypad", "0"}}},
    {"nothing_to_solve",
     {"key C", "key ="},
     {{"keypad", "1"}, {"result", "empty"}, {"page", "none"}, {"entries", "0"}, {"pos", "0"}}},
    {"bare_zero_behind_keypad",
     {"key C", "key 0", "tap fraction_1_0", "key 0", "tap fraction_2_0", "key 0", "key ="},
     {{"keypad", "1"}, {"result", "bare zero"}, {"page", "result"}, {"entries", "0"}}},
    {"bare_zero_in_front_on_second_equals",
     {"key C", "key 0", "tap fraction_1_0", "key 0", "tap fraction_2_0", "key 0", "key =", "key ="},
     {{"keypad", "0"}, {"result", "bare zero"}, {"entries", "0"}}},
    {"settings_visit_keeps_operands_drops_undo",
     {"op 0 2", "tap fraction_2_1", "key 9", "key =", "tap fraction_0_1", "key CE", "tap btn_info",
      "tap btn_ok"},
     {{"fields", "-1,,5|,3,4|,19,2"},
      {"ops", "2,1"},
      {"undo", "0"},
      {"entries", "1"},
      {"toolbar", "1100"}}},
    {"seven_characters_refuse_digits",
     kType7 + QStringList{"key 8"},
     {{"fields", "-1,4,5|,1234567,4|,1,2"}}},
    {"seven_characters_still_take_backspace",
     kType7 + QStringList{"key ←"},
     {{"fields", "-1,4,5|,123456,4|,1,2"}, {"lastkey", "1"}}},
    {"seven_characters_keep_sign",
     {"tap fraction_0_0", "key CE", "key +/-", "key 1", "key 2", "key 3", "key 4", "key 5", "key 6",
      "key +/-", "key 9"},
     {{"fields", "-123456,4,5|,3,4|,1,2"}}},
    {"seven_digits_get_no_sign",
     {"tap fraction_0_0", "key CE", "key 1", "key 2", "key 3", "key 4", "key 5", "key 6", "key 7",
      "key +/-"},
     {{"fields", "1234567,4,5|,3,4|,1,2"}}},
    {"refused_digit_clears_solved",
     kType7 + QStringList{"key =", "tap fraction_1_1", "key 8"},
     {{"solved", "0"}, {"entries", "1"}}},
    {"refused_digit_then_equals_solves_again",
     kType7 + QStringList{"key =", "tap fraction_1_1", "key 8", "key ="},
     {{"solved", "1"}, {"entries", "2"}, {"keypad", "0"}}},
    {"sign_on_empty_whole_part",
     {"tap fraction_1_0", "key +/-"},
     {{"fields", "-1,4,5|-,3,4|,1,2"}}},
    {"sign_twice_on_empty_whole_part",
     {"tap fraction_1_0", "key +/-", "key +/-"},
     {{"fields", "-1,4,5|,3,4|,1,2"}}},
    {"sign_removes_minus", {"key +/-"}, {{"fields", "1,4,5|,3,4|,1,2"}}},
    {"backspace_to_empty",
     {"tap fraction_2_1", "key ←", "key ←"},
     {{"fields", "-1,4,5|,3,4|,,2"}, {"lastkey", "0"}}},
    {"clear_all",
     {"op 0 2", "key C"},
     {{"fields", ",,|,,|,,"},
      {"ops", "0,0"},
      {"store", ",,|,,|,,|,,|,,|,,"},
      {"undo", "3"},
      {"toolbar", "0001"}}},
    {"clear_all_then_undo",
     {"op 0 2", "key C", "tap btn_undo"},
     {{"fields", "-1,4,5|,3,4|,1,2"},
      {"ops", "2,1"},
      {"undo", "0"},
      {"toolbar", "0000"},
      {"result", "empty"}}},
    {"clear_twice_then_undo",
     {"key C", "key C", "tap btn_undo"},
     {{"fields", "-1,4,5|,3,4|,1,2"}, {"ops", "0,1"}}},
    {"clear_keeps_history",
     {"key =", "tap fraction_0_0", "key C"},
     {{"entries", "1"}, {"pos", "1"}, {"keypad", "1"}, {"result", "empty"}, {"toolbar", "1101"}}},
    {"clear_entry_then_undo",
     {"tap fraction_0_1", "key CE", "tap btn_undo"},
     {{"fields", "-1,4,5|,3,4|,1,2"}, {"undo", "0"}}},
    {"clear_entry_fills_undo",
     {"tap fraction_0_1", "key CE"},
     {{"fields", "-1,,5|,3,4|,1,2"}, {"undo", "3"}, {"lastkey", "0"}, {"toolbar", "0001"}}},
    {"clear_entry_on_empty_field_leaves_nothing",
     {"tap fraction_2_0", "key CE"},
     {{"undo", "0"}, {"toolbar", "0000"}}},
    {"digit_after_clear_drops_undo", {"key C", "key 5"}, {{"undo", "0"}, {"fields", "5,,|,,|,,"}}},
    {"one_entry_back_disabled_until_change", {"key ="}, {{"toolbar", "1000"}}},
    {"one_entry_back_after_change",
     {"key =", "tap fraction_2_2", "key 4"},
     {{"toolbar", "1100"}, {"pos", "1"}, {"result", "empty"}, {"fields", "-1,4,5|,3,4|,1,24"}}},
    {"one_entry_back_loads_it",
     {"key =", "tap fraction_2_2", "key 4", "tap btn_back"},
     {{"fields", "-1,4,5|,3,4|,1,2"},
      {"pos", "0"},
      {"keypad", "1"},
      {"result", "empty"},
      {"toolbar", "1000"}}},
    {"operator_change_enables_back",
     {"key =", "op 1 0"},
     {{"toolbar", "1100"}, {"pos", "1"}, {"result", "empty"}, {"solved", "0"}}},
    {"two_entries_back_loads_newest_first",
     {"key =", "tap fraction_2_2", "key 4", "key =", "tap btn_back"},
     {{"pos", "1"}, {"fields", "-1,4,5|,3,4|,1,24"}, {"keypad", "1"}, {"toolbar", "1100"}}},
    {"two_entries_back_twice",
     {"key =", "tap fraction_2_2", "key 4", "key =", "tap btn_back", "tap btn_back"},
     {{"pos", "0"}, {"fields", "-1,4,5|,3,4|,1,2"}, {"toolbar", "1010"}}},
    {"two_entries_forward",
     {"key =", "tap fraction_2_2", "key 4", "key =", "tap btn_back", "tap btn_back",
      "tap btn_forward"},
     {{"pos", "1"}, {"fields", "-1,4,5|,3,4|,1,24"}, {"toolbar", "1100"}}},
    {"recalled_entry_count_and_operators",
     {"tap btn_number2", "op 0 3", "key =", "tap btn_number4", "tap fraction_3_0", "key 1",
      "key =", "tap btn_back", "tap btn_back"},
     {{"count", "2/2"}, {"ops", "3"}, {"fields", "-1,4,5|,3,4"}, {"pos", "0"}}},
    {"clear_history",
     {"key =", "tap btn_history", "tap btn_clearhistory"},
     {{"entries", "0"}, {"pos", "0"}, {"keypad", "1"}, {"ishistory", "0"}, {"toolbar", "0000"}}},
    {"calculation_after_clearing_history",
     {"key =", "tap btn_history", "tap btn_clearhistory", "key 1", "key ="},
     {{"entries", "1"}, {"pos", "1"}, {"toolbar", "1000"}}},
    {"history_page_shown_and_left",
     {"key =", "tap btn_history"},
     {{"ishistory", "1"}, {"keypad", "0"}, {"page", "history"}}},
    {"history_page_left_by_second_press",
     {"key =", "tap btn_history", "tap btn_history"},
     {{"ishistory", "0"}, {"keypad", "1"}}},
    {"count_change_keeps_hidden_operands",
     {"tap btn_number4", "tap fraction_3_1", "key 9", "op 2 2", "tap btn_number2",
      "tap btn_number4"},
     {{"count", "4/4"}, {"fields", "-1,4,5|,3,4|,1,2|,9,"}, {"ops", "0,1,2"}}},
    {"count_change_brings_keypad_back",
     {"key =", "tap btn_number4"},
     {{"keypad", "1"}, {"result", "empty"}, {"count", "4/4"}}},
    {"six_operand_entry_recalled_in_portrait",
     {"tap btn_number6", "tap fraction_5_0", "key 7", "key =", "size 768 1024", "tap fraction_0_1",
      "key 1", "tap btn_back"},
     {{"count", "4/6"},
      {"rotate", "1"},
      {"result", "rotate"},
      {"keypad", "0"},
      {"page", "result"},
      {"fields", "-1,4,5|,3,4|,1,2|,,"}}},
    {"six_operand_entry_then_landscape",
     {"tap btn_number6", "tap fraction_5_0", "key 7", "key =", "size 768 1024", "tap fraction_0_1",
      "key 1", "tap btn_back", "size 1024 768"},
     {{"count", "6/6"},
      {"rotate", "0"},
      {"result", "empty"},
      {"keypad", "1"},
      {"fields", "-1,4,5|,3,4|,1,2|,,|,,|7,,"}}},
    {"solution_made_after_the_rotate_request_survives_the_turn",
     {"tap btn_number6", "tap fraction_5_0", "key 7", "key =", "size 768 1024", "tap fraction_0_1",
      "key 1", "tap btn_back", "tap fraction_0_0", "key =", "size 1024 768"},
     {{"count", "6/6"},
      {"rotate", "0"},
      {"result", "solution"},
      {"keypad", "0"},
      {"page", "result"}}},
    {"undo_in_portrait_of_six_operands",
     {"tap btn_number6", "tap fraction_5_0", "key 7", "key C", "size 768 1024", "tap btn_undo"},
     {{"count", "4/6"}, {"fields", "-1,4,5|,3,4|,1,2|,,"}}},
    {"undo_in_landscape_of_four_operands_captured_in_portrait",
     {"tap btn_number6", "size 768 1024", "key C", "size 1024 768", "tap fraction_5_0",
      "tap btn_undo"},
     {{"count", "4/4"}, {"fields", "-1,4,5|,3,4|,1,2|,,"}, {"selected", "0,0"}}},
};

// The fixture holds nothing; the application object is made inside the test body, so scripts share
// no session.
class scripts : public ::testing::TestWithParam<script_case> {};

// Plays one script, compares the probed values with those listed for it, and then checks the
// general rules on the same final state.
TEST_P(scripts, leave_the_expected_state) {
    const script_case& c = GetParam();
    session s;
    s.run(c.steps);
    // A fatal failure inside a helper leaves just that helper, so the test has to stop here
    // itself. Otherwise a script that broke off halfway would also be reported for each value it
    // did not reach.
    if (::testing::Test::HasFatalFailure()) return;
    quotivo::test::expect_state(probe, s.doc(), c.expect, c.name);
    check_invariants(s.doc());
}

// The generator puts the script's name in place of a running number, so a failure reads like
// commands/scripts.leave_the_expected_state/clear_all and can be picked with a filter by that
// name.
INSTANTIATE_TEST_SUITE_P(commands, scripts, ::testing::ValuesIn(kScripts),
                         [](const auto& info) { return std::string(info.param.name); });

// The engine's own history line for a saved entry, to hold the page against the list.
std::string line_of(const document_class& d, const quotivo::history_entry& e) {
    // Feeds the saved texts and operators back into the engine, independently of the page the
    // application has built up. The entry must hold at least fractions_number rows of three cells.
    quotivo::solve_input in;
    in.rows = e.fractions_number;
    for (int k = 0; k < e.fractions_number; ++k)
        for (int f = 0; f < 3; ++f) in.fields[k][f] = e.ma_fields[k][f].toStdString();
    // Written as k + 1 < count because operators stand between operands: four operands copy three
    // codes, one operand copies none.
    for (int k = 0; k + 1 < e.fractions_number; ++k) in.operators[k] = e.ma_operators[k];
    // The settings are taken as they are now, not as they were when the entry was solved. The
    // comparison therefore holds only if the script has not changed language, rounding or format
    // since then.
    quotivo::solve_settings st = quotivo::solve_settings_for(
        d.state().settings.mg_language, d.state().settings.mg_DP_max,
        d.state().settings.mg_RF_round, d.state().settings.mg_resFormat);
    // The minus comes from the application's own state and replaces the one in the fresh settings,
    // so that the rebuilt line carries the same sign text as the line on the page.
    st.minus = d.state().results.m_minus.toStdString();
    return quotivo::calculate(in, st).history_line;
}

// The history holds 25 calculations. One more must push out the oldest both from the list and from
// the page text, or the two would no longer describe the same calculations.
TEST(history, the_26th_calculation_drops_the_oldest_line_and_entry) {
    session s;
    QStringList steps;
    // Each round replaces the whole part of the third operand: backspace removes the digit of the
    // round before, and in the first round finds the cell empty. Neighbouring rounds differ in
    // that digit, which matters because = on an unchanged calculation adds no entry. The digits
    // run 0 to 9 twice and then 0 to 5, so the last one is 5.
    for (int i = 0; i < 26; ++i)
        steps << "tap fraction_2_0"
              << "key ←" << QStringLiteral("key %1").arg(i % 10) << "key =";
    s.run(steps);
    const document_class& d = s.doc();
    const quotivo::document_state& st = d.state();
    // This must end the test on failure, because front(), back() and the index 24 - i below rely
    // on 25 entries.
    ASSERT_EQ(st.results.ma_mg_history.size(), 25);
    EXPECT_EQ(st.results.mg_history_count, 25);
    // The position is one past the newest entry, whose index is 24, so the first press of back
    // would load that newest one.
    EXPECT_EQ(st.results.mg_h_postion, 25);
    // the first calculation (whole part "0") is gone, the second ("1") is the oldest
    EXPECT_EQ(st.results.ma_mg_history.front().ma_fields[2][0], "1");
    EXPECT_EQ(st.results.ma_mg_history.back().ma_fields[2][0], "5");
    // The page text is cut at the same double break that check_invariants counts, giving one
    // string per calculation.
    const QStringList lines = st.results.mg_history.split(QStringLiteral("<br><br>"));
    ASSERT_EQ(lines.size(), 25);
    for (int i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].toStdString(), line_of(d, st.results.ma_mg_history[24 - i]))
            << "line " << i;
    check_invariants(d);
}

// What is saved must be the row as solved, including an operand added after start-up and the
// operators between all four.
TEST(history, a_saved_entry_holds_the_shown_row) {
    session s;
    // The first operator becomes times, the second stays minus, and the third is left at 0, plus.
    // The new fourth operand gets a whole part and no fraction.
    s.run({"op 0 2", "tap btn_number4", "tap fraction_3_0", "key 2", "key ="});
    const document_class& d = s.doc();
    // front() may not be called on an empty list, so the test ends here if nothing was saved.
    ASSERT_EQ(d.state().results.ma_mg_history.size(), 1);
    const quotivo::history_entry& e = d.state().results.ma_mg_history.front();
    EXPECT_EQ(e.fractions_number, 4);
    ASSERT_EQ(e.ma_fields.size(), 4);
    EXPECT_EQ(join_row(e.ma_fields[0]), "-1,4,5");
    EXPECT_EQ(join_row(e.ma_fields[3]), "2,,");
    EXPECT_EQ(e.ma_operators, (QVector<int>{2, 1, 0}));
    // -1 4/5 x 3/4 - 1/2 + 2 = -27/20 - 10/20 + 40/20 = 3/20
    EXPECT_EQ(e.m_result.numerator, 3);
    EXPECT_EQ(e.m_result.denominator, 20);
}

// The e-mail hand-off carries the unnormalised markup of what is shown.
TEST(email, urls_of_the_solution_and_of_the_history_page) {
    // The same e-mail button is tapped twice, first with the solution shown and then with the
    // history page, and has to send the text of whichever is in front.
    session s;
    quotivo::platform::system::capture_urls(true);
    // The list of captured addresses may already hold some from before this session, so its length
    // is noted and only what comes after is looked at.
    const int before = quotivo::platform::system::captured_urls().size();
    s.run({"key =", "tap email", "tap btn_history", "tap email"});
    const QStringList urls = quotivo::platform::system::captured_urls().mid(before);
    // Both entries are indexed below, so any other number ends the test.
    ASSERT_EQ(urls.size(), 2);
    const quotivo::signature sig{std::string(quotivo::maker::signature_site),
                                 std::string(quotivo::signature_tagline(1))};
    const document_class& d = s.doc();
    // The expected address is built from mg_result after the whole script has run. That works
    // because opening the history page leaves the solution's markup in place.
    const std::string solution =
        quotivo::mailto_url(quotivo::email_text(d.state().results.mg_result.toStdString(), &sig));
    const std::string page =
        quotivo::mailto_url(quotivo::email_text(d.state().results.mg_history.toStdString(), &sig));
    EXPECT_EQ(urls[0].toStdString(), solution);
    EXPECT_EQ(urls[1].toStdString(), page);
    // Without this, two equal texts would let the checks above pass even if both taps sent the
    // same page.
    EXPECT_NE(solution, page);
    EXPECT_TRUE(urls[0].startsWith(QStringLiteral("mailto: ?subject=Quotivo&body=")));
    // the driver's listing shows the same two
    const QString listed = s.step_output("urls");
    EXPECT_TRUE(listed.contains(urls[0]) && listed.contains(urls[1])) << listed.toStdString();
}

// Loading goes on in the event loop, so a plain sleep would keep it from finishing; events are
// handled in turns of up to 20 ms and the time limit is checked between them. The state is read
// once more at the end, so a load that finishes in the last turn still counts. A null view gives
// false.
bool wait_loaded(quotivo::platform::html_view* v, int ms) {
    if (!v) return false;
    QElapsedTimer t;
    t.start();
    while (!v->load_finished() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return v->load_finished();
}

// Start-up example from key press to the document in the view, against the engine.
TEST(page, start_up_example_loads_the_engines_page_document) {
    // The engine is run directly on the same example, and its text is followed through mg_result
    // and the page document to the loaded view and a screenshot.
    session s;
    s.run({"key ="});
    const document_class& d = s.doc();

    const quotivo::solve_input in = quotivo::start_example();
    // Language, places and rounding come from the application, while the result format is given
    // here as 2. If the application started in a format that words the solution differently, the
    // comparison below would fail.
    const auto st =
        quotivo::solve_settings_for(d.state().settings.mg_language, d.state().settings.mg_DP_max,
                                    d.state().settings.mg_RF_round, 2);
    const auto r = quotivo::calculate(in, st);
    // The expected page is built from this result, so there is nothing to compare unless the
    // engine solved the example.
    ASSERT_EQ(r.outcome, quotivo::solve_outcome::solved);
    EXPECT_EQ(d.state().results.mg_result.toStdString(), r.mg_result);

    ASSERT_TRUE(d.state().calculator.result_webview);
    // The header comes from page_of and the body from the engine, so a difference in either shows
    // up in the two comparisons that follow.
    const std::string want = page_of(d, QString::fromStdString(r.mg_result));
    EXPECT_EQ(d.state().calculator.result_webview->document().toUtf8().toStdString(), want);
    EXPECT_EQ(d.state().results.m_last_page.toUtf8().toStdString(), want);
    // The text can be in place before the view has finished loading it, so this is waited for
    // separately, for at most 20 seconds.
    EXPECT_TRUE(wait_loaded(d.state().calculator.result_webview, 20000));

    const QString shot = QDir::temp().filePath(QStringLiteral("quotivo_start_up_solution.png"));
    // The file name is fixed, so a picture left by an earlier run could stand in for a screenshot
    // that was not taken.
    QFile::remove(shot);
    s.run({"shot " + shot});
    QImage img(shot);
    ASSERT_FALSE(img.isNull()) << shot.toStdString();
    // The picture must measure the same as the screen size in the state, so it has to be taken
    // without extra pixel scaling.
    EXPECT_EQ(img.size(),
              QSize(d.state().display.mg_screen_width, d.state().display.mg_screen_height));
}

}  // namespace
