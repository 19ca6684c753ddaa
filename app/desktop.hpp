#pragma once
// What a desktop asks of the app beyond the calculator itself: a command line, an id and
// an icon the launcher knows, and one steady window that fits the screen and comes back
// where it was left.
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace quotivo::desktop {

// The desktop file's id: the launcher, the icon and the store metadata carry it.
inline constexpr const char* app_id = "example.quotivo.Quotivo";

enum class orientation { remembered, portrait, landscape };

struct launch_options {
    QString lang;  // a system language code, empty: the system's
    orientation turn = orientation::remembered;
    QString storage;  // empty: the platform's storage directory
};

// The parsed command line. When exit_code is set, the app prints `out` (to stdout) or
// `err` (to stderr) and exits with it, before any window or display is needed.
struct command_line {
    std::optional<int> exit_code;
    QString out, err;
    launch_options options;
};
// args as argv, the program first. A QCoreApplication may or may not exist.
command_line parse_command_line(const QStringList& args);
// Prints the answer of a command line that ends the program; its exit status, 3 when the
// answer could not be written.
int answer_command_line(const command_line& cl);

// After the QApplication, before the first window: names and desktop file id.
void set_identity();

// The window icon: the installed one when the theme has it, else the picture carried
// in the binary. Looking through the icon theme takes longer than drawing the first
// frame, and only the task bar shows the icon, so the program sets it once its
// window has painted its first frame (platform::after_first_paint).
void set_window_icon();

// The smallest window at which every control is still big enough to read and press.
QSize minimum_size();

// Where the window opens: `remembered` when it fits whole on one of the screens' available
// areas (`screens`, the primary first) and is no smaller than the minimum; else the design
// proportions of the orientation, as large as fit on the primary screen, centred there.
// A forced orientation turns a remembered window of the other one.
QRect start_geometry(const QList<QRect>& screens, orientation turn,
                     std::optional<QRect> remembered);

// The small window file: beside the settings file when a storage directory is given,
// else in the user's configuration directory. Never the settings file itself.
QString window_file(const QString& storage);
// Read and written as the settings file is: a regular file of its own, never through a link,
// the head of it only, replaced whole or not at all.
std::optional<QRect> load_window_geometry(const QString& file);  // nullopt when absent or damaged
QString save_window_geometry(const QString& file, const QRect& geometry);  // empty, or why not

// Before the first show: size and place the window, and make its native surface one that
// the web view can draw into, so that the first web view does not replace the window.
void prepare_window(QWidget& top, const launch_options& options);
// Once the screen is entered: the geometry is written back when the application quits,
// after the settings file (whose handler the screen attached first).
void remember_window(QWidget& top, const launch_options& options);

// Turning the device: the window swaps its sides where it stands. What would not fit on
// its screen any more is made smaller in the same proportions, or moved only as far as
// needed to stay on the screen.
void turn_window(QWidget& top);

// The window's own commands, in its context menu: Ctrl+R turns it (turn_window). They
// are named in the interface language that `language` gives when the menu opens.
void add_window_actions(QWidget& top, std::function<int()> language);
// Names them in language lang, the key written as the language's keycaps name it.
void name_window_actions(QWidget& top, int lang);

}  // namespace quotivo::desktop
