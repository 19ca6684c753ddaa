#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QObject;

class QTemporaryFile;

namespace quotivo::platform {

// What the app asks of the system. Tests and the driver override the reported
// language and storage directory, and capture URLs instead of opening them.
namespace system {
QString os_description();
void set_os_description(const QString& text);  // override (bench); empty: the system's again
QString manufacturer();                        // empty on desktop
QString language_code();                       // e.g. "en_US"
void set_language_code(const QString& code);   // override (driver, tests)
QString version();
QString storage_dir();
void set_storage_dir(const QString& dir);  // override (driver, tests)
// False when no program takes the URL.
bool open_url(const QString& url);
// A mailto: URL to the desktop's mail program. When no program takes it, `not_taken` runs on
// this thread, at once or once the launcher has said so (while `context` lives). Nothing of
// the message is ever written on standard error.
void open_mail(const QString& url, QObject* context, std::function<void()> not_taken);
int mail_launches_running();         // launchers not yet heard back from
void capture_urls(bool on);          // collect instead of opening
void refuse_captured_urls(bool on);  // while capturing, answer as if no program took them
QStringList captured_urls();
double clock_ms();  // steady milliseconds
// Before the QApplication: the offscreen platform with a screen larger than any device
// shown on it (its default 800 x 600 squeezes opened lists). The file describes that
// screen and must live as long as the application.
void use_large_offscreen(QTemporaryFile& config);
}  // namespace system

}  // namespace quotivo::platform
