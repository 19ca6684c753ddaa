#include "page_text.hpp"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "container.hpp"

namespace quotivo::platform::lite_html {

namespace {

// "12px" and "9pt" -> "240px": litehtml takes px as they are, so they are written in layout
// units, which keeps their fractions too.
QString scaled_lengths(const QString& css) {
    static const QRegularExpression length(QStringLiteral("(-?(?:\\d+\\.?\\d*|\\.\\d+))(px|pt)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString out;
    out.reserve(css.size());
    qsizetype at = 0;
    for (auto it = length.globalMatch(css); it.hasNext();) {
        const auto m = it.next();
        out += QStringView(css).mid(at, m.capturedStart() - at);
        double v = m.captured(1).toDouble();
        if (m.captured(2).compare(QLatin1String("pt"), Qt::CaseInsensitive) == 0) v = v * 4.0 / 3.0;
        out += QString::number(std::lround(v * units_per_px)) + QLatin1String("px");
        at = m.capturedEnd();
    }
    out += QStringView(css).mid(at);
    return out;
}

// Applies f to the text of every <style> element and style="..." attribute.
template <class F>
QString in_style_text(const QString& doc, F f) {
    static const QRegularExpression styles(
        QStringLiteral("(<style\\b[^>]*>)(.*?)(</style>)|(\\sstyle\\s*=\\s*)(\"[^\"]*\"|'[^']*')"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    QString out;
    out.reserve(doc.size() + doc.size() / 16);
    qsizetype at = 0;
    for (auto it = styles.globalMatch(doc); it.hasNext();) {
        const auto m = it.next();
        out += QStringView(doc).mid(at, m.capturedStart() - at);
        if (m.capturedStart(1) >= 0) out += m.captured(1) + f(m.captured(2)) + m.captured(3);
        else out += m.captured(4) + f(m.captured(5));
        at = m.capturedEnd();
    }
    out += QStringView(doc).mid(at);
    return out;
}

// <font size="N">: browsers take 1 to 7 and clamp what lies outside to them, at these
// sizes; litehtml reads other numbers as it likes. Written as the size it stands for.
QString font_sizes(const QString& doc) {
    static const QRegularExpression sized(
        QStringLiteral("(<font\\b[^>]*?)\\s+size\\s*=\\s*([\"']?)\\s*([+-]?)(\\d+)\\s*\\2"),
        QRegularExpression::CaseInsensitiveOption);
    static const int px[] = {10, 13, 16, 18, 24, 32, 48};
    QString out;
    qsizetype at = 0;
    for (auto it = sized.globalMatch(doc); it.hasNext();) {
        const auto m = it.next();
        int n = m.captured(4).toInt();
        if (m.captured(3) == QLatin1String("+")) n = 3 + n;
        else if (m.captured(3) == QLatin1String("-")) n = 3 - n;
        n = std::clamp(n, 1, 7);
        out += QStringView(doc).mid(at, m.capturedStart() - at);
        out += m.captured(1) + QStringLiteral(" style=\"font-size: %1px\"").arg(px[n - 1]);
        at = m.capturedEnd();
    }
    out += QStringView(doc).mid(at);
    return out;
}

}  // namespace

QString layout_text(const QString& document) {
    static const QRegularExpression after_open(QStringLiteral("(<div\\b[^>]*>)[ \\t\\r\\n]+"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression before_close(QStringLiteral("[ \\t\\r\\n]+(</div>)"),
                                                 QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression br(QStringLiteral("<br\\s*/?>"),
                                       QRegularExpression::CaseInsensitiveOption);
    QString text = document;
    text.replace(after_open, QStringLiteral("\\1"));
    text.replace(before_close, QStringLiteral("\\1"));
    // A browser's <br> ends its line, and a line it ends that holds nothing else still
    // has its height: "<br><br>" leaves an empty line. litehtml's <br> is a block here
    // (see user_agent_css), so a zero-width space gives each one a line of its own when
    // nothing else is on it, and is lost on a line that has text.
    text.replace(br, QString(QChar(break_space)) + QStringLiteral("<br>"));
    // litehtml 0.6 counts the top margin of a block's first child twice when it collapses
    // into a parent below the root (the error text's paragraph, 1em, in the page's wrapper
    // block), where a browser counts it once: the block takes the margin over.
    static const QRegularExpression first_paragraph(
        QStringLiteral("(<div\\b[^>]*?\\sstyle\\s*=\\s*\")([^\"]*)(\"[^>]*>)<p>"),
        QRegularExpression::CaseInsensitiveOption);
    text.replace(first_paragraph,
                 QStringLiteral("\\1\\2; margin-top: 1em;\\3<p style=\"margin-top: 0\">"));
    return in_style_text(font_sizes(text), scaled_lengths);
}

const std::string& user_agent_css() {
    static const std::string css = scaled_lengths(QString::fromLatin1(R"(
html, body, div, p, address, blockquote, center, form, h1, h2, h3, h4, h5, h6, hr, ul, ol, li, pre { display: block; }
head, style, script, title, meta, link { display: none; }
br { display: block; }
span, font, b, strong, i, em, u, a, sup, sub, small, big, code { display: inline; }
body { margin: 8px; }
p { margin-top: 1em; margin-bottom: 1em; }
b, strong { font-weight: bold; }
i, em { font-style: italic; }
u { text-decoration: underline; }
/* Raised and lowered by the container as a browser raises and lowers them, which litehtml
   can do for an inline block only: one sits where an inline one would. A browser's
   "smaller" is a sixth less, litehtml's a fifth. */
sup, sub { display: inline-block; font-size: 83.333%; }
sup { vertical-align: super; }
sub { vertical-align: sub; }
h1 { font-size: 2em; margin-top: 0.67em; margin-bottom: 0.67em; font-weight: bold; }
h2 { font-size: 1.5em; margin-top: 0.83em; margin-bottom: 0.83em; font-weight: bold; }
center { text-align: center; }
pre, code { font-family: monospace; }
pre { white-space: pre; }
)"))
                                       .toStdString();
    return css;
}

litehtml::context* master_context() {
    static litehtml::context* const context = [] {
        auto* c = new litehtml::context;
        c->load_master_stylesheet(user_agent_css().c_str());
        return c;
    }();
    return context;
}

}  // namespace quotivo::platform::lite_html
