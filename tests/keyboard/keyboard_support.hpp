#pragma once
// A running calculator driven by key presses, and the parts of its state keys change.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QStringList>

#include <cctype>
#include <map>
#include <string>

#include "app/document_class.hpp"
#include "driven_app.hpp"

namespace keyboard_test {

using quotivo::document_class;

// Started at once, in English unless told otherwise.
struct running_app : quotivo::test::driven_app {
    explicit running_app(int width = 1024, int height = 768, const char* lang = "en_US")
        : driven_app(width, height, lang) {
        run({"dump"});  // starts the app
    }
    // Keys as written in the help: one key or key combination per word.
    void keys(const QString& script) {
        for (const QString& k :
             script.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            run({QStringLiteral("press ") + k});
    }
};

// A case's description as a test name: its words run together.
inline std::string test_name(const char* description) {
    std::string out;
    bool word_start = true;
    for (const char* c = description; *c; ++c) {
        const unsigned char u = static_cast<unsigned char>(*c);
        if (!std::isalnum(u)) {
            word_start = true;
            continue;
        }
        out += word_start ? static_cast<char>(std::toupper(u)) : *c;
        word_start = false;
    }
    return out;
}
template <class Case>
std::string case_name(const ::testing::TestParamInfo<Case>& info) {
    return test_name(info.param.name);
}

// A few words for each part of the state that keys can change, read from the widgets.
inline std::string probe(const document_class& d, const std::string& what) {
    const quotivo::document_state& st = d.state();
    auto flag = [](bool v) { return std::string(v ? "1" : "0"); };
    if (what == "fields") {
        QStringList rows;
        for (const auto& row : st.calculator.ma_textFields) {
            QStringList r;
            for (const auto& f : row) r << (f ? f->plain() : QStringLiteral("?"));
            rows << r.join(',');
        }
        return rows.join('|').toStdString();
    }
    if (what == "ops") {
        QStringList l;
        for (const auto& o : st.calculator.ma_Operators)
            l << (o ? QString::number(o->selected()) : QStringLiteral("?"));
        return l.join(',').toStdString();
    }
    if (what == "selected")
        return std::to_string(st.operands.mg_selected_index1) + "," +
               std::to_string(st.operands.mg_selected_index2);
    if (what == "count") return std::to_string(st.operands.mg_fractions_num);
    if (what == "solved") return flag(st.results.mg_is_solved);
    if (what == "keypad") return flag(st.screen_layout.mg_keyboard);
    if (what == "ishistory") return flag(st.results.mg_ishistory);
    if (what == "entries") return std::to_string(st.results.ma_mg_history.size());
    if (what == "pos") return std::to_string(st.results.mg_h_postion);
    if (what == "undo") return std::to_string(st.results.mg_undo.fractions_number);
    if (what == "screen")
        return st.display.m_screen == quotivo::screen_kind::settings     ? "settings"
               : st.display.m_screen == quotivo::screen_kind::calculator ? "calculator"
                                                                         : "none";
    if (what == "page") return st.results.m_last_page.toStdString();
    if (what == "toolbar") {
        auto on = [](const auto& b) { return b && b->isVisible() && b->isEnabled(); };
        return flag(on(st.calculator.btn_history)) + flag(on(st.calculator.btn_back)) +
               flag(on(st.calculator.btn_forward)) + flag(on(st.calculator.btn_undo)) +
               flag(on(st.calculator.btn_email)) + flag(on(st.calculator.btn_clearhistory));
    }
    if (what == "notice") {  // the one-line notice over the screen, if one is shown
        for (const auto* l : d.findChildren<QLabel*>(QStringLiteral("notice")))
            if (l->isVisible()) return l->text().toStdString();
        return "none";
    }
    if (what == "focus") {
        const QWidget* f = d.focusWidget();
        return f ? f->objectName().toStdString() : "";
    }
    ADD_FAILURE() << "no probe " << what;
    return {};
}

}  // namespace keyboard_test
