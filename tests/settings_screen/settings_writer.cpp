// A child for the crash test: starts the app on the given storage directory and
// writes the settings and the history again and again, through the Settings tab and directly,
// until it is killed.
#include <QApplication>
#include <QString>
#include <cstdio>
#include <cstdlib>

#include "app/document_class.hpp"
#include "driver.hpp"
#include "platform/application.hpp"

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    quotivo::platform::application app(
        argc, argv, {.where = quotivo::platform::display::offscreen_unless_named});

    quotivo::drive::options o;
    o.storage = QString::fromLocal8Bit(argv[1]);
    quotivo::drive::driver d(o);
    QString out, error;
    // One solved entry, which the history saves below repeat up to the full 25.
    if (!d.step(QStringLiteral("key ="), &out, &error) ||
        !d.step(QStringLiteral("tap btn_info"), &out, &error) ||
        !d.step(QStringLiteral("tap btn_settings"), &out, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const quotivo::history_entry entry = d.doc()->state().results.ma_mg_history.value(0);
    const auto save_history = [&d, &entry](unsigned n) {
        quotivo::document_class* doc = d.doc();
        if (!doc) return;
        doc->set_history_for_test(QVector<quotivo::history_entry>(int(n % 26), entry));
        doc->save_history();
    };
    save_history(1);
    std::printf("ready\n");
    std::fflush(stdout);
    for (unsigned i = 0;; ++i) {
        d.step(QStringLiteral("tap btncolor_%1_0").arg(i % 7), &out, &error);
        d.step(QStringLiteral("tap btn_settings"), &out, &error);
        for (int k = 0; k < 50 && d.doc(); ++k) {
            d.step(QStringLiteral("choose btn_DecimalPlaces %1").arg((i + k) % 9), &out, &error);
            d.doc()->save_dat();
            save_history(i + k);
        }
    }
}
