#pragma once
#include <QString>

class QWidget;

namespace quotivo::platform {

// A one-line message over a widget, like a tooltip: it goes by itself after a few
// seconds or with the next press. One at a time; a new one replaces the last.
void show_notice(QWidget* over, const QString& text);

}  // namespace quotivo::platform
