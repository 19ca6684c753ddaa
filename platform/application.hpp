#pragma once
// The Qt start every process of ours that shows widgets makes, in one place.
#include <QApplication>
#include <QString>
#include <QTemporaryFile>

namespace quotivo::platform {

// Where the widgets are shown.
enum class display {
    as_named,                      // the platform QT_QPA_PLATFORM names, or the desktop's
    offscreen_unless_named,        // offscreen when QT_QPA_PLATFORM names none
    large_offscreen_unless_named,  // a large offscreen screen, unless another platform is named
    large_offscreen,               // a large offscreen screen, whatever is named
};

struct start_options {
    display where = display::as_named;
    QString name = QString();     // the application name, when not empty
    QString version = QString();  // the application version, when not empty
    bool fonts = false;           // register the embedded fonts
};

// Before the QApplication: the web engine's sandbox off when running as root (it refuses to
// start there with it on; nobody else needs it off), the display chosen, and the contexts
// shared as the web engine asks. Then the QApplication, its name and version and the fonts.
// Offscreen, a large screen keeps opened lists from being squeezed to fit 800 x 600.
class application {
public:
    application(int& argc, char** argv, const start_options& options = {});
    application(const application&) = delete;
    application& operator=(const application&) = delete;

    int exec() { return QApplication::exec(); }

private:
    struct prepared {
        prepared(display where, QTemporaryFile& screen_config);
    };
    QTemporaryFile screen_config_;  // read when the QApplication starts
    prepared prepared_;
    QApplication app_;
};

}  // namespace quotivo::platform
