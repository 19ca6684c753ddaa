// Pages saved as PDF, SVG and PNG and printed, checked from outside: the PDF's text as
// pdftotext reads it, the SVG as an XML reader and Qt's SVG renderer take it, the PNG against
// the result view's own picture of the page, the print through a PDF printer.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <random>
#include <set>

#include "core/email.hpp"
#include "core/page.hpp"
#include "core/solver.hpp"
#include "ink.hpp"
#include "platform/lite_html/view.hpp"
#include "platform/page_export.hpp"
#include "settings/engine_settings.hpp"
#include "settings/themes.hpp"

namespace quotivo::test {
namespace {

using platform::page_format;

// The name is more than a label: the print test picks its cases by it, so a renamed case silently
// drops out there. The theme is an index into mga_color.
struct export_case {
    std::string name;
    std::string markup;
    int theme = 1;
};

// Builds the full document around the markup, with a header made from the theme's btnovercolor;
// this is the one place where a case's theme takes effect.
QString page_of(const export_case& c) {
    const auto head = update_header_font(std::string(mga_color[c.theme].btnovercolor), 2);
    return QString::fromStdString(page_document(c.markup, head));
}

// Rows and operators are stored by index without a bounds check here, so callers must stay within
// what solve_input holds. Each call in these tests passes one operator fewer than rows.
solve_input input_of(std::vector<std::array<std::string, 3>> rows, std::vector<int> ops) {
    solve_input in;
    in.rows = int(rows.size());
    for (std::size_t k = 0; k < rows.size(); ++k) in.fields[k] = rows[k];
    for (std::size_t k = 0; k < ops.size(); ++k) in.operators[k] = ops[k];
    return in;
}

// Returns the markup whatever the outcome, which lets the error cases use it too. A caller that
// needs a solved page has to check the outcome itself.
std::string solved(const solve_input& in, int lang = 1) {
    return calculate(in, solve_settings_for(lang, 3, 12, 2)).mg_result;
}

const solve_input long_input = input_of({{"12", "345", "678"},
                                         {"9", "87", "65"},
                                         {"", "4321", "1234"},
                                         {"5", "6", "7"},
                                         {"3", "2", "9"},
                                         {"", "99", "100"}},
                                        {2, 0, 1, 3, 0});

// Runs the solver afresh on each call, so its own expectations are checked in both tests that loop
// over the cases.
std::vector<export_case> cases() {
    std::vector<export_case> out;
    out.push_back({"short", solved(input_of({{"", "1", "2"}, {"", "1", "3"}}, {0}))});
    out.push_back({"long", solved(long_input)});
    // Uses the same settings as solved(), which would hand over an error page without complaint;
    // this makes sure that the long case really shows a result.
    EXPECT_EQ(calculate(long_input, solve_settings_for(1, 3, 12, 2)).outcome,
              solve_outcome::solved);
    out.push_back({"error", solved(input_of({{"3", "", ""}, {"0", "", ""}}, {3}))});
    std::string history;
    // A fixed seed, so a build gets the same 25 calculations on every run and a failure can be
    // repeated.
    std::mt19937 rng(25);
    for (int i = 0; i < 25; ++i) {
        // Yields 1 to hi, never 0. The strings are joined, not added: "1" + n(9) is 11 to 19 and
        // "3" + n(9) is 31 to 39. No denominator or operand can be zero, so whichever operator is
        // drawn, the line can be solved.
        const auto n = [&](int hi) { return std::to_string(1 + rng() % hi); };
        const solve_result r = calculate(
            input_of({{n(9), n(9), "1" + n(9)}, {"", n(30), "3" + n(9)}}, {int(rng() % 4)}),
            solve_settings_for(1, 3, 12, 2));
        EXPECT_EQ(r.outcome, solve_outcome::solved);
        // Newest first: each line goes in front of the older ones, and the first gets no
        // separator.
        history = history.empty() ? r.history_line : r.history_line + "<br><br>" + history;
    }
    out.push_back({"history of 25", history});
    out.push_back({"Japanese", solved(input_of({{"", "1", "2"}, {"", "1", "3"}}, {0}), 13)});
    out.push_back({"Chinese error", solved(input_of({{"1", "", ""}, {"0", "", ""}}, {3}), 17)});
    for (int t = 0; t < mg_theme_number; ++t)
        out.push_back({"theme " + std::to_string(t),
                       solved(input_of({{"-1", "4", "5"}, {"", "3", "4"}, {"", "1", "2"}}, {0, 1})),
                       t});
    return out;
}

// The words a reader of the page finds: every run of letters or digits of its plain text.
std::set<QString> words_of(const std::string& markup) {
    // Only the set of words is kept, so repeats, order and signs between them are not compared: a
    // plain text of "1/2 + 1/3" gives 1, 2 and 3.
    const QString plain = QString::fromStdString(email_text(markup, nullptr));
    std::set<QString> out;
    // Unicode classes, so that Chinese and Japanese characters count as letters. Written without
    // spaces, a whole phrase becomes one word, which the extracted text must then contain
    // unbroken.
    static const QRegularExpression word(QStringLiteral("[\\p{L}\\p{N}]+"));
    for (auto it = word.globalMatch(plain); it.hasNext();) out.insert(it.next().captured());
    return out;
}

// Needs the pdftotext program; "-" sends the text to standard output instead of a file.
QString pdf_text(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    // The wait also fails if the program cannot be started. The text returned then has no digits,
    // so a page with numbers shows up as lacking them, next to the reason.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return QStringLiteral("(pdftotext failed)");
    // Qt writes some CJK glyphs' text as their compatibility twins (U+2F29 for U+5C0F).
    return QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

// A plain substring search, so "12" is found in "3/12=". It does not stop at the first miss: one
// run lists all the words that are absent.
void expect_words(const std::set<QString>& words, const QString& text, const char* where) {
    for (const QString& w : words)
        EXPECT_TRUE(text.contains(w)) << where << " lacks \"" << w.toStdString() << "\"";
}

// EXPECT and not ASSERT, since gtest's fatal checks cannot be used in a function that returns a
// value. After a failure the caller gets whatever reached the buffer, and its own checks go on
// from there.
QByteArray written(const QString& page, page_format f, const platform::page_options& o = {}) {
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    QString error;
    EXPECT_TRUE(platform::write_page(page, f, b, o, &error)) << error.toStdString();
    return b.data();
}

// The result view's own picture of the page at the PNG's scale and size.
QImage on_screen(const QString& page, QSize size, double zoom) {
    platform::lite_html::view v;
    v.resize(size);
    v.set_zoom(zoom);
    v.set_document(page);
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    v.render_to(p, img.rect());
    return img;
}

// Uniting with a null rectangle gives the other one, so r needs no first-box case; without boxes
// the result is null.
QRect extent(const std::vector<ink_box>& boxes) {
    QRect r;
    for (const ink_box& b : boxes) r = r.united(b.rect);
    return r;
}

TEST(PageExport, EveryFormatHoldsThePageAsShown) {
    QTemporaryDir dir;
    for (const export_case& c : cases()) {
        SCOPED_TRACE(c.name);
        const QString page = page_of(c);
        const std::set<QString> words = words_of(c.markup);
        // With no words to look for, expect_words would pass on any output, even an empty one.
        ASSERT_FALSE(words.empty());

        const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
        QString error;
        // The PDF goes through a real file because pdftotext reads a path; each case overwrites
        // the one before. SVG and PNG are taken from memory.
        ASSERT_TRUE(platform::save_page(page, pdf, page_format::pdf, {}, &error))
            << error.toStdString();
        expect_words(words, pdf_text(pdf), "PDF");

        const QByteArray svg = written(page, page_format::svg);
        QXmlStreamReader xml(svg);
        QString text;
        // readElementText raises an error if the element has children, so the hasError check below
        // also fails on nested markup in a text element. The space added after each piece keeps
        // neighbours apart: "12" and "345" do not turn into "12345".
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"text")
                if (const QString t = xml.readElementText(); !t.isEmpty())
                    text += t + QLatin1Char(' ');
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        // Chinese and Japanese words come a character at a time.
        static const QRegularExpression between_cjk(
            QStringLiteral("(?<=[\\x{3000}-\\x{9fff}]) (?=[\\x{3000}-\\x{9fff}])"));
        // The pattern looks at the neighbours without consuming them, so in "計 算 機" both spaces
        // go, while the one in "1 算" stays.
        text.remove(between_cjk);
        expect_words(words, text, "SVG");
        QSvgRenderer renderer(svg);
        EXPECT_TRUE(renderer.isValid());

        const QImage png = QImage::fromData(written(page, page_format::png), "PNG");
        ASSERT_FALSE(png.isNull());
        // The screen picture is the reference: missing counts its boxes that the PNG lacks, extra
        // the reverse. It is drawn at the PNG's own size, with zoom 2 to fit its scale.
        const comparison cmp = compare(ink_boxes(on_screen(page, png.size(), 2)), ink_boxes(png));
        // Two blank pictures would agree perfectly and pass the checks below.
        EXPECT_GT(cmp.bars + cmp.glyphs, 0);
        // What is left after compare has aligned the first boxes. Its reach of 12 px is wider than
        // this limit, so a box that moved by 5 px is reported with its offset rather than as
        // missing.
        EXPECT_LE(cmp.worst, 2);
        EXPECT_EQ(cmp.missing, 0);
        EXPECT_EQ(cmp.extra, 0);

        // Drawn by another renderer (outlines, smoothed), the SVG's ink covers the PNG's.
        QImage drawn(png.size(), QImage::Format_RGB32);
        // A new QImage is not initialised; white lies above the ink threshold, so only what the
        // renderer draws is counted.
        drawn.fill(Qt::white);
        QPainter sp(&drawn);
        renderer.render(&sp, QRectF(QPointF(0, 0), QSizeF(png.size())));
        // Painting has to be finished before the image's pixels are read.
        sp.end();
        const QRect a = extent(ink_boxes(png)), b = extent(ink_boxes(drawn));
        // Horizontal and vertical distance are added: a corner off by (3, 1) passes, one off by
        // (3, 2) does not.
        EXPECT_LE((a.topLeft() - b.topLeft()).manhattanLength(), 4) << a.x() << "," << a.y();
        EXPECT_LE((a.bottomRight() - b.bottomRight()).manhattanLength(), 4);
    }
}

// Every pixel of a black-on-white print is grey; in the theme's colours the accent shows.
bool all_grey(const QImage& img) {
    // Exact equality of the channels, ending at the first coloured pixel. An empty image counts as
    // grey, so callers must rule out a null one first.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = img.pixel(x, y);
            if (qRed(c) != qGreen(c) || qGreen(c) != qBlue(c)) return false;
        }
    return true;
}

// Renders page 1 only, at 40 dpi: an A4 sheet comes to about 331 by 468 px, enough to tell colour
// from grey. The directory must hold no sheet from an earlier run, since a leftover would be taken
// for the result.
QImage first_sheet(const QString& pdf, const QString& dir) {
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("40"),
             QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
             pdf, dir + QStringLiteral("/sheet")});
    p.waitForFinished(60000);
    // pdftoppm pads the page number to the width of the document's page count, so page 1 of 12 is
    // sheet-01.png. If the run failed, no name loads and the null image tells the caller.
    for (const char* name : {"/sheet-1.png", "/sheet-01.png", "/sheet-001.png"}) {
        QImage img(dir + QLatin1String(name));
        if (!img.isNull()) return img.convertToFormat(QImage::Format_RGB32);
    }
    return {};
}

// Reads the count from pdfinfo's "Pages:" line. Without a match the captured text is empty and
// toInt gives 0, which fails either of the test's page count checks.
int sheets(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(60000);
    const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
    return pages.match(QString::fromUtf8(p.readAllStandardOutput())).captured(1).toInt();
}

TEST(PagePrint, APdfPrinterGetsTheSameTextInEitherColours) {
    for (const export_case& c : cases()) {
        // These names must match those built in cases(); "theme 4" is there only while the theme
        // count is above 4. Each chosen case is printed twice.
        if (c.name != "long" && c.name != "history of 25" && c.name != "Japanese" &&
            c.name != "theme 4")
            continue;
        for (const bool black : {false, true}) {
            SCOPED_TRACE(c.name + (black ? ", black on white" : ", theme colours"));
            // A new directory for each print, so that first_sheet cannot find the sheet of the
            // previous one.
            QTemporaryDir dir;
            const QString pdf = dir.filePath(QStringLiteral("print.pdf"));
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            printer.setPageSize(QPageSize(QPageSize::A4));
            platform::page_options o;
            o.black_on_white = black;
            platform::print_page(page_of(c), printer, o);
            expect_words(words_of(c.markup), pdf_text(pdf), "print");
            const QImage sheet = first_sheet(pdf, dir.path());
            // Must come before the colour checks, as all_grey is true for a null image.
            ASSERT_FALSE(sheet.isNull());
            // The history's lines carry no accent colour: grey either way.
            if (black || c.name == "history of 25") EXPECT_TRUE(all_grey(sheet));
            else EXPECT_FALSE(all_grey(sheet));
            // 25 history lines at their natural size are longer than a sheet.
            if (c.name == "history of 25") EXPECT_GE(sheets(pdf), 2);
            else EXPECT_EQ(sheets(pdf), 1);
        }
    }
}

TEST(PageExport, FormatsByExtensionAndRefusals) {
    struct name_case {
        const char* name;
        std::optional<page_format> f;
    };
    // The first entry names its type so that the list's element type can be deduced. The cases pin
    // two rules: letter case is ignored, and only the last extension counts, so "c.d.Png" is a PNG
    // and "x.pdf.txt" has no format.
    for (const name_case& c : {name_case{"a.pdf", page_format::pdf},
                               {"b.SVG", page_format::svg},
                               {"c.d.Png", page_format::png},
                               {"page", std::nullopt},
                               {"x.pdf.txt", std::nullopt},
                               {"x.jpeg", std::nullopt}})
        EXPECT_EQ(platform::page_format_for(QString::fromLatin1(c.name)), c.f) << c.name;

    QTemporaryDir dir;
    QString error;
    // An empty page is refused, and the next check makes sure that no empty file is left behind at
    // the name.
    EXPECT_FALSE(platform::save_page(QString(), dir.filePath(QStringLiteral("e.pdf")),
                                     page_format::pdf, {}, &error));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("e.pdf"))));
    // A file in a folder that cannot be made: refused, with the reason.
    EXPECT_FALSE(platform::save_page(page_of({"x", "1/2"}),
                                     dir.filePath(QStringLiteral("no/such/f.png")),
                                     page_format::png, {}, &error));
    EXPECT_FALSE(error.isEmpty());
    // A link at the name is replaced by the file, its target left alone.
    const QString target = dir.filePath(QStringLiteral("target")),
                  link = dir.filePath(QStringLiteral("link.svg"));
    {
        // Its own scope closes the file, so the text is on disk before the link is made and saved
        // over.
        QFile t(target);
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
        t.write("keep");
    }
    ASSERT_TRUE(QFile::link(target, link));
    EXPECT_TRUE(platform::save_page(page_of({"x", "1/2"}), link, page_format::svg, {}, &error));
    // The name now holds an ordinary file. Reading the target afterwards proves the other half:
    // had the save written through the link, "keep" would be gone.
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    QFile t(target);
    ASSERT_TRUE(t.open(QIODevice::ReadOnly));
    EXPECT_EQ(t.readAll(), QByteArray("keep"));
}

}  // namespace
}  // namespace quotivo::test
