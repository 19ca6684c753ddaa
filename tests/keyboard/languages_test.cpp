// Every language speaks its own words: the texts the app makes beyond the message
// table (notices, every reason a paste is refused, colour names, key names, the window's
// menu, the spoken rounding entry) are read from the running app in each of the 19
// languages, and none holds an English word of the same texts, except where the
// language's word is the same.
#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>

#include <set>

#include "app/desktop.hpp"
#include "core/expression_text.hpp"
#include "keyboard_support.hpp"
#include "platform/notice.hpp"
#include "platform/system_services.hpp"
#include "settings/accessible_words.hpp"
#include "settings/messages.hpp"
#include "settings/paste_reasons.hpp"

namespace keyboard_test {
namespace {

// The system codes that select each language, in index order.
constexpr const char* kCodes[] = {"cs_CZ", "en_US", "ru_RU", "de_DE", "fr_FR", "es_ES", "pt_PT",
                                  "da_DK", "nl_NL", "it_IT", "fi_FI", "el_GR", "tr_TR", "ja_JP",
                                  "ko_KR", "nb_NO", "sv_SE", "zh_CN", "pl_PL"};

// Words of three letters and more. Keycaps that read alike on most of the world's keyboards, the button caption that is
// the same in every language, and the names of the app and its formats.
const QSet<QString> kEverywhere{"ctrl", "alt", "shift",     "tab", "esc",    "enter",
                                "del",  "ins", "backspace", "ok",  "quotivo"};

// Words a language shares with the English texts: its own word is the same.
QSet<QString> same_in(int lang) {
    switch (lang) {
    case 0:  // Czech
        return {"program", "mail", "minus", "plus", "text"};
    case 3:  // German
        return {"orange", "mail", "minus", "plus", "operator", "text"};
    case 4:  // French
        return {"orange",     "fraction", "fractions", "message", "six",
                "expression", "mail",     "plus",      "page",    "long"};
    case 6:  // Portuguese
        return {"zero", "mail"};
    case 9:  // Italian
        return {"zero", "mail", "file"};
    case 7:  // Danish
        return {"orange", "mail", "minus", "plus", "operator", "for", "end"};
    case 8:  // Dutch ("Over" is the About tab)
        return {"plus", "operator", "mail", "letters", "over"};
    case 10:  // Finnish
        return {"plus"};
    case 15:  // Norwegian
        return {"minus", "operator", "for"};
    case 16:  // Swedish
        return {"orange", "minus", "plus", "operator"};
    case 18:  // Polish
        return {"zero", "mail", "minus", "plus", "operator"};
    default:
        return {};
    }
}

// A paste for every reason one is refused. The reader's refusals come from the text; the
// app's own (nothing to solve, a fraction the calculator refuses, too many for the screen)
// are given, as the app finds them after reading.
struct refused_paste {
    std::string clipboard;
    quotivo::refusal_kind kind;
    std::optional<quotivo::expression_refusal> app_refusal;
    bool portrait = false;  // where four fractions are the most
};

std::vector<refused_paste> refused_pastes() {
    using K = quotivo::refusal_kind;
    using R = quotivo::expression_refusal;
    std::string too_long = "1";
    while (too_long.size() <= 400) too_long += " + 1";
    return {
        {"  ", K::no_expression, {}},
        {too_long, K::too_long, {}},
        {"3/4", K::too_few_operands, {}},
        {"1 + 2 + 3 + 4 + 5 + 6 + 7", K::too_many_operands, {}},
        {"1 +", K::operand_missing_after, {}},
        {"+ 1", K::operand_missing_before, {}},
        {"1/2 3/4", K::operator_missing, {}},
        {"1 + a", K::letters, {}},
        {"1.5 + 1", K::character, {}},
        {"1 = 2", K::equals_not_at_end, {}},
        {"\"1 1/2 + 1", K::unclosed_quote, {}},
        {"12345678 + 1", K::field_too_long, {}},
        {"1,2,-3 + 1", K::misplaced_minus, {}},
        {"1,2/3,4 + 1", K::not_a_digit, {}},
        {"1,2 + 1", K::commas, {}},
        {"\"1 2\" + 1", K::mixed_form, {}},
        {"\"1 2 3/4\" + 1", K::operand_form, {}},
        {"1/2/3 + 1", K::slashes, {}},
        {"\"\" + 1", K::empty_operand, {}},
        {",, + ,,", K::nothing_to_solve, R{K::nothing_to_solve, {}, {}, 0, -1, 0}},
        {"1/0 + 1", K::operand_refused, R{K::operand_refused, "1/0", {}, 1, -1, 0}},
        {"1 + 2 + 3 + 4 + 5", K::no_room, R{K::no_room, {}, {}, 0, -1, 4}, true},
    };
}

// The notice shown, as a screen reader is told it.
QString notice_said(document_class& d) {
    for (auto* l : d.findChildren<QLabel*>(QStringLiteral("notice")))
        if (l->isVisible()) return l->accessibleName();
    return {};
}

QString accessible(QWidget* w, QAccessible::Text t) {
    QAccessibleInterface* a = w ? QAccessible::queryAccessibleInterface(w) : nullptr;
    return a ? a->text(t) : QString();
}

// What one language's app says and shows, labelled by where it comes from.
QList<std::pair<QString, QString>> texts_of(running_app& app) {
    document_class& d = app.doc();
    const quotivo::document_state& st = d.state();
    QList<std::pair<QString, QString>> out;
    auto add = [&out](const QString& where, const QString& text) {
        if (!text.isEmpty()) out << std::pair{where, text};
    };
    // The key list, and the names and key hints of every control.
    add(QStringLiteral("key list"), d.keyboard_help());
    auto controls = [&](const QString& screen) {
        for (QWidget* w : d.findChildren<QWidget*>()) {
            if (w->objectName().isEmpty() || !w->isVisible()) continue;
            const QString where = screen + QLatin1Char(' ') + w->objectName();
            add(where, w->accessibleName());
            add(where + QStringLiteral(" (description)"), w->accessibleDescription());
        }
    };
    controls(QStringLiteral("calculator"));
    // The window's context menu.
    quotivo::desktop::add_window_actions(d, [&st] { return st.settings.mg_language; });
    for (QAction* a : d.actions()) add(QStringLiteral("menu ") + a->objectName(), a->text());
    // The notice when no mail program takes the solution.
    app.run({"key ="});
    quotivo::platform::system::refuse_captured_urls(true);
    app.run({"tap email"});
    quotivo::platform::system::refuse_captured_urls(false);
    auto* notice = d.findChild<QLabel*>(QStringLiteral("notice"));
    EXPECT_NE(notice, nullptr);
    if (notice) add(QStringLiteral("e-mail notice"), notice->text());
    // The message itself, now on the clipboard: its last line is the signature's tagline.
    const QStringList mailed = QGuiApplication::clipboard()->text().split(
        QRegularExpression(QStringLiteral("\\R")), Qt::SkipEmptyParts);
    EXPECT_FALSE(mailed.isEmpty());
    if (!mailed.isEmpty()) add(QStringLiteral("e-mail signature"), mailed.last());
    // Every refused paste: the notice says the reason in the language, whole.
    const int lang = st.settings.mg_language;
    const QString not_pasted =
        QString::fromUtf8(quotivo::accessible_word(lang, quotivo::word::not_pasted)) +
        QStringLiteral(": ");
    for (const refused_paste& p : refused_pastes()) {
        const quotivo::parsed_expression read = quotivo::parse_pasted_text(p.clipboard);
        EXPECT_EQ(read.input.has_value(), p.app_refusal.has_value()) << p.clipboard;
        const quotivo::expression_refusal why = p.app_refusal ? *p.app_refusal : read.refusal;
        EXPECT_EQ(why.kind, p.kind) << p.clipboard;
        if (p.portrait) app.run({"size 768 1024"});
        QGuiApplication::clipboard()->setText(QString::fromStdString(p.clipboard));
        app.keys(QStringLiteral("Ctrl+V"));
        const QString said = notice_said(d);
        // The calculator's error text follows a refused fraction's reason.
        EXPECT_TRUE(said.startsWith(not_pasted +
                                    QString::fromStdString(quotivo::paste_reason_text(lang, why))))
            << p.clipboard << ": " << said.toStdString();
        add(QStringLiteral("paste ") + QString::fromStdString(p.clipboard).left(20), said);
        if (p.portrait) app.run({"size 1024 768"});
    }
    // What a listening screen reader is told of a refused key: an eighth digit, +/- off the
    // whole part.
    quotivo::platform::set_reader_listening(true);
    app.keys(QStringLiteral("Escape 1 2 3 4 5 6 7 8 Tab F9"));
    QCoreApplication::processEvents();
    for (QWidget* w : d.findChildren<QWidget*>(QStringLiteral("announcement")))
        add(QStringLiteral("announcement"), w->accessibleName());
    quotivo::platform::set_reader_listening(false);
    app.keys(QStringLiteral("Escape"));
    // The settings page: colour names, the rounding list's "-" as said, OK's key.
    app.run({"tap btn_info", "tap btn_settings"});
    controls(QStringLiteral("settings"));
    if (st.settings_screen.btn_RoundFraction) {
        st.settings_screen.btn_RoundFraction->setCurrentIndex(0);
        add(QStringLiteral("rounding off"),
            accessible(st.settings_screen.btn_RoundFraction, QAccessible::Value));
    }
    return out;
}

QStringList words_of(const QString& text) {
    static const QRegularExpression letters(QStringLiteral("\\p{L}{3,}"));
    QStringList out;
    for (auto it = letters.globalMatch(text); it.hasNext();) out << it.next().captured().toLower();
    return out;
}

// Every refusal of the paste reader and of the app has its paste above; only the command
// line's own are left out.
TEST(Languages, EveryReasonAPasteIsRefusedIsPasted) {
    using K = quotivo::refusal_kind;
    std::set<K> pasted{K::no_operands, K::unknown_operator};
    for (const refused_paste& p : refused_pastes()) pasted.insert(p.kind);
    for (int k = 0; k < quotivo::refusal_kind_number; ++k)
        EXPECT_TRUE(pasted.count(K(k))) << "no paste for refusal kind " << k;
}

TEST(Languages, NoTextOfTheAppIsLeftInEnglish) {
    QSet<QString> english;
    {
        running_app app(1024, 768, "en_US");
        for (const auto& [where, text] : texts_of(app))
            for (const QString& w : words_of(text)) english.insert(w);
    }
    for (const QString& w : kEverywhere) english.remove(w);
    ASSERT_TRUE(english.contains(QStringLiteral("rotate")));
    ASSERT_TRUE(english.contains(QStringLiteral("clipboard")));
    ASSERT_TRUE(english.contains(QStringLiteral("grey")));
    ASSERT_TRUE(english.contains(QStringLiteral("rounding")));
    ASSERT_TRUE(english.contains(QStringLiteral("keypad")));
    ASSERT_TRUE(english.contains(QStringLiteral("characters")));  // the full field
    ASSERT_TRUE(english.contains(QStringLiteral("changed")));     // the refused sign
    ASSERT_TRUE(english.contains(QStringLiteral("file")));        // Ctrl+S in the key list

    for (int lang = 0; lang < quotivo::mg_language_number; ++lang) {
        if (lang == 1) continue;
        SCOPED_TRACE(kCodes[lang]);
        running_app app(1024, 768, kCodes[lang]);
        ASSERT_EQ(app.doc().state().settings.mg_language, lang);
        const QSet<QString> same = same_in(lang);
        const auto texts = texts_of(app);
        EXPECT_GT(texts.size(), 30);
        for (const auto& [where, text] : texts)
            for (const QString& w : words_of(text))
                EXPECT_FALSE(english.contains(w) && !same.contains(w))
                    << where.toStdString() << ": \"" << w.toStdString() << "\" in \""
                    << text.left(160).toStdString() << '"';
    }
}

}  // namespace
}  // namespace keyboard_test
