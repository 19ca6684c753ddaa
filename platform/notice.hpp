#pragma once
#include <QString>
#include <chrono>

class QWidget;

namespace quotivo::platform {

inline constexpr std::chrono::milliseconds notice_time{4000};

// A short message over the bottom of `over`, in its window, on up to three lines: it goes
// away by itself after `shown_for` or at the next press, key or click, whichever comes
// first. A new notice replaces one still shown. Screen readers get the text as an alert.
void show_notice(QWidget* over, const QString& text,
                 std::chrono::milliseconds shown_for = notice_time);

// The same said to screen readers only, nothing shown: what changed without a notice
// on screen (a field's new text, a list's new choice). Nothing when no reader listens.
void announce(QWidget* over, const QString& text);

// Whether a screen reader listens, so that announcements are made.
bool reader_listening();
// Override (tests): announce as if a reader listened, with none on the bus.
void set_reader_listening(bool on);

}  // namespace quotivo::platform
