#pragma once
#include <QString>
#include <QStringList>

namespace quotivo::platform {

// What the app asks of the system. Tests and the driver override the reported
// language and storage directory, and capture URLs instead of opening them.
namespace system {
QString os_description();
QString manufacturer();           // empty on desktop
QString language_code();          // e.g. "en_US"
void set_language_code(const QString& code);   // override (driver, tests)
QString version();
QString storage_dir();
void set_storage_dir(const QString& dir);      // override (driver, tests)
void open_url(const QString& url);
void capture_urls(bool on);       // collect instead of opening
QStringList captured_urls();
double clock_ms();                // steady milliseconds
}  // namespace system

}  // namespace quotivo::platform
