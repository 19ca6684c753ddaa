#include "platform/assistive.hpp"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusVariant>
#include <cstdlib>

namespace quotivo::platform {

namespace {

bool bus_property(const char* name) {
    QDBusInterface status(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                          QStringLiteral("org.freedesktop.DBus.Properties"),
                          QDBusConnection::sessionBus());
    if (!status.isValid()) return false;
    status.setTimeout(500);  // a missing bus must not hold up the start
    const QDBusReply<QDBusVariant> r = status.call(
        QStringLiteral("Get"), QStringLiteral("org.a11y.Status"), QString::fromLatin1(name));
    return r.isValid() && r.value().variant().toBool();
}

}  // namespace

bool assistive_technology_present() {
    if (qEnvironmentVariableIntValue("QT_LINUX_ACCESSIBILITY_ALWAYS_ON") != 0) return true;
    if (!QDBusConnection::sessionBus().isConnected()) return false;
    return bus_property("IsEnabled") || bus_property("ScreenReaderEnabled");
}

void enable_page_accessibility_if_needed() {
    // Any value turns it on; a value set by the user is left as it is.
    if (qEnvironmentVariableIsSet("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY")) return;
    if (assistive_technology_present()) setenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1", 1);
}

}  // namespace quotivo::platform
