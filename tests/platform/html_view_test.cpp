// The HTML view: one web view at a time, really gone when disposed, static pages only.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QWebEnginePage>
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

QString page(const QString& body) {
    return QStringLiteral("<!DOCTYPE html><html><head><title>start</title></head><body>%1</body></html>").arg(body);
}

}  // namespace

TEST_F(html_view_test, attach_shows_the_document_in_place_and_detach_keeps_it) {
    html_view v;
    v.setObjectName("result_webview");
    v.place(QRect(0, 100, 600, 250));
    v.load(page("<p>1/2</p>"));
    EXPECT_EQ(v.widget(), nullptr);   // no web view until shown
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

// Every rebuild disposes of the view and makes a new one: the old view and its page
// must really go, or memory grows with every rotation.
TEST_F(html_view_test, dispose_deletes_the_web_view_and_its_page) {
    for (int round = 0; round < 3; ++round) {
        auto v = std::make_unique<html_view>(display.get());
        v->place(QRect(0, 0, 300, 200));
        QSignalSpy loaded(v.get(), &html_view::loaded);
        v->load(page(QStringLiteral("<p>round %1</p>").arg(round)));
        v->attach(display.get());
        ASSERT_TRUE(wait_loaded(*v, loaded)) << round;
        QPointer<QWidget> view = v->widget();
        QPointer<QWebEnginePage> pg = static_cast<QWebEngineView*>(v->widget())->page();
        ASSERT_TRUE(view && pg);

        v->detach();
        v->dispose();
        EXPECT_EQ(v->widget(), nullptr);
        EXPECT_FALSE(v->attached());
        EXPECT_FALSE(view->isVisible()) << "off the display at once";
        v.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(view.isNull()) << round;
        EXPECT_TRUE(pg.isNull()) << round;
        EXPECT_TRUE(display->findChildren<QWebEngineView*>().isEmpty()) << round;
    }
}

TEST_F(html_view_test, the_display_going_first_leaves_no_dangling_view) {
    auto v = std::make_unique<html_view>();
    v->attach(display.get());
    ASSERT_NE(v->widget(), nullptr);
    display.reset();
    EXPECT_EQ(v->widget(), nullptr);
    v->dispose();   // nothing left to dispose of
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
    QTest::qWait(300);   // time for any fetch to arrive
    EXPECT_EQ(connections, 0);
    EXPECT_EQ(static_cast<QWebEngineView*>(v.widget())->title(), "start");
}
