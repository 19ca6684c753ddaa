// Names and descriptions for screen readers: every control of the screen shown is
// named in the interface language where the text table has the word, in English
// otherwise. Refreshed after every build and every press, so a field's name always
// carries its current text.
#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QPointer>
#include <QTextDocumentFragment>

#include "app/document_class.hpp"
#include "settings/messages.hpp"
#include "settings/themes.hpp"

namespace quotivo {

namespace {

// Only real changes are set: each one is announced to an active screen reader.
void name(QWidget* w, const QString& text, const QString& description = QString()) {
    if (!w) return;
    if (w->accessibleName() != text) w->setAccessibleName(text);
    if (w->accessibleDescription() != description) w->setAccessibleDescription(description);
}

QString plain_of_html(const QString& html) {
    return QTextDocumentFragment::fromHtml(html).toPlainText().simplified();
}

// A field's text as it is spoken: the sign as a word, nothing as "empty".
QString spoken(const QString& text) {
    if (text.isEmpty()) return QStringLiteral("empty");
    if (text.startsWith(QLatin1Char('-'))) {
        const QString rest = text.mid(1);
        return rest.isEmpty() ? QStringLiteral("minus") : QStringLiteral("minus ") + rest;
    }
    return text;
}

struct key_words {
    const char* label;
    const char* name;
    const char* key;   // the keyboard key that presses it
};
constexpr key_words kKeys[] = {
    {"0", "zero", nullptr},     {"1", "one", nullptr},   {"2", "two", nullptr},
    {"3", "three", nullptr},    {"4", "four", nullptr},  {"5", "five", nullptr},
    {"6", "six", nullptr},      {"7", "seven", nullptr}, {"8", "eight", nullptr},
    {"9", "nine", nullptr},     {"\u2190", "backspace", "Backspace"},
    {"C", "clear", "Escape"},   {"CE", "clear entry", "Delete"},
    {"+/-", "change sign", "F9"}, {"=", "equals", "Enter"},
};

constexpr const char* kParts[3] = {"whole part", "numerator", "denominator"};

// In the order of the operator lists' entries.
QString operator_word(int index) {
    static const char* const words[] = {"plus", "minus", "times", "divided by"};
    return index >= 0 && index < 4 ? QString::fromLatin1(words[index]) : QStringLiteral("none");
}

// The drop-down lists as a screen reader sees them. Qt's own combo box reports its
// shown entry as its name on Linux, which leaves the operator lists nameless (" + ",
// " + ", ...); here the name says which list it is and the value what it holds.
class list_interface : public QAccessibleWidget {
public:
    explicit list_interface(platform::drop_list* l) : QAccessibleWidget(l, QAccessible::ComboBox) {}

    platform::drop_list* list() const { return static_cast<platform::drop_list*>(widget()); }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            const QString n = widget()->accessibleName();
            return n.isEmpty() ? list()->currentText().trimmed() : n;
        }
        if (t == QAccessible::Value) return list()->currentText().trimmed();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = list()->is_open();
        return s;
    }
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(list()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* c) const override {
        return c && c->object() == list()->view() ? 0 : -1;
    }
    QStringList actionNames() const override {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    // Opening goes the way of a touch: the press notice first, then the list opens.
    void doAction(const QString& action) override {
        if (action != showMenuAction() && action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        QPointer<platform::drop_list> l = list();
        if (l->is_open()) {
            l->close_list();
            return;
        }
        emit l->pressed();
        if (l && l->isVisible() && l->isEnabled()) l->open();
    }
};

QAccessibleInterface* list_factory(const QString& class_name, QObject* object) {
    if (class_name != QLatin1String("quotivo::platform::drop_list")) return nullptr;
    auto* l = qobject_cast<platform::drop_list*>(object);
    return l ? new list_interface(l) : nullptr;
}

// A list built before the factory was known may hold Qt's interface: it is replaced.
void own_interface(platform::drop_list* l) {
    if (!l) return;
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(l);
    if (a && !dynamic_cast<list_interface*>(a)) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(a));
}

}  // namespace

void document_class::update_accessibility() {
    static const bool factory_installed = [] {
        QAccessible::installFactory(list_factory);
        return true;
    }();
    (void)factory_installed;
    attach_keyboard();

    auto msg = [this](int n) { return QString::fromStdString(message(mg_language, n)).trimmed(); };

    // ---- calculator screen --------------------------------------------------
    for (const auto& b : ma_btns) {
        if (!b) continue;
        for (const key_words& k : kKeys) {
            if (b->caption() != QString::fromUtf8(k.label)) continue;
            name(b, QString::fromUtf8(k.name), k.key ? QStringLiteral("key ") + QString::fromUtf8(k.key) : QString());
            break;
        }
    }
    name(btn_bg, QStringLiteral("background"));
    name(btn_info, msg(7), QStringLiteral("Ctrl+,"));
    // The key list, where a desktop user looks for it; F1 shows it too.
    if (btn_info && btn_info->toolTip().isEmpty()) btn_info->setToolTip(keyboard_help());
    name(btn_history, QStringLiteral("history"), QStringLiteral("Ctrl+H"));
    name(btn_back, QStringLiteral("previous calculation"), QStringLiteral("Alt+Left"));
    name(btn_forward, QStringLiteral("next calculation"), QStringLiteral("Alt+Right"));
    name(btn_undo, QStringLiteral("undo"), QStringLiteral("Ctrl+Z"));
    name(btn_email, QStringLiteral("e-mail"), QStringLiteral("Ctrl+E; Ctrl+C copies"));
    name(btn_clearhistory, QStringLiteral("clear history"), QStringLiteral("Ctrl+Shift+Delete"));
    name(btn_show_hide, QStringLiteral("show keypad"));
    if (result_webview) name(result_webview->widget(), QStringLiteral("result"));

    for (int i = 0; i < ma_buttons.size(); ++i)
        name(ma_buttons[i], QStringLiteral("%1: %2").arg(msg(18)).arg(i + 2), QStringLiteral("Ctrl+%1").arg(i + 2));
    for (int i = 0; i < ma_textFields.size(); ++i)
        for (int j = 0; j < ma_textFields[i].size() && j < 3; ++j)
            if (platform::text_field* f = ma_textFields[i][j])
                name(f, QStringLiteral("operand %1, %2, %3").arg(i + 1).arg(QLatin1String(kParts[j]), spoken(f->plain())));
    for (int k = 0; k < ma_Operators.size(); ++k) {
        platform::drop_list* l = ma_Operators[k];
        if (!l) continue;
        own_interface(l);
        name(l, QStringLiteral("operator %1: %2").arg(k + 1).arg(operator_word(l->selected())),
             QStringLiteral("+ - * / choose it from the operand before"));
        // A choice set directly (the "C" command, a recalled entry) renames it too.
        connect(l, &QComboBox::currentIndexChanged, this, &document_class::update_accessibility,
                Qt::UniqueConnection);
    }

    // ---- settings screen ------------------------------------------------------
    name(btn_about, msg(12), mg_settings ? QString() : QStringLiteral("page shown"));
    name(btn_settings, msg(7), mg_settings ? QStringLiteral("page shown") : QString());
    if (m_legal) name(m_legal, plain_of_html(m_legal->text()));
    for (platform::drop_list* l : {btn_language.data(), btn_DecimalPlaces.data(), btn_RoundFraction.data()})
        own_interface(l);
    name(btn_language, msg(3));
    name(btn_DecimalPlaces, msg(19));
    name(btn_RoundFraction, msg(20));
    name(m_Triangle21, msg(3), QStringLiteral("opens the list"));
    name(m_Triangle31, msg(19), QStringLiteral("opens the list"));
    name(m_Triangle41, msg(20), QStringLiteral("opens the list"));
    if (m_app_version) {
        const QString version = plain_of_html(m_app_version->text());
        name(m_app_version, version);
        name(mb_app_version, version);
    }
    name(btn_terms, msg(4));
    name(btn_ok, QStringLiteral("OK"), QStringLiteral("Escape"));
    name(m_HelpBtn, msg(8));
    name(m_OtherBtn, msg(9));
    for (const auto& b : ma_btn_colors) {
        if (!b) continue;
        // "btncolor_<theme>_0"
        const QStringList parts = b->objectName().split(QLatin1Char('_'));
        bool ok = false;
        const int t = parts.size() == 3 ? parts[1].toInt(&ok) : -1;
        if (!ok || t < 0 || t >= mg_theme_number) continue;
        const std::string_view hue = theme_hue[std::size_t(t)];
        name(b, QStringLiteral("%1: %2").arg(msg(10), QString::fromUtf8(hue.data(), qsizetype(hue.size()))),
             t == mg_bgcolor ? QStringLiteral("in use") : QString());
    }
}

}  // namespace quotivo
