// The light view as a page view: what a browser would draw (borders, font sizes, margins),
// scrolled by a flick of the finger, with a cue at each edge the page goes on past.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <cmath>

#include "platform/lite_html/engine.hpp"
#include "platform/lite_html/page_picture.hpp"
#include "platform/lite_html/view.hpp"

namespace lite_html = quotivo::platform::lite_html;

namespace {

// The page as the export paints it, laid out `width` CSS px across, at `zoom`.
QImage painted(const QString& document, int width, double zoom) {
    const lite_html::page_picture page(document, {.layout_width = width});
    const QSizeF size = page.size() * zoom;
    QImage img(QSize(int(std::ceil(size.width())) + 1, int(std::ceil(size.height())) + 1),
               QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    page.paint(p, zoom);
    return img;
}

int first_dark_row(const QImage& img) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) return y;
    return -1;
}

int dark_rows(const QImage& img, int x) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y) n += qGray(img.pixel(x, y)) < 128;
    return n;
}

const char* const body = "<body style=\"margin: 10px; background: #ffffff\">";

}  // namespace

// Borders are whole device pixels, rounded down, at least one: the fraction bar (2 px) is
// 1 px on a 320 x 480 phone (zoom 0.75), as the web engine draws it there.
TEST(light_view, borders_are_whole_device_pixels_as_a_browser_draws_them) {
    const QString page =
        QString::fromLatin1(body) +
        QStringLiteral(
            "<div style=\"width: 100px; height: 8px; border-top: 2px solid #000000\">"
            "</div></body>");
    struct bar_case {
        double zoom;
        int rows;
    } cases[] = {{0.75, 1}, {1.0, 2}, {1.3, 2}, {2.05, 4}, {4.0, 8}};
    for (const bar_case& c : cases) {
        const QImage img = painted(page, 600, c.zoom);
        EXPECT_EQ(dark_rows(img, int(50 * c.zoom)), c.rows) << "zoom " << c.zoom;
    }
}

// Sizes outside 1 to 7 are clamped as browsers clamp them (the French error text has 14),
// and each stands for the browser's size.
TEST(light_view, font_sizes_outside_one_to_seven_are_clamped_as_browsers_do) {
    // The rows the text's ink covers (the line keeps the body's height for small text).
    const auto height = [](const char* size) {
        const QImage img = painted(
            QStringLiteral("<body style=\"margin: 0\"><font size=\"%1\">Valeur</font></body>")
                .arg(QLatin1String(size)),
            800, 1.0);
        int rows = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 128) {
                    ++rows;
                    break;
                }
        return rows;
    };
    EXPECT_EQ(height("14"), height("7"));
    EXPECT_EQ(height("0"), height("1"));
    EXPECT_EQ(height("+9"), height("7"));
    EXPECT_GT(height("7"), 2 * height("3")) << "size 7 is three times the text's size";
    EXPECT_LT(height("1"), height("3"));
}

// A paragraph that opens a block sits where a browser puts it: its top margin collapses
// with the body's, once (the error text of every page; litehtml counted it twice).
TEST(light_view, a_first_paragraph_s_margin_counts_once) {
    const QString inside =
        QString::fromLatin1(body) + QStringLiteral(
                                        "<div style=\"margin: 0px; line-height: 1.3;\"><p>"
                                        "Incorrect value</p></div></body>");
    // A browser: the larger of the two margins, 16 px, above the paragraph's line.
    const QString direct = QStringLiteral(
        "<body style=\"margin: 0; background: #ffffff\"><div style=\"margin: 0px; "
        "line-height: 1.3;\"><div style=\"padding-top: 16px\">Incorrect value</div></div>"
        "</body>");
    for (const double zoom : {1.0, 2.0}) {
        EXPECT_EQ(first_dark_row(painted(inside, 600, zoom)),
                  first_dark_row(painted(direct, 600, zoom)))
            << "zoom " << zoom;
    }
}

// Small type below full size is drawn from faces hinted to whole pixels, a word's glyphs
// from each font it falls back to matched with the same glyphs hinted. A word with a glyph
// from another font (the zero-width space before every <br>) is drawn as without it: the
// order Qt hands a word's runs back in differs from one process to the next, and matched
// by that order, "20" at a line's end came out unhinted and a pixel further right in about
// half the runs of the app. Each size meets its fonts in an order of its own.
TEST(light_view, a_glyph_from_a_fallback_font_leaves_the_word_s_glyphs_as_they_are) {
    for (int px = 8; px <= 23; ++px) {
        const QString open = QStringLiteral("<body style=\"margin: 0; font-size: %1px\">").arg(px);
        const QImage bare = painted(open + QStringLiteral("20</body>"), 600, 0.75);
        const QImage spaced = painted(open + QStringLiteral("20\u200b</body>"), 600, 0.75);
        ASSERT_EQ(spaced.size(), bare.size()) << px << " px";
        EXPECT_TRUE(spaced == bare) << px << " px at zoom 0.75";
    }
}

class shown_view : public ::testing::Test {
protected:
    lite_html::view v;
    void SetUp() override {
        v.resize(400, 300);
        v.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    }
};

// A long solution runs on past the right edge: the page fades out there, and the cue moves
// to the edges that have more as the page is scrolled.
TEST_F(shown_view, a_fade_marks_each_edge_the_page_goes_on_past) {
    v.set_document(QString::fromLatin1(body) +
                   QStringLiteral("<div style=\"width: 1200px; height: 1000px; background: "
                                  "#000000\"></div></body>"));
    EXPECT_EQ(v.more_beyond(), Qt::RightEdge | Qt::BottomEdge);
    const auto grab = [this] { return v.viewport()->grab().toImage(); };
    QImage shown = grab();
    QImage page(v.viewport()->size(), QImage::Format_RGB32);
    QPainter p(&page);
    v.render_to(p, page.rect());
    p.end();
    const int right = shown.width() - 1, mid = shown.height() / 2;
    EXPECT_LT(qGray(page.pixel(right, mid)), 32) << "the page itself is black there";
    EXPECT_GT(qGray(shown.pixel(right, mid)), 200) << "faded out at the right edge";
    EXPECT_LT(qGray(shown.pixel(right - 40, mid)), 32) << "a short fade only";
    EXPECT_LT(qGray(shown.pixel(20, mid)), 32) << "no cue at the left edge yet";

    v.scroll_key(Qt::Key_End);
    for (int i = 0; i < 40; ++i) v.scroll_key(Qt::Key_Right);
    EXPECT_EQ(v.more_beyond(), Qt::LeftEdge | Qt::TopEdge);
    shown = grab();
    EXPECT_GT(qGray(shown.pixel(0, mid)), 200) << "the cue is at the left edge now";
    EXPECT_LT(qGray(shown.pixel(right, mid)), 32);

    v.set_document(QString::fromLatin1(body) + QStringLiteral("short</body>"));
    EXPECT_EQ(v.more_beyond(), Qt::Edges());
}

// A page no larger than the view (a band as wide as the page, as every solution line has)
// has nothing past any edge at any zoom: no fade over nothing, no pixel to scroll. The view
// sizes and zooms whose CSS width, rounded to the nearest layout unit, was wider than the view.
TEST_F(shown_view, a_page_that_fits_has_no_cue_at_any_zoom) {
    const QString page =
        QString::fromLatin1(body) + QStringLiteral(
                                        "<div style=\"background: #f0f0f0; padding-left: 5px; "
                                        "padding-right: 5px\">fits</div></body>");
    struct fit_case {
        int width;
        double zoom;
    } cases[] = {{300, 1.1}, {307, 1.3}, {314, 0.75}, {321, 2.7}, {328, 1.5}, {400, 1.0}};
    for (const fit_case& c : cases) {
        v.resize(c.width, 300);
        v.set_zoom(c.zoom);
        v.set_document(page);
        EXPECT_EQ(v.more_beyond(), Qt::Edges()) << c.width << " px at zoom " << c.zoom;
        EXPECT_LE(v.content_size().width(), v.viewport()->width())
            << c.width << " px at zoom " << c.zoom;
    }
}

// A drag moves the page with the finger and a flick carries it on after the finger lifts.
TEST_F(shown_view, a_flick_scrolls_on_after_the_finger_lifts) {
    v.set_document(QString::fromLatin1(body) +
                   QStringLiteral("<div style=\"width: 300px; height: 6000px\">long</div></body>"));
    QWidget* surface = v.viewport();
    QPoint at(200, 250);
    QTest::mousePress(surface, Qt::LeftButton, Qt::NoModifier, at);
    for (int i = 0; i < 8; ++i) {
        at -= QPoint(0, 25);
        QTest::mouseMove(surface, at, 10);
        QTest::qWait(20);  // the scroller moves the page on its own clock
    }
    QTest::mouseRelease(surface, Qt::LeftButton, Qt::NoModifier, at, 5);
    const int lifted = v.scroll_position().y();
    EXPECT_GT(lifted, 50) << "the page follows the finger";
    QTest::qWait(300);
    EXPECT_GT(v.scroll_position().y(), lifted) << "and goes on after it lifts";
    EXPECT_LE(v.scroll_position().y(), v.content_size().height() - surface->height());
}

// Every view reads the same parsed defaults (a paragraph's margin of 1em among them). A
// page's own style sheet stays in its page: a view made later, beside another or after it
// is gone, draws a page as the first view drew it.
TEST(light_view, a_page_s_style_sheet_stays_in_its_page) {
    const QString styled = QStringLiteral(
        "<head><style>p { margin: 0; color: #ff0000; font-size: 30px }</style></head>"
        "<body style=\"margin: 0; background: #ffffff\"><p>styled</p></body>");
    const QString plain =
        QStringLiteral("<body style=\"margin: 0; background: #ffffff\"><p>plain</p></body>");
    const auto drawn = [](lite_html::view& v, const QString& page) {
        v.set_document(page);
        QImage img(v.viewport()->size(), QImage::Format_RGB32);
        QPainter p(&img);
        v.render_to(p, img.rect());
        return img;
    };
    const auto red_pixels = [](const QImage& img) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                n += c.red() > 200 && c.green() < 80 && c.blue() < 80;
            }
        return n;
    };
    const auto shown = [](lite_html::view& v) {
        v.resize(300, 120);
        v.show();
        return QTest::qWaitForWindowExposed(&v);
    };

    QImage styled_first, plain_beside;
    {
        lite_html::view first, beside;
        ASSERT_TRUE(shown(first));
        ASSERT_TRUE(shown(beside));
        styled_first = drawn(first, styled);
        plain_beside = drawn(beside, plain);
        EXPECT_TRUE(drawn(first, styled) == styled_first) << "the same page drawn again";
    }
    EXPECT_GT(red_pixels(styled_first), 0);
    EXPECT_EQ(red_pixels(plain_beside), 0) << "the other page's colour is not this one's";
    // The default margin (16 px) above the plain paragraph, none above the styled one.
    EXPECT_GE(first_dark_row(plain_beside), 16);
    EXPECT_LT(first_dark_row(styled_first), 12);

    lite_html::view later;
    ASSERT_TRUE(shown(later));
    EXPECT_TRUE(drawn(later, plain) == plain_beside) << "a view made after the others went";
    EXPECT_TRUE(drawn(later, styled) == styled_first);
    EXPECT_TRUE(drawn(later, plain) == plain_beside) << "and after it showed the styled page";
}

// Handed a widget it did not make, the engine leaves it alone and answers as for no page.
TEST(light_engine, a_widget_it_did_not_make_is_left_alone) {
    quotivo::platform::html_view_engine& e = lite_html::light_engine();
    QWidget other;
    EXPECT_FALSE(e.is_view(&other));
    e.set_html(&other, QString::fromLatin1(body) + QStringLiteral("page</body>"));
    e.set_zoom(&other, 2.0);
    EXPECT_EQ(e.zoom(&other), 0.0);
    EXPECT_EQ(e.content_size(&other), QSize());
    EXPECT_EQ(e.scroll_position(&other), QPoint());
    EXPECT_FALSE(e.on_load_end(&other, &other, [](bool) {}));
    QApplication::processEvents();
}
