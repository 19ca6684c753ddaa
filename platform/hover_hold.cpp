#include "hover_hold.hpp"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace quotivo::platform {

hover_hold::hover_hold(QWidget* window) : window_(window) {
    if (!window || !window->isWindow() || !window->isVisible() || !window->underMouse() ||
        !window->windowHandle() || QWidget::mouseGrabber() || QApplication::activePopupWidget() ||
        QApplication::activeModalWidget() || QGuiApplication::mouseButtons() != Qt::NoButton)
        return;
    // Qt gives no enter or leave to the controls of a window while another widget has the
    // mouse grab. This one is never shown and has no native window, so the grab stays
    // inside Qt: the window system is not asked for it.
    grabber_ = std::make_unique<QWidget>();
    grabber_->grabMouse();
}

hover_hold::~hover_hold() {
    if (!grabber_) return;
    grabber_->releaseMouse();
    grabber_.reset();
    QWidget* w = window_;
    if (!w || !w->isVisible() || !w->underMouse() || !w->windowHandle()) return;
    const QPoint global = QCursor::pos();
    const QPoint local = w->mapFromGlobal(global);
    if (!w->rect().contains(local)) return;
    // A move that does not move: the window's own dispatch gives the control under the
    // pointer its enter (and its hover look), and the one that left its leave.
    QMouseEvent still(QEvent::MouseMove, QPointF(local), QPointF(local), QPointF(global),
                      Qt::NoButton, Qt::NoButton, QGuiApplication::keyboardModifiers());
    QCoreApplication::sendEvent(w->windowHandle(), &still);
}

}  // namespace quotivo::platform
