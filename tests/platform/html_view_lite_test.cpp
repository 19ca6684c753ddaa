// The HTML view built on litehtml: the same interface as the web engine's, the page
// painted in the process, static pages only.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <memory>

#include "platform/html_view.hpp"
#include "platform/lite_html/view.hpp"

using quotivo::platform::html_view;
namespace lite_html = quotivo::platform::lite_html;

namespace {

class html_view_test : public ::testing::Test {
protected:
    std::unique_ptr<QWidget> display;
    void SetUp() override {
        display = std::make_unique<QWidget>();
        display->resize(600, 400);
        display->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(display.get()));
    }
    void TearDown() override {
        display.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static bool wait_loaded(html_view&, QSignalSpy& spy) {
        return !spy.isEmpty() || spy.wait(5000);
    }
};

QString page(const QString& body) {
    return QStringLiteral(
               "<!DOCTYPE html><html><head><title>start</title></head><body>%1</body></html>")
        .arg(body);
}

lite_html::view* lite(const html_view& v) { return static_cast<lite_html::view*>(v.widget()); }

// Dark pixels of the view as shown.
int ink(lite_html::view* v) {
    QImage img(v->size(), QImage::Format_RGB32);
    QPainter p(&img);
    v->render_to(p, img.rect());
    p.end();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += qGray(img.pixel(x, y)) < 128;
    return n;
}

}  // namespace

TEST_F(html_view_test, attach_shows_the_document_in_place_and_detach_keeps_it) {
    html_view v;
    v.setObjectName("result_webview");
    v.place(QRect(0, 100, 600, 250));
    v.load(page("<p>1/2</p>"));
    EXPECT_EQ(v.widget(), nullptr);  // no view until shown
    QSignalSpy loaded(&v, &html_view::loaded);
    v.attach(display.get());
    ASSERT_NE(v.widget(), nullptr);
    EXPECT_TRUE(html_view::is_view(v.widget()));
    EXPECT_EQ(v.widget()->parentWidget(), display.get());
    EXPECT_EQ(v.widget()->geometry(), QRect(0, 100, 600, 250));
    EXPECT_EQ(v.widget()->objectName(), "result_webview");
    ASSERT_TRUE(wait_loaded(v, loaded));
    EXPECT_TRUE(loaded.takeFirst().at(0).toBool());
    EXPECT_TRUE(v.load_finished());
    EXPECT_TRUE(v.attached());
    EXPECT_GT(ink(lite(v)), 0) << "the text is drawn";

    QWidget* same = v.widget();
    v.detach();
    EXPECT_FALSE(v.attached());
    EXPECT_FALSE(same->isVisible());
    v.attach(display.get());
    EXPECT_EQ(v.widget(), same);
    EXPECT_TRUE(v.attached());
}

// Every rebuild disposes of its html_view and makes a new one. The view inside goes
// off the display at once and is handed to the next one with its page: the same page
// is not parsed again, and views never pile up.
TEST_F(html_view_test, dispose_hides_the_view_and_the_next_view_takes_it) {
    QPointer<QWidget> first;
    for (int round = 0; round < 3; ++round) {
        auto v = std::make_unique<html_view>(display.get());
        v->setObjectName("result_webview");
        v->place(QRect(0, 0, 300, 200 + round));
        QSignalSpy loaded(v.get(), &html_view::loaded);
        v->load(page(QStringLiteral("<p>round %1</p>").arg(round)));
        v->attach(display.get());
        ASSERT_TRUE(wait_loaded(*v, loaded)) << round;
        EXPECT_TRUE(loaded.takeFirst().at(0).toBool()) << round;
        if (round == 0) first = v->widget();
        EXPECT_EQ(v->widget(), first.data()) << round;
        EXPECT_EQ(v->widget()->geometry(), QRect(0, 0, 300, 200 + round)) << round;
        EXPECT_EQ(v->widget()->objectName(), "result_webview") << round;
        EXPECT_EQ(lite(*v)->document(), v->document()) << "the new document, not the last one";
        QWidget* view = v->widget();
        v->detach();
        v->dispose();
        EXPECT_EQ(v->widget(), nullptr);
        EXPECT_FALSE(v->attached());
        EXPECT_FALSE(view->isVisible()) << "off the display at once";
        EXPECT_TRUE(view->objectName().isEmpty()) << "no look-up by name finds the kept view";
        v.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(html_view::views_in(display.get()), 1) << round;
    }

    // Handed the page it already shows (a turn of the device), the view keeps its place.
    html_view same(display.get());
    same.place(QRect(0, 0, 300, 100));
    same.load(page(QStringLiteral("<div style=\"height: 3000px\">round 2</div>")));
    same.attach(display.get());
    lite(same)->verticalScrollBar()->setValue(500);
    same.dispose();
    html_view again(display.get());
    QSignalSpy loaded(&again, &html_view::loaded);
    again.place(QRect(0, 0, 300, 100));
    again.load(page(QStringLiteral("<div style=\"height: 3000px\">round 2</div>")));
    again.attach(display.get());
    ASSERT_TRUE(wait_loaded(again, loaded));
    EXPECT_EQ(lite(again)->scroll_position().y(), 500);
    again.dispose();
}

// Two views shown at once each have their own; once both are gone only one is kept.
TEST_F(html_view_test, at_most_one_view_is_kept) {
    auto a = std::make_unique<html_view>();
    auto b = std::make_unique<html_view>();
    a->attach(display.get());
    b->attach(display.get());
    ASSERT_TRUE(a->widget() && b->widget());
    EXPECT_NE(a->widget(), b->widget());
    QPointer<QWidget> kept = a->widget(), gone = b->widget();
    a->dispose();
    b->dispose();
    a.reset();
    b.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(kept.isNull());
    EXPECT_TRUE(gone.isNull());
    EXPECT_EQ(html_view::views_in(display.get()), 1);
    EXPECT_FALSE(kept->isVisible());
}

TEST_F(html_view_test, the_display_going_first_leaves_no_dangling_view) {
    auto v = std::make_unique<html_view>();
    v->attach(display.get());
    ASSERT_NE(v->widget(), nullptr);
    display.reset();
    EXPECT_EQ(v->widget(), nullptr);
    v->dispose();  // nothing left to dispose of
}

TEST_F(html_view_test, documents_over_two_megabytes_are_refused) {
    html_view v;
    v.attach(display.get());
    QSignalSpy loaded(&v, &html_view::loaded);
    const QString small = page("<p>kept</p>");
    v.load(small);
    ASSERT_TRUE(wait_loaded(v, loaded));
    loaded.clear();
    v.load(page(QString(2 * 1024 * 1024, QLatin1Char('a'))));
    ASSERT_EQ(loaded.count(), 1);
    EXPECT_FALSE(loaded.takeFirst().at(0).toBool());
    EXPECT_EQ(v.document(), small);
    EXPECT_EQ(lite(v)->document(), small);
}

// litehtml has no script engine and the view fetches nothing: a page's scripts,
// images, style sheets and frames neither run, reach out nor show their text.
TEST_F(html_view_test, pages_run_no_scripts_and_fetch_nothing_remote) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    int connections = 0;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        ++connections;
        while (QTcpSocket* s = server.nextPendingConnection()) s->close();
    });
    const QString remote = QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort());

    html_view v;
    v.place(QRect(0, 0, 600, 400));
    v.attach(display.get());
    QSignalSpy loaded(&v, &html_view::loaded);
    v.load(page(
        QStringLiteral("<script>document.write('XXXXXXXXXXXXXXXXXXXXXXXXXXXX');</script>"
                       "<img src=\"%1a.png\"><link rel=\"stylesheet\" href=\"%1b.css\">"
                       "<style>@import url(\"%1c.css\");</style><iframe src=\"%1d.html\"></iframe>")
            .arg(remote)));
    ASSERT_TRUE(wait_loaded(v, loaded));
    EXPECT_TRUE(loaded.takeFirst().at(0).toBool());
    QTest::qWait(300);  // time for any fetch to arrive
    EXPECT_EQ(connections, 0);
    EXPECT_EQ(ink(lite(v)), 0) << "nothing of the script or the head is drawn";
}

// The page grows with the screen: the zoom factor given, kept within readable bounds,
// scales the laid-out page and holds for every document loaded after it.
TEST_F(html_view_test, zoom_scales_every_page_within_bounds) {
    const QString wide = page("<div style=\"width: 900px; height: 700px\">x</div>");
    html_view plain;
    plain.place(QRect(0, 0, 600, 400));
    plain.load(wide);
    plain.attach(display.get());
    const QSize base = lite(plain)->content_size();
    ASSERT_GE(base.width(), 900);
    plain.dispose();

    struct zoom_case {
        double asked, used;
    } cases[] = {{1.0, 1.0}, {2.05, 2.05}, {0.47, html_view::min_zoom}, {9.0, html_view::max_zoom}};
    for (const zoom_case& c : cases) {
        html_view v;
        v.place(QRect(0, 0, 600, 400));
        v.set_zoom(c.asked);
        EXPECT_DOUBLE_EQ(v.zoom(), c.used) << c.asked;
        v.load(page("<p>first</p>"));
        v.attach(display.get());
        v.load(wide);
        EXPECT_DOUBLE_EQ(lite(v)->zoom(), c.used) << c.asked;
        EXPECT_NEAR(lite(v)->content_size().height(), base.height() * c.used, 2.0) << c.asked;
        EXPECT_NEAR(lite(v)->content_size().width(), base.width() * c.used, 2.0) << c.asked;
        v.dispose();
    }
}

// No scrollbars (a touch platform shows none), yet the page scrolls by the keys while
// it is shown, by the wheel and by dragging.
TEST_F(html_view_test, pages_show_no_scrollbars_and_still_scroll) {
    display->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(display.get()));
    html_view v;
    v.place(QRect(0, 0, 600, 400));
    v.load(page("<div style=\"width: 1200px; height: 3000px\">wide and long</div>"));
    v.attach(display.get());
    lite_html::view* view = lite(v);
    EXPECT_FALSE(view->verticalScrollBar()->isVisible());
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible());

    QTest::keyClick(display.get(), Qt::Key_PageDown);
    EXPECT_GT(view->scroll_position().y(), 100) << "Page Down";
    QTest::keyClick(display.get(), Qt::Key_Right);
    EXPECT_GT(view->scroll_position().x(), 0) << "Right";
    QTest::keyClick(display.get(), Qt::Key_Home);
    EXPECT_EQ(view->scroll_position().y(), 0) << "Home";
    QTest::keyClick(display.get(), Qt::Key_End);
    EXPECT_EQ(view->scroll_position().y(),
              view->content_size().height() - view->viewport()->height())
        << "End";
    QTest::keyClick(display.get(), Qt::Key_Home);

    const QPoint at(300, 200);
    QWheelEvent wheel(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -240),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view->viewport(), &wheel);
    EXPECT_GT(view->scroll_position().y(), 0) << "wheel";

    // A finger drags the page up and to the left: it scrolls down and right.
    const QPoint start = view->scroll_position();
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(400, 300));
    QTest::mouseMove(view->viewport(), QPoint(350, 200));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(350, 200));
    EXPECT_EQ(view->scroll_position(), start + QPoint(50, 100)) << "drag";

    // Hidden, the page takes no keys: they are the app's again.
    v.detach();
    const QPoint kept = view->scroll_position();
    QTest::keyClick(display.get(), Qt::Key_End);
    EXPECT_EQ(view->scroll_position(), kept);
}
