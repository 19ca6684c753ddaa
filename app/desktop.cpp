// The app on a desktop: command line, identity, and the one top-level window.
#include "app/desktop.hpp"

#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#if QUOTIVO_WEB_ENGINE
#include <QOpenGLWidget>
#endif
#include <QPointer>
#include <QScreen>
#include <QStandardPaths>
#include <QWidget>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/key_table.hpp"
#include "core/quoted_text.hpp"
#include "platform/stored_file.hpp"
#include "settings/interface_texts.hpp"
#include "settings/messages.hpp"

// The icon carried in the binary; a resource in a static library is registered by hand.
static void init_icon_resources() { Q_INIT_RESOURCE(icon); }

namespace quotivo::desktop {

namespace {

constexpr int kDesignLong = 1024, kDesignShort = 768;
// The smallest phone the layout is drawn for is 320 wide; below that keys and texts get
// too small to press and read.
constexpr int kMinimumSide = 320;

// Options Qt itself reads from the command line; they pass through to the QApplication.
struct qt_option {
    const char* name;
    bool value;
};
constexpr qt_option kQtOptions[] = {
    {"platform", true},        {"platformpluginpath", true},
    {"platformtheme", true},   {"plugin", true},
    {"display", true},         {"name", true},
    {"style", true},           {"stylesheet", true},
    {"qwindowgeometry", true}, {"qwindowicon", true},
    {"qwindowtitle", true},    {"session", true},
    {"reverse", false},        {"widgetcount", false},
    {"nograb", false},         {"dograb", false},
    {"sync", false},
};

bool known_language(const QString& code) {
    if (code.size() < 2) return false;
    const std::string c = code.toStdString();
    return language_from_code(c) != 1 || code.startsWith(QLatin1String("en"));
}

QStringList language_codes() {
    return {"cs", "en", "ru", "de", "fr", "es", "pt", "da", "nl", "it", "fi",
            "el", "tr", "ja", "ko", "no", "nb", "nn", "sv", "zh", "pl"};
}

// Names the window's actions just before its context menu is built from them.
class menu_namer : public QObject {
public:
    menu_namer(QWidget* top, std::function<int()> language)
        : QObject(top), top_(top), language_(std::move(language)) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == top_ && e->type() == QEvent::ContextMenu) name_window_actions(*top_, language_());
        return false;
    }

private:
    QWidget* top_;
    std::function<int()> language_;
};

QString shown(const QString& outside) {
    return QString::fromStdString(quoted_text(outside.toStdString()));
}

// --help-all: the options Qt reads itself, which pass through to it.
QString qt_options_help() {
    QString text = QStringLiteral("\nOptions Qt reads itself (see the Qt documentation):\n ");
    int column = 1;
    for (const auto& q : kQtOptions) {
        const QString o = QStringLiteral(" -%1%2").arg(QString::fromLatin1(q.name),
                                                       q.value ? QStringLiteral(" <value>") : "");
        if (column + o.size() > 79) {
            text += QStringLiteral("\n ");
            column = 1;
        }
        text += o;
        column += int(o.size());
    }
    return text + QStringLiteral(
                      "\n  --webEngineArgs <args>  the rest of the command line goes "
                      "to the web engine\n");
}

}  // namespace

void add_window_actions(QWidget& top, std::function<int()> language) {
    auto* rotate = new QAction(&top);
    rotate->setObjectName(QStringLiteral("rotate"));
    rotate->setShortcut(QKeySequence(window_rotate_key));
    rotate->setShortcutContext(Qt::WindowShortcut);
    // The key is written into the text, in the names of the language's keycaps.
    rotate->setShortcutVisibleInContextMenu(false);
    QObject::connect(rotate, &QAction::triggered, &top, [&top] { turn_window(top); });
    top.addAction(rotate);
    top.setContextMenuPolicy(Qt::ActionsContextMenu);
    top.installEventFilter(new menu_namer(&top, language));
    name_window_actions(top, language());
}

void name_window_actions(QWidget& top, int lang) {
    for (QAction* a : top.actions()) {
        if (a->objectName() != QLatin1String("rotate")) continue;
        const std::string_view item = rotate_item(lang);
        const QString text = QString::fromUtf8(item.data(), qsizetype(item.size())) +
                             QLatin1Char('\t') + key_text(lang, window_rotate_key);
        if (a->text() != text) a->setText(text);
    }
}

int answer_command_line(const command_line& cl) {
    std::fputs(cl.err.toLocal8Bit().constData(), stderr);
    std::fputs(cl.out.toLocal8Bit().constData(), stdout);
    // An answer that did not reach its reader (a full disk, a closed output) is no success.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        const int e = errno;
        std::fprintf(stderr, "quotivo: write error: %s\n",
                     e != 0 ? std::strerror(e) : "output lost");
        return 3;
    }
    return cl.exit_code.value_or(0);
}

command_line parse_command_line(const QStringList& args) {
    command_line result;
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Quotivo, a fraction calculator that shows every step of the solution."));
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption lang(
        QStringLiteral("lang"),
        QStringLiteral("Start in this language (a code such as de, pt_BR or zh_CN; one of %1) "
                       "instead of the system's or the one last chosen in Settings. It is kept "
                       "for the next start, as a choice in Settings would be.")
            .arg(language_codes().join(QLatin1Char(' '))),
        QStringLiteral("code"));
    const QCommandLineOption portrait(
        QStringLiteral("portrait"),
        QStringLiteral("Start in portrait: a window taller than wide."));
    const QCommandLineOption landscape(
        QStringLiteral("landscape"),
        QStringLiteral("Start in landscape: a window wider than tall."));
    const QCommandLineOption storage(
        QStringLiteral("storage"),
        QStringLiteral("Keep the settings file and the window's place in this directory."),
        QStringLiteral("dir"));
    parser.addOptions({lang, portrait, landscape, storage});
    for (const auto& q : kQtOptions) {
        QCommandLineOption o(QString::fromLatin1(q.name));
        if (q.value) o.setValueName(QStringLiteral("value"));
        o.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(o);
    }

    // What follows --webEngineArgs belongs to the web engine.
    QStringList own = args;
    const qsizetype engine = own.indexOf(QStringLiteral("--webEngineArgs"));
    if (engine >= 0) own = own.mid(0, engine);

    // Whatever came from outside is printed back quoted and harmless to a terminal.
    // The program's own name stays bare unless it holds something to escape.
    const QString typed = QFileInfo(args.value(0, QStringLiteral("quotivo"))).fileName();
    const QString name =
        shown(typed) == QLatin1Char('"') + typed + QLatin1Char('"') ? typed : shown(typed);
    auto fail = [&](const QString& why) {
        result.exit_code = 2;
        result.err = QStringLiteral("%1: %2\nTry '%1 --help'.\n").arg(name, why);
        return result;
    };
    if (!parser.parse(own)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (unknown.isEmpty()) return fail(parser.errorText());
        return fail(QStringLiteral("unknown option %1").arg(shown(unknown.first())));
    }
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        result.exit_code = 0;
        result.out = parser.helpText();
        // The program's name as the user typed it, with or without an application object.
        const qsizetype eol = result.out.indexOf(QLatin1Char('\n'));
        result.out.replace(0, eol, QStringLiteral("Usage: %1 [options]").arg(name));
        if (parser.isSet(QStringLiteral("help-all"))) result.out += qt_options_help();
        return result;
    }
    if (parser.isSet(version)) {
        result.exit_code = 0;
        result.out = QStringLiteral("%1 %2\n").arg(name, QCoreApplication::applicationVersion());
        return result;
    }
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("unexpected argument %1")
                        .arg(shown(parser.positionalArguments().first())));
    if (parser.isSet(portrait) && parser.isSet(landscape))
        return fail(QStringLiteral("--portrait and --landscape exclude each other"));
    if (parser.isSet(lang)) {
        const QString code = parser.value(lang);
        if (!known_language(code))
            return fail(QStringLiteral("unknown language %1 (one of %2)")
                            .arg(shown(code), language_codes().join(QLatin1Char(' '))));
        result.options.lang = code;
    }
    if (parser.isSet(storage)) {
        const QString dir = parser.value(storage);
        if (dir.isEmpty()) return fail(QStringLiteral("--storage needs a directory"));
        result.options.storage = QDir(dir).absolutePath();
    }
    if (parser.isSet(portrait)) result.options.turn = orientation::portrait;
    if (parser.isSet(landscape)) result.options.turn = orientation::landscape;
    return result;
}

void set_identity() {
    QApplication::setApplicationName(QStringLiteral("Quotivo"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quotivo"));
    // Docks and task bars match the window to its launcher by this id.
    QApplication::setDesktopFileName(QString::fromLatin1(app_id));
}

void set_window_icon() {
    init_icon_resources();
    QIcon icon = QIcon::fromTheme(QString::fromLatin1(app_id));
    if (icon.isNull())
        icon = QIcon(QStringLiteral(":/icons/%1.svg").arg(QString::fromLatin1(app_id)));
    QApplication::setWindowIcon(icon);
}

QSize minimum_size() { return {kMinimumSide, kMinimumSide}; }

namespace {

// Room for the window manager's frame and title bar. A start and a turn fit the same room, so
// that --portrait and a turn to portrait give the same upright size.
QSize room_on(const QRect& area) { return {area.width() * 95 / 100, area.height() * 90 / 100}; }

// The size, made smaller in its proportions when the room is too small for it.
QSize fitted(QSize size, const QSize& room) {
    if (size.width() > room.width() || size.height() > room.height())
        size = size.scaled(room, Qt::KeepAspectRatio);
    return size.expandedTo(minimum_size());
}

// What the last turn did, kept on the window: turning back gives the size it came from.
constexpr const char* kTurnedFrom = "quotivo_turned_from";
constexpr const char* kTurnedTo = "quotivo_turned_to";

}  // namespace

QRect start_geometry(const QList<QRect>& screens, orientation turn,
                     std::optional<QRect> remembered) {
    const QSize min = minimum_size();
    if (remembered && turn != orientation::remembered) {
        const bool wide = remembered->width() > remembered->height();
        if (wide != (turn == orientation::landscape))
            remembered = QRect(remembered->topLeft(), remembered->size().transposed());
    }
    if (remembered && remembered->width() >= min.width() && remembered->height() >= min.height()) {
        for (const QRect& s : screens)
            if (s.contains(*remembered)) return *remembered;
    }

    const QSize design = turn == orientation::portrait ? QSize(kDesignShort, kDesignLong)
                                                       : QSize(kDesignLong, kDesignShort);
    if (screens.isEmpty()) return QRect(QPoint(0, 0), design);
    const QRect area = screens.first();
    QRect r(QPoint(0, 0), fitted(design, room_on(area)));
    r.moveCenter(area.center());
    return r;
}

QString window_file(const QString& storage) {
    const QString dir = storage.isEmpty()
                            ? QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
                            : storage;
    return dir + QStringLiteral("/window.ini");
}

namespace {
// The file holds four numbers in a few dozen bytes; the head of a damaged one is enough.
constexpr qint64 kWindowFileLimit = 64 * 1024;
constexpr const char* kWindowKeys[4] = {"x", "y", "width", "height"};
}  // namespace

std::optional<QRect> load_window_geometry(const QString& file) {
    platform::remove_stale_temporaries(file);
    QByteArray bytes;
    if (platform::read_stored_file(file, kWindowFileLimit, bytes) != platform::stored_read::read)
        return std::nullopt;
    // The [window] group of an INI file, as written below (and by the versions before).
    std::optional<int> v[4];
    bool in_window = false;
    for (QByteArray line : bytes.split('\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#')) continue;
        if (line.startsWith('[')) {
            in_window = line == "[window]";
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (!in_window || eq < 0) continue;
        const QByteArray key = line.left(eq).trimmed();
        for (int i = 0; i < 4; ++i) {
            if (key != kWindowKeys[i] || v[i]) continue;
            bool ok = false;
            const int n = line.mid(eq + 1).trimmed().toInt(&ok);
            if (!ok) return std::nullopt;
            v[i] = n;
        }
    }
    for (const auto& n : v)
        if (!n) return std::nullopt;
    if (*v[2] <= 0 || *v[3] <= 0) return std::nullopt;
    return QRect(*v[0], *v[1], *v[2], *v[3]);
}

QString save_window_geometry(const QString& file, const QRect& g) {
    const QByteArray text = QStringLiteral("[window]\nheight=%1\nwidth=%2\nx=%3\ny=%4\n")
                                .arg(g.height())
                                .arg(g.width())
                                .arg(g.x())
                                .arg(g.y())
                                .toLatin1();
    return platform::write_stored_file(file, text);
}

void prepare_window(QWidget& top, const launch_options& options) {
    QList<QRect> screens;
    if (QScreen* primary = QGuiApplication::primaryScreen())
        screens << primary->availableGeometry();
    for (QScreen* s : QGuiApplication::screens())
        if (s != QGuiApplication::primaryScreen()) screens << s->availableGeometry();

    const QString file = window_file(options.storage);
    top.setMinimumSize(minimum_size());
    top.setGeometry(start_geometry(screens, options.turn, load_window_geometry(file)));

#if QUOTIVO_WEB_ENGINE
    // The web view draws through OpenGL. A window made for plain raster drawing is torn
    // down and made anew, at a new place and with a new id, once such a child appears in
    // it; a GL child that exists before the window does gives it the right surface from
    // the start. It is never shown. Platforms without windows of their own draw no GL.
    // The light view paints with QPainter: the default build has no GL at all.
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal")) {
        auto* surface = new QOpenGLWidget(&top);
        surface->setObjectName(QStringLiteral("gl_surface"));
        surface->setAttribute(Qt::WA_DontShowOnScreen);
        surface->hide();
    }
#endif
}

void remember_window(QWidget& top, const launch_options& options) {
    const QString file = window_file(options.storage);
    QPointer<QWidget> window(&top);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &top, [window, file] {
        if (!window) return;
        const QString failed = save_window_geometry(
            file, window->isMaximized() || window->isFullScreen() ? window->normalGeometry()
                                                                  : window->geometry());
        if (failed.isEmpty()) return;
        const QString dir = QFileInfo(file).absolutePath();
        platform::say_storage_problem(
            dir, QByteArray::fromStdString("quotivo: the window's place will not be kept in " +
                                           quoted_text(dir.toStdString(), 200) + ": " +
                                           failed.toStdString() + "\n"));
    });
}

void turn_window(QWidget& top) {
    const QRect client = top.geometry();
    // Back from a turn that had to make the window smaller, the size it had before it: turning
    // twice gives back the start, unless the window was resized in between.
    const QSize from = top.property(kTurnedFrom).toSize();
    const QSize to = top.property(kTurnedTo).toSize();
    const bool back = to.isValid() && client.size() == to;
    QSize size = back ? from : client.size().transposed();
    QScreen* screen = top.screen();
    if (!screen) {
        top.setProperty(kTurnedFrom, client.size());
        top.setProperty(kTurnedTo, size);
        top.resize(size);
        return;
    }
    const QRect avail = screen->availableGeometry();
    // The frame the window manager draws around the client area.
    const QRect frame = top.frameGeometry();
    const QMargins margins(client.left() - frame.left(), client.top() - frame.top(),
                           frame.right() - client.right(), frame.bottom() - client.bottom());
    const QRect inner = avail.marginsRemoved(margins);
    // Where it came from it fitted whole; a new size gets the room a start would give it.
    size = fitted(size, back ? inner.size() : room_on(avail).boundedTo(inner.size()));
    QRect next(client.topLeft(), size);
    if (next.right() > inner.right()) next.moveRight(inner.right());
    if (next.bottom() > inner.bottom()) next.moveBottom(inner.bottom());
    if (next.left() < inner.left()) next.moveLeft(inner.left());
    if (next.top() < inner.top()) next.moveTop(inner.top());
    top.setProperty(kTurnedFrom, client.size());
    top.setProperty(kTurnedTo, next.size());
    if (next.topLeft() == client.topLeft()) top.resize(next.size());
    else top.setGeometry(next);
}

}  // namespace quotivo::desktop
