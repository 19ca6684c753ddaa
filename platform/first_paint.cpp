/*
 * A one-shot event filter, owned by the widget it watches, queues the callback at the first paint
 * event and then removes itself.
 */
#include "platform/first_paint.hpp"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <utility>

namespace quotivo::platform {

namespace {

class first_paint : public QObject {
public:
    first_paint(QWidget& w, std::function<void()> run)
        : QObject(&w), widget_(w), run_(std::move(run)) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o != &widget_ || e->type() != QEvent::Paint) return false;
        // Deletion below is deferred, so a second paint before it would otherwise queue the
        // moved-from callback.
        widget_.removeEventFilter(this);
        QTimer::singleShot(0, &widget_, std::move(run_));
        deleteLater();
        // The filter runs before the widget paints; false lets that paint proceed.
        return false;
    }

private:
    QWidget& widget_;
    std::function<void()> run_;
};

}  // namespace

void after_first_paint(QWidget& w, std::function<void()> run) {
    w.installEventFilter(new first_paint(w, std::move(run)));
}

}  // namespace quotivo::platform
