#include "notice.hpp"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>

#include "platform/text_format.hpp"

namespace quotivo::platform {

namespace {

bool g_reader_listening = false;
const char* const kName = "notice";
constexpr int kPadding = 28;  // left and right, as the style sheet has it

// The text broken into lines of at most `width` pixels, at most `most` of them; the last one
// cut with "…" when there is more.
QStringList lines_within(const QString& text, const QFont& font, int width, int most) {
    QTextLayout layout(text, font);
    const QFontMetrics metrics(font);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (lines.size() == most - 1) {
            lines << metrics.elidedText(text.mid(line.textStart()).trimmed(), Qt::ElideRight,
                                        width);
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

const char* const kAnnouncement = "announcement";

// Screen readers speak a notification as it appears (a plain label only when asked).
QAccessibleInterface* notice_interface(const QString& class_name, QObject* object) {
    if (!object ||
        (class_name != QLatin1String("QLabel") && class_name != QLatin1String("QWidget")))
        return nullptr;
    const QString n = object->objectName();
    if (n != QLatin1String(kName) && n != QLatin1String(kAnnouncement)) return nullptr;
    auto* w = qobject_cast<QWidget*>(object);
    return w ? new QAccessibleWidget(w, QAccessible::Notification) : nullptr;
}

void install_notice_interface() {
    static const bool installed = [] {
        QAccessible::installFactory(notice_interface);
        return true;
    }();
    (void)installed;
}

// The label itself: removes itself at the first press or key anywhere in its window.
class notice_label : public QLabel {
public:
    explicit notice_label(QWidget* parent) : QLabel(parent), window_(parent->windowHandle()) {
        setObjectName(QLatin1String(kName));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setAlignment(Qt::AlignCenter);
        setWordWrap(false);
        setTextFormat(Qt::PlainText);
        setAutoFillBackground(false);
        setStyleSheet(
            QStringLiteral("QLabel { background: rgba(37, 37, 37, 235); color: white; "
                           "border-radius: 6px; padding: 6px 14px; }"));
        // The native window is handed every press and key before the control they are for;
        // the window and its controls see those sent to them directly (as a test does).
        if (window_) window_->installEventFilter(this);
        parent->installEventFilter(this);
        for (QWidget* w : parent->findChildren<QWidget*>())
            if (w != this) w->installEventFilter(this);
    }
    ~notice_label() override {
        if (window_) window_->removeEventFilter(this);
    }

    void dismiss() {
        if (gone) return;
        gone = true;
        hide();
        deleteLater();
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::TouchBegin:
        case QEvent::KeyPress:
            // The press still goes where it was meant to go.
            dismiss();
            break;
        case QEvent::Resize:
            // A turned or resized window is built anew: what the notice stood over is gone.
            if (o == parentWidget()) dismiss();
            break;
        default:
            break;
        }
        return false;
    }

private:
    QPointer<QWindow> window_;
    bool gone = false;
};

}  // namespace

void show_notice(QWidget* over, const QString& text, std::chrono::milliseconds shown_for) {
    if (!over || text.isEmpty()) return;
    QWidget* top = over->window();
    for (auto* old :
         top->findChildren<notice_label*>(QLatin1String(kName), Qt::FindDirectChildrenOnly))
        old->dismiss();

    install_notice_interface();
    auto* label = new notice_label(top);
    label->setText(text);
    label->setAccessibleName(text);
    label->setToolTip(text);
    QFont f(fonts::sans());
    f.setPixelSize(qBound(12, over->height() / 28, 20));
    label->setFont(f);

    // As wide as the text needs, no wider than the widget it speaks for: a text too long for
    // one line takes up to three, so that a narrow phone still shows a whole error text;
    // centred near the bottom of that widget, where the eye already is.
    const QRect area(over->mapTo(top, QPoint(0, 0)), over->size());
    const int room = qMax(area.width() - 16, 0);
    if (label->sizeHint().width() > room)
        label->setText(lines_within(text, f, room - kPadding, 3).join(QLatin1Char('\n')));
    QSize size = label->sizeHint();
    size.setWidth(qMin(size.width(), room));
    const int margin = qMin(24, area.height() / 10);
    QRect r(QPoint(0, 0), size);
    r.moveCenter(area.center());
    r.moveBottom(area.bottom() - margin);
    label->setGeometry(r.intersected(top->rect()));
    label->show();
    label->raise();

    QAccessibleEvent alert(label, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);

    QTimer::singleShot(shown_for, label, [label] { label->dismiss(); });
}

bool reader_listening() { return g_reader_listening || QAccessible::isActive(); }

void set_reader_listening(bool on) { g_reader_listening = on; }

void announce(QWidget* over, const QString& text) {
    if (!over || text.isEmpty() || !reader_listening()) return;
    install_notice_interface();
    QWidget* top = over->window();
    // Earlier ones stay until their time is up: a reader may still be asking for their text.
    // Seen by no one: one pixel, drawing nothing, under every touch.
    auto* a = new QWidget(top);
    a->setObjectName(QLatin1String(kAnnouncement));
    a->setAttribute(Qt::WA_TransparentForMouseEvents);
    a->setFocusPolicy(Qt::NoFocus);
    a->setAccessibleName(text);
    a->setGeometry(0, 0, 1, 1);
    a->show();
    QTimer::singleShot(notice_time, a, [a] { a->deleteLater(); });
}

}  // namespace quotivo::platform
