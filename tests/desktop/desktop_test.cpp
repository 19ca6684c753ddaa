// The command line, where the window opens and the small window file beside the settings.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "app/desktop.hpp"

namespace {

using quotivo::desktop::command_line;
using quotivo::desktop::orientation;
using quotivo::desktop::parse_command_line;

// One row of the table that HelpVersionAndOptions walks. The two text fields are substrings to
// look for, and an empty one matches whatever was printed, so a row with "" in both checks the
// exit code and the characters of the output, not the wording.
struct cli_case {
    const char* name;
    QStringList args;  // after the program
    int exit_code;     // -1: the app starts
    const char* out_has;
    const char* err_has;
};

const cli_case kCli[] = {
    {"no arguments start the app", {}, -1, "", ""},
    {"help", {"--help"}, 0, "--storage <dir>", ""},
    {"short help", {"-h"}, 0, "--lang <code>", ""},
    {"version", {"--version"}, 0, "quotivo " QUOTIVO_VERSION "\n", ""},
    {"short version", {"-v"}, 0, QUOTIVO_VERSION, ""},
    {"help wins over the rest", {"--lang", "xx", "--help"}, 0, "Usage: quotivo", ""},
    {"a language code", {"--lang", "de"}, -1, "", ""},
    {"a language code as the system writes it", {"--lang=pt_BR"}, -1, "", ""},
    {"English", {"--lang", "en_GB"}, -1, "", ""},
    {"an unknown language", {"--lang", "xx"}, 2, "", "unknown language \"xx\""},
    {"a language that speaks to the terminal",
     {"--lang", "\x1b]0;OWNED\a\x1b[2J"},
     2,
     "",
     "unknown language \"\\x1b]0;OWNED\\x07\\x1b[2J\""},
    {"a language without a code", {"--lang"}, 2, "", "Missing value after '--lang'"},
    {"portrait", {"--portrait"}, -1, "", ""},
    {"both orientations", {"--portrait", "--landscape"}, 2, "", "exclude each other"},
    {"storage", {"--storage", "/tmp/q"}, -1, "", ""},
    {"an unknown option", {"--frobnicate"}, 2, "", "unknown option \"frobnicate\""},
    {"an unknown option with escapes", {"--\x1b[2J"}, 2, "", "unknown option \"\\x1b[2J\""},
    {"an operand", {"1/2"}, 2, "", "unexpected argument \"1/2\""},
    {"an argument that turns the text around",
     {"\u202e2/1"},
     2,
     "",
     "unexpected argument \"\\u202e2/1\""},
    {"help with Qt's own options", {"--help-all"}, 0, "-platform <value>", ""},
    {"Qt's own options pass",
     {"-platform", "offscreen", "-style", "fusion", "-reverse"},
     -1,
     "",
     ""},
    {"the web engine's own options pass", {"--webEngineArgs", "--disable-gpu"}, -1, "", ""},
};

TEST(CommandLine, HelpVersionAndOptions) {
    for (const cli_case& c : kCli) {
        // The parser expects the program name in front, as in argv, so it is added here and the
        // rows leave it out.
        const command_line r =
            parse_command_line(QStringList{QStringLiteral("/usr/bin/quotivo")} + c.args);
        // An empty exit_code means the app goes on to start; folding it into -1 lets one
        // comparison cover both outcomes.
        EXPECT_EQ(r.exit_code.value_or(-1), c.exit_code) << c.name << ": " << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(QString::fromUtf8(c.out_has)))
            << c.name << ": " << r.out.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.err_has)))
            << c.name << ": " << r.err.toStdString();
        // Exit code 2 is the refused command line, and its message must also point the user to the
        // help.
        if (c.exit_code == 2) {
            EXPECT_TRUE(r.err.contains(QStringLiteral("--help"))) << c.name;
        }
        // Both texts are scanned, whatever the row. The newline is the only character below the
        // space that passes, so a tab would fail too; DEL and the direction controls U+202E and
        // U+2066 are refused by name, as they lie above the space.
        for (const QChar ch : r.out + r.err) {
            EXPECT_TRUE(ch == QLatin1Char('\n') || (ch >= QLatin1Char(' ') && ch != QChar(0x7f) &&
                                                    ch != QChar(0x202e) && ch != QChar(0x2066)))
                << c.name << ": " << r.err.toStdString();
        }
    }
}

TEST(CommandLine, OptionsReachTheLaunch) {
    const command_line r = parse_command_line(
        {QStringLiteral("quotivo"), QStringLiteral("--lang"), QStringLiteral("ja_JP"),
         QStringLiteral("--portrait"), QStringLiteral("--storage"), QStringLiteral("rel/dir")});
    // The options count only when parsing did not end in an exit, so the test stops here
    // otherwise.
    ASSERT_FALSE(r.exit_code);
    EXPECT_EQ(r.options.lang, QStringLiteral("ja_JP"));
    EXPECT_EQ(r.options.turn, orientation::portrait);
    // The expected path is worked out from the current directory at run time, so the test holds
    // wherever it is started.
    EXPECT_EQ(r.options.storage, QDir(QStringLiteral("rel/dir")).absolutePath())
        << "a later chdir cannot move it";
    EXPECT_EQ(
        parse_command_line({QStringLiteral("quotivo"), QStringLiteral("--landscape")}).options.turn,
        orientation::landscape);
    // Neither switch gives a third value, not landscape: start_geometry can then leave a
    // remembered window's own turn alone.
    EXPECT_EQ(parse_command_line({QStringLiteral("quotivo")}).options.turn,
              orientation::remembered);
}

// ---- where the window opens ------------------------------------------------------

struct geometry_case {
    const char* name;
    QList<QRect> screens;
    orientation turn;
    // Empty when no earlier window is known; the rows then expect a default place.
    std::optional<QRect> remembered;
    QRect expected;
};

const QRect kDesk(0, 0, 1920, 1080);
const QRect kSmall(0, 0, 640, 512);  // 1280 x 1024 at twice the scale
// Starts at x = 1920, where kDesk ends, so a window at x = 2000 is on a screen only while this one
// is listed.
const QRect kRight(1920, 0, 1280, 1024);
// (1920 - 1024) / 2 = 448 and (1080 - 768) / 2 = 156.
const QRect kCentred(448, 156, 1024, 768);  // the design size in the middle of kDesk
// 608 is 95% of the 640 width and 456 keeps 4:3; the margins are (640 - 608) / 2 = 16 and (512 -
// 456) / 2 = 28.
const QRect kFitted(16, 28, 608, 456);      // the design size scaled down into kSmall

using enum orientation;
constexpr auto kNone = std::nullopt;  // no window remembered

// Upright, the height is the limit: 90% of 1080 is 972, the width 972 * 3 / 4 = 729, and x = (1920
// - 729) / 2 rounds down to 595. A remembered window that does not fit is dropped whole, not
// shifted or clipped: 1500 + 800 = 2300 passes 1920, so the centred default returns. A forced turn
// swaps the sides and keeps the top left corner.
const geometry_case kGeometry[] = {
    {"the design size when it fits", {kDesk}, remembered, kNone, kCentred},
    {"portrait asked for", {kDesk}, portrait, kNone, {595, 54, 729, 972}},
    {"scaled down to a small screen", {kSmall}, remembered, kNone, kFitted},
    {"portrait on a small screen", {kSmall}, portrait, kNone, {147, 26, 345, 460}},
    {"a remembered window", {kDesk}, remembered, QRect(100, 120, 700, 900), {100, 120, 700, 900}},
    {"remembered on the second screen",
     {kDesk, kRight},
     remembered,
     QRect(2000, 50, 800, 600),
     {2000, 50, 800, 600}},
    {"remembered on a screen gone", {kDesk}, remembered, QRect(2000, 50, 800, 600), kCentred},
    {"partly off the screen", {kDesk}, remembered, QRect(1500, 50, 800, 600), kCentred},
    {"larger than the screen now is", {kSmall}, remembered, QRect(0, 0, 1024, 768), kFitted},
    {"smaller than the minimum", {kDesk}, remembered, QRect(10, 10, 200, 150), kCentred},
    {"a forced turn turns the remembered window",
     {kDesk},
     portrait,
     QRect(100, 50, 800, 600),
     {100, 50, 600, 800}},
    {"the same turn keeps it", {kDesk}, landscape, QRect(100, 50, 800, 600), {100, 50, 800, 600}},
    {"no screen at all", {}, remembered, kNone, {0, 0, 1024, 768}},
};

TEST(StartGeometry, FitsTheScreenOrComesBackWhereItWas) {
    for (const geometry_case& c : kGeometry) {
        const QRect r = quotivo::desktop::start_geometry(c.screens, c.turn, c.remembered);
        EXPECT_EQ(r, c.expected) << c.name << ": " << r.x() << "," << r.y() << " " << r.width()
                                 << "x" << r.height();
        // Holds for the small screen as well: raising the minimum above 345 wide or 456 high would
        // clash with the kSmall rows.
        EXPECT_GE(r.width(), quotivo::desktop::minimum_size().width()) << c.name;
        EXPECT_GE(r.height(), quotivo::desktop::minimum_size().height()) << c.name;
    }
}

// ---- the window file --------------------------------------------------------------

TEST(WindowFile, RoundTripAndDamage) {
    QTemporaryDir dir;
    const QString file = quotivo::desktop::window_file(dir.path());
    EXPECT_EQ(file, dir.filePath(QStringLiteral("window.ini")));
    EXPECT_NE(QFileInfo(file).fileName(), QStringLiteral("quotivo_dat.txt"));
    EXPECT_FALSE(quotivo::desktop::load_window_geometry(file)) << "no file yet";

    // A negative x must survive the round trip. The file keeps the place as given; whether it is
    // still on a screen is for start_geometry to decide.
    quotivo::desktop::save_window_geometry(file, QRect(-20, 30, 640, 480));
    EXPECT_EQ(quotivo::desktop::load_window_geometry(file), QRect(-20, 30, 640, 480));

    // A missing key, a value that is no number or a zero width must each give no geometry at all,
    // never a rectangle filled in part.
    const char* damaged[] = {
        "",
        "[window]\nx=1\ny=2\nwidth=300\n",
        "[window]\nx=1\ny=2\nwidth=abc\nheight=200\n",
        "[window]\nx=1\ny=2\nwidth=0\nheight=200\n",
        "\xff\xfe\x00garbage[[[\n",
    };
    for (const char* text : damaged) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        // QFile buffers what is written, so it is closed before the loader opens the same path.
        f.close();
        EXPECT_FALSE(quotivo::desktop::load_window_geometry(file)) << text;
    }

    // A file the versions before wrote through QSettings still reads, and the file written
    // now reads there too.
    {
        // QSettings writes to disk at the latest when it is destroyed, so the inner scope must end
        // before the file is loaded. clear() drops what the last damaged text left.
        QSettings old(file, QSettings::IniFormat);
        old.clear();
        old.setValue(QStringLiteral("window/x"), 5);
        old.setValue(QStringLiteral("window/y"), -7);
        old.setValue(QStringLiteral("window/width"), 700);
        old.setValue(QStringLiteral("window/height"), 500);
    }
    EXPECT_EQ(quotivo::desktop::load_window_geometry(file), QRect(5, -7, 700, 500));
    // The save returns a text that is empty on success.
    ASSERT_TRUE(quotivo::desktop::save_window_geometry(file, QRect(8, 9, 400, 330)).isEmpty());
    const QSettings now(file, QSettings::IniFormat);
    // toInt() gives 0 for a missing key, so 400 here and 9 below also prove that the keys are
    // found under the same names.
    EXPECT_EQ(now.value(QStringLiteral("window/width")).toInt(), 400);
    EXPECT_EQ(now.value(QStringLiteral("window/y")).toInt(), 9);

    // The user's own place is the configuration directory, never the settings file.
    EXPECT_TRUE(quotivo::desktop::window_file(QString()).endsWith(QStringLiteral("/window.ini")));
}

}  // namespace
