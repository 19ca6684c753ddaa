#pragma once
#include <QPointer>
#include <memory>

class QWidget;

namespace quotivo::platform {

// Held while a window's controls are built anew under the pointer. Qt asks the window
// system where the pointer is for every control shown while the pointer is over the
// window (on X a blocking round trip each, tens per screen); held, that is asked once,
// when the hold ends, and the control then under the pointer gets its enter as Qt would
// have given it. With a button held, a list open, a modal window or a grab of someone
// else's, Qt's own way is kept: nothing is held. Hold it only across work that runs no
// event loop: a mouse event delivered meanwhile would go to the hidden grabber.
class hover_hold {
public:
    explicit hover_hold(QWidget* window);
    ~hover_hold();
    hover_hold(const hover_hold&) = delete;
    hover_hold& operator=(const hover_hold&) = delete;

private:
    QPointer<QWidget> window_;
    std::unique_ptr<QWidget> grabber_;
};

}  // namespace quotivo::platform
