#pragma once
#include <QString>

class QWidget;

namespace quotivo::platform {

// A short message over the bottom of `over`, in its window, on up to three lines: it goes
// away by itself after a few seconds or at the next press, key or click, whichever comes
// first. A new notice replaces one still shown. Screen readers get the text as an alert.
void show_notice(QWidget* over, const QString& text);

}  // namespace quotivo::platform
