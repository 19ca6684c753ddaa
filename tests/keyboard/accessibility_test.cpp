// What a screen reader is told: read through Qt's accessibility interface, as a
// screen reader reads it.
#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QSet>

#include "core/spoken_text.hpp"

#include "keyboard_support.hpp"
#include "platform/notice.hpp"
#include "settings/accessible_words.hpp"
#include "settings/messages.hpp"
#include "settings/spoken_words.hpp"

namespace keyboard_test {
namespace {

QString spoken_name(QWidget* w) {
    QAccessibleInterface* a = w ? QAccessible::queryAccessibleInterface(w) : nullptr;
    return a ? a->text(QAccessible::Name) : QStringLiteral("<no interface>");
}

QString name_of(document_class& d, const char* object) {
    return spoken_name(d.findChild<QWidget*>(QString::fromLatin1(object)));
}

// Every control a finger can press on the screen shown, by its element name.
QList<QWidget*> controls(document_class& d) {
    QList<QWidget*> out;
    for (QWidget* w : d.findChildren<QWidget*>()) {
        if (w->objectName().isEmpty() || !w->isVisible() ||
            w->objectName() == QLatin1String("btn_bg"))
            continue;
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
            w->objectName().startsWith(QLatin1String("fraction_")))
            out << w;
    }
    return out;
}

// Named, and no two alike: a screen reader user tells controls apart by name alone.
void expect_named_and_unique(document_class& d, const char* where) {
    const QList<QWidget*> all = controls(d);
    EXPECT_GE(all.size(), 5) << where;
    QSet<QString> seen;
    for (QWidget* w : all) {
        const QString n = spoken_name(w);
        EXPECT_FALSE(n.trimmed().isEmpty()) << where << ": " << w->objectName().toStdString();
        EXPECT_FALSE(seen.contains(n)) << where << ": " << w->objectName().toStdString()
                                       << " repeats '" << n.toStdString() << "'";
        seen.insert(n);
    }
}

TEST(ScreenReader, EveryControlOfEveryScreenHasItsOwnName) {
    struct screen {
        const char* where;
        int width, height;
        QStringList steps;
    };
    const screen screens[] = {
        {"calculator, landscape, 6 operands", 1024, 768, {"tap btn_number6"}},
        {"calculator, portrait, solution shown", 768, 1024, {"key ="}},
        {"calculator, history page", 1024, 768, {"key =", "tap btn_history"}},
        {"about page", 1024, 768, {"tap btn_info"}},
        {"settings page", 768, 1024, {"tap btn_info", "tap btn_settings"}},
    };
    for (const screen& s : screens) {
        running_app app(s.width, s.height);
        app.run(s.steps);
        expect_named_and_unique(app.doc(), s.where);
    }
}

TEST(ScreenReader, NamesSayWhatAControlIsAndHoldsNow) {
    running_app app;
    document_class& d = app.doc();
    const std::pair<const char*, const char*> at_start[] = {
        {"0", "seven"},  // keys by their index; the first key is 7
        {"3", "backspace"},
        {"11", "clear entry"},
        {"14", "change sign"},
        {"15", "equals"},
        {"fraction_0_0", "fraction 1, whole part, minus 1"},
        {"fraction_1_0", "fraction 2, whole part, empty"},
        {"fraction_1_1", "fraction 2, numerator, 3"},
        {"fraction_2_2", "fraction 3, denominator, 2"},
        {"operator_0", "operator 1: plus"},
        {"operator_1", "operator 2: minus"},
        {"btn_info", "Settings"},
        {"btn_undo", "undo"},
        {"btn_number4", "Number of fractions: 4"},
    };
    for (const auto& [object, expected] : at_start)
        EXPECT_EQ(name_of(d, object), QString::fromUtf8(expected)) << object;

    // Typed, cleared, recalled: the names follow the texts and choices as they change.
    app.keys(QStringLiteral("7"));
    EXPECT_EQ(name_of(d, "fraction_0_0"), QStringLiteral("fraction 1, whole part, minus 17"));
    app.run({"op 0 3"});
    EXPECT_EQ(name_of(d, "operator_0"), QStringLiteral("operator 1: divided by"));
    app.keys(QStringLiteral("Escape"));
    EXPECT_EQ(name_of(d, "fraction_0_0"), QStringLiteral("fraction 1, whole part, empty"));
    EXPECT_EQ(name_of(d, "operator_0"), QStringLiteral("operator 1: plus"));
    EXPECT_EQ(name_of(d, "operator_1"), QStringLiteral("operator 2: plus"));
    app.keys(QStringLiteral("Ctrl+Z"));
    EXPECT_EQ(name_of(d, "fraction_0_0"), QStringLiteral("fraction 1, whole part, minus 17"));
    EXPECT_EQ(name_of(d, "operator_0"), QStringLiteral("operator 1: divided by"));
    app.keys(QStringLiteral("Ctrl+4"));
    EXPECT_EQ(name_of(d, "fraction_3_1"), QStringLiteral("fraction 4, numerator, empty"));
}

TEST(ScreenReader, NamesAreInTheInterfaceLanguageWhereItHasTheWord) {
    running_app app(1024, 768, "cs_CZ");
    document_class& d = app.doc();
    const quotivo::document_state& st = d.state();
    ASSERT_EQ(st.settings.mg_language, 0);
    auto word = [&](int n) {
        return QString::fromStdString(quotivo::message(st.settings.mg_language, n)).trimmed();
    };
    EXPECT_EQ(name_of(d, "btn_info"), word(7));
    EXPECT_EQ(name_of(d, "btn_number2"), word(18) + QStringLiteral(": 2"));
    auto said = [&](quotivo::word w) {
        return QString::fromUtf8(quotivo::accessible_word(st.settings.mg_language, w).data());
    };
    EXPECT_EQ(name_of(d, "15"), said(quotivo::word::equals));
    EXPECT_NE(name_of(d, "15"), QStringLiteral("equals"));
    EXPECT_EQ(name_of(d, "fraction_1_1"), said(quotivo::word::operand) + QStringLiteral(" 2, ") +
                                              said(quotivo::word::numerator) +
                                              QStringLiteral(", 3"));
    EXPECT_EQ(name_of(d, "operator_1"), said(quotivo::word::operator_list) +
                                            QStringLiteral(" 2: ") + said(quotivo::word::minus));
    EXPECT_EQ(name_of(d, "btn_undo"), said(quotivo::word::undo));
    // The key list in the settings button's tooltip speaks the language too.
    ASSERT_NE(st.calculator.btn_info, nullptr);
    EXPECT_TRUE(st.calculator.btn_info->toolTip().contains(said(quotivo::word::next_field)))
        << st.calculator.btn_info->toolTip().toStdString();
    app.run({"tap btn_info", "tap btn_settings"});
    EXPECT_EQ(name_of(d, "btn_about"), word(12));
    // A list says what it holds.
    EXPECT_EQ(name_of(d, "btn_language"), word(3) + QStringLiteral(": Čeština"));
    EXPECT_EQ(name_of(d, "btn_RoundFraction"), word(20) + QStringLiteral(": 1 lomeno 12"));
    // Colour buttons by their hue, in Czech.
    EXPECT_EQ(name_of(d, "btncolor_2_0"), word(10) + QStringLiteral(": zelená"));
    EXPECT_EQ(name_of(d, "btncolor_6_0"), word(10) + QStringLiteral(": šedá"));
}

// Everything in the tree, from the window down, as a screen reader walks it.
// The page's own tree is the web engine's, built without type information: not walked.
void walk(QAccessibleInterface* a, QList<QAccessibleInterface*>& out, int depth = 0) {
    if (!a || depth > 12) return;
    out << a;
    if (a->object() && a->object()->inherits("QWebEngineView")) return;
    for (int i = 0; i < a->childCount(); ++i) walk(a->child(i), out, depth + 1);
}

TEST(ScreenReader, TheTreeHoldsNoBackdropAndNoNameWithStrayBlanks) {
    for (const char* lang : {"en_US", "ja_JP"}) {
        running_app app(1024, 768, lang);
        for (const QStringList& steps : {QStringList{}, QStringList{"key ="},
                                         QStringList{"tap btn_info", "tap btn_settings"}}) {
            app.run(steps);
            QList<QAccessibleInterface*> all;
            walk(QAccessible::queryAccessibleInterface(&app.doc()), all);
            EXPECT_GT(all.size(), 20);
            for (QAccessibleInterface* a : all) {
                const QString n = a->text(QAccessible::Name);
                const QString where = lang + QStringLiteral(" ") + steps.join(',') +
                                      QStringLiteral(": ") +
                                      (a->object() ? a->object()->objectName() : QString()) +
                                      QStringLiteral(" '") + n + QLatin1Char('\'');
                EXPECT_EQ(n, n.trimmed()) << where.toStdString();
                if (auto* w = qobject_cast<QWidget*>(a->object())) {
                    EXPECT_NE(w->objectName(), QStringLiteral("btn_bg")) << where.toStdString();
                    EXPECT_EQ(qobject_cast<quotivo::platform::shape*>(w) && n.isEmpty(), false)
                        << where.toStdString();
                }
                if (a->role() == QAccessible::Button && a->state().invisible == false) {
                    EXPECT_FALSE(n.isEmpty()) << where.toStdString();
                }
            }
        }
    }
}

QString focus_name(document_class& d) {
    QWidget* f = QApplication::focusWidget();
    return f && (f == &d || d.isAncestorOf(f)) ? f->objectName() : QStringLiteral("<outside>");
}

// The selected field is where the focus is, however the selection moved.
TEST(ScreenReader, TheFocusFollowsTheSelection) {
    running_app app;
    document_class& d = app.doc();
    EXPECT_EQ(focus_name(d), QStringLiteral("fraction_0_0"));
    const std::pair<const char*, const char*> moves[] = {
        {"press Tab", "fraction_0_1"},       {"press /", "fraction_0_2"},
        {"press +", "fraction_1_0"},         {"press 5", "fraction_1_0"},
        {"press Space", "fraction_1_1"},     {"tap fraction_2_2", "fraction_2_2"},
        {"press Shift+Tab", "fraction_2_1"}, {"press Escape", "fraction_0_0"},
        {"tap btn_number4", "fraction_0_0"}, {"tap fraction_3_1", "fraction_3_1"},
    };
    for (const auto& [step, focus] : moves) {
        app.run({QString::fromLatin1(step)});
        EXPECT_EQ(focus_name(d), QString::fromLatin1(focus)) << step;
    }
}

QAccessibleTextInterface* text_of(QWidget* w) {
    QAccessibleInterface* a = w ? QAccessible::queryAccessibleInterface(w) : nullptr;
    return a ? a->textInterface() : nullptr;
}

QStringList spoken_lines(const QString& markup, int lang) {
    QStringList out;
    for (const std::string& l :
         quotivo::spoken_lines(markup.toStdString(), quotivo::message(lang, quotivo::msg::lcm),
                               quotivo::speech_forms_for(lang)))
        out << QString::fromStdString(l);
    return out;
}

// After "=" by key the focus is on the solution: a read-only text of one line per line of
// the page, in words, walked by its caret; an error is said the same way, with the keypad
// still in front.
TEST(ScreenReader, EqualsByKeyPutsTheFocusOnTheSolutionsLines) {
    running_app app;
    document_class& d = app.doc();
    app.keys(QStringLiteral("Return"));
    ASSERT_EQ(focus_name(d), QStringLiteral("result_reader"));
    QWidget* reader = QApplication::focusWidget();
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(reader);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::EditableText);
    EXPECT_TRUE(a->state().readOnly && a->state().multiLine && a->state().focusable);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("result"));
    QAccessibleTextInterface* t = text_of(reader);
    ASSERT_NE(t, nullptr);
    const QStringList lines =
        spoken_lines(d.state().results.mg_result, d.state().settings.mg_language);
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(t->text(0, t->characterCount()), lines.join(QLatin1Char('\n')));
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("minus 1 and 4 over 5 plus 3 over 4")));
    // Line by line, as a reader reads it: the line at the caret. (The arrows move the
    // caret only while a screen reader listens: the bus test presses them.)
    int start = 0, end = 0;
    EXPECT_EQ(t->cursorPosition(), 0);
    for (int k = 0, at = 0; k < lines.size(); at += int(lines[k].size()) + 1, ++k) {
        t->setCursorPosition(at);
        EXPECT_EQ(
            t->textAtOffset(t->cursorPosition(), QAccessible::LineBoundary, &start, &end).trimmed(),
            lines[k]);
        EXPECT_EQ(start, at);
    }
    EXPECT_EQ(t->textAtOffset(0, QAccessible::WordBoundary, &start, &end).trimmed(),
              QStringLiteral("minus"));
    // Typing goes on where it went before.
    app.keys(QStringLiteral("7"));
    EXPECT_EQ(focus_name(d), QStringLiteral("fraction_0_0"));

    app.run({"tap fraction_1_2", "key CE", "key 0"});
    app.keys(QStringLiteral("Return"));
    EXPECT_EQ(probe(d, "keypad"), "1");
    ASSERT_EQ(focus_name(d), QStringLiteral("result_reader"));
    QAccessibleTextInterface* e = text_of(QApplication::focusWidget());
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->text(0, -1), QStringLiteral("Incorrect value"));

    // A touch on "=" without a screen reader leaves the focus where typing goes.
    app.run({"tap fraction_1_2", "key 4", "key ="});
    EXPECT_EQ(focus_name(d), QStringLiteral("fraction_1_2"));
}

// A change while the solution is being read is a new object that takes the focus: a
// screen reader speaks a focus moving, not a text changing under it.
TEST(ScreenReader, EveryNewPageWhileReadingIsANewObjectWithTheFocus) {
    running_app app;
    document_class& d = app.doc();
    app.keys(QStringLiteral("Return"));
    QPointer<QWidget> first = QApplication::focusWidget();
    ASSERT_EQ(focus_name(d), QStringLiteral("result_reader"));
    app.keys(QStringLiteral("Ctrl+H"));
    ASSERT_EQ(focus_name(d), QStringLiteral("result_reader"));
    QWidget* history = QApplication::focusWidget();
    EXPECT_NE(history, first.data());
    EXPECT_EQ(spoken_name(history),
              QString::fromUtf8(quotivo::accessible_word(1, quotivo::word::history).data()));
    EXPECT_EQ(text_of(history)->text(0, -1),
              spoken_lines(d.state().results.mg_history, 1).join(QLatin1Char('\n')));
    // Leaving the page: back to the field, the page's text gone from the tree.
    app.keys(QStringLiteral("Ctrl+H"));
    EXPECT_EQ(focus_name(d), QStringLiteral("fraction_0_0"));
}

// F1 shows the key list as a dialog holding a text, with the focus; Escape or F1 takes it
// away, and any other key closes it and still does what it does.
TEST(ScreenReader, TheKeyListIsADialogThatNeverSwallowsAKey) {
    running_app app;
    document_class& d = app.doc();
    app.keys(QStringLiteral("Escape 1 F1"));
    QWidget* list = d.findChild<QWidget*>(QStringLiteral("key_list"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible());
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(list);
    EXPECT_EQ(a->role(), QAccessible::Dialog);
    EXPECT_EQ(focus_name(d), QStringLiteral("key_list_text"));
    const QString all = text_of(QApplication::focusWidget())->text(0, -1);
    EXPECT_TRUE(all.contains(QStringLiteral("Ctrl+R: Rotate"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("F1: these keys"))) << all.toStdString();
    app.keys(QStringLiteral("Down 7"));
    EXPECT_EQ(d.field_at(0, 0)->plain(), QStringLiteral("17"));
    EXPECT_EQ(focus_name(d), QStringLiteral("fraction_0_0"));
    app.keys(QStringLiteral("F1 8"));
    EXPECT_EQ(d.field_at(0, 0)->plain(), QStringLiteral("178"));
    for (const char* close : {"F1", "Escape"}) {
        app.keys(QStringLiteral("F1"));
        ASSERT_TRUE(d.findChild<QWidget*>(QStringLiteral("key_list")));
        app.keys(QString::fromLatin1(close));
        QApplication::processEvents();
        const QWidget* gone = d.findChild<QWidget*>(QStringLiteral("key_list"));
        EXPECT_TRUE(!gone || !gone->isVisible()) << close;
        EXPECT_EQ(d.field_at(0, 0)->plain(), QStringLiteral("178")) << close << " cleared nothing";
    }
}

// What is said to a listening screen reader without a change of focus, newest last.
QStringList announcements(document_class& d) {
    QApplication::processEvents();
    QStringList out;
    for (QWidget* w : d.findChildren<QWidget*>(QStringLiteral("announcement")))
        out << w->accessibleName();
    return out;
}

// A screen reader listening, for one test.
struct reader_listening {
    reader_listening() { quotivo::platform::set_reader_listening(true); }
    ~reader_listening() { quotivo::platform::set_reader_listening(false); }
};

// +/- acts on the whole part only: elsewhere its key is disabled and the key does nothing,
// as under a finger, and a reader is told why in the user's language.
TEST(ScreenReader, ARefusedSignChangeSaysWhy) {
    struct {
        const char* what;
        const char* lang;
        const char* keys;
        bool refused;
        const char* fields;  // whole, numerator, denominator afterwards
    } cases[] = {
        {"F9 in a numerator", "en_US", "Escape 1 Space 2 F9", true, "1,2,"},
        {"Alt+- in a denominator", "en_US", "Escape 1 Space 2 / 3 Alt+-", true, "1,2,3"},
        {"F9 in an empty numerator", "de_DE", "Escape Tab F9", true, ",,"},
        {"Alt+- in a numerator, keypad hidden", "ja_JP", "Escape 1 Space 2 / 3 = Alt+-", true,
         "1,2,3"},
        {"F9 in the whole part", "en_US", "Escape 1 F9", false, "-1,,"},
    };
    reader_listening on;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        running_app app(1024, 768, c.lang);
        document_class& d = app.doc();
        app.keys(QString::fromLatin1(c.keys));
        const QString why = QString::fromUtf8(
            quotivo::spoken_word(d.state().settings.mg_language, quotivo::spoken::sign_refused)
                .data());
        const QStringList said = announcements(d);
        EXPECT_EQ(said.contains(why), c.refused) << said.join(QStringLiteral(" | ")).toStdString();
        const QString fields = d.field_at(0, 0)->plain() + QLatin1Char(',') +
                               d.field_at(0, 1)->plain() + QLatin1Char(',') +
                               d.field_at(0, 2)->plain();
        EXPECT_EQ(fields, QString::fromLatin1(c.fields));
    }
}

}  // namespace
}  // namespace keyboard_test
