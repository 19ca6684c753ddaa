// The HTML view: one web view at a time, really gone when disposed, static pages only.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <memory>

#include "platform/html_view.hpp"

using quotivo::platform::html_view;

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
    static bool wait_loaded(html_view& v, QSignalSpy& spy) {
        return v.load_finished() || spy.wait(20000);
    }
};

// Asks the page, beside its own (disabled) scripts.
QVariant ask(QWidget* view, const QString& script) {
    QVariant answer;
    bool done = false;
    static_cast<QWebEngineView*>(view)->page()->runJavaScript(
        script, QWebEngineScript::ApplicationWorld, [&](const QVariant& v) {
            answer = v;
            done = true;
        });
    QElapsedTimer t;
    t.start();
    while (!done && t.elapsed() < 10000) QTest::qWait(5);
    return answer;
}

QString page(const QString& body) {
    return QStringLiteral(
               "<!DOCTYPE html><html><head><title>start</title></head><body>%1</body></html>")
        .arg(body);
}

}  // namespace

TEST_F(html_view_test, attach_shows_the_document_in_place_and_detach_keeps_it) {
    html_view v;
    v.setObjectName("result_webview");
    v.place(QRect(0, 100, 600, 250));
    v.load(page("<p>1/2</p>"));
    EXPECT_EQ(v.widget(), nullptr);  // no web view until shown
    QSignalSpy loaded(&v, &html_view::loaded);
    v.attach(display.get());
    ASSERT_NE(v.widget(), nullptr);
    EXPECT_EQ(v.widget()->parentWidget(), display.get());
    EXPECT_EQ(v.widget()->geometry(), QRect(0, 100, 600, 250));
    EXPECT_EQ(v.widget()->objectName(), "result_webview");
    ASSERT_TRUE(wait_loaded(v, loaded));
    EXPECT_TRUE(loaded.takeFirst().at(0).toBool());
    EXPECT_TRUE(v.attached());

    QWidget* same = v.widget();
    v.detach();
    EXPECT_FALSE(v.attached());
    EXPECT_FALSE(same->isVisible());
    v.attach(display.get());
    EXPECT_EQ(v.widget(), same);
    EXPECT_TRUE(v.attached());
}

// Every rebuild disposes of its html_view and makes a new one. The web view inside
// goes off the display at once and is handed to the next one, page and renderer
// with it: the rebuild starts no web engine process and nothing piles up.
TEST_F(html_view_test, dispose_hides_the_web_view_and_the_next_view_takes_it) {
    QPointer<QWidget> first_view;
    QPointer<QWebEnginePage> first_page;
    for (int round = 0; round < 3; ++round) {
        auto v = std::make_unique<html_view>(display.get());
        v->setObjectName("result_webview");
        v->place(QRect(0, 0, 300, 200 + round));
        QSignalSpy loaded(v.get(), &html_view::loaded);
        v->load(page(QStringLiteral("<p>round %1</p>").arg(round))
                    .replace("start", QStringLiteral("round %1").arg(round)));
        v->attach(display.get());
        ASSERT_TRUE(wait_loaded(*v, loaded)) << round;
        EXPECT_TRUE(loaded.takeFirst().at(0).toBool()) << round;
        auto* view = static_cast<QWebEngineView*>(v->widget());
        ASSERT_TRUE(view && view->page()) << round;
        if (round == 0) {
            first_view = view;
            first_page = view->page();
        }
        EXPECT_EQ(view, first_view.data()) << round;
        EXPECT_EQ(view->page(), first_page.data()) << round;
        EXPECT_EQ(view->geometry(), QRect(0, 0, 300, 200 + round)) << round;
        EXPECT_EQ(view->objectName(), "result_webview") << round;
        EXPECT_EQ(view->title(), QStringLiteral("round %1").arg(round))
            << "the new document, not the last one";

        v->detach();
        v->dispose();
        EXPECT_EQ(v->widget(), nullptr);
        EXPECT_FALSE(v->attached());
        EXPECT_FALSE(view->isVisible()) << "off the display at once";
        EXPECT_TRUE(view->objectName().isEmpty()) << "no look-up by name finds the kept view";
        v.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(display->findChildren<QWebEngineView*>().size(), 1) << round;
        EXPECT_EQ(display->findChildren<QWebEnginePage*>().size(), 1) << round;
    }

    // Handed the page it already shows (a turn of the device), the view is not
    // loaded again, and still says its page is there.
    html_view same(display.get());
    QSignalSpy loaded(&same, &html_view::loaded);
    QSignalSpy started(first_view.data(), SIGNAL(loadStarted()));
    same.load(page(QStringLiteral("<p>round 2</p>")).replace("start", QStringLiteral("round 2")));
    same.attach(display.get());
    ASSERT_EQ(same.widget(), first_view.data());
    ASSERT_TRUE(wait_loaded(same, loaded));
    EXPECT_TRUE(loaded.takeFirst().at(0).toBool());
    EXPECT_EQ(started.count(), 0);
    same.load(page("<p>other</p>"));
    ASSERT_TRUE(wait_loaded(same, loaded));
    EXPECT_EQ(started.count(), 1) << "a different page is loaded";
}

// Two views shown at once each have their own web view; once both are gone only one
// is kept.
TEST_F(html_view_test, at_most_one_web_view_is_kept) {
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
    EXPECT_EQ(display->findChildren<QWebEngineView*>().size(), 1);
    EXPECT_FALSE(kept->isVisible());
}

// The engine is started once the display has painted and the loop is idle: not
// before (the start shows the screen first), and then only once. It warms where the
// display's html_view is placed, at its zoom, with the sample page, beneath what the
// display shows and taking no keys, and is hidden once warm.
TEST_F(html_view_test, warm_up_makes_the_web_view_after_the_first_paint) {
    auto fresh = std::make_unique<QWidget>();
    fresh->resize(400, 300);
    auto* cover = new QWidget(fresh.get());
    cover->setGeometry(0, 0, 400, 300);
    auto* owner = new html_view(fresh.get());
    owner->set_zoom(1.5);
    owner->place(QRect(10, 20, 300, 200));
    int samples = 0;
    html_view::warm_up(fresh.get(), [&samples] {
        ++samples;
        return page("<p>sample</p>");
    });
    QCoreApplication::processEvents();
    EXPECT_TRUE(fresh->findChildren<QWebEngineView*>().isEmpty())
        << "nothing before the first paint";

    fresh->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fresh.get()));
    QElapsedTimer t;
    t.start();
    while (fresh->findChildren<QWebEngineView*>().isEmpty() && t.elapsed() < 5000) QTest::qWait(5);
    ASSERT_EQ(fresh->findChildren<QWebEngineView*>().size(), 1);
    QWebEngineView* warm = fresh->findChildren<QWebEngineView*>().first();
    EXPECT_EQ(warm->geometry(), QRect(10, 20, 300, 200));
    EXPECT_DOUBLE_EQ(warm->zoomFactor(), 1.5);
    if (warm->isVisible()) {
        EXPECT_EQ(fresh->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).first(), warm)
            << "beneath everything";
        EXPECT_FALSE(warm->isEnabled());
        for (QAction* a : warm->actions()) EXPECT_FALSE(a->isEnabled()) << "no scroll keys";
    }
    while (warm->isVisible() && t.elapsed() < 10000) QTest::qWait(5);
    EXPECT_FALSE(warm->isVisible()) << "hidden once warm";
    EXPECT_EQ(samples, 1);
    EXPECT_TRUE(warm->isEnabled());
    for (QAction* a : warm->actions()) EXPECT_TRUE(a->isEnabled());

    html_view::warm_up(fresh.get());  // armed once only
    fresh->update();
    QTest::qWait(50);
    EXPECT_EQ(fresh->findChildren<QWebEngineView*>().size(), 1);

    html_view v;
    QSignalSpy loaded(&v, &html_view::loaded);
    v.load(page("<p>warm</p>"));
    v.attach(fresh.get());
    EXPECT_EQ(v.widget(), warm) << "the first page goes into the warm view";
    ASSERT_TRUE(wait_loaded(v, loaded));
    EXPECT_TRUE(loaded.takeFirst().at(0).toBool());
    v.dispose();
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

    // Plain letters travel unencoded; 2 MB of them does not fit with the URL's head.
    v.load(page(QString(2 * 1024 * 1024, QLatin1Char('a'))));
    ASSERT_EQ(loaded.count(), 1);
    EXPECT_FALSE(loaded.takeFirst().at(0).toBool());
    EXPECT_EQ(v.document(), small);
    // Characters that are percent-encoded count three times.
    v.load(page(QString(800 * 1024, QLatin1Char('<'))));
    ASSERT_EQ(loaded.count(), 1);
    EXPECT_FALSE(loaded.takeFirst().at(0).toBool());
    EXPECT_EQ(v.document(), small);
}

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
    v.attach(display.get());
    QSignalSpy loaded(&v, &html_view::loaded);
    v.load(page(QStringLiteral("<script>document.title = 'script ran';</script>"
                               "<img src=\"%1a.png\"><link rel=\"stylesheet\" href=\"%1b.css\">"
                               "<iframe src=\"%1c.html\"></iframe>")
                    .arg(remote)));
    ASSERT_TRUE(wait_loaded(v, loaded));
    EXPECT_TRUE(loaded.takeFirst().at(0).toBool());
    QTest::qWait(300);  // time for any fetch to arrive
    EXPECT_EQ(connections, 0);
    EXPECT_EQ(static_cast<QWebEngineView*>(v.widget())->title(), "start");
}

// The page grows with the screen: the zoom factor given, kept within readable
// bounds, holds for every document loaded after it.
TEST_F(html_view_test, zoom_scales_every_page_within_bounds) {
    struct zoom_case {
        double asked, used;
    } cases[] = {{1.0, 1.0}, {2.05, 2.05}, {0.47, html_view::min_zoom}, {9.0, html_view::max_zoom}};
    for (const zoom_case& c : cases) {
        html_view v;
        v.place(QRect(0, 0, 600, 400));
        v.set_zoom(c.asked);
        EXPECT_DOUBLE_EQ(v.zoom(), c.used) << c.asked;
        QSignalSpy loaded(&v, &html_view::loaded);
        v.load(page("<p>first</p>"));
        v.attach(display.get());
        ASSERT_TRUE(wait_loaded(v, loaded)) << c.asked;
        loaded.clear();
        v.load(page("<p>second</p>"));
        ASSERT_TRUE(wait_loaded(v, loaded)) << c.asked;
        auto* view = static_cast<QWebEngineView*>(v.widget());
        EXPECT_NEAR(view->zoomFactor(), c.used, 1e-6) << c.asked;
        // CSS pixels across the 600-pixel view.
        EXPECT_NEAR(ask(view, "window.innerWidth").toDouble(), 600 / c.used, 1.0) << c.asked;
        v.dispose();
    }
}

// No classic scrollbars (a touch platform shows none), yet the page scrolls by the
// keys while it is shown, and by the wheel.
TEST_F(html_view_test, pages_show_no_scrollbars_and_still_scroll) {
    display->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(display.get()));
    html_view v;
    v.place(QRect(0, 0, 600, 400));
    QSignalSpy loaded(&v, &html_view::loaded);
    v.load(page(
        "<div style=\"width: 200%; height: 3000px; background: #fbfbfb\">wide and long</div>"));
    v.attach(display.get());
    ASSERT_TRUE(wait_loaded(v, loaded));
    QWidget* view = v.widget();
    EXPECT_EQ(ask(view, "window.innerWidth - document.documentElement.clientWidth").toInt(), 0);
    EXPECT_EQ(ask(view, "window.innerHeight - document.documentElement.clientHeight").toInt(), 0);

    auto scrolled = [&](const char* axis, auto&& test) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 5000) {
            if (test(ask(view, QString::fromLatin1(axis)).toDouble())) return true;
            QTest::qWait(20);
        }
        return false;
    };
    QTest::keyClick(display.get(), Qt::Key_PageDown);
    EXPECT_TRUE(scrolled("window.scrollY", [](double y) { return y > 100; })) << "Page Down";
    QTest::keyClick(display.get(), Qt::Key_Right);
    EXPECT_TRUE(scrolled("window.scrollX", [](double x) { return x > 0; })) << "Right";
    QTest::keyClick(display.get(), Qt::Key_Home);
    EXPECT_TRUE(scrolled("window.scrollY", [](double y) { return y == 0; })) << "Home";

    // The wheel goes to the widget the engine draws into.
    QWidget* surface = view->focusProxy() ? view->focusProxy() : view;
    const QPoint at(300, 200);
    QWheelEvent wheel(at, surface->mapToGlobal(at), QPoint(), QPoint(0, -240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(surface, &wheel);
    EXPECT_TRUE(scrolled("window.scrollY", [](double y) { return y > 0; })) << "wheel";

    // Hidden, the page takes no keys: they are the app's again.
    v.detach();
    const double y = ask(view, "window.scrollY").toDouble();
    QTest::keyClick(display.get(), Qt::Key_End);
    QTest::qWait(100);
    EXPECT_EQ(ask(view, "window.scrollY").toDouble(), y);
}
