#include "platform/notice.hpp"

#include <algorithm>

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace quotivo::platform {

namespace {

constexpr int kShownMs = 4000;

class notice_label : public QLabel {
public:
    notice_label(QWidget* over, const QString& text) : QLabel(text, over) {
        setObjectName(QStringLiteral("notice"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setWordWrap(false);
        setMargin(8);
        setStyleSheet(QStringLiteral("QLabel { background: #fffbe6; color: #111111; border: 1px solid #8a8a8a; "
                                     "font-size: 16px; }"));
        setAccessibleName(text);
        adjustSize();
        const int w = std::min(width(), over->width());
        setGeometry((over->width() - w) / 2, std::max(0, over->height() / 3 - height() / 2), w, height());
        raise();
        show();
        QAccessibleEvent shown(this, QAccessible::Alert);
        QAccessible::updateAccessibility(&shown);
        qApp->installEventFilter(this);
        QTimer::singleShot(kShownMs, this, [this] { deleteLater(); });
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        const QEvent::Type t = e->type();
        // The press that showed it is over; the next one takes it away.
        if (t == QEvent::MouseButtonPress || t == QEvent::TouchBegin || t == QEvent::KeyPress) {
            if (!dying_) {
                dying_ = true;
                hide();
                deleteLater();
            }
        }
        return false;
    }

private:
    bool dying_ = false;
};

QPointer<notice_label>& current() {
    static QPointer<notice_label> n;
    return n;
}

}  // namespace

void show_notice(QWidget* over, const QString& text) {
    if (QLabel* old = current()) {
        old->hide();
        old->deleteLater();
    }
    if (!over || text.isEmpty()) return;
    current() = new notice_label(over, text);
}

}  // namespace quotivo::platform
