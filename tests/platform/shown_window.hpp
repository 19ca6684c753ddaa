#pragma once
// A shown top-level window for the widgets under test, so touches and keys route as on
// screen; after each test it is gone, with what it left to delete later.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <memory>

namespace quotivo::test {

template <typename Base = ::testing::Test>
struct window_fixture : Base {
    std::unique_ptr<QWidget> window;
    void SetUp() override { show_window(QSize(400, 300)); }
    void TearDown() override {
        window.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

protected:
    void show_window(QSize size) {
        window = std::make_unique<QWidget>();
        window->resize(size);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
};

}  // namespace quotivo::test
