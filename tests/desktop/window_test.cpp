// The app's one window on a real X server: it keeps its native window, place and size
// through the first solution, a rotation and a visit to the settings; it fits the screen
// at any scale; it carries the icon and the class its launcher names. Run by under_x.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <cstdlib>
#include <functional>
#include <tuple>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include "app/desktop.hpp"
#include "app/document_class.hpp"
#include "file_size_limit.hpp"
#include "platform/application.hpp"
#include "platform/first_paint.hpp"
#include "platform/system_services.hpp"
#include "platform/text_format.hpp"

// Sizes in messages as W x H.
void PrintTo(const QSize& s, std::ostream* os) { *os << s.width() << " x " << s.height(); }

namespace {

using quotivo::document_class;
using quotivo::platform::skinned_button;

bool window_manager() { return qEnvironmentVariable("QUOTIVO_NO_WM") != QLatin1String("1"); }

// Events flow until the window has stood still for a while (the window manager frames
// and places it in its own time), or the time is up.
void settle(QWidget& w, int still_ms = 400, int limit_ms = 8000) {
    QElapsedTimer total, still;
    total.start();
    still.start();
    QRect last = w.frameGeometry();
    WId id = w.winId();
    while (total.elapsed() < limit_ms && still.elapsed() < still_ms) {
        QTest::qWait(20);
        if (w.frameGeometry() != last || w.winId() != id) {
            last = w.frameGeometry();
            id = w.winId();
            still.restart();
        }
    }
}

// What the X server itself says of a window, by id.
QString xprop(WId id, const char* atom) {
    QProcess p;
    p.start(QStringLiteral("xprop"),
            {QStringLiteral("-id"), QString::number(id), QString::fromLatin1(atom)});
    p.waitForFinished(10000);
    return QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
}

skinned_button* visible_button(document_class& doc, const QString& name) {
    for (auto* b : doc.findChildren<skinned_button*>(name))
        if (b->isVisible()) return b;
    return nullptr;
}

// Every key shown is whole on the window, and some are shown.
void expect_keys_on_window(document_class& doc) {
    int shown = 0;
    for (auto* b : doc.findChildren<skinned_button*>()) {
        if (!b->isVisible()) continue;
        ++shown;
        EXPECT_TRUE(doc.rect().contains(b->geometry())) << b->objectName().toStdString();
    }
    EXPECT_GT(shown, 0) << "no key shown";
}

struct app_window {
    QTemporaryDir storage;
    document_class* doc = nullptr;

    explicit app_window(
        quotivo::desktop::orientation turn = quotivo::desktop::orientation::remembered,
        const std::function<void(const QString&)>& before_start = {},
        const std::function<void(document_class&)>& watch = {}) {
        if (before_start) before_start(storage.path());
        quotivo::platform::system::set_storage_dir(storage.path());
        quotivo::desktop::launch_options o;
        o.storage = storage.path();
        o.turn = turn;
        doc = new document_class;
        doc->setWindowTitle(QStringLiteral("Quotivo"));
        quotivo::desktop::prepare_window(*doc, o);
        quotivo::platform::after_first_paint(
            *doc, quotivo::desktop::set_window_icon);  // as the program does
        if (watch) watch(*doc);
        doc->enter_calculator_screen();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(doc));
        settle(*doc);
    }
    ~app_window() {
        doc->close();
        delete doc;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    struct seen {
        WId id;
        QPoint place;
        QSize size;
    };
    seen now() const { return {doc->winId(), doc->geometry().topLeft(), doc->size()}; }

    void press(const QString& name) {
        skinned_button* b = visible_button(*doc, name);
        ASSERT_NE(b, nullptr) << name.toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void wait_for_page() {
        EXPECT_TRUE(QTest::qWaitFor(
            [this] {
                return doc->state().calculator.result_webview &&
                       doc->state().calculator.result_webview->load_finished();
            },
            20000));
        settle(*doc);
    }
};

TEST(DesktopWindow, KeepsItsNativeWindowAndPlaceThroughSolutionRotationAndSettings) {
    app_window w;
    const auto start = w.now();
    ASSERT_TRUE(xprop(start.id, "WM_NAME").contains(QStringLiteral("Quotivo")));
    // The light view paints with QPainter: no GL surface, hidden or not, in that build.
    const auto gl_children = [&w] {
        int n = 0;
        for (QObject* o : w.doc->findChildren<QObject*>()) n += o->inherits("QOpenGLWidget");
        return n;
    };
    if (QUOTIVO_HTML_LITE) {
        EXPECT_EQ(gl_children(), 0);
        EXPECT_EQ(w.doc->windowHandle()->surfaceType(), QSurface::RasterSurface);
    }

    w.press(QStringLiteral("15"));  // "="
    w.wait_for_page();
    ASSERT_FALSE(w.doc->state().screen_layout.mg_keyboard) << "the solution is in front";
    auto after = w.now();
    EXPECT_EQ(after.id, start.id) << "the first web view replaced the window";
    EXPECT_EQ(after.place, start.place);
    EXPECT_EQ(after.size, start.size);
    EXPECT_FALSE(xprop(start.id, "WM_NAME").contains(QStringLiteral("BadWindow")))
        << "the X server no longer knows the first window";

    // A turn swaps the sides where the window stands, and turning back restores it.
    const QRect avail = w.doc->screen()->availableGeometry();
    // Small enough to turn in place on a 640 x 512 screen (1280 x 1024 at twice the scale).
    w.doc->setGeometry(QRect(avail.topLeft() + QPoint(40, 40), QSize(428, 321)));
    settle(*w.doc);
    const auto small = w.now();
    ASSERT_EQ(small.size, QSize(428, 321));
    quotivo::desktop::turn_window(*w.doc);
    settle(*w.doc);
    w.wait_for_page();
    after = w.now();
    EXPECT_EQ(after.id, start.id);
    EXPECT_EQ(after.place, small.place);
    EXPECT_EQ(after.size, QSize(321, 428));
    EXPECT_EQ(w.doc->state().display.mg_orientation, 0);
    quotivo::desktop::turn_window(*w.doc);
    settle(*w.doc);
    after = w.now();
    EXPECT_EQ(after.place, small.place);
    EXPECT_EQ(after.size, small.size);

    // To the settings screen and back.
    w.press(QStringLiteral("btn_info"));
    settle(*w.doc);
    ASSERT_EQ(w.doc->state().display.m_screen, quotivo::screen_kind::settings);
    w.press(QStringLiteral("btn_ok"));
    settle(*w.doc);
    ASSERT_EQ(w.doc->state().display.m_screen, quotivo::screen_kind::calculator);
    w.press(QStringLiteral("15"));
    w.wait_for_page();
    after = w.now();
    EXPECT_EQ(after.id, start.id);
    EXPECT_EQ(after.place, small.place);
    EXPECT_EQ(after.size, small.size);
    if (QUOTIVO_HTML_LITE) {
        EXPECT_EQ(gl_children(), 0) << "after a solution, a turn and a settings visit";
        EXPECT_EQ(w.doc->windowHandle()->surfaceType(), QSurface::RasterSurface);
    }
}

// What the window holds at the moments of its first appearance: mapped (shown), first
// exposed by the X server, first painted.
class first_frame_watch : public QObject {
public:
    explicit first_frame_watch(document_class& doc) : QObject(&doc), doc_(doc) {
        qApp->installEventFilter(this);
    }
    ~first_frame_watch() override { qApp->removeEventFilter(this); }

    // "" until the moment came; then "built" or what was missing.
    QString at_show, at_expose, at_paint;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == &doc_ && e->type() == QEvent::Show && at_show.isEmpty()) at_show = held();
        if (o == &doc_ && e->type() == QEvent::Paint && at_paint.isEmpty()) at_paint = held();
        if (e->type() == QEvent::Expose && o == doc_.windowHandle() &&
            doc_.windowHandle()->isExposed() && at_expose.isEmpty())
            at_expose = held();
        return false;
    }

private:
    // The calculator is there when every key exists, will be shown with the window and
    // lies whole inside it at a real size.
    QString held() const {
        if (!doc_.state().display.mg_done) return QStringLiteral("no screen built");
        if (doc_.state().calculator.ma_btns.size() != 16)
            return QStringLiteral("%1 keys").arg(doc_.state().calculator.ma_btns.size());
        int laid_out = 0;
        for (const auto& k : doc_.state().calculator.ma_btns) {
            if (!k || !k->isVisibleTo(&doc_)) continue;
            const QRect g = k->geometry();
            laid_out += !g.isEmpty() && doc_.rect().contains(g);
        }
        // One place of the key table is empty and draws no key.
        if (laid_out < 15) return QStringLiteral("%1 keys laid out").arg(laid_out);
        return QStringLiteral("built");
    }
    document_class& doc_;
};

// The window is mapped with the calculator already built in it: its first frame is the
// calculator, not an empty window waiting for the build.
TEST(DesktopWindow, TheFirstFrameAfterTheMapHoldsTheCalculator) {
    first_frame_watch* watch = nullptr;
    app_window w(quotivo::desktop::orientation::remembered, {},
                 [&watch](document_class& doc) { watch = new first_frame_watch(doc); });
    ASSERT_NE(watch, nullptr);
    EXPECT_EQ(watch->at_show, QStringLiteral("built")) << "when the window was mapped";
    EXPECT_EQ(watch->at_expose, QStringLiteral("built")) << "when the X server first exposed it";
    EXPECT_EQ(watch->at_paint, QStringLiteral("built")) << "at its first paint";
    // The screen shown is the one built for the size the window has.
    EXPECT_EQ(w.doc->state().display.m_built_size, w.doc->size());
    delete watch;
}

// A turn that would not fit on the screen any more keeps the window on it, whole.
TEST(DesktopWindow, ATurnStaysOnTheScreen) {
    app_window w;  // as large as fits in landscape
    const QRect avail = w.doc->screen()->availableGeometry();
    quotivo::desktop::turn_window(*w.doc);
    settle(*w.doc);
    EXPECT_TRUE(avail.contains(w.doc->frameGeometry()))
        << w.doc->frameGeometry().y() << " + " << w.doc->frameGeometry().height();
    EXPECT_LT(w.doc->width(), w.doc->height());
    EXPECT_EQ(w.doc->state().display.mg_orientation, 0);
    expect_keys_on_window(*w.doc);
}

// Turning twice gives back the size the window started with, however often, and the upright
// size a turn gives is the one a start in portrait gives.
TEST(DesktopWindow, TurningTwiceGivesBackTheStartAndAgreesWithAPortraitStart) {
    using quotivo::desktop::orientation;
    QSize upright;
    {
        app_window w;  // as large as fits in landscape: a turn must make it smaller
        const QSize start = w.doc->size();
        ASSERT_GT(start.width(), start.height());
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(round);
            quotivo::desktop::turn_window(*w.doc);
            settle(*w.doc);
            if (round == 0) upright = w.doc->size();
            EXPECT_EQ(w.doc->size(), upright) << "the upright size drifted";
            EXPECT_LT(w.doc->width(), w.doc->height());
            EXPECT_EQ(w.doc->state().display.mg_orientation, 0);
            quotivo::desktop::turn_window(*w.doc);
            settle(*w.doc);
            EXPECT_EQ(w.doc->size(), start) << "turning twice did not give back the start";
            EXPECT_EQ(w.doc->state().display.mg_orientation, 1);
        }
    }
    app_window portrait(orientation::portrait);
    EXPECT_EQ(portrait.doc->size(), upright) << "--portrait and a turn disagree";
}

// A turn builds the screen anew under a pointer that does not move: the control that comes
// to lie under it shows the look the pointer gives when it arrives there, with the keypad
// in front and with the solution in front.
TEST(DesktopWindow, AfterATurnTheControlUnderAStillPointerLooksAsWhenThePointerCame) {
    const auto look_of = [](const skinned_button& b) {
        const skinned_button::look l = b.current_look();
        return std::make_tuple(l.fill, l.opacity, l.border, l.border_width);
    };
    const auto rest_at = [](QPoint p, const std::function<bool()>& arrived) {
        QCursor::setPos(p);
        EXPECT_TRUE(QTest::qWaitFor(arrived, 5000)) << "the pointer did not get there";
    };
    for (const bool solution : {false, true}) {
        SCOPED_TRACE(solution ? "solution in front" : "keypad in front");
        app_window w;
        if (solution) {
            w.press(QStringLiteral("15"));  // "="
            w.wait_for_page();
        }
        const QRect wide = w.doc->geometry();
        quotivo::desktop::turn_window(*w.doc);
        settle(*w.doc);
        const auto away = [&w] {
            const QRect frame = w.doc->frameGeometry(), screen = w.doc->screen()->geometry();
            return frame.contains(screen.topLeft()) ? screen.bottomRight() : screen.topLeft();
        };
        // A button of the upright screen where the wide window stands too, with a look of
        // its own under the pointer.
        QString name;
        QPoint spot;
        for (auto* b : w.doc->findChildren<skinned_button*>()) {
            const QPoint c = b->mapToGlobal(b->rect().center());
            if (!b->isVisible() || !b->isEnabled() || b->objectName().isEmpty() ||
                !wide.contains(c) || w.doc->childAt(w.doc->mapFromGlobal(c)) != b)
                continue;
            rest_at(c, [b] { return b->underMouse(); });
            const auto over = look_of(*b);
            rest_at(away(), [b] { return !b->underMouse(); });
            if (over != look_of(*b)) {
                name = b->objectName();
                spot = c;
                break;
            }
        }
        ASSERT_FALSE(name.isEmpty()) << "no button where both windows stand";
        quotivo::desktop::turn_window(*w.doc);
        settle(*w.doc);
        rest_at(spot, [&] { return w.doc->underMouse(); });

        quotivo::desktop::turn_window(*w.doc);
        settle(*w.doc);
        skinned_button* b = visible_button(*w.doc, name);
        ASSERT_NE(b, nullptr) << name.toStdString();
        EXPECT_TRUE(b->underMouse()) << name.toStdString();
        const auto turned = look_of(*b);

        // Away from the window and back: the look a pointer gives by coming.
        rest_at(away(), [&] { return !b->underMouse(); });
        rest_at(spot, [&] { return b->underMouse(); });
        const auto came = look_of(*b);
        EXPECT_EQ(turned, came) << name.toStdString();
    }
}

TEST(DesktopWindow, FitsTheScreenInEitherOrientation) {
    using quotivo::desktop::orientation;
    for (const orientation turn : {orientation::landscape, orientation::portrait}) {
        app_window w(turn);
        const QRect avail = w.doc->screen()->availableGeometry();
        const QRect frame = w.doc->frameGeometry();
        EXPECT_TRUE(avail.contains(frame))
            << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
            << frame.height() << " on " << avail.width() << "x" << avail.height();
        const bool wide = w.doc->width() > w.doc->height();
        EXPECT_EQ(wide, turn == orientation::landscape);
        EXPECT_EQ(w.doc->state().display.mg_orientation, wide ? 1 : 0);
        // The design proportions: 4:3 within a pixel of rounding.
        const int longer = qMax(w.doc->width(), w.doc->height());
        const int shorter = qMin(w.doc->width(), w.doc->height());
        EXPECT_LE(qAbs(longer * 3 - shorter * 4), 4) << longer << "x" << shorter;
        expect_keys_on_window(*w.doc);
    }
}

TEST(DesktopWindow, ComesBackWhereItWasLeft) {
    QTemporaryDir storage;
    const QString file = quotivo::desktop::window_file(storage.path());
    QRect left;
    {
        app_window w;
        const QRect avail = w.doc->screen()->availableGeometry();
        w.doc->setGeometry(QRect(avail.topLeft() + QPoint(30, 40), QSize(330, 400)));
        settle(*w.doc);
        left = w.doc->geometry();
        // Written when the application quits; every window of this test writes its own file.
        quotivo::desktop::launch_options o;
        o.storage = storage.path();
        quotivo::desktop::remember_window(*w.doc, o);
        settle(*w.doc);
        ASSERT_TRUE(QMetaObject::invokeMethod(qApp, "aboutToQuit"));
    }
    ASSERT_EQ(quotivo::desktop::load_window_geometry(file), left);
    quotivo::platform::system::set_storage_dir(storage.path());
    quotivo::desktop::launch_options o;
    o.storage = storage.path();
    auto* doc = new document_class;
    quotivo::desktop::prepare_window(*doc, o);
    doc->enter_calculator_screen();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(doc));
    settle(*doc);
    EXPECT_EQ(doc->size(), left.size());
    EXPECT_EQ(doc->geometry().topLeft(), left.topLeft());
    EXPECT_EQ(doc->state().display.mg_orientation, 0) << "a window taller than wide is portrait";
    delete doc;
}

QByteArray read_all(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool write_all(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Quitting as the program does: the settings file's handler and the window's.
void quit_as_the_program_does(app_window& w) {
    quotivo::desktop::launch_options o;
    o.storage = w.storage.path();
    quotivo::desktop::remember_window(*w.doc, o);
    ASSERT_TRUE(QMetaObject::invokeMethod(qApp, "aboutToQuit"));
}

// Whatever lies at the window file's path, the window opens at once and in its usual place,
// nothing outside the storage directory is read or written, and quitting writes the settings
// and leaves a window file of the app's own there with the place in it.
TEST(DesktopWindow, WhateverIsAtTheWindowFileNeitherHoldsTheStartNorLeaks) {
    QTemporaryDir outside;
    const QString victim = outside.filePath(QStringLiteral("victim"));
    const QString missing = outside.filePath(QStringLiteral("missing"));
    const QByteArray victim_text = "the user's own file\n";
    struct file_case {
        const char* what;
        std::function<void(const QString& file)> plant;
        bool replaced;   // a window file of ours is there after quitting
        QSize opens_at;  // empty: the usual size, nothing was read
    };
    const file_case cases[] = {
        {"a link to a file elsewhere",
         [&](const QString& file) {
             ASSERT_TRUE(write_all(victim, victim_text));
             ASSERT_TRUE(QFile::link(victim, file));
         },
         true, QSize()},
        {"a dangling link", [&](const QString& file) { ASSERT_TRUE(QFile::link(missing, file)); },
         true, QSize()},
        {"a fifo",
         [](const QString& file) {
             ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
         },
         true, QSize()},
        {"a lock directory left behind",
         [](const QString& file) {
             ASSERT_TRUE(write_all(file, "[window]\nheight=400\nwidth=330\nx=30\ny=40\n"));
             ASSERT_TRUE(QDir().mkpath(file + QStringLiteral(".lock")));
         },
         true, QSize(330, 400)},
        {"a 300 MB file",
         [](const QString& file) {
             QFile f(file);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             ASSERT_TRUE(f.write("[window]\n") > 0);
             ASSERT_TRUE(f.resize(300LL * 1024 * 1024));  // sparse: no disk taken
         },
         true, QSize()},
        {"a directory", [](const QString& file) { ASSERT_TRUE(QDir().mkpath(file)); }, false,
         QSize()},
    };
    for (const file_case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(victim);
        QString file;
        QRect default_place;
        {
            app_window usual;
            default_place = usual.doc->geometry();
        }
        app_window w(quotivo::desktop::orientation::remembered, [&](const QString& dir) {
            file = quotivo::desktop::window_file(dir);
            c.plant(file);
        });
        EXPECT_EQ(w.doc->geometry().size(),
                  c.opens_at.isEmpty() ? default_place.size() : c.opens_at);
        quit_as_the_program_does(w);

        EXPECT_EQ(read_all(w.storage.filePath(QStringLiteral("quotivo_dat.txt"))),
                  QByteArray("btncolor_1_1;mg_language_1;mg_DP_max_3;mg_format_3;"));
        const QFileInfo written(file);
        EXPECT_FALSE(written.isSymLink());
        if (c.replaced) {
            EXPECT_TRUE(written.isFile());
            EXPECT_LT(written.size(), 100);
            EXPECT_EQ(quotivo::desktop::load_window_geometry(file), w.doc->geometry());
        } else {
            EXPECT_TRUE(written.isDir());
        }
        EXPECT_EQ(QFileInfo::exists(victim) ? read_all(victim) : victim_text, victim_text);
        EXPECT_FALSE(QFileInfo::exists(missing));
    }
}

// A full disk (here: the file size limit) leaves the window file as it was, and a temporary
// that a killed write left behind is gone at the next start.
TEST(DesktopWindow, AFailedWriteKeepsTheWindowFileAndLeftoversGo) {
    const QByteArray old = "[window]\nheight=400\nwidth=330\nx=30\ny=40\n";
    QString file, leftover, fresh;
    app_window w(quotivo::desktop::orientation::remembered, [&](const QString& dir) {
        file = quotivo::desktop::window_file(dir);
        ASSERT_TRUE(write_all(file, old));
        leftover = file + QStringLiteral(".aB3dE9");
        fresh = file + QStringLiteral(".Zz0Yy1");  // a write going on in another instance
        ASSERT_TRUE(write_all(leftover, "[window]\nhei"));
        ASSERT_TRUE(write_all(fresh, "[window]\n"));
        const utimbuf long_ago{std::time(nullptr) - 3600, std::time(nullptr) - 3600};
        ASSERT_EQ(::utime(QFile::encodeName(leftover).constData(), &long_ago), 0);
    });
    EXPECT_FALSE(QFileInfo::exists(leftover));
    EXPECT_TRUE(QFileInfo::exists(fresh));

    ASSERT_TRUE(quotivo::test::with_file_size_limit(10, [&] {
        EXPECT_FALSE(quotivo::desktop::save_window_geometry(file, QRect(1, 2, 640, 480)).isEmpty());
    }));
    EXPECT_EQ(read_all(file), old);
    EXPECT_EQ(QDir(w.storage.path()).entryList(QDir::Files).size(), 2) << "no temporary is left";
}

TEST(DesktopWindow, CarriesTheIconAndTheLaunchersClass) {
    // The icon comes once the window has painted: none before this window's first frame.
    QApplication::setWindowIcon(QIcon());
    app_window w;
    const QIcon own = QApplication::windowIcon();
    ASSERT_FALSE(own.isNull());
    EXPECT_FALSE(own.pixmap(QSize(48, 48)).isNull()) << "the SVG icon cannot be drawn";
    // The icon is for the window manager's eyes: Qt gives it to one that says it shows icons.
    const QString icon = xprop(w.doc->winId(), "_NET_WM_ICON");
    if (window_manager()) {
        EXPECT_TRUE(icon.contains(QStringLiteral("Icon (")) ||
                    icon.contains(QStringLiteral("_NET_WM_ICON(CARDINAL)")))
            << icon.left(200).toStdString();
        EXPECT_FALSE(icon.contains(QStringLiteral("not found"))) << icon.left(200).toStdString();
    }
    // WM_CLASS is "instance", "class"; the launcher's StartupWMClass names the class.
    const QString wm_class = xprop(w.doc->winId(), "WM_CLASS");
    EXPECT_TRUE(
        wm_class.contains(QStringLiteral("\"%1\"").arg(QString::fromLatin1(QUOTIVO_WM_CLASS))))
        << wm_class.toStdString();
    EXPECT_EQ(QGuiApplication::desktopFileName(), QString::fromLatin1(quotivo::desktop::app_id));
    if (window_manager()) {
        // The window manager has framed the window where the app asked: not thrown to 0,0.
        EXPECT_NE(w.doc->geometry().topLeft(), QPoint(0, 0));
    }
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    quotivo::platform::application app(argc, argv,
                                       {.version = QStringLiteral(QUOTIVO_VERSION), .fonts = true});
    quotivo::desktop::set_identity();
    quotivo::platform::system::set_language_code(QStringLiteral("en_US"));
    quotivo::platform::system::capture_urls(true);
    const int rc = RUN_ALL_TESTS();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return rc;
}
