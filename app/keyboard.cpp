// The hardware keyboard. Every key is carried out as the touch it stands for: a
// press on the key, button or field a finger would press, through that control's
// own handler, so the guards of the commands (a full field, a solved input, the
// undo entry, a disabled button) hold for keys exactly as for touches.
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QWindow>
#include <utility>

#include "app/command.hpp"
#include "app/document_class.hpp"
#include "app/key_table.hpp"
#include "core/email.hpp"
#include "core/expression_text.hpp"
#include "core/operand.hpp"
#include "core/solver.hpp"
#include "platform/notice.hpp"
#include "settings/accessible_words.hpp"
#include "settings/messages.hpp"
#include "settings/paste_reasons.hpp"

namespace quotivo {

namespace {

using platform::drop_list;
using platform::skinned_button;
using platform::text_field;

bool usable(const QWidget* w) { return w && w->isVisible() && w->isEnabled(); }

// A press as a finger makes it: refused where a finger could not press.
bool press(skinned_button* b) {
    if (!usable(b)) return false;
    b->click();
    return true;
}

// The keyboard focus on the settings screen, drawn since the skinned controls draw
// none: a dashed ring just outside the control, seen on any fill.
class focus_ring : public QWidget {
public:
    explicit focus_ring(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }
    void around(const QWidget* w) {
        setGeometry(
            QRect(w->mapTo(parentWidget(), QPoint(0, 0)), w->size()).adjusted(-4, -4, 4, 4));
        raise();
        show();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
        p.setPen(QPen(Qt::white, 2));
        p.drawRect(r);
        QPen dash(Qt::black, 2, Qt::DashLine);
        p.setPen(dash);
        p.drawRect(r);
    }
};

// Sees the keys meant for one document window before its controls do, at the window
// itself: its native window is handed every key (after the window's shortcuts) before
// it sends the key on to the control with the focus. The focus ring follows the focus
// events of the controls it is drawn around.
class key_filter : public QObject {
public:
    explicit key_filter(document_class* doc) : QObject(doc), doc_(doc) {}

    // The native window can be made again (a new surface for the web view): the filter
    // follows it.
    void watch_window() {
        QWindow* w = doc_->windowHandle();
        if (w == window_) return;
        if (window_) window_->removeEventFilter(this);
        window_ = w;
        if (w) w->installEventFilter(this);
    }
    void watch_focus(QWidget* w) {
        if (w && !watched_.contains(w)) {
            w->installEventFilter(this);
            watched_.push_back(w);
        }
        watched_.removeAll(nullptr);
    }

    void place_ring() {
        QWidget* f = doc_->focusWidget();
        const bool show = keyboard_focus_ &&
                          doc_->state().display.m_screen == screen_kind::settings && f &&
                          f != doc_ && f->isVisible() && f->window() == doc_;
        if (!show) {
            if (ring_) ring_->hide();
            return;
        }
        if (!ring_) ring_ = new focus_ring(doc_);
        ring_->around(f);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        const QEvent::Type t = e->type();
        if (t == QEvent::ShortcutOverride && QApplication::activePopupWidget()) {
            // An opened list may close on this, before its key is pressed (Escape does):
            // that key was still the list's.
            const auto* k = static_cast<QKeyEvent*>(e);
            popup_key_ = {k->key(), k->timestamp()};
            return false;
        }
        if (t == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(e);
            const bool popup_had_it =
                std::exchange(popup_key_, {}) == std::pair<int, quint64>{k->key(), k->timestamp()};
            // An opened list or a grab has the keys, as the window sends them there.
            if (o != window_ || popup_had_it || QApplication::activePopupWidget() ||
                QWidget::keyboardGrabber())
                return false;
            return doc_->keyboard_press(static_cast<QKeyEvent*>(e));
        }
        if (t != QEvent::FocusIn && t != QEvent::FocusOut) return false;
        if (t == QEvent::FocusIn) {
            // Back from an opened list or another window, the focus came the way it went.
            const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
            if (r != Qt::PopupFocusReason && r != Qt::ActiveWindowFocusReason)
                keyboard_focus_ = r == Qt::TabFocusReason || r == Qt::BacktabFocusReason ||
                                  r == Qt::ShortcutFocusReason || r == Qt::OtherFocusReason;
        }
        // After the event, when the focus has settled.
        QMetaObject::invokeMethod(
            this, [this] { place_ring(); }, Qt::QueuedConnection);
        return false;
    }

private:
    document_class* doc_;
    QPointer<QWindow> window_;
    QList<QPointer<QWidget>> watched_;
    QPointer<focus_ring> ring_;
    bool keyboard_focus_ = false;
    std::pair<int, quint64> popup_key_;  // key and time of the last key an opened list saw
};

// ---- calculator screen ---------------------------------------------------------

QString text_of(const document_class& d, int i, int j) {
    const text_field* f = d.field_at(i, j);
    return f ? f->plain() : QString();
}

// A tap on a field: it is selected, and the keypad comes back if it was hidden.
bool select_field(document_class& d, int i, int j) {
    text_field* f = d.field_at(i, j);
    if (!f || !f->isVisible()) return false;
    d.field_select(f);
    return true;
}

// The keypad key that sends a command: key k of the table is ma_btns[k].
skinned_button* keypad_key(const document_class& d, command c, int value) {
    const auto& keys =
        d.state().screen_layout.mg_buttons_data[std::size_t(d.state().display.mg_orientation)];
    for (int k = 0; k < d.state().calculator.ma_btns.size() && k < int(keys.size()); ++k) {
        const std::optional<command_press>& p = keys[std::size_t(k)].sends;
        if (p && p->what == c && (c != command::digit || p->value == value))
            return d.state().calculator.ma_btns[k];
    }
    return nullptr;
}

// A press on the keypad key of a command. Keys are hidden while the result view
// is in front; typing brings the keypad back as a tap on the selected field does.
bool press_key(document_class& d, command c, int value = 0) {
    skinned_button* key = keypad_key(d, c, value);
    if (!key) return false;
    if (!d.state().screen_layout.mg_keyboard) {
        const auto s = d.selected_field();
        d.field_select(d.field_at(s.i, s.j));
    }
    return press(key);
}

// The control a finger presses for a command: a toolbar or count button, or a key.
bool press_command(document_class& d, command c, int value) {
    switch (c) {
    case command::undo:
        return press(d.state().calculator.btn_undo);
    case command::back:
        return press(d.state().calculator.btn_back);
    case command::forward:
        return press(d.state().calculator.btn_forward);
    case command::history_page:
        return press(d.state().calculator.btn_history);
    case command::clear_history:
        return press(d.state().calculator.btn_clearhistory);
    case command::settings:
        return press(d.state().calculator.btn_info);
    case command::count:
        return value - 2 >= 0 && value - 2 < d.state().calculator.ma_buttons.size() &&
               press(d.state().calculator.ma_buttons[value - 2]);
    case command::digit:
    case command::backspace:
    case command::clear:
    case command::clear_entry:
    case command::change_sign:
    case command::equals:
        return press_key(d, c, value);
    }
    return false;
}

// The operator of the gap after the selected operand, chosen as in its list, then
// on to the next operand's whole part. After the last operand shown, one more
// operand comes first when its count button can be pressed.
void choose_operator(document_class& d, int index) {
    const int i = d.selected_field().i;
    if (i >= d.state().operands.mg_fractions_num - 1) {
        const int more = d.state().operands.mg_fractions_num + 1;
        if (more - 2 >= d.state().calculator.ma_buttons.size() ||
            !press(d.state().calculator.ma_buttons[more - 2]))
            return;
        if (i >= d.state().operands.mg_fractions_num - 1) return;
    }
    if (i >= d.state().calculator.ma_Operators.size()) return;
    drop_list* list = d.state().calculator.ma_Operators[i];
    if (!usable(list)) return;
    d.operator_select();  // the press on the list
    list->choose(index);  // the choice; its change handler runs when it differs
    select_field(d, i + 1, 0);
}

// "/" while typing: from the numerator to the denominator. After a whole number with
// nothing yet below it ("3/4"), the number was a numerator: it moves there (the sign
// stays in the whole part, which is how a negative fraction is typed), by the same
// backspaces and digits a finger would press. Anywhere else it is the division.
void slash(document_class& d) {
    const auto s = d.selected_field();
    if (s.j == 1) {
        select_field(d, s.i, 2);
        return;
    }
    if (s.j == 0) {
        static const QRegularExpression whole_number(QStringLiteral("^-?[0-9]+$"));
        const QString w = text_of(d, s.i, 0);
        if (whole_number.match(w).hasMatch() && text_of(d, s.i, 1).isEmpty() &&
            text_of(d, s.i, 2).isEmpty()) {
            const QString digits = w.startsWith(QLatin1Char('-')) ? w.mid(1) : w;
            for (int n = 0; n < digits.size(); ++n) press_key(d, command::backspace);
            select_field(d, s.i, 1);
            for (const QChar c : digits) press_key(d, command::digit, c.digitValue());
            select_field(d, s.i, 2);
            return;
        }
    }
    choose_operator(d, 3);
}

// Tab and Shift+Tab: every field in reading order, round again at the ends.
void step_field(document_class& d, int by) {
    const int total = int(d.state().calculator.ma_textFields.size()) * 3;
    if (total == 0) return;
    const auto s = d.selected_field();
    const int next = ((s.i * 3 + s.j + by) % total + total) % total;
    select_field(d, next / 3, next % 3);
}

bool calculator_key(document_class& d, QKeyEvent* e) {
    const std::optional<key_match> m = match_key(*e);
    if (!m) return false;
    const key_binding& b = *m->binding;
    switch (b.action) {
    case key_action::command:
        // The toolbar and the bottom bar: pressed only where a finger could press them.
        if (b.cmd == command::clear) {
            // From the keyboard, C also starts typing again at the front, whatever was selected.
            if (press_command(d, b.cmd, m->value)) select_field(d, 0, 0);
            return true;
        }
        if (b.cmd == command::change_sign) {
            // Off the whole part the key is disabled: nothing happens, and a reader says why.
            if (!press_command(d, b.cmd, m->value)) d.announce_sign_refused();
            return true;
        }
        if (press_command(d, b.cmd, m->value) && b.cmd == command::settings &&
            d.state().display.m_screen == screen_kind::settings) {
            // Arriving by key, the focus starts on the tab of the page shown.
            if (skinned_button* tab = d.state().display.mg_settings
                                          ? d.state().settings_screen.btn_settings
                                          : d.state().settings_screen.btn_about)
                tab->setFocus(Qt::TabFocusReason);
        }
        return true;
    case key_action::email:
        press(d.state().calculator.btn_email);
        return true;
    case key_action::paste:
        d.paste_expression();
        return true;
    case key_action::quit:
        d.close();
        return true;
    case key_action::copy:
        d.copy_result();
        return true;
    case key_action::help:
        d.toggle_key_list();
        return true;
    case key_action::next_field:
        step_field(d, 1);
        return true;
    case key_action::previous_field:
        step_field(d, -1);
        return true;
    case key_action::to_numerator: {
        const auto s = d.selected_field();
        if (s.j == 0 && !text_of(d, s.i, 0).isEmpty()) select_field(d, s.i, 1);
        return true;
    }
    case key_action::slash:
        slash(d);
        return true;
    case key_action::choose_operator:
        choose_operator(d, m->value);
        return true;
    }
    return false;
}

// ---- settings screen ------------------------------------------------------------

// Enter or Space on the focused control: a button is pressed, a list opens. The
// screen is rebuilt by most buttons; the focus comes back to the control of the
// same name on the new build.
bool activate_focused(document_class& d) {
    QWidget* f = d.focusWidget();
    if (!usable(f) || f == &d) return false;
    if (auto* l = qobject_cast<drop_list*>(f)) {
        l->open();
        return true;
    }
    auto* b = qobject_cast<skinned_button*>(f);
    if (!b) return false;
    const QString name = b->objectName();
    press(b);
    if (d.state().display.m_screen != screen_kind::settings) return true;
    for (QWidget* w : d.findChildren<QWidget*>(name))
        if (usable(w) && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            break;
        }
    return true;
}

bool settings_key(document_class& d, QKeyEvent* e) {
    for (drop_list* l : {d.state().settings_screen.btn_language.data(),
                         d.state().settings_screen.btn_DecimalPlaces.data(),
                         d.state().settings_screen.btn_RoundFraction.data()})
        if (l && l->is_open()) return false;  // the opened list has the keys
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier) return false;
    switch (e->key()) {
    case Qt::Key_Escape:
        press(d.state().settings_screen.btn_ok);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        return activate_focused(d);
    default:
        return false;
    }
}

}  // namespace

void document_class::attach_keyboard() {
    auto* filter = dynamic_cast<key_filter*>(m_keyboard.data());
    if (!filter) {
        filter = new key_filter(this);
        m_keyboard = filter;
        filter->watch_focus(this);
    }
    filter->watch_window();
    if (display.m_screen != screen_kind::settings) return;

    // Lists take the focus too, so that arrows choose in them; the order is the
    // order of reading, whichever page is shown (hidden controls are passed over).
    for (drop_list* l :
         {settings_screen.btn_language.data(), settings_screen.btn_DecimalPlaces.data(),
          settings_screen.btn_RoundFraction.data()})
        if (l) l->setFocusPolicy(Qt::StrongFocus);
    QList<QWidget*> order{settings_screen.btn_about,         settings_screen.btn_settings,
                          settings_screen.btn_terms,         settings_screen.m_OtherBtn,
                          settings_screen.m_HelpBtn,         settings_screen.btn_language,
                          settings_screen.btn_DecimalPlaces, settings_screen.btn_RoundFraction};
    for (const auto& b : settings_screen.ma_btn_colors) order.push_back(b);
    order.push_back(settings_screen.btn_ok);
    order.removeAll(nullptr);
    for (int k = 1; k < order.size(); ++k) QWidget::setTabOrder(order[k - 1], order[k]);
    for (QWidget* w : order) filter->watch_focus(w);
}

bool document_class::keyboard_press(QKeyEvent* e) {
    if (!e) return false;
    struct by_key {
        bool& flag;
        bool was;
        explicit by_key(bool& f) : flag(f), was(f) { flag = true; }
        ~by_key() { flag = was; }
    } during(m_by_key);
    if (display.m_screen == screen_kind::calculator && display.mg_done)
        return calculator_key(*this, e);
    if (display.m_screen == screen_kind::settings) {
        const std::optional<key_match> m = match_key(*e);
        if (m && m->binding->action == key_action::quit) {
            close();
            return true;
        }
        return settings_key(*this, e);
    }
    return false;
}

void document_class::paste_expression() {
    const QString text = QGuiApplication::clipboard()->text();
    const parsed_expression p = parse_pasted_text(text.toStdString());
    const std::string_view not_pasted = accessible_word(settings.mg_language, word::not_pasted);
    const QString refused_prefix = QString::fromUtf8(not_pasted) + QStringLiteral(": ");
    auto refuse = [&](const expression_refusal& why, const std::string& error_text = {}) {
        platform::show_notice(this, refused_prefix + QString::fromStdString(paste_reason_text(
                                                         settings.mg_language, why, error_text)));
    };
    if (!p.input) {
        refuse(p.refusal);
        return;
    }
    const solve_input& in = *p.input;
    bool any = false;
    for (int k = 0; k < in.rows; ++k)
        for (const std::string& f : in.fields[std::size_t(k)]) any = any || !f.empty();
    if (!any) {
        refuse(expression_refusal{refusal_kind::nothing_to_solve, {}, {}, 0, -1, 0});
        return;
    }
    // What the solver would refuse is not put in the row either.
    for (int k = 0; k < in.rows; ++k) {
        const auto& f = in.fields[std::size_t(k)];
        if (f[0].empty() && f[1].empty() && f[2].empty()) continue;
        if (!check_fraction(f[0], f[1], f[2])) {
            const std::string why =
                QString::fromStdString(
                    email_text(message(settings.mg_language, msg::error), nullptr))
                    .trimmed()
                    .toStdString();
            refuse(
                expression_refusal{
                    refusal_kind::operand_refused, p.typed[std::size_t(k)], {}, k + 1, -1, 0},
                why);
            return;
        }
    }
    const int most = operands.m_fractions_max > 0 ? operands.m_fractions_max : mg_fractions_max;
    if (in.rows > most) {
        refuse(expression_refusal{refusal_kind::no_room, {}, {}, 0, -1, most});
        return;
    }

    // The whole row at once, built again from the store: never half filled. Like a
    // clearing, it can be undone.
    if (!screen_layout.mg_keyboard) button_show();
    results.mg_h_postion = results.mg_history_count;
    results.mg_undo = empty_entry();
    capture_undo_C();
    clear_fields();
    results.mg_result.clear();
    results.mg_ishistory = false;
    results.mg_is_solved = false;
    clear_data_in();
    for (int k = 0; k < in.rows; ++k)
        for (int f = 0; f < mg_num; ++f)
            operands.ma_mg_Coefficients[std::size_t(k)][std::size_t(f)] =
                QString::fromStdString(in.fields[std::size_t(k)][std::size_t(f)]);
    for (int k = 0; k < in.rows - 1; ++k)
        operands.mg_selected_operator[std::size_t(k)] = in.operators[std::size_t(k)];
    operands.mg_fractions_num = operands.mg_fractions_l_num = in.rows;
    operands.mg_selected_index1 = operands.mg_selected_index2 = 0;
    update_fields(true);
    focus_selection(true);
    if (p.solve) {
        // The paste is one step, its "=" included: undo still brings back the row it replaced.
        const history_entry replaced = results.mg_undo;
        press_key(*this, command::equals);
        results.mg_undo = replaced;
        update_toolbar();
    }
}

void document_class::copy_result() {
    // Only what is shown: the e-mail button stands beside the result view.
    if (!usable(calculator.btn_email)) return;
    const QString& body = results.mg_ishistory ? results.mg_history : results.mg_result;
    if (body.isEmpty()) return;
    QGuiApplication::clipboard()->setText(
        QString::fromStdString(email_text(body.toStdString(), nullptr)));
}

QString document_class::keyboard_help() const { return key_help(settings.mg_language); }

}  // namespace quotivo
