#pragma once
#include <QString>

class QWidget;

namespace quotivo::platform {

// A one-line message over the bottom of `over`, in its window: it goes away by itself
// after a few seconds or at the next press, key or click, whichever comes first. A new
// notice replaces one still shown. Screen readers get the text as an alert.
void show_notice(QWidget* over, const QString& text);

}  // namespace quotivo::platform
