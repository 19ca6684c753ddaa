#include "platform/assistive.hpp"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QFile>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace quotivo::platform {

namespace {

// The whole check waits no longer than this for a bus that does not answer.
constexpr int kProbeMs = 500;
constexpr int kCallMs = 500;

// Where the session bus listens, from its address: unix:path=... or unix:abstract=...,
// the first that can be tried. Other transports are not tried.
struct bus_socket {
    std::string name;
    bool abstract = false;
};

std::string unescaped(std::string_view v) {
    std::string out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i] == '%' && i + 2 < v.size()) {
            out += static_cast<char>(std::stoi(std::string(v.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += v[i];
        }
    }
    return out;
}

std::optional<bus_socket> session_bus_socket() {
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (address.isEmpty()) {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        if (runtime.isEmpty()) return std::nullopt;
        return bus_socket{runtime.toStdString() + "/bus", false};
    }
    for (const QByteArray& entry : address.split(';')) {
        if (!entry.startsWith("unix:")) continue;
        for (const QByteArray& kv : entry.mid(5).split(',')) {
            const qsizetype eq = kv.indexOf('=');
            if (eq < 0) continue;
            const QByteArray key = kv.left(eq);
            const std::string value = kv.mid(eq + 1).toStdString();
            bool bad_escape = false;
            for (std::size_t i = 0; i < value.size(); ++i)
                if (value[i] == '%' && (i + 2 >= value.size() ||
                                        !std::isxdigit(static_cast<unsigned char>(value[i + 1])) ||
                                        !std::isxdigit(static_cast<unsigned char>(value[i + 2]))))
                    bad_escape = true;
            if (bad_escape) continue;
            if (key == "path") return bus_socket{unescaped(value), false};
            if (key == "abstract") return bus_socket{unescaped(value), true};
        }
    }
    return std::nullopt;
}

// Waits for `events` on fd until the deadline; false when the time is up or the socket failed.
bool wait_for(int fd, short events, const QElapsedTimer& clock) {
    for (;;) {
        const int left = kProbeMs - int(clock.elapsed());
        if (left <= 0) return false;
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, left);
        if (n < 0 && errno == EINTR) continue;
        return n > 0 && (p.revents & events) && !(p.revents & (POLLERR | POLLNVAL));
    }
}

bool send_all(int fd, const std::string& bytes, const QElapsedTimer& clock) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        if (!wait_for(fd, POLLOUT, clock)) return false;
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return false;
        sent += std::size_t(n);
    }
    return true;
}

// Reads until `done` holds for what came, the peer closes, or the time is up.
template <typename Done>
bool receive_until(int fd, std::string& got, const QElapsedTimer& clock, Done done) {
    char buf[512];
    while (!done(got)) {
        if (!wait_for(fd, POLLIN, clock)) return false;
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return false;
        got.append(buf, std::size_t(n));
    }
    return true;
}

void align(std::string& m, std::size_t to) {
    while (m.size() % to) m += '\0';
}
void put_u32(std::string& m, std::uint32_t v) {
    align(m, 4);
    for (int i = 0; i < 4; ++i) m += static_cast<char>((v >> (8 * i)) & 0xff);
}
void put_field(std::string& m, char code, char type, std::string_view value) {
    align(m, 8);
    m += code;
    m += '\1';
    m += type;
    m += '\0';
    put_u32(m, std::uint32_t(value.size()));
    m.append(value);
    m += '\0';
}

// The bus's greeting call, which every client makes first and every bus answers.
std::string hello_message() {
    std::string fields;
    put_field(fields, 1, 'o', "/org/freedesktop/DBus");
    put_field(fields, 6, 's', "org.freedesktop.DBus");
    put_field(fields, 2, 's', "org.freedesktop.DBus");
    put_field(fields, 3, 's', "Hello");
    std::string m = {'l', '\1', '\0', '\1'};  // little endian, a method call, version 1
    put_u32(m, 0);                            // no body
    put_u32(m, 1);                            // serial
    put_u32(m, std::uint32_t(fields.size()));
    m += fields;
    align(m, 8);
    return m;
}

// Whether the session bus answers at all within the deadline: it authenticates us and
// returns the greeting. A bus that takes the connection and then stays silent would
// otherwise hold the start in the library's own waits.
bool session_bus_answers() {
    const std::optional<bus_socket> where = session_bus_socket();
    if (!where) return false;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::size_t room = sizeof addr.sun_path - (where->abstract ? 1 : 0);
    if (where->name.empty() || where->name.size() >= room) return false;
    socklen_t len;
    if (where->abstract) {
        std::memcpy(addr.sun_path + 1, where->name.data(), where->name.size());
        len = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + where->name.size());
    } else {
        struct stat st {};
        if (::stat(where->name.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) return false;
        std::memcpy(addr.sun_path, where->name.data(), where->name.size());
        len = socklen_t(offsetof(sockaddr_un, sun_path) + where->name.size() + 1);
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    QElapsedTimer clock;
    clock.start();
    bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), len) == 0 ||
              ((errno == EINPROGRESS || errno == EAGAIN) && wait_for(fd, POLLOUT, clock));
    std::string uid_hex;
    for (const char c : std::to_string(::geteuid())) {
        static constexpr char hex[] = "0123456789abcdef";
        uid_hex += hex[(c >> 4) & 15];
        uid_hex += hex[c & 15];
    }
    std::string got;
    ok = ok && send_all(fd, std::string(1, '\0') + "AUTH EXTERNAL " + uid_hex + "\r\n", clock) &&
         receive_until(fd, got, clock,
                       [](const std::string& g) { return g.find("\r\n") != std::string::npos; }) &&
         got.rfind("OK ", 0) == 0;
    got.clear();
    ok = ok && send_all(fd, "BEGIN\r\n" + hello_message(), clock) &&
         receive_until(fd, got, clock, [](const std::string& g) { return !g.empty(); });
    ::close(fd);
    return ok;
}

bool bus_property(const QDBusConnection& bus, const char* name) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call << QStringLiteral("org.a11y.Status") << QString::fromLatin1(name);
    // One call with its own limit: no introspection first, which would wait longer.
    const QDBusMessage r = bus.call(call, QDBus::Block, kCallMs);
    if (r.type() != QDBusMessage::ReplyMessage || r.arguments().isEmpty()) return false;
    return r.arguments().first().value<QDBusVariant>().variant().toBool();
}

}  // namespace

bool assistive_technology_present() {
    if (qEnvironmentVariableIntValue("QT_LINUX_ACCESSIBILITY_ALWAYS_ON") != 0) return true;
    // Asking for the session bus where none is named makes D-Bus launch one (a daemon and
    // the accessibility bus with it); one that is named but never answers would hold the
    // start. Neither is asked.
    if (!session_bus_answers()) return false;
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    return bus_property(bus, "IsEnabled") || bus_property(bus, "ScreenReaderEnabled");
}

}  // namespace quotivo::platform
