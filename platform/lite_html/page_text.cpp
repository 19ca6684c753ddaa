#include "page_text.hpp"

#include <QRegularExpression>

#include "container.hpp"

namespace quotivo::platform::lite_html {

namespace {

// "12px" -> "12pt" and "9pt" -> "12pt": litehtml reads pt through the container, which
// scales it to layout units; px it would take as they are.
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
        out += QString::number(v, 'g', 10) + QLatin1String("pt");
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
        if (m.capturedStart(1) >= 0)
            out += m.captured(1) + f(m.captured(2)) + m.captured(3);
        else
            out += m.captured(4) + f(m.captured(5));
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
    QString text = document;
    text.replace(after_open, QStringLiteral("\\1"));
    text.replace(before_close, QStringLiteral("\\1"));
    return in_style_text(text, scaled_lengths);
}

const char* user_agent_css() {
    // Lengths here are already in litehtml's points (see scaled_lengths).
    return R"(
html, body, div, p, address, blockquote, center, form, h1, h2, h3, h4, h5, h6, hr, ul, ol, li, pre { display: block; }
head, style, script, title, meta, link { display: none; }
br { display: block; }
span, font, b, strong, i, em, u, a, sup, sub, small, big, code { display: inline; }
body { margin: 8pt; }
p { margin-top: 1em; margin-bottom: 1em; }
b, strong { font-weight: bold; }
i, em { font-style: italic; }
u { text-decoration: underline; }
sup { vertical-align: super; font-size: smaller; }
sub { vertical-align: sub; font-size: smaller; }
h1 { font-size: 2em; margin-top: 0.67em; margin-bottom: 0.67em; font-weight: bold; }
h2 { font-size: 1.5em; margin-top: 0.83em; margin-bottom: 0.83em; font-weight: bold; }
center { text-align: center; }
pre, code { font-family: monospace; }
pre { white-space: pre; }
)";
}

}  // namespace quotivo::platform::lite_html
