#include "platform/page_export.hpp"

#include <sys/stat.h>
#include <unistd.h>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/lite_html/page_picture.hpp"

namespace quotivo::platform {

namespace {

constexpr double css_dpi = 96;
// Each format with the file name ending that asks for it.
constexpr std::pair<page_format, const char*> extensions[] = {
    {page_format::pdf, "pdf"}, {page_format::svg, "svg"}, {page_format::png, "png"}};
// A PNG larger than this many pixels a side is refused rather than filling the memory.
constexpr int max_png_side = 32768;

lite_html::picture_options picture_for(const page_options& o, bool text_layer) {
    lite_html::picture_options p;
    p.colours =
        o.black_on_white ? lite_html::page_colours::black_on_white : lite_html::page_colours::theme;
    p.text_layer = text_layer;
    p.layout_width = o.layout_width;
    return p;
}

bool fail(QString* error, const QString& why) {
    if (error) *error = why;
    return false;
}

// The page drawn at its own size on a vector device; false, with why, if no painter starts there.
bool paint_on(QPaintDevice& device, const lite_html::page_picture& page, const char* format,
              QString* error) {
    QPainter p;
    if (!p.begin(&device))
        return fail(error,
                    QStringLiteral("the %1 could not be started").arg(QLatin1String(format)));
    page.paint(p, 1);
    p.end();
    return true;
}

}  // namespace

std::optional<page_format> page_format_for(const QString& file_name) {
    const QString ext = QFileInfo(file_name).suffix().toLower();
    for (const auto& [format, name] : extensions)
        if (ext == QLatin1String(name)) return format;
    return std::nullopt;
}

QString extension_of(page_format f) {
    for (const auto& [format, name] : extensions)
        if (format == f) return QLatin1String(name);
    return QStringLiteral("png");
}

bool write_page(const QString& document, page_format f, QIODevice& out, const page_options& o,
                QString* error) {
    const lite_html::page_picture page(document, picture_for(o, f == page_format::svg));
    const QSizeF size = page.size();
    if (size.isEmpty()) return fail(error, QStringLiteral("the page is empty"));
    switch (f) {
    case page_format::pdf: {
        QPdfWriter pdf(&out);
        pdf.setResolution(int(css_dpi));
        pdf.setCreator(QStringLiteral("Quotivo"));
        pdf.setTitle(o.title);
        // One page the page's own size: what is on the screen, in vectors.
        pdf.setPageLayout(QPageLayout(
            QPageSize(size * 72.0 / css_dpi, QPageSize::Point, QString(), QPageSize::ExactMatch),
            QPageLayout::Portrait, QMarginsF()));
        if (!paint_on(pdf, page, "PDF", error)) return false;
        break;
    }
    case page_format::svg: {
        QSvgGenerator svg;
        svg.setOutputDevice(&out);
        svg.setSize(size.toSize());
        svg.setViewBox(QRectF(QPointF(0, 0), size));
        svg.setResolution(int(css_dpi));
        svg.setTitle(o.title);
        svg.setDescription(QStringLiteral("Quotivo"));
        if (!paint_on(svg, page, "SVG", error)) return false;
        break;
    }
    case page_format::png: {
        const double scale = o.png_scale > 0 ? o.png_scale : 1;
        const QSize px(int(std::ceil(size.width() * scale)), int(std::ceil(size.height() * scale)));
        if (px.width() > max_png_side || px.height() > max_png_side)
            return fail(error, QStringLiteral("the picture would be too large"));
        QImage image(px, QImage::Format_RGB32);
        image.fill(Qt::white);
        image.setDotsPerMeterX(int(std::lround(css_dpi * scale / 0.0254)));
        image.setDotsPerMeterY(image.dotsPerMeterX());
        QPainter p(&image);
        page.paint(p, scale);
        p.end();
        if (!image.save(&out, "PNG")) return fail(error, QStringLiteral("the PNG was not written"));
        break;
    }
    }
    return true;
}

bool save_page(const QString& document, const QString& path, page_format f, const page_options& o,
               QString* error) {
    // Made in memory first: a page that cannot be drawn leaves no file behind.
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    if (!write_page(document, f, bytes, o, error)) return false;
    // QSaveFile writes through a link to its target: the link goes, a file takes its place.
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(native.constData(), &st) == 0 && S_ISLNK(st.st_mode) &&
        ::unlink(native.constData()) != 0)
        return fail(error, QStringLiteral("the link at that name could not be replaced"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(error, file.errorString());
    if (file.write(bytes.data()) != bytes.data().size() || !file.commit())
        return fail(error, file.errorString());
    return true;
}

void print_page(const QString& document, QPrinter& printer, const page_options& o) {
    const lite_html::page_picture page(document, picture_for(o, false));
    const QSizeF size = page.size();
    if (size.isEmpty()) return;
    QPainter p;
    if (!p.begin(&printer)) return;
    const QRectF paper = printer.pageLayout().paintRectPixels(printer.resolution());
    // A CSS px is a 96th of an inch on paper, as in a browser; a wide page is made to fit.
    double scale = printer.resolution() / css_dpi;
    if (size.width() * scale > paper.width()) scale = paper.width() / size.width();
    const double page_height = paper.height() / scale;  // CSS px a sheet holds
    double top = 0;
    bool first = true;
    while (top < size.height()) {
        const double limit = std::min(size.height(), top + page_height);
        const double cut = limit >= size.height() ? limit : page.break_before(top, limit);
        if (!first) printer.newPage();
        first = false;
        page.paint(p, scale, top, cut);
        top = cut;
    }
    p.end();
}

}  // namespace quotivo::platform
