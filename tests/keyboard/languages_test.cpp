// Every language speaks its own words: the texts the app makes beyond the message
// table (notices, colour names, key names, the window's menu, the spoken rounding
// entry) are read from the running app in each of the 19 languages, and none holds an
// English word of the same texts, except where the language's word is the same.
#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>

#include "app/desktop.hpp"
#include "keyboard_support.hpp"
#include "platform/system_services.hpp"
#include "settings/messages.hpp"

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
        return {"program", "mail", "minus", "plus"};
    case 3:  // German
        return {"orange", "mail", "minus", "plus", "operator"};
    case 4:  // French
        return {"orange",     "fraction", "fractions", "message", "six",
                "expression", "mail",     "plus",      "page"};
    case 6:  // Portuguese
    case 9:  // Italian
        return {"zero", "mail"};
    case 7:  // Danish
        return {"orange", "mail", "minus", "plus", "operator"};
    case 8:                                           // Dutch
        return {"plus", "operator", "mail", "over"};  // "Over" is the About tab
    case 10:                                          // Finnish
        return {"plus"};
    case 15:  // Norwegian
        return {"minus", "operator"};
    case 16:  // Swedish
        return {"orange", "minus", "plus", "operator"};
    case 18:  // Polish
        return {"zero", "mail", "minus", "plus", "operator"};
    default:
        return {};
    }
}

QString accessible(QWidget* w, QAccessible::Text t) {
    QAccessibleInterface* a = w ? QAccessible::queryAccessibleInterface(w) : nullptr;
    return a ? a->text(t) : QString();
}

// What one language's app says and shows, labelled by where it comes from.
QList<std::pair<QString, QString>> texts_of(running_app& app) {
    document_class& d = app.doc();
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
    quotivo::desktop::add_window_actions(d, [&d] { return d.mg_language; });
    for (QAction* a : d.actions()) add(QStringLiteral("menu ") + a->objectName(), a->text());
    // The notice when no mail program takes the solution.
    app.run({"key ="});
    quotivo::platform::system::refuse_captured_urls(true);
    app.run({"tap email"});
    quotivo::platform::system::refuse_captured_urls(false);
    auto* notice = d.findChild<QLabel*>(QStringLiteral("notice"));
    EXPECT_NE(notice, nullptr);
    if (notice) add(QStringLiteral("e-mail notice"), notice->text());
    // The settings page: colour names, the rounding list's "-" as said, OK's key.
    app.run({"tap btn_info", "tap btn_settings"});
    controls(QStringLiteral("settings"));
    if (d.btn_RoundFraction) {
        d.btn_RoundFraction->setCurrentIndex(0);
        add(QStringLiteral("rounding off"), accessible(d.btn_RoundFraction, QAccessible::Value));
    }
    return out;
}

QStringList words_of(const QString& text) {
    static const QRegularExpression letters(QStringLiteral("\\p{L}{3,}"));
    QStringList out;
    for (auto it = letters.globalMatch(text); it.hasNext();) out << it.next().captured().toLower();
    return out;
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

    for (int lang = 0; lang < quotivo::mg_language_number; ++lang) {
        if (lang == 1) continue;
        SCOPED_TRACE(kCodes[lang]);
        running_app app(1024, 768, kCodes[lang]);
        ASSERT_EQ(app.doc().mg_language, lang);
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
