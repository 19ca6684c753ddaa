#pragma once
// The Qt start every process of ours that shows widgets makes, in one place.
#include <QApplication>
#include <QByteArray>
#include <QString>
#include <QTemporaryFile>
#include <vector>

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
    // The web engine builds its page's tree for screen readers (the web engine build only).
    bool page_tree = false;
};

// Before the QApplication: the display chosen. Then the QApplication, its name and version
// and the fonts. Offscreen, a large screen keeps opened lists from being squeezed to fit
// 800 x 600. In the web engine build also the contexts shared as the web engine asks, and
// its flags on the QApplication's command line, where the engine reads them and the
// programs the app starts do not inherit them: no optimising script tiers, and, when
// running as root (it refuses to start there otherwise), no sandbox.
class application {
public:
    application(int& argc, char** argv, const start_options& options = {});
    application(const application&) = delete;
    application& operator=(const application&) = delete;

    int exec() { return QApplication::exec(); }

    // The web engine's flags the QApplication is given after the command line `given`
    // (none without the web engine).
    static QStringList engine_arguments(const QStringList& given, bool page_tree);

private:
    struct prepared {
        prepared(const start_options& options, QTemporaryFile& screen_config, int& argc,
                 char**& argv, std::vector<QByteArray>& store, std::vector<char*>& pointers);
    };
    QTemporaryFile screen_config_;  // read when the QApplication starts
    std::vector<QByteArray> arg_store_;
    std::vector<char*> arg_pointers_;
    int argc_ = 0;
    char** argv_ = nullptr;
    prepared prepared_;
    QApplication app_;
};

}  // namespace quotivo::platform
