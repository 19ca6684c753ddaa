// quotivo-solve-render: draws the page quotivo-solve hands it on standard input as a PDF,
// SVG or PNG, with no display, as the calculator's result view draws it. Started by
// quotivo-solve in its own place: quotivo-solve-render FORMAT OUTPUT|- STATUS.
#include <unistd.h>

#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "platform/application.hpp"
#include "platform/page_export.hpp"

namespace {

// A page of 25 history lines is far below this; anything larger did not come from us.
constexpr qsizetype max_page = 4 * 1024 * 1024;

int fail(const char* what, const QString& why) {
    std::fprintf(stderr, "quotivo-solve: %s: %s\n", what, why.toLocal8Bit().constData());
    return 3;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("quotivo-solve-render: started by quotivo-solve, not by hand\n", stderr);
        return 2;
    }
    const std::string_view name = argv[1], status = argv[3];
    std::optional<quotivo::platform::page_format> format;
    for (const auto f : {quotivo::platform::page_format::pdf, quotivo::platform::page_format::svg,
                         quotivo::platform::page_format::png})
        if (quotivo::platform::extension_of(f).toStdString() == name) format = f;
    if (!format || (status != "0" && status != "1")) {
        std::fputs("quotivo-solve-render: started by quotivo-solve, not by hand\n", stderr);
        return 2;
    }
    QByteArray page;
    char buf[65536];
    for (ssize_t n; (n = ::read(0, buf, sizeof buf)) > 0;) {
        page.append(buf, n);
        if (page.size() > max_page) return fail("the page", QStringLiteral("too large"));
    }

    // Never a display: the page is drawn in memory whatever the environment names. Qt's
    // remarks about the environment (no runtime folder, say) are not this command's output.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& m) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "quotivo-solve: %s\n", m.toLocal8Bit().constData());
    });
    quotivo::platform::application app(argc, argv, {.fonts = true});

    quotivo::platform::page_options o;
    o.title = QStringLiteral("Quotivo");
    const QString document = QString::fromUtf8(page);
    QString error;
    const QString out = QString::fromLocal8Bit(argv[2]);
    if (out != QLatin1String("-")) {
        if (!quotivo::platform::save_page(document, out, *format, o, &error))
            return fail(argv[2], error);
        return status == "1" ? 1 : 0;
    }
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    if (!quotivo::platform::write_page(document, *format, bytes, o, &error))
        return fail("the picture", error);
    const QByteArray& b = bytes.data();
    if (std::fwrite(b.constData(), 1, std::size_t(b.size()), stdout) != std::size_t(b.size()) ||
        std::fflush(stdout) != 0)
        return fail("write error", QString::fromLocal8Bit(std::strerror(errno)));
    return status == "1" ? 1 : 0;
}
