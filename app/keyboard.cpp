// The hardware keyboard. Every key is carried out as the touch it stands for: a
// press on the key, button or field a finger would press, through that control's
// own handler, so the guards of the commands (a full field, a solved input, the
// undo entry, a disabled button) hold for keys exactly as for touches.
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QWhatsThis>

#include "app/document_class.hpp"
#include "core/solver.hpp"
#include "core/email.hpp"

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
        setGeometry(QRect(w->mapTo(parentWidget(), QPoint(0, 0)), w->size()).adjusted(-4, -4, 4, 4));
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

// Sees the keys meant for one document window before its controls do.
class key_filter : public QObject {
public:
    explicit key_filter(document_class* doc) : QObject(doc), doc_(doc) {}

    void place_ring() {
        QWidget* f = doc_->focusWidget();
        const bool show = keyboard_focus_ && doc_->m_screen == screen_kind::settings && f && f != doc_ &&
                          f->isVisible() && f->window() == doc_;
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
        if (t != QEvent::KeyPress && t != QEvent::FocusIn && t != QEvent::FocusOut) return false;
        // The receiver is compared by address only: this filter also sees the web engine's
        // own objects, whose classes carry no type information to cast with.
        QWidget* focus = QApplication::focusWidget();
        QWidget* w = focus && static_cast<QObject*>(focus) == o ? focus
                     : static_cast<QObject*>(doc_) == o       ? static_cast<QWidget*>(doc_)
                                                               : nullptr;
        if (t == QEvent::KeyPress) {
            if (!w || w->window() != doc_) return false;
            return doc_->keyboard_press(static_cast<QKeyEvent*>(e));
        }
        if (t == QEvent::FocusIn) {
            if (!w || w->window() != doc_) return false;
            // Back from an opened list or another window, the focus came the way it went.
            const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
            if (r != Qt::PopupFocusReason && r != Qt::ActiveWindowFocusReason)
                keyboard_focus_ = r == Qt::TabFocusReason || r == Qt::BacktabFocusReason ||
                                  r == Qt::ShortcutFocusReason || r == Qt::OtherFocusReason;
        }
        // After the event, when the focus has settled.
        QMetaObject::invokeMethod(this, [this] { place_ring(); }, Qt::QueuedConnection);
        return false;
    }

private:
    document_class* doc_;
    QPointer<focus_ring> ring_;
    bool keyboard_focus_ = false;
};

// ---- calculator screen ---------------------------------------------------------

struct selection {
    int i = 0, j = 0;
};

// The selected field as process_button reads it: out of range means the first one.
selection selected(const document_class& d) {
    selection s{d.mg_selected_index1, d.mg_selected_index2};
    if (s.i >= d.mg_fractions_num || s.i < 0) s.i = 0;
    if (s.j >= mg_num || s.j < 0) s.j = 0;
    return s;
}

text_field* field(const document_class& d, int i, int j) {
    if (i < 0 || i >= d.ma_textFields.size() || j < 0 || j >= d.ma_textFields[i].size()) return nullptr;
    return d.ma_textFields[i][j];
}

QString text_of(const document_class& d, int i, int j) {
    const text_field* f = field(d, i, j);
    return f ? f->plain() : QString();
}

// A tap on a field: it is selected, and the keypad comes back if it was hidden.
bool select_field(document_class& d, int i, int j) {
    text_field* f = field(d, i, j);
    if (!f || !f->isVisible()) return false;
    d.field_select(f);
    return true;
}

// A press on the keypad key with this label. Keys are hidden while the result view
// is in front; typing brings the keypad back as a tap on the selected field does.
bool press_key(document_class& d, const QString& label) {
    skinned_button* key = nullptr;
    for (const auto& b : d.ma_btns)
        if (b && b->caption() == label) key = b;
    if (!key) return false;
    if (!d.mg_keyboard) {
        const selection s = selected(d);
        d.field_select(field(d, s.i, s.j));
    }
    return press(key);
}

// The operator of the gap after the selected operand, chosen as in its list, then
// on to the next operand's whole part. After the last operand shown, one more
// operand comes first when its count button can be pressed.
void choose_operator(document_class& d, int index) {
    const int i = selected(d).i;
    if (i >= d.mg_fractions_num - 1) {
        const int more = d.mg_fractions_num + 1;
        if (more - 2 >= d.ma_buttons.size() || !press(d.ma_buttons[more - 2])) return;
        if (i >= d.mg_fractions_num - 1) return;
    }
    if (i >= d.ma_Operators.size()) return;
    drop_list* list = d.ma_Operators[i];
    if (!usable(list)) return;
    d.operator_select();   // the press on the list
    list->choose(index);   // the choice; its change handler runs when it differs
    select_field(d, i + 1, 0);
}

// "/" while typing: from the numerator to the denominator. After a whole number with
// nothing yet below it ("3/4"), the number was a numerator: it moves there (the sign
// stays in the whole part, which is how a negative fraction is typed), by the same
// backspaces and digits a finger would press. Anywhere else it is the division.
void slash(document_class& d) {
    const selection s = selected(d);
    if (s.j == 1) {
        select_field(d, s.i, 2);
        return;
    }
    if (s.j == 0) {
        static const QRegularExpression whole_number(QStringLiteral("^-?[0-9]+$"));
        const QString w = text_of(d, s.i, 0);
        if (whole_number.match(w).hasMatch() && text_of(d, s.i, 1).isEmpty() && text_of(d, s.i, 2).isEmpty()) {
            const QString digits = w.startsWith(QLatin1Char('-')) ? w.mid(1) : w;
            for (int n = 0; n < digits.size(); ++n) press_key(d, QStringLiteral("\u2190"));
            select_field(d, s.i, 1);
            for (const QChar c : digits) press_key(d, QString(c));
            select_field(d, s.i, 2);
            return;
        }
    }
    choose_operator(d, 3);
}

// Tab and Shift+Tab: every field in reading order, round again at the ends.
void step_field(document_class& d, int by) {
    const int total = int(d.ma_textFields.size()) * 3;
    if (total == 0) return;
    const selection s = selected(d);
    const int next = ((s.i * 3 + s.j + by) % total + total) % total;
    select_field(d, next / 3, next % 3);
}

bool calculator_key(document_class& d, QKeyEvent* e) {
    const int key = e->key();
    const Qt::KeyboardModifiers mods = e->modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    const bool ctrl = mods == Qt::ControlModifier;
    const bool alt = mods == Qt::AltModifier;

    // The toolbar and the bottom bar: pressed only where a finger could press them.
    skinned_button* button = nullptr;
    if (e->matches(QKeySequence::Undo)) button = d.btn_undo;
    else if ((alt && key == Qt::Key_Left) || key == Qt::Key_Back) button = d.btn_back;
    else if ((alt && key == Qt::Key_Right) || key == Qt::Key_Forward) button = d.btn_forward;
    else if (ctrl && key == Qt::Key_H) button = d.btn_history;
    else if (ctrl && key == Qt::Key_E) button = d.btn_email;
    else if (mods == (Qt::ControlModifier | Qt::ShiftModifier) && (key == Qt::Key_Delete || key == Qt::Key_Backspace))
        button = d.btn_clearhistory;
    else if (ctrl && key >= Qt::Key_2 && key <= Qt::Key_6 && key - Qt::Key_2 < d.ma_buttons.size())
        button = d.ma_buttons[key - Qt::Key_2];
    if (button) {
        press(button);
        return true;
    }
    if (e->matches(QKeySequence::Copy)) {
        d.copy_result();
        return true;
    }
    if ((ctrl && key == Qt::Key_Comma) || e->matches(QKeySequence::Preferences)) {
        if (press(d.btn_info) && d.m_screen == screen_kind::settings) {
            // Arriving by key, the focus starts on the tab of the page shown.
            if (skinned_button* tab = d.mg_settings ? d.btn_settings : d.btn_about) tab->setFocus(Qt::TabFocusReason);
        }
        return true;
    }
    if ((key == Qt::Key_F9 && mods == Qt::NoModifier) || (alt && (key == Qt::Key_Minus || key == Qt::Key_Underscore))) {
        press_key(d, QStringLiteral("+/-"));
        return true;
    }
    if (key == Qt::Key_F1 && mods == Qt::NoModifier) {
        QWidget* at = d.btn_info ? static_cast<QWidget*>(d.btn_info) : static_cast<QWidget*>(&d);
        QWhatsThis::showText(at->mapToGlobal(at->rect().bottomLeft()), document_class::keyboard_help(), &d);
        return true;
    }
    if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;

    switch (key) {
    case Qt::Key_Tab: step_field(d, (mods & Qt::ShiftModifier) ? -1 : 1); return true;
    case Qt::Key_Backtab: step_field(d, -1); return true;
    case Qt::Key_Backspace: press_key(d, QStringLiteral("\u2190")); return true;
    case Qt::Key_Delete: press_key(d, QStringLiteral("CE")); return true;
    case Qt::Key_Escape: press_key(d, QStringLiteral("C")); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: press_key(d, QStringLiteral("=")); return true;
    case Qt::Key_multiply: choose_operator(d, 2); return true;   // × and ÷ keys, where a keyboard has them
    case Qt::Key_division: choose_operator(d, 3); return true;
    case Qt::Key_Space: {
        const selection s = selected(d);
        if (s.j == 0 && !text_of(d, s.i, 0).isEmpty()) select_field(d, s.i, 1);
        return true;
    }
    default: break;
    }

    const QString text = e->text();
    if (text.size() != 1) return false;
    const QChar c = text[0];
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
        press_key(d, text);
        return true;
    }
    switch (c.unicode()) {
    case '=': press_key(d, QStringLiteral("=")); return true;
    case '+': choose_operator(d, 0); return true;
    case '-':
    case 0x2212: choose_operator(d, 1); return true;   // − as well
    case '*':
    case 'x':
    case 'X':
    case 0x00D7: choose_operator(d, 2); return true;   // ×
    case ':':
    case 0x00F7: choose_operator(d, 3); return true;   // ÷, and the colon many countries divide with
    case '/': slash(d); return true;
    default: return false;
    }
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
    if (d.m_screen != screen_kind::settings) return true;
    for (QWidget* w : d.findChildren<QWidget*>(name))
        if (usable(w) && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            break;
        }
    return true;
}

bool settings_key(document_class& d, QKeyEvent* e) {
    for (drop_list* l : {d.btn_language.data(), d.btn_DecimalPlaces.data(), d.btn_RoundFraction.data()})
        if (l && l->is_open()) return false;   // the opened list has the keys
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier) return false;
    switch (e->key()) {
    case Qt::Key_Escape: press(d.btn_ok); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: return activate_focused(d);
    default: return false;
    }
}

}  // namespace

void document_class::attach_keyboard() {
    if (!m_keyboard) {
        auto* filter = new key_filter(this);
        m_keyboard = filter;
        qApp->installEventFilter(filter);
    }
    if (m_screen != screen_kind::settings) return;

    // Lists take the focus too, so that arrows choose in them; the order is the
    // order of reading, whichever page is shown (hidden controls are passed over).
    for (drop_list* l : {btn_language.data(), btn_DecimalPlaces.data(), btn_RoundFraction.data()})
        if (l) l->setFocusPolicy(Qt::StrongFocus);
    QList<QWidget*> order{btn_about, btn_settings, btn_terms, m_OtherBtn, m_HelpBtn,
                          btn_language, btn_DecimalPlaces, btn_RoundFraction};
    for (const auto& b : ma_btn_colors) order.push_back(b);
    order.push_back(btn_ok);
    order.removeAll(nullptr);
    for (int k = 1; k < order.size(); ++k) QWidget::setTabOrder(order[k - 1], order[k]);
}

bool document_class::keyboard_press(QKeyEvent* e) {
    if (!e) return false;
    if (m_screen == screen_kind::calculator && mg_done) return calculator_key(*this, e);
    if (m_screen == screen_kind::settings) return settings_key(*this, e);
    return false;
}

void document_class::copy_result() {
    // Only what is shown: the e-mail button stands beside the result view.
    if (!usable(btn_email)) return;
    const QString& body = mg_ishistory ? mg_history : mg_result;
    if (body.isEmpty()) return;
    QGuiApplication::clipboard()->setText(QString::fromStdString(email_text(body.toStdString(), nullptr)));
}

QString document_class::keyboard_help() {
    return QStringLiteral(
        "0 to 9: digits into the selected field\n"
        "Space: from the whole part to the numerator\n"
        "/: from the numerator to the denominator (3/4 typed in a whole part moves the 3 up)\n"
        "+ - * / (or x, :): operator after this operand, then on to the next one\n"
        "Tab, Shift+Tab: next, previous field\n"
        "Backspace: \u2190   Delete: CE   Escape: C   Enter or =: =\n"
        "F9 or Alt+-: +/- (whole part selected)\n"
        "Ctrl+Z: undo   Ctrl+H: history   Alt+Left, Alt+Right: back, forward\n"
        "Ctrl+E: e-mail   Ctrl+C: copy the page   Ctrl+Shift+Delete: clear history\n"
        "Ctrl+2 to Ctrl+6: number of fractions   Ctrl+,: settings   F1: these keys\n"
        "Settings: Tab, Shift+Tab; Enter or Space presses; arrows in lists; Escape: OK");
}

}  // namespace quotivo
