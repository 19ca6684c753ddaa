// The platform's own floor for start-up: a bare Qt Widgets window holding one HTML view
// of the build's engine that loads the start-up solution page. Prints "ready" once the
// page has loaded and the window has painted, then quits.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>

#include "core/page.hpp"
#include "core/solver.hpp"
#include "platform/application.hpp"
#include "platform/html_view.hpp"
#include "settings/themes.hpp"

namespace {
class window : public QWidget {
public:
    bool loaded = false;
    bool reported = false;

protected:
    void paintEvent(QPaintEvent*) override {
        if (loaded && !reported) {
            reported = true;
            std::puts("ready");
            std::fflush(stdout);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
    }
};
}  // namespace

int main(int argc, char** argv) {
    // A bare Qt start: no names, no fonts of ours.
    quotivo::platform::application app(argc, argv);

    const quotivo::solve_input in = quotivo::start_example();
    const auto solved = quotivo::calculate(in, quotivo::solve_settings{});
    const auto head =
        quotivo::update_header_font(std::string(quotivo::mga_color[1].btnovercolor), 2);
    const auto doc = quotivo::page_document(solved.mg_result, head);

    window w;
    w.resize(1024, 768);
    quotivo::platform::html_view view;
    view.place(QRect(0, 300, 1024, 426));
    QObject::connect(&view, &quotivo::platform::html_view::loaded, &w, [&w](bool) {
        w.loaded = true;
        w.update();
    });
    view.load(QString::fromStdString(doc));
    view.attach(&w);
    w.show();
    return app.exec();
}
