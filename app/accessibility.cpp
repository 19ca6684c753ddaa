// Names and descriptions for screen readers: every control of the screen shown is
// named in the interface language. Refreshed after every build and every press, so a
// field's name always carries its current text. The selected field holds the focus,
// so a screen reader says where typing goes; the solution is read from a text of our
// own over the result view, line by line as the page shows it and in words, since the
// page reads fractions as two separate numbers.
//
// Orca (43) speaks a focus moving to an object and a notification appearing; it says
// nothing of a change to the object it is reading, nor of a label's new name. So a
// new solution while the solution is being read is a new object that takes the focus,
// and what changes elsewhere (a field's text, a list's choice) is announced.
#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QTextDocumentFragment>
#include <QWindow>

#include "app/command.hpp"
#include "app/document_class.hpp"
#include "app/key_table.hpp"
#include "core/solver.hpp"
#include "core/spoken_text.hpp"
#include "platform/notice.hpp"
#include "platform/reading_text.hpp"
#include "settings/accessible_words.hpp"
#include "settings/interface_texts.hpp"
#include "settings/key_names.hpp"
#include "settings/messages.hpp"
#include "settings/spoken_words.hpp"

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

QString said(int lang, word w) {
    const std::string_view s = accessible_word(lang, w);
    return QString::fromUtf8(s);
}

QString utf8(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// A field's text as it is spoken: the sign as a word, nothing as "empty".
QString spoken_field(int lang, const QString& text) {
    if (text.isEmpty()) return said(lang, word::empty);
    if (text.startsWith(QLatin1Char('-'))) {
        const QString rest = text.mid(1);
        return rest.isEmpty() ? said(lang, word::minus_sign)
                              : said(lang, word::minus_sign) + QLatin1Char(' ') + rest;
    }
    return text;
}

// What a keypad key is called; empty for the commands of other controls.
QString key_name(int lang, const command_press& p) {
    if (p.what == command::digit)
        return said(lang, word(int(word::zero) + std::clamp(p.value, 0, 9)));
    static constexpr std::pair<command, word> keys[] = {
        {command::backspace, word::backspace},     {command::clear, word::clear},
        {command::clear_entry, word::clear_entry}, {command::change_sign, word::change_sign},
        {command::equals, word::equals},
    };
    for (const auto& [c, w] : keys)
        if (c == p.what) return said(lang, w);
    return {};
}

constexpr word kParts[3] = {word::whole_part, word::numerator, word::denominator};

// In the order of the operator lists' entries.
QString operator_word(int lang, int index) {
    static constexpr word words[] = {word::plus, word::minus, word::times, word::divided_by};
    return index >= 0 && index < 4 ? said(lang, words[index]) : said(lang, word::no_operator);
}

// The drop-down lists as a screen reader sees them. Qt's own combo box reports its
// shown entry as its name on Linux, which leaves the operator lists nameless (" + ",
// " + ", ...); here the name says which list it is and the value what it holds.
class list_interface : public QAccessibleWidget {
public:
    explicit list_interface(platform::drop_list* l)
        : QAccessibleWidget(l, QAccessible::ComboBox), list_(l) {}

    // The list as the factory typed it; null once it is gone, as widget() is.
    platform::drop_list* list() const { return list_.data(); }

    QString text(QAccessible::Text t) const override {
        if (!list()) return QAccessibleWidget::text(t);
        if (t == QAccessible::Name) {
            const QString n = widget()->accessibleName();
            return n.isEmpty() ? list()->currentText().trimmed() : n;
        }
        if (t == QAccessible::Value) {
            // An entry that shows only a sign ("-") is said as its words.
            const QString said_as =
                list()->itemData(list()->currentIndex(), Qt::AccessibleTextRole).toString();
            return said_as.isEmpty() ? list()->currentText().trimmed() : said_as;
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = list() && list()->is_open();
        return s;
    }
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 && list() ? QAccessible::queryAccessibleInterface(list()->view())
                                    : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* c) const override {
        return c && list() && c->object() == list()->view() ? 0 : -1;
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
        if (!l) return;
        if (l->is_open()) {
            l->close_list();
            return;
        }
        emit l->pressed();
        if (l && l->isVisible() && l->isEnabled()) l->open();
    }

private:
    QPointer<platform::drop_list> list_;
};

// Drawn backdrops, frames and bars, and the key slot that holds no key, say nothing:
// they are left out of the tree a screen reader walks.
const char* const kSilent = "quotivo_silent";

bool silent(const QWidget* w) { return w->property(kSilent).toBool(); }

// The window's interface, with the silent children left out.
class document_interface : public QAccessibleWidget {
public:
    explicit document_interface(QWidget* w) : QAccessibleWidget(w, QAccessible::Window) {}

    QList<QWidget*> said_children() const {
        QList<QWidget*> out;
        for (QObject* o : widget()->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (w && !w->isWindow() && !silent(w)) out << w;
        }
        return out;
    }
    int childCount() const override { return int(said_children().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> c = said_children();
        return index >= 0 && index < c.size() ? QAccessible::queryAccessibleInterface(c[index])
                                              : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* c) const override {
        if (!c) return -1;
        return int(said_children().indexOf(qobject_cast<QWidget*>(c->object())));
    }
};

// Our own interfaces: the window without its silent children, the key list, the lists.
QAccessibleInterface* interface_factory(const QString& class_name, QObject* object) {
    if (class_name == QLatin1String("quotivo::document_class")) {
        auto* w = qobject_cast<QWidget*>(object);
        return w ? new document_interface(w) : nullptr;
    }
    if (object && object->objectName() == QLatin1String("key_list")) {
        auto* w = qobject_cast<QWidget*>(object);
        return w ? new QAccessibleWidget(w, QAccessible::Dialog) : nullptr;
    }
    if (class_name != QLatin1String("quotivo::platform::drop_list")) return nullptr;
    auto* l = qobject_cast<platform::drop_list*>(object);
    return l ? new list_interface(l) : nullptr;
}

void set_silent(QWidget* w) {
    if (w && !silent(w)) w->setProperty(kSilent, true);
}

// The focus moves without a reason that the settings screen's focus ring reads as
// the keyboard's: a touch that moves the selection draws no ring.
void move_focus(QWidget* w) {
    if (w && w->isVisibleTo(w->window()) && QApplication::focusWidget() != w)
        w->setFocus(Qt::NoFocusReason);
}

QStringList spoken_lines_of(int lang, const QString& markup) {
    QStringList out;
    for (const std::string& l :
         spoken_lines(markup.toStdString(), message(lang, msg::lcm), speech_forms_for(lang)))
        out << QString::fromStdString(l);
    return out;
}

// A list's choice as it is said: its own spoken form where it has one (the rounding
// list's "-"), and "1/16" as a fraction of the language.
QString spoken_choice(int lang, const platform::drop_list* l) {
    const QString entry = l->currentText().trimmed();
    const QString own = l->itemData(l->currentIndex(), Qt::AccessibleTextRole).toString();
    if (!own.isEmpty() && own != entry) return own;
    const QStringList said = spoken_lines_of(lang, entry.toHtmlEscaped());
    return said.isEmpty() ? entry : said.join(QLatin1Char(' '));
}

// The key list: over the screen until F1 or Escape, read as a dialog holding a text.
// Every other key and every press closes it and still goes where it was meant to go.
class key_list_panel : public QWidget {
public:
    key_list_panel(document_class* doc, const QString& title, const QStringList& lines)
        : QWidget(doc), doc_(doc), lines_(lines), back_to_(QApplication::focusWidget()) {
        setObjectName(QStringLiteral("key_list"));
        setAccessibleName(title);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // The largest size that shows every line, wrapped to the window's width, whole;
        // never below the app's 9-pixel floor.
        const QString text = lines.join(QLatin1Char('\n'));
        const int room_w = doc->width() - 8 - 2 * margin_x,
                  room_h = doc->height() - 8 - 2 * margin_y;
        QFont f(font());
        QSize need;
        for (int px = qBound(9, doc->height() / (int(lines.size()) + 3), 16);; --px) {
            f.setPixelSize(px);
            need = QFontMetrics(f)
                       .boundingRect(QRect(0, 0, qMax(1, room_w), 1 << 20), text_flags, text)
                       .size();
            if (need.height() <= room_h || px == 9) break;
        }
        setFont(f);
        const QSize size(qMin(need.width(), room_w) + 2 * margin_x,
                         qMin(need.height(), room_h) + 2 * margin_y);
        QRect r(QPoint(0, 0), size);
        r.moveCenter(doc->rect().center());
        setGeometry(r);
        reader_ = new platform::reading_text(this);
        reader_->setObjectName(QStringLiteral("key_list_text"));
        reader_->setGeometry(rect());
        reader_->set_content(title, lines);
        // The window's native window sees every key and press before the control they go
        // to, and before the window's own key handling (installed earlier, asked later).
        window_ = doc->windowHandle();
        if (window_) window_->installEventFilter(this);
        show();
        raise();
        reader_->setFocus(Qt::OtherFocusReason);
    }
    ~key_list_panel() override {
        if (window_) window_->removeEventFilter(this);
    }

    void dismiss() {
        if (gone_) return;
        gone_ = true;
        if (window_) window_->removeEventFilter(this);
        hide();
        deleteLater();
        if (back_to_ && back_to_->isVisible()) back_to_->setFocus(Qt::OtherFocusReason);
        else doc_->focus_selection(true);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (gone_) return false;
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::TouchBegin) {
            dismiss();
            return false;
        }
        if (e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->modifiers() == Qt::NoModifier &&
            (k->key() == Qt::Key_F1 || k->key() == Qt::Key_Escape)) {
            dismiss();
            return true;
        }
        switch (k->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return false;  // read in the list
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_Meta:
        case Qt::Key_AltGr:
        case Qt::Key_Insert:  // a screen reader's own modifier
            return false;
        default:
            dismiss();
            return false;
        }
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(37, 37, 37, 240));
        p.setPen(Qt::white);
        p.drawText(rect().adjusted(margin_x, margin_y, -margin_x, -margin_y), text_flags,
                   lines_.join(QLatin1Char('\n')));
    }

private:
    static constexpr int margin_x = 12, margin_y = 8;
    static constexpr int text_flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    document_class* doc_;
    QStringList lines_;
    QPointer<QWidget> back_to_;
    QPointer<QWindow> window_;
    platform::reading_text* reader_ = nullptr;
    bool gone_ = false;
};

// A list built before the factory was known may hold Qt's interface: it is replaced.
void own_interface(platform::drop_list* l) {
    if (!l) return;
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(l);
    if (a && !dynamic_cast<list_interface*>(a))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(a));
}

}  // namespace

void document_class::update_accessibility() {
    static const bool factory_installed = [] {
        QAccessible::installFactory(interface_factory);
        return true;
    }();
    (void)factory_installed;
    attach_keyboard();
    if (QAccessibleInterface* a = QAccessible::queryAccessibleInterface(this);
        a && !dynamic_cast<document_interface*>(a))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(a));

    auto text = [this](int n) {
        return QString::fromStdString(message(settings.mg_language, n)).trimmed();
    };

    const int lang = settings.mg_language;
    const QString separator = utf8(list_separator(lang));
    // ---- calculator screen --------------------------------------------------
    const auto& keys = screen_layout.mg_buttons_data[std::size_t(display.mg_orientation)];
    for (int k = 0; k < calculator.ma_btns.size(); ++k) {
        platform::skinned_button* b = calculator.ma_btns[k];
        if (!b) continue;
        const std::optional<command_press> p =
            k < int(keys.size()) ? keys[std::size_t(k)].sends : std::nullopt;
        if (!p) {
            set_silent(b);
            continue;
        }
        name(b, key_name(lang, *p), key_hint(lang, p->what, p->value));
    }
    set_silent(calculator.btn_bg);
    name(calculator.btn_info, text(msg::settings), key_hint(lang, command::settings));
    // The key list, where a desktop user looks for it; F1 shows it too.
    if (calculator.btn_info && calculator.btn_info->toolTip() != keyboard_help())
        calculator.btn_info->setToolTip(keyboard_help());
    name(calculator.btn_history, said(lang, word::history), key_hint(lang, command::history_page));
    name(calculator.btn_back, said(lang, word::previous_calculation),
         key_hint(lang, command::back));
    name(calculator.btn_forward, said(lang, word::next_calculation),
         key_hint(lang, command::forward));
    name(calculator.btn_undo, said(lang, word::undo), key_hint(lang, command::undo));
    name(calculator.btn_email, said(lang, word::email),
         keys_text(lang, key_action::email) + separator + keys_text(lang, key_action::copy) +
             QLatin1Char(' ') + said(lang, word::copy_page));
    name(calculator.btn_clearhistory, said(lang, word::clear_history),
         key_hint(lang, command::clear_history));
    name(calculator.btn_show_hide, said(lang, word::show_keypad));
    if (calculator.result_webview)
        name(calculator.result_webview->widget(), said(lang, word::result));

    for (int i = 0; i < calculator.ma_buttons.size(); ++i)
        if (platform::skinned_button* b = calculator.ma_buttons[i]) {
            // The count shown is the disabled button: said as the one selected.
            const QString hint = key_hint(lang, command::count, i + 2);
            name(b, QStringLiteral("%1: %2").arg(text(msg::fractions_number)).arg(i + 2),
                 b->isEnabled() ? hint : said(lang, word::selected) + separator + hint);
        }
    for (int i = 0; i < calculator.ma_textFields.size(); ++i)
        for (int j = 0; j < calculator.ma_textFields[i].size() && j < 3; ++j)
            if (platform::text_field* f = calculator.ma_textFields[i][j])
                name(f, QStringLiteral("%1 %2, %3, %4")
                            .arg(said(lang, word::operand))
                            .arg(i + 1)
                            .arg(said(lang, kParts[j]), spoken_field(lang, f->plain())));
    QStringList operator_keys;
    for (const key_binding& b : calculator_keys())
        if (b.action == key_action::choose_operator) operator_keys << QString(b.chars[0]);
    for (int k = 0; k < calculator.ma_Operators.size(); ++k) {
        platform::drop_list* l = calculator.ma_Operators[k];
        if (!l) continue;
        own_interface(l);
        name(l,
             QStringLiteral("%1 %2: %3")
                 .arg(said(lang, word::operator_list))
                 .arg(k + 1)
                 .arg(operator_word(lang, l->selected())),
             operator_keys.join(QLatin1Char(' ')) + QLatin1Char(' ') +
                 said(lang, word::then_next_operand));
        for (int i = 0; i < l->count(); ++i)
            if (l->itemData(i, Qt::AccessibleTextRole).toString() != operator_word(lang, i))
                l->setItemData(i, operator_word(lang, i), Qt::AccessibleTextRole);
        // A choice set directly (the "C" command, a recalled entry) renames it too.
        connect(l, &QComboBox::currentIndexChanged, this, &document_class::update_accessibility,
                Qt::UniqueConnection);
    }

    // ---- settings screen ------------------------------------------------------
    name(settings_screen.btn_about, text(msg::about),
         display.mg_settings ? QString() : said(lang, word::page_shown));
    name(settings_screen.btn_settings, text(msg::settings),
         display.mg_settings ? said(lang, word::page_shown) : QString());
    if (settings_screen.m_legal)
        name(settings_screen.m_legal, plain_of_html(settings_screen.m_legal->text()));
    for (platform::drop_list* l :
         {settings_screen.btn_language.data(), settings_screen.btn_DecimalPlaces.data(),
          settings_screen.btn_RoundFraction.data()}) {
        own_interface(l);
        // Entries are said without the blanks some labels carry.
        for (int i = 0; l && i < l->count(); ++i)
            if (l->itemData(i, Qt::AccessibleTextRole).isNull())
                l->setItemData(i, l->itemText(i).trimmed(), Qt::AccessibleTextRole);
    }
    // The rounding list's "-" says what it does.
    if (settings_screen.btn_RoundFraction && settings_screen.btn_RoundFraction->count() > 0 &&
        settings_screen.btn_RoundFraction->itemData(0, Qt::AccessibleTextRole).toString() !=
            utf8(no_rounding(lang)))
        settings_screen.btn_RoundFraction->setItemData(0, utf8(no_rounding(lang)),
                                                       Qt::AccessibleTextRole);
    // Its fractions are said as fractions, in the opened list too.
    for (int i = 1;
         settings_screen.btn_RoundFraction && i < settings_screen.btn_RoundFraction->count(); ++i) {
        const QStringList said = spoken_lines_of(
            lang, settings_screen.btn_RoundFraction->itemText(i).trimmed().toHtmlEscaped());
        const QString own = said.join(QLatin1Char(' '));
        if (!own.isEmpty() &&
            settings_screen.btn_RoundFraction->itemData(i, Qt::AccessibleTextRole) != own)
            settings_screen.btn_RoundFraction->setItemData(i, own, Qt::AccessibleTextRole);
    }
    // A list says what it is and what it holds; arrowed to a new choice, the choice is said.
    const std::pair<platform::drop_list*, int> lists[] = {
        {settings_screen.btn_language, msg::language},
        {settings_screen.btn_DecimalPlaces, msg::decimal_places},
        {settings_screen.btn_RoundFraction, msg::round_fraction}};
    for (const auto& [l, n] : lists) {
        if (!l) continue;
        name(l, QStringLiteral("%1: %2").arg(text(n), spoken_choice(lang, l)));
        connect(l, &QComboBox::currentIndexChanged, this, &document_class::update_accessibility,
                Qt::UniqueConnection);
        if (!l->property("quotivo_says_choice").toBool()) {
            l->setProperty("quotivo_says_choice", true);
            connect(l, &QComboBox::currentIndexChanged, l, [this, l] {
                if (l->hasFocus() && !l->is_open())
                    platform::announce(l, spoken_choice(settings.mg_language, l));
            });
        }
    }
    name(settings_screen.m_Triangle21, text(msg::language), said(lang, word::opens_list));
    name(settings_screen.m_Triangle31, text(msg::decimal_places), said(lang, word::opens_list));
    name(settings_screen.m_Triangle41, text(msg::round_fraction), said(lang, word::opens_list));
    if (settings_screen.m_app_version) {
        const QString version = plain_of_html(settings_screen.m_app_version->text());
        name(settings_screen.m_app_version, version);
        name(settings_screen.mb_app_version, version);
    }
    name(settings_screen.btn_terms, text(msg::terms));
    name(settings_screen.btn_ok, QStringLiteral("OK"), utf8(keycap_name(lang, keycap::esc)));
    name(settings_screen.m_HelpBtn, text(msg::help));
    name(settings_screen.m_OtherBtn, text(msg::other_apps));
    for (int t = 0; t < settings_screen.ma_btn_colors.size(); ++t) {
        platform::skinned_button* b = settings_screen.ma_btn_colors[t];
        const QString hue = utf8(colour_name(lang, t));
        if (!b || hue.isEmpty()) continue;
        name(b, QStringLiteral("%1: %2").arg(text(msg::appearance), hue),
             t == settings.mg_bgcolor ? said(lang, word::in_use) : QString());
    }

    // Backdrops and drawn frames say nothing; a text says itself without its blanks.
    for (QWidget* w : findChildren<QWidget*>()) {
        if (w == m_result_reader) continue;
        if (auto* sh = qobject_cast<platform::shape*>(w)) {
            if (sh->accessibleName().isEmpty()) set_silent(sh);
        } else if (auto* t = qobject_cast<platform::text_field*>(w)) {
            // A text given no name of its own says what it shows (a label's trailing blanks gone).
            if (t->accessibleName().isEmpty()) t->setProperty("quotivo_named_by_text", true);
            if (t->property("quotivo_named_by_text").toBool()) name(t, plain_of_html(t->text()));
        }
    }

    update_result_reader();
    focus_selection(false);
}

void document_class::update_result_reader() {
    const bool calculator = display.m_screen == screen_kind::calculator;
    const QString& body = results.mg_ishistory ? results.mg_history : results.mg_result;
    if (!calculator || body.isEmpty()) {
        if (m_result_reader) {
            const bool had_focus = m_result_reader->hasFocus();
            m_result_reader->hide();
            if (had_focus) focus_selection(true);
        }
        return;
    }
    // One line per line of the page, said in words; the history page by its name.
    const QStringList lines = spoken_lines_of(settings.mg_language, body);
    const QString title =
        said(settings.mg_language, results.mg_ishistory ? word::history : word::result);
    auto* reader = qobject_cast<platform::reading_text*>(m_result_reader.data());
    const bool changed = !reader || reader->lines() != lines || reader->accessibleName() != title;
    bool take_focus = false;
    if (reader && reader->hasFocus() && changed && reader->isVisible()) {
        // Being read: the new text is a new object, and the focus goes to it.
        reader->setObjectName(QString());
        reader->hide();
        reader->deleteLater();
        reader = nullptr;
        take_focus = true;
    }
    if (!reader) {
        reader = new platform::reading_text(this);
        reader->setObjectName(QStringLiteral("result_reader"));
        m_result_reader = reader;
    }
    if (changed) reader->set_content(title, lines);
    reader->setGeometry(result_view_rect());
    // Over the page and over the keypad alike; it draws nothing and lets every touch through.
    reader->raise();
    reader->show();
    if (take_focus) reader->setFocus(Qt::NoFocusReason);
    if (m_key_list) m_key_list->raise();
}

void document_class::announce_result() {
    update_result_reader();
    if (!m_result_reader || !m_result_reader->isVisible()) return;
    // A screen reader speaks the focus moving: the text's name, then its line.
    if (!m_by_key && !QAccessible::isActive()) return;
    // Showing the page can leave the window inactive on X11 (the engine's own window
    // takes the input focus): it is taken back, and the focus lands on the solution
    // when it comes.
    if (!isActiveWindow()) activateWindow();
    m_result_reader->setFocus(Qt::NoFocusReason);
}

void document_class::announce_recalled() {
    if (!results.mg_result.isEmpty()) {
        announce_result();  // the request to turn the device
        return;
    }
    if (results.mg_h_postion < 0 || results.mg_h_postion >= results.mg_history_count) return;
    // Line i of the page, from the top, belongs to entry count - 1 - i.
    const QStringList page = results.mg_history.split(QStringLiteral("<br><br>"));
    const int line = results.mg_history_count - 1 - results.mg_h_postion;
    if (line < 0 || line >= page.size()) return;
    const QStringList entry = spoken_lines_of(settings.mg_language, page[line]);
    if (entry.isEmpty()) return;
    platform::announce(this, entry.join(QLatin1Char(' ')));
}

void document_class::announce_field(bool refused) {
    if (display.m_screen != screen_kind::calculator || !platform::reader_listening()) return;
    // Said once the key has done all it does, and only the last of a burst: a key that
    // moves on to another field ("/", "+") is said by the focus moving there.
    const int request = property("quotivo_field_said").toInt() + 1;
    setProperty("quotivo_field_said", request);
    const field_cell s = selected_field();
    QMetaObject::invokeMethod(
        this,
        [this, request, s, refused] {
            const field_cell now = selected_field();
            if (property("quotivo_field_said").toInt() != request || now.i != s.i || now.j != s.j)
                return;
            const platform::text_field* f = field_at(s.i, s.j);
            if (!f) return;
            QString text = spoken_field(settings.mg_language, f->plain());
            if (refused) {
                QString why =
                    QString::fromUtf8(spoken_word(settings.mg_language, spoken::field_full));
                why.replace(QStringLiteral("{n}"), QString::number(operands.mg_maxChars));
                text = why + QStringLiteral(": ") + text;
            }
            platform::announce(this, text);
        },
        Qt::QueuedConnection);
}

void document_class::announce_sign_refused() {
    // The sign is the whole part's: elsewhere its key is disabled, and a finger feels that
    // the key does nothing, a reader's user hears why.
    if (display.m_screen != screen_kind::calculator || selected_field().j == 0) return;
    platform::announce(this,
                       QString::fromUtf8(spoken_word(settings.mg_language, spoken::sign_refused)));
}

void document_class::toggle_key_list() {
    if (auto* open = dynamic_cast<key_list_panel*>(m_key_list.data())) {
        open->dismiss();
        return;
    }
    const QStringList lines = keyboard_help().split(QLatin1Char('\n'));
    m_key_list = new key_list_panel(this, said(settings.mg_language, word::these_keys), lines);
}

void document_class::focus_selection(bool force) {
    if (display.m_screen != screen_kind::calculator) return;
    QWidget* f = QApplication::focusWidget();
    if (!force && f && f == m_result_reader && m_result_reader->isVisible())
        return;  // the solution is being read
    if (!force && f && f != this && f->window() == this && !qobject_cast<platform::text_field*>(f))
        return;
    const field_cell s = selected_field();
    platform::text_field* field = field_at(s.i, s.j);
    if (!field) return;
    field->setFocusPolicy(Qt::ClickFocus);
    move_focus(field);
}

}  // namespace quotivo
