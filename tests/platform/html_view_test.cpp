// The HTML view's contract, held by every page engine built: one view widget at a time,
// kept across rebuilds and really gone when disposed, static pages only, zoom within
// bounds, no scrollbars yet scrolled by keys and wheel.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/html_view.hpp"
#include "platform/html_view_engine.hpp"
#include "platform/lite_html/engine.hpp"
#if QUOTIVO_WEB_ENGINE
#include "platform/web_engine.hpp"
#endif
#include "shown_window.hpp"

using quotivo::platform::html_view;
using quotivo::platform::html_view_engine;

namespace {

std::vector<std::string> engines_built() {
    std::vector<std::string> names = {"litehtml"};
#if QUOTIVO_WEB_ENGINE
    names.push_back("webengine");
#endif
    return names;
}

html_view_engine* engine_named(const std::string& name) {
#if QUOTIVO_WEB_ENGINE
    if (name == "webengine") return quotivo::platform::web_engine_module();
#endif
    return name == "litehtml" ? &quotivo::platform::lite_html::light_engine() : nullptr;
}

// The web engine answers from its renderer, a frame or more later.
bool eventually(const std::function<bool()>& test, int ms = 10000) {
    QElapsedTimer t;
    t.start();
    for (;;) {
        if (test()) return true;
        if (t.elapsed() > ms) return false;
        QTest::qWait(10);
    }
}

// The display is the fixture's window.
class html_view_test : public quotivo::test::window_fixture<::testing::TestWithParam<std::string>> {
protected:
    html_view_engine* engine = nullptr;
    void SetUp() override {
        engine = engine_named(GetParam());
        ASSERT_NE(engine, nullptr) << GetParam() << " cannot be loaded";
        html_view::use_engine(engine);
        show_window(QSize(600, 400));
    }
    void TearDown() override {
        window_fixture::TearDown();
        html_view::use_engine(nullptr);
    }
    bool web() const { return GetParam() == "webengine"; }
    // Every load is announced after the caller's turn, also by an engine that lays the
    // page out at once (whose load_finished() is true at once).
    static bool wait_loaded(html_view&, QSignalSpy& spy) {
        return !spy.isEmpty() || spy.wait(20000);
    }
};

QString page(const QString& body) {
    return QStringLiteral(
               "<!DOCTYPE html><html><head><title>start</title></head>"
               "<body style=\"margin: 0; background: #ffffff\">%1</body></html>")
        .arg(body);
}

// Whether the view's widget shows anything but its background, as a grab sees it.
bool drawn(QWidget* w) {
    const QImage img = w->grab().toImage();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) return true;
    return false;
}

}  // namespace

TEST_P(html_view_test, attach_shows_the_document_in_place_and_detach_keeps_it) {
    html_view v;
    v.setObjectName("result_webview");
    v.place(QRect(0, 100, 600, 250));
    v.load(page("<p style=\"font-size: 40px\">1/2</p>"));
    EXPECT_EQ(v.widget(), nullptr);  // no view until shown
    QSignalSpy loaded(&v, &html_view::loaded);
    v.attach(window.get());
    ASSERT_NE(v.widget(), nullptr);
    EXPECT_TRUE(html_view::is_view(v.widget()));
    EXPECT_TRUE(engine->is_view(v.widget()));
    EXPECT_EQ(v.widget()->parentWidget(), window.get());
    EXPECT_EQ(v.widget()->geometry(), QRect(0, 100, 600, 250));
    EXPECT_EQ(v.widget()->objectName(), "result_webview");
    ASSERT_TRUE(wait_loaded(v, loaded));
    EXPECT_TRUE(loaded.takeFirst().at(0).toBool());
    EXPECT_TRUE(v.load_finished());
    EXPECT_TRUE(v.attached());
    EXPECT_TRUE(eventually([&] { return drawn(v.widget()); })) << "the text is drawn";

    QWidget* same = v.widget();
    v.detach();
    EXPECT_FALSE(v.attached());
    EXPECT_FALSE(same->isVisible());
    v.attach(window.get());
    EXPECT_EQ(v.widget(), same);
    EXPECT_TRUE(v.attached());
}

// Every rebuild disposes of its html_view and makes a new one. The view inside goes
// off the display at once and is handed to the next one with its page: views never
// pile up, and (with the web engine) no renderer is started again.
TEST_P(html_view_test, dispose_hides_the_view_and_the_next_view_takes_it) {
    QPointer<QWidget> first;
    for (int round = 0; round < 3; ++round) {
        auto v = std::make_unique<html_view>(window.get());
        v->setObjectName("result_webview");
        v->place(QRect(0, 0, 300, 200 + round));
        QSignalSpy loaded(v.get(), &html_view::loaded);
        const int height = 1000 + 500 * round;
        v->load(page(
            QStringLiteral("<div style=\"height: %1px\">round %2</div>").arg(height).arg(round)));
        v->attach(window.get());
        ASSERT_TRUE(wait_loaded(*v, loaded)) << round;
        EXPECT_TRUE(loaded.takeFirst().at(0).toBool()) << round;
        if (round == 0) first = v->widget();
        EXPECT_EQ(v->widget(), first.data()) << round;
        EXPECT_EQ(v->widget()->geometry(), QRect(0, 0, 300, 200 + round)) << round;
        EXPECT_EQ(v->widget()->objectName(), "result_webview") << round;
        EXPECT_TRUE(eventually([&] { return v->content_size().height() == height; }))
            << "the new document, not the last one: " << v->content_size().height();
        QWidget* view = v->widget();
        v->detach();
        v->dispose();
        EXPECT_EQ(v->widget(), nullptr);
        EXPECT_FALSE(v->attached());
        EXPECT_FALSE(view->isVisible()) << "off the display at once";
        EXPECT_TRUE(view->objectName().isEmpty()) << "no look-up by name finds the kept view";
        v.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(html_view::views_in(window.get()), 1) << round;
    }

    // Handed the page it already shows (a turn of the device), the view is not loaded
    // again: it keeps the place scrolled to, and still says its page is there.
    const QString tall = page(QStringLiteral("<div style=\"height: 3000px\">tall</div>"));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // A view given the tall page on the display, as a rebuild hands it over.
    const auto hand_over = [&](html_view& v) {
        v.place(QRect(0, 0, 300, 100));
        v.load(tall);
        v.attach(window.get());
    };
    html_view same(window.get());
    QSignalSpy same_loaded(&same, &html_view::loaded);
    hand_over(same);
    ASSERT_TRUE(wait_loaded(same, same_loaded));
    ASSERT_TRUE(eventually([&] { return same.content_size().height() == 3000; }));
    QTest::keyClick(window.get(), Qt::Key_PageDown);
    ASSERT_TRUE(eventually([&] { return same.scroll_position().y() > 0; }));
    const int scrolled = same.scroll_position().y();
    same.dispose();
    html_view again(window.get());
    QSignalSpy loaded(&again, &html_view::loaded);
    hand_over(again);
    ASSERT_TRUE(wait_loaded(again, loaded));
    EXPECT_TRUE(loaded.takeFirst().at(0).toBool());
    QTest::qWait(100);
    EXPECT_EQ(again.scroll_position().y(), scrolled);
    again.dispose();
}

// Two views shown at once each have their own; once both are gone only one is kept.
TEST_P(html_view_test, at_most_one_view_is_kept) {
    auto a = std::make_unique<html_view>();
    auto b = std::make_unique<html_view>();
    a->attach(window.get());
    b->attach(window.get());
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
    EXPECT_EQ(html_view::views_in(window.get()), 1);
    EXPECT_FALSE(kept->isVisible());
}

// A cold engine is started once the display has painted and the loop is idle: not
// before (the start shows the screen first), and then only once. It warms where the
// display's html_view is placed, at its zoom, with the sample page, beneath what the
// display shows and taking no keys, and is hidden once warm. An engine without a cold
// start makes no view: it paints the sample once off the screen, so that the first page
// does not meet its fonts first.
TEST_P(html_view_test, warm_up_makes_a_cold_engine_s_view_after_the_first_paint) {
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
    EXPECT_EQ(html_view::views_in(fresh.get()), 0) << "nothing before the first paint";

    fresh->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fresh.get()));
    if (!engine->needs_warm_up()) {
        QTest::qWait(100);
        EXPECT_EQ(html_view::views_in(fresh.get()), 0) << "no view to warm";
        EXPECT_EQ(samples, 1) << "the sample painted off the screen, once";
        return;
    }
    ASSERT_TRUE(eventually([&] { return html_view::views_in(fresh.get()) == 1; }, 5000));
    QWidget* warm = nullptr;
    for (QWidget* w : fresh->findChildren<QWidget*>())
        if (html_view::is_view(w)) warm = w;
    ASSERT_NE(warm, nullptr);
    EXPECT_EQ(warm->geometry(), QRect(10, 20, 300, 200));
    EXPECT_DOUBLE_EQ(engine->zoom(warm), 1.5);
    // Seen on the turn it was made: the warm-up's loads end on later turns.
    ASSERT_TRUE(warm->isVisible()) << "shown while it warms";
    EXPECT_EQ(fresh->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).first(), warm)
        << "beneath everything";
    EXPECT_FALSE(warm->isEnabled());
    for (QAction* a : warm->actions()) EXPECT_FALSE(a->isEnabled()) << "no scroll keys";
    EXPECT_TRUE(eventually([&] { return !warm->isVisible(); })) << "hidden once warm";
    EXPECT_EQ(samples, 1);
    EXPECT_TRUE(warm->isEnabled());
    for (QAction* a : warm->actions()) EXPECT_TRUE(a->isEnabled());

    html_view::warm_up(fresh.get());  // armed once only
    fresh->update();
    QTest::qWait(50);
    EXPECT_EQ(html_view::views_in(fresh.get()), 1);

    html_view v;
    QSignalSpy loaded(&v, &html_view::loaded);
    v.load(page("<p>warm</p>"));
    v.attach(fresh.get());
    EXPECT_EQ(v.widget(), warm) << "the first page goes into the warm view";
    ASSERT_TRUE(wait_loaded(v, loaded));
    EXPECT_TRUE(loaded.takeFirst().at(0).toBool());
    v.dispose();
}

TEST_P(html_view_test, the_display_going_first_leaves_no_dangling_view) {
    auto v = std::make_unique<html_view>();
    v->attach(window.get());
    ASSERT_NE(v->widget(), nullptr);
    window.reset();
    EXPECT_EQ(v->widget(), nullptr);
    v->dispose();  // nothing left to dispose of
}

TEST_P(html_view_test, documents_over_two_megabytes_are_refused) {
    html_view v;
    v.attach(window.get());
    QSignalSpy loaded(&v, &html_view::loaded);
    const QString small = page("<p>kept</p>");
    v.load(small);
    ASSERT_TRUE(wait_loaded(v, loaded));
    loaded.clear();

    struct refused_case {
        const char* what;
        QString document;
        bool web_only;
    } cases[] = {
        {"2 MB of plain letters", page(QString(2 * 1024 * 1024, QLatin1Char('a'))), false},
        // The web engine's data URL percent-encodes these: three bytes each.
        {"800 kB that encode to 2.4 MB", page(QString(800 * 1024, QLatin1Char('<'))), true},
    };
    for (const refused_case& c : cases) {
        if (c.web_only && !web()) continue;
        v.load(c.document);
        ASSERT_TRUE(loaded.count() == 1 || loaded.wait(1000)) << c.what;
        EXPECT_FALSE(loaded.takeFirst().at(0).toBool()) << c.what;
        EXPECT_EQ(v.document(), small) << c.what;
    }
}

// The engines run no scripts and fetch nothing: a page's scripts, images, style sheets
// and frames neither run nor reach out.
TEST_P(html_view_test, pages_run_no_scripts_and_fetch_nothing_remote) {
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
    v.attach(window.get());
    QSignalSpy loaded(&v, &html_view::loaded);
    v.load(page(QStringLiteral("<p>short</p>"
                               "<script>document.write('<div style=\"height: 5000px\"></div>');"
                               "</script>"
                               "<img src=\"%1a.png\"><link rel=\"stylesheet\" href=\"%1b.css\">"
                               "<style>@import url(\"%1c.css\");</style>"
                               "<iframe src=\"%1d.html\"></iframe>")
                    .arg(remote)));
    ASSERT_TRUE(wait_loaded(v, loaded));
    EXPECT_TRUE(loaded.takeFirst().at(0).toBool());
    QTest::qWait(300);  // time for any fetch to arrive, and for a script's page to be laid out
    EXPECT_EQ(connections, 0);
    EXPECT_LT(v.content_size().height(), 1000) << "the script did not run";
}

// The page grows with the screen: the zoom factor given, kept within readable bounds,
// scales the laid-out page and holds for every document loaded after it.
TEST_P(html_view_test, zoom_scales_every_page_within_bounds) {
    const QString wide = page("<div style=\"width: 900px; height: 700px\">x</div>");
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
        v.attach(window.get());
        ASSERT_TRUE(wait_loaded(v, loaded)) << c.asked;
        loaded.clear();
        v.load(wide);
        ASSERT_TRUE(wait_loaded(v, loaded)) << c.asked;
        EXPECT_NEAR(v.view_zoom(), c.used, 1e-6) << c.asked;
        EXPECT_TRUE(eventually([&] {
            return std::abs(v.content_size().height() - 700 * c.used) <= 2.0 &&
                   std::abs(v.content_size().width() - 900 * c.used) <= 2.0;
        })) << c.asked
            << ": " << v.content_size().width() << " x " << v.content_size().height();
        v.dispose();
    }
}

// No scrollbars (a touch platform shows none), yet the page scrolls by the keys while
// it is shown, and by the wheel; hidden, it leaves the keys to the app.
TEST_P(html_view_test, pages_show_no_scrollbars_and_still_scroll) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    html_view v;
    v.place(QRect(0, 0, 600, 400));
    QSignalSpy loaded(&v, &html_view::loaded);
    v.load(page("<div style=\"width: 1200px; height: 3000px\">wide and long</div>"));
    v.attach(window.get());
    ASSERT_TRUE(wait_loaded(v, loaded));
    ASSERT_TRUE(eventually([&] { return v.content_size().height() == 3000; }));
    // Whatever the view shows of the page, no scroll bar takes a pixel of it.
    EXPECT_TRUE(eventually([&] {
        const QImage img = v.widget()->grab().toImage();
        return img.pixelColor(img.width() - 3, img.height() / 2) == QColor(Qt::white) &&
               img.pixelColor(img.width() / 2, img.height() - 3) == QColor(Qt::white);
    })) << "no scroll bars";

    const auto scrolled = [&](auto&& test) {
        return eventually([&] { return test(v.scroll_position()); }, 5000);
    };
    QTest::keyClick(window.get(), Qt::Key_PageDown);
    EXPECT_TRUE(scrolled([](QPoint p) { return p.y() > 100; })) << "Page Down";
    QTest::keyClick(window.get(), Qt::Key_Right);
    EXPECT_TRUE(scrolled([](QPoint p) { return p.x() > 0; })) << "Right";
    QTest::keyClick(window.get(), Qt::Key_End);
    EXPECT_TRUE(scrolled([](QPoint p) { return p.y() >= 3000 - 400 - 1; })) << "End";
    QTest::keyClick(window.get(), Qt::Key_Home);
    EXPECT_TRUE(scrolled([](QPoint p) { return p.y() == 0; })) << "Home";

    // The wheel goes to the widget the engine draws into.
    QWidget* surface = v.widget()->focusProxy() ? v.widget()->focusProxy() : v.widget();
    if (auto* area = qobject_cast<QAbstractScrollArea*>(v.widget())) surface = area->viewport();
    const QPoint at(300, 200);
    QWheelEvent wheel(at, surface->mapToGlobal(at), QPoint(), QPoint(0, -240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(surface, &wheel);
    EXPECT_TRUE(scrolled([](QPoint p) { return p.y() > 0; })) << "wheel";

    // Hidden, the page takes no keys: they are the app's again.
    QTest::qWait(100);
    v.detach();
    const QPoint kept = v.scroll_position();
    QTest::keyClick(window.get(), Qt::Key_End);
    QTest::qWait(100);
    EXPECT_EQ(v.scroll_position(), kept);
}

// Without scroll bars, a page that goes on past an edge fades out there into its own
// background (here not white), the cues following the scroll at every zoom; a page that fits
// has none.
TEST_P(html_view_test, a_fade_marks_each_edge_the_page_goes_on_past) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const QColor canvas(0xb4, 0xb4, 0xb4);
    struct cue_case {
        double zoom;
        int width, height;  // of the black block, in CSS pixels
        bool long_page;
    } cases[] = {{1.0, 1200, 1000, true}, {2.0, 600, 400, true},   {1.0, 600, 400, false},
                 {2.0, 300, 200, false},  {1.25, 480, 320, false}, {0.75, 1200, 800, true}};
    for (const cue_case& c : cases) {
        const std::string at = std::to_string(c.width) + " x " + std::to_string(c.height) +
                               " at zoom " + std::to_string(c.zoom);
        html_view v;
        v.place(QRect(0, 0, 600, 400));
        v.set_zoom(c.zoom);
        QSignalSpy loaded(&v, &html_view::loaded);
        v.load(QStringLiteral("<!DOCTYPE html><html><body style=\"margin: 0; background: "
                              "#b4b4b4\"><div style=\"width: %1px; height: %2px; background: "
                              "#000000\"></div></body></html>")
                   .arg(c.width)
                   .arg(c.height));
        v.attach(window.get());
        ASSERT_TRUE(wait_loaded(v, loaded)) << at;
        const QSize content(int(std::lround(c.width * c.zoom)),
                            int(std::lround(c.height * c.zoom)));
        ASSERT_TRUE(eventually([&] { return v.content_size() == content; }))
            << at << ": " << v.content_size().width() << " x " << v.content_size().height();
        const QSize shown(600, 400);
        // Whether each edge's middle shows the canvas (a cue) and the page 40 px in is black.
        const auto cues_at = [&](Qt::Edges cued) {
            const QImage img = v.widget()->grab().toImage();
            if (img.size() != shown) return false;
            const auto is = [&](QPoint p, bool cue) {
                const QColor px = img.pixelColor(p);
                // The last pixel of the fade is nearly the canvas, far from white.
                return cue ? std::abs(px.red() - canvas.red()) <= 16 &&
                                 std::abs(px.blue() - canvas.blue()) <= 16
                           : qGray(px.rgb()) < 32;
            };
            const int w = shown.width(), h = shown.height();
            return is({w - 1, h / 2}, bool(cued & Qt::RightEdge)) &&
                   is({0, h / 2}, bool(cued & Qt::LeftEdge)) &&
                   is({w / 2, h - 1}, bool(cued & Qt::BottomEdge)) &&
                   is({w / 2, 0}, bool(cued & Qt::TopEdge)) && is({w - 41, h / 2}, false) &&
                   is({40, h / 2}, false) && is({w / 2, h - 41}, false) && is({w / 2, 40}, false);
        };
        if (!c.long_page) {
            EXPECT_TRUE(eventually([&] { return cues_at({}); }, 3000)) << at << ": no cue";
            v.dispose();
            continue;
        }
        EXPECT_TRUE(eventually([&] { return cues_at(Qt::RightEdge | Qt::BottomEdge); }))
            << at << ": right and bottom at the start";
        QTest::keyClick(window.get(), Qt::Key_End);
        for (int i = 0; i < 20; ++i) QTest::keyClick(window.get(), Qt::Key_Right);
        const QPoint end(content.width() - shown.width(), content.height() - shown.height());
        EXPECT_TRUE(eventually([&] {
            const QPoint p = v.scroll_position();
            return std::abs(p.x() - end.x()) <= 1 && std::abs(p.y() - end.y()) <= 1;
        })) << at
            << ": scrolled to " << v.scroll_position().x() << ", " << v.scroll_position().y();
        EXPECT_TRUE(eventually([&] { return cues_at(Qt::LeftEdge | Qt::TopEdge); }))
            << at << ": left and top at the end";
        v.dispose();
    }
}

// Whatever the engine needs it is given on the command line: the environment, which every
// program the app starts (the mail program, the browser for a link) inherits, stays as the
// app was given it.
TEST_P(html_view_test, showing_a_page_writes_nothing_to_the_environment) {
    const auto environment = [] {
        std::vector<std::string> vars;
        for (char** e = environ; *e; ++e) vars.emplace_back(*e);
        std::sort(vars.begin(), vars.end());
        return vars;
    };
    const std::vector<std::string> given = environment();
    html_view v;
    QSignalSpy loaded(&v, &html_view::loaded);
    v.load(page("<p>1/2</p>"));
    v.attach(window.get());
    ASSERT_TRUE(wait_loaded(v, loaded));
    const std::vector<std::string> now = environment();
    std::vector<std::string> added, gone;
    std::set_difference(now.begin(), now.end(), given.begin(), given.end(),
                        std::back_inserter(added));
    // Chromium's GL start sets this one for Mesa on its own; nothing the app could pass.
    std::erase_if(added, [](const std::string& v) { return v.starts_with("force_s3tc_enable="); });
    std::set_difference(given.begin(), given.end(), now.begin(), now.end(),
                        std::back_inserter(gone));
    EXPECT_TRUE(added.empty()) << "set: " << ::testing::PrintToString(added);
    EXPECT_TRUE(gone.empty()) << "removed: " << ::testing::PrintToString(gone);
}

INSTANTIATE_TEST_SUITE_P(each_engine, html_view_test, ::testing::ValuesIn(engines_built()),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });
