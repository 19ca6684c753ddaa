#pragma once
// The product's own start (as app/main.cpp does it), for helpers that then act on
// the screen instead of waiting for a person.
#include <QApplication>
#include <QElapsedTimer>
#include <QtTest/QTest>
#include <cstdlib>
#include <memory>

#include "app/document_class.hpp"
#include "platform/application.hpp"

namespace bench_support {

// Offscreen unless a platform is named, with the product's name and fonts.
inline quotivo::platform::start_options product_start() {
    return {.where = quotivo::platform::display::offscreen_unless_named,
            .name = QStringLiteral("Quotivo"),
            .fonts = true};
}

// The rest of the product's names, once the application exists.
inline void name_application() {
    QApplication::setApplicationDisplayName(QStringLiteral("Quotivo"));
    QApplication::setDesktopFileName(QStringLiteral("quotivo"));
}

inline std::unique_ptr<quotivo::document_class> start_calculator() {
    auto doc = std::make_unique<quotivo::document_class>();
    doc->setWindowTitle(QStringLiteral("Quotivo"));
    doc->resize(1024, 768);
    doc->show();
    doc->enter_calculator_screen();
    return doc;
}

// Runs queued work: posted events, deferred deletions, paints.
inline void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Events until the view reports the page it was given last, or the time is up.
inline bool wait_for_page(quotivo::document_class& d, int timeout_ms) {
    const quotivo::document_state& st = d.state();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeout_ms) {
        if (st.calculator.result_webview && st.calculator.result_webview->load_finished())
            return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return st.calculator.result_webview && st.calculator.result_webview->load_finished();
}

// The key whose caption is `label`, pressed and released as a touch would.
inline bool press_key(quotivo::document_class& d, const QString& label) {
    for (auto& k : d.state().calculator.ma_btns) {
        if (!k || k->caption() != label) continue;
        QWidget* w = k;
        const QPoint c = w->rect().center();
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, c);
        if (k) QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, c);
        return true;
    }
    return false;
}

}  // namespace bench_support
