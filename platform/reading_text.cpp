/*
 * Gives a screen reader a widget's lines as one read-only text with a caret. The accessible object
 * built by the factory holds no text of its own: it asks the widget for lines, text and caret at
 * each call, and hands caret moves back to it. Key presses and the reader's own requests both end
 * in set_caret, which clamps the offset and announces the move. Offsets count characters in the
 * joined text, line breaks included, and line_of and line_start translate between them and lines.
 */
#include "platform/reading_text.hpp"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPointer>

namespace quotivo::platform {

namespace {

// Where each line starts in the joined text (lines end in "\n", the last one not).
int line_of(const QStringList& lines, int offset, int* start = nullptr) {
    int at = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const int end = at + int(lines[i].size());
        if (offset <= end || i == lines.size() - 1) {
            if (start) *start = at;
            return i;
        }
        at = end + 1;
    }
    if (start) *start = 0;
    return 0;
}

int line_start(const QStringList& lines, int line) {
    int at = 0;
    for (int i = 0; i < line && i < lines.size(); ++i) at += int(lines[i].size()) + 1;
    return at;
}

class reading_text_interface : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit reading_text_interface(reading_text* w)
        : QAccessibleWidget(w, QAccessible::EditableText), reader_(w) {}

    reading_text* reader() const { return reader_; }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.editable = false;
        s.multiLine = true;
        s.focusable = true;
        s.selectableText = true;
        return s;
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return {};
        return QAccessibleWidget::text(t);
    }

    // No selection: the text is read, not marked.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}

    int cursorPosition() const override { return reader()->caret(); }
    void setCursorPosition(int position) override { reader()->set_caret(position); }
    // A negative or too large end means the end of the text: in five characters, 3 to -1 gives the
    // last two. An empty or reversed range gives an empty string.
    QString text(int start, int end) const override {
        const QString all = reader()->text();
        if (end < 0 || end > all.size()) end = int(all.size());
        start = qBound(0, start, int(all.size()));
        return end > start ? all.mid(start, end - start) : QString();
    }
    int characterCount() const override { return int(reader()->text().size()); }

    // Lines share the height laid over; characters the width of their line.
    QRect characterRect(int offset) const override {
        const QStringList& lines = reader()->lines();
        if (lines.isEmpty()) return {};
        int start = 0;
        const int line = line_of(lines, offset, &start);
        const QRect r(reader()->mapToGlobal(QPoint(0, 0)), reader()->size());
        // At least one pixel and one character, so that a small widget or an empty line neither
        // divides by zero nor gives an empty rectangle. Three lines in 200 by 60 pixels are 20
        // high each, and ten characters 20 wide each.
        const int h = qMax(1, r.height() / int(lines.size()));
        const int chars = qMax(1, int(lines[line].size()));
        const int w = qMax(1, r.width() / chars);
        return QRect(r.x() + w * qBound(0, offset - start, chars - 1), r.y() + h * line, w, h);
    }
    int offsetAtPoint(const QPoint& p) const override {
        const QStringList& lines = reader()->lines();
        const QRect r(reader()->mapToGlobal(QPoint(0, 0)), reader()->size());
        if (lines.isEmpty() || !r.contains(p)) return -1;
        const int line = qBound(0, (p.y() - r.y()) * int(lines.size()) / qMax(1, r.height()),
                                int(lines.size()) - 1);
        const int chars = int(lines[line].size());
        return line_start(lines, line) +
               qBound(0, (p.x() - r.x()) * chars / qMax(1, r.width()), chars);
    }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

private:
    // The widget as the factory typed it: null once it is gone, as widget() is.
    QPointer<reading_text> reader_;
};

// Null for other classes leaves them to the other factories and Qt's own interfaces.
QAccessibleInterface* factory(const QString& class_name, QObject* object) {
    if (class_name != QLatin1String("quotivo::platform::reading_text")) return nullptr;
    auto* r = qobject_cast<reading_text*>(object);
    return r ? new reading_text_interface(r) : nullptr;
}

}  // namespace

void install_reading_text_interface() {
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}

reading_text::reading_text(QWidget* parent) : QWidget(parent) {
    install_reading_text_interface();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Tab skips it and clicks pass through it, so focus has to be set by a call.
    setFocusPolicy(Qt::ClickFocus);
}

void reading_text::set_content(const QString& title, const QStringList& lines) {
    // Taken before the lines are replaced, as the update event needs both texts. The event goes
    // out once the new lines and caret are in place, and not at all for an unchanged text.
    const QString before = text();
    lines_ = lines;
    caret_ = 0;
    if (accessibleName() != title) setAccessibleName(title);
    const QString after = text();
    if (before != after) {
        QAccessibleTextUpdateEvent changed(this, 0, before, after);
        QAccessible::updateAccessibility(&changed);
    }
}

void reading_text::set_caret(int offset) {
    offset = qBound(0, offset, int(text().size()));
    // No event without a move, such as Left at offset 0.
    if (offset == caret_) return;
    caret_ = offset;
    QAccessibleTextCursorEvent moved(this, caret_);
    QAccessible::updateAccessibility(&moved);
}

namespace {

// The keys that move the caret.
bool walks(const QKeyEvent* e) {
    // Arrows on the number pad carry this flag and count as plain ones.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return mods == Qt::NoModifier;
    case Qt::Key_Home:
    case Qt::Key_End:
        return mods == Qt::NoModifier || mods == Qt::ControlModifier;
    default:
        return false;
    }
}

}  // namespace

bool reading_text::event(QEvent* e) {
    // While a screen reader listens, the arrows walk this text before any shortcut (the
    // page's scrolling) takes them; without one they scroll the page as ever.
    if (e->type() == QEvent::ShortcutOverride && QAccessible::isActive() && !lines_.isEmpty() &&
        walks(static_cast<QKeyEvent*>(e))) {
        // Accepting the override makes Qt deliver the key to keyPressEvent instead of running a
        // shortcut.
        e->accept();
        return true;
    }
    return QWidget::event(e);
}

void reading_text::keyPressEvent(QKeyEvent* e) {
    if (lines_.isEmpty() || !walks(e)) {
        QWidget::keyPressEvent(e);
        return;
    }
    int start = 0;
    const int line = line_of(lines_, caret_, &start);
    const int column = caret_ - start;
    // Keeps the column where the line is long enough: from column 8 to a line of five characters,
    // the caret lands at its end, and the next move starts from column 5.
    auto at_line = [this, column](int l) {
        l = qBound(0, l, int(lines_.size()) - 1);
        return line_start(lines_, l) + qMin(column, int(lines_[l].size()));
    };
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    switch (e->key()) {
    case Qt::Key_Up:
        set_caret(at_line(line - 1));
        break;
    case Qt::Key_Down:
        set_caret(at_line(line + 1));
        break;
    case Qt::Key_Left:
        // The line break is one offset, so Left at a line's start goes to the end of the line
        // before.
        set_caret(caret_ - 1);
        break;
    case Qt::Key_Right:
        set_caret(caret_ + 1);
        break;
    case Qt::Key_Home:
        set_caret(ctrl ? 0 : start);
        break;
    case Qt::Key_End:
        set_caret(ctrl ? int(text().size()) : start + int(lines_[line].size()));
        break;
    case Qt::Key_PageUp:
        set_caret(0);
        break;
    case Qt::Key_PageDown:
        // To the start of the last line, so that the line can be read from there; Ctrl+End goes to
        // the very end.
        set_caret(line_start(lines_, int(lines_.size()) - 1));
        break;
    default:
        QWidget::keyPressEvent(e);
        return;
    }
    e->accept();
}

}  // namespace quotivo::platform
