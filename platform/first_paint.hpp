#pragma once
#include <functional>

class QWidget;

namespace quotivo::platform {

// Runs `run` once w has painted its first frame, queued behind the rest of that
// paint pass, so that nothing it does holds the frame up. Nothing runs if w goes first.
void after_first_paint(QWidget& w, std::function<void()> run);

}  // namespace quotivo::platform
