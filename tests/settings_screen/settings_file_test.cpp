// The settings file across restarts, damaged files, failed writes and the lifecycle events.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QThread>

#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <utime.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <iterator>
#include <memory>
#include <utility>

#include "file_size_limit.hpp"
#include "settings/settings_file.hpp"
#include "settings_support.hpp"
#include "stderr_capture.hpp"

namespace quotivo::test {
namespace {

// Theme 1, language 1, three decimal places and three operands: what the app writes when nothing
// was stored or chosen.
const QByteArray default_file = "btncolor_1_1;mg_language_1;mg_DP_max_3;mg_format_3;";

// The values in the order of the file's records, so {5, 11, 6, 5} is theme 5, language 11, six
// places and five operands. The count belongs to the record named mg_format.
struct stored {
    int theme, language, places, count;
};

// The count is compared with mg_fractions_l_num, the number chosen, and not with mg_fractions_num,
// the number shown, which drops to 4 in portrait.
void expect_in_force(const running_app& app, const stored& s) {
    EXPECT_EQ(app.state_int("mg_bgcolor"), s.theme);
    EXPECT_EQ(app.state_int("mg_language"), s.language);
    EXPECT_EQ(app.state_int("mg_DP_max"), s.places);
    EXPECT_EQ(app.state_int("mg_fractions_l_num"), s.count);
}

// Expected bytes come from settings_text, while the literal texts in these tests pin the format
// independently of it.
QByteArray file_for(const stored& s) {
    stored_settings x;
    x.bgcolor = s.theme;
    x.language = s.language;
    x.dp_max = s.places;
    x.fractions_num = s.count;
    return QByteArray::fromStdString(settings_text(x));
}

// The same seed gives the same bytes on every run, so a failing case can be repeated.
QByteArray random_bytes(int n, quint32 seed) {
    QRandomGenerator gen(seed);
    QByteArray b(n, '\0');
    for (char& c : b) c = static_cast<char>(gen.bounded(256));
    return b;
}

TEST(SettingsFile, HoldsExactlyTheFourRecords) {
    running_app app;
    app.run({"tap btn_info"});
    EXPECT_FALSE(QFileInfo::exists(app.file_path()));  // nothing written by the start or the visit
    app.run({"tap btn_settings"});
    EXPECT_EQ(app.file(), default_file);
    // The records take 13 + 14 + 12 + 12 bytes, which leaves no room for a line end after the last
    // semicolon.
    EXPECT_EQ(app.file().size(), 51);
}

// The table is one continuous session, so the order of its rows matters: each step starts from the
// screen and state the previous one left. Choosing a value writes nothing by itself; changing
// tabs, OK, going to the background and exit do.
TEST(SettingsFile, WrittenByTabsOkDeactivateAndExitOnly) {
    struct write_case {
        const char* step;
        bool writes;
    };
    const write_case cases[] = {
        {"tap btn_info", false},
        {"tap btn_settings", true},
        {"tap btncolor_4_0", false},
        {"choose btn_language 3", false},
        {"choose btn_DecimalPlaces 7", false},
        {"choose btn_RoundFraction 2", false},
        {"tap btn_about", true},
        {"tap btn_settings", true},
        {"deactivate", true},
        {"activate", false},
        {"tap btn_ok", true},
        {"tap btn_number5", false},
        {"deactivate", true},
        {"activate", false},
        // What the platform reports: one trip to the background passes through
        // several states, and is one deactivation.
        {"platform inactive", true},
        {"platform suspended", false},
        {"platform active", false},
        {"platform hidden", true},
        {"platform inactive", false},
        {"platform active", false},
        {"exit", true},
    };
    // These steps are sent as Qt's own signal, to test how the app sorts the platform's states.
    // Inactive then suspended is one trip and writes once; so is hidden then inactive. Active ends
    // the trip, and the next one writes again.
    const std::pair<const char*, Qt::ApplicationState> platform_states[] = {
        {"platform active", Qt::ApplicationActive},
        {"platform inactive", Qt::ApplicationInactive},
        {"platform hidden", Qt::ApplicationHidden},
        {"platform suspended", Qt::ApplicationSuspended}};
    running_app app;
    for (const write_case& c : cases) {
        // Removed before each step, so a file found afterwards was written by that very step.
        QFile::remove(app.file_path());
        const auto state =
            std::find_if(std::begin(platform_states), std::end(platform_states),
                         [&c](const auto& p) { return std::strcmp(p.first, c.step) == 0; });
        if (state != std::end(platform_states)) emit qApp->applicationStateChanged(state->second);
        else app.run({QString::fromLatin1(c.step)});
        EXPECT_EQ(QFileInfo::exists(app.file_path()), c.writes) << c.step;
    }
}

TEST(SettingsFile, StoredSettingsSurviveARestart) {
    running_app app(1024, 768);
    // Five operands are chosen on the main screen and the rest in the settings; OK writes them
    // before the restart reads them back.
    app.run({"tap btn_number5", "tap btn_info", "tap btn_settings", "tap btncolor_5_0",
             "choose btn_language 11", "choose btn_DecimalPlaces 6", "choose btn_RoundFraction 9",
             "tap btn_ok", "restart"});
    expect_in_force(app, {5, 11, 6, 5});
    EXPECT_EQ(app.state_int("mg_RF_max"), 4);  // the rounding choice is not kept
    // Landscape has room for all five, so the number shown equals the number stored.
    EXPECT_EQ(app.state_int("mg_fractions_num"), 5);
    app.run({"tap btn_info"});
    EXPECT_FALSE(app.state().value(QStringLiteral("mg_settings")).toBool());  // About first again
}

TEST(SettingsFile, StoredOperandCountFollowsTheOrientation) {
    struct start_case {
        int w, h;
        int shown;
    };
    // Both starts read the same stored five; only the orientation decides whether four or five are
    // shown.
    for (const start_case& c : {start_case{1024, 768, 5}, start_case{768, 1024, 4}}) {
        QTemporaryDir dir;
        ASSERT_TRUE(write_all(dir.path() + "/quotivo_dat.txt",
                              "btncolor_4_1;mg_language_2;mg_DP_max_6;mg_format_5;"));
        running_app app(c.w, c.h, dir.path(), QStringLiteral("de_DE"));
        app.run({"dump"});
        expect_in_force(app, {4, 2, 6, 5});  // the stored language wins over the system's
        EXPECT_EQ(app.state_int("mg_fractions_num"), c.shown) << c.w;
        // Operands are numbered from 0, so fraction_4_0 belongs to the fifth and exists only when
        // five are shown.
        EXPECT_EQ(app.element(QStringLiteral("fraction_4_0")).isEmpty(), c.shown < 5) << c.w;
        // Turning to landscape brings the fifth operand back for the portrait start and changes
        // nothing for the other.
        app.run({"size 1024 768"});
        EXPECT_EQ(app.state_int("mg_fractions_num"), 5) << c.w;
        EXPECT_FALSE(app.element(QStringLiteral("fraction_4_0")).isEmpty()) << c.w;
    }
}

// Closing in portrait, where at most four are shown, keeps the five the user chose.
TEST(SettingsFile, ChosenCountSurvivesAnExitInPortrait) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/quotivo_dat.txt";
    ASSERT_TRUE(write_all(path, "btncolor_1_1;mg_language_1;mg_DP_max_3;mg_format_5;"));
    {
        running_app app(1024, 768, dir.path());
        app.run({"size 768 1024", "dump"});  // a size before the first step starts in portrait
        EXPECT_EQ(app.state_int("mg_fractions_num"), 4);
        // The deactivation writes while four operands are shown, so the comparison below would
        // find mg_format_4 if the shown number were stored.
        app.run({"deactivate", "activate"});
        EXPECT_EQ(read_all(path), "btncolor_1_1;mg_language_1;mg_DP_max_3;mg_format_5;");
        app.run({"exit"});
        EXPECT_EQ(read_all(path), "btncolor_1_1;mg_language_1;mg_DP_max_3;mg_format_5;");
    }
    running_app again(1024, 768, dir.path());
    again.run({"dump"});
    EXPECT_EQ(again.state_int("mg_fractions_num"), 5);
    EXPECT_FALSE(again.element(QStringLiteral("fraction_4_0")).isEmpty());
    // a count chosen in portrait is the one kept
    again.run({"size 768 1024", "tap btn_number3", "exit"});
    EXPECT_EQ(read_all(path), "btncolor_1_1;mg_language_1;mg_DP_max_3;mg_format_3;");
}

// Whatever a link at the settings path points to is neither read nor written: the settings
// come from the defaults and are written into a regular file that takes the link's place.
TEST(SettingsFile, LinkAtThePathIsReplacedNeverFollowed) {
    // Valid settings that differ from the defaults in all four values, so reading through the link
    // would show in any of them.
    const QByteArray decoy_text = "btncolor_4_1;mg_language_2;mg_DP_max_6;mg_format_5;";
    struct link_case {
        const char* what;
        const char* target;  // in a second directory
        // Opening a fifo to read normally waits for a writer, so an app that followed this link
        // could hang instead of just loading wrong values.
        bool fifo;
    };
    const link_case cases[] = {
        {"a link to a decoy file", "decoy", false},
        {"a dangling link", "missing", false},
        {"a link to a fifo", "fifo", true},
    };
    for (const link_case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir, elsewhere;
        const QString target = elsewhere.path() + "/" + c.target;
        // Made into a QByteArray so that the text is compared and not the pointers.
        const bool decoy = QByteArray(c.target) == "decoy";
        if (c.fifo) {
            ASSERT_EQ(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
        } else if (decoy) {
            ASSERT_TRUE(write_all(target, decoy_text));
        }
        const QString path = dir.path() + "/quotivo_dat.txt";
        ASSERT_TRUE(QFile::link(target, path));

        running_app app(1024, 768, dir.path());
        app.run({"dump"});
        // A link counts as having no settings and gives theme 1, unlike a folder at the same path,
        // which gives theme 0.
        expect_in_force(app, {1, 1, 3, 3});
        // Opening the settings tab writes the defaults, and going to the about tab writes again
        // with theme 2, so the check below sees the later write.
        app.run({"tap btn_info", "tap btn_settings", "tap btncolor_2_0", "tap btn_about"});

        const QFileInfo written(path);
        EXPECT_FALSE(written.isSymLink());
        EXPECT_TRUE(written.isFile());
        EXPECT_EQ(read_all(path), file_for({2, 1, 3, 3}));
        // What the link pointed to is unchanged: the fifo is no regular file, the decoy has its
        // old text, and the dangling name was not created.
        const QFileInfo t(target);
        if (c.fifo) EXPECT_FALSE(t.isFile());
        else if (decoy) EXPECT_EQ(read_all(target), decoy_text);
        else EXPECT_FALSE(t.exists());
        // QDir::System also lists fifos and broken links. The settings file must be the sole
        // entry, with no temporary left beside it.
        EXPECT_EQ(
            QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System),
            QStringList{QStringLiteral("quotivo_dat.txt")});
    }
}

TEST(SettingsFile, DamagedFilesLoadSafelyAndAreReplacedByTheNextWrite) {
    // The values for each record that is absent or cannot be used.
    const stored defaults{1, 1, 3, 3};
    const QByteArray noise = random_bytes(4096, 7);
    const QByteArray several_mb(5 * 1024 * 1024, 'x');
    struct damage_case {
        const char* what;
        QByteArray content;
        stored expected;
    };
    // Records are found by name, in any order and among other text, and judged one by one, so a
    // bad one does not spoil the others. Theme 7, language 19, nine places and a count of 1 lie
    // just outside the ranges and give the defaults. Fractions are cut, 4.9 to 4 and 6.5 to 6. A
    // letter for the language gives 0 and not the default 1.
    const damage_case cases[] = {
        {"empty", "", defaults},
        {"random bytes", noise, defaults},
        {"a record among random bytes", noise + "mg_DP_max_7;" + noise, {1, 1, 7, 3}},
        {"several MB without a record end", several_mb, defaults},
        {"records before several MB", "btncolor_2_1;mg_format_4;" + several_mb, {2, 1, 3, 4}},
        {"far out of range",
         "btncolor_99999999999999999999_1;mg_language_-5;mg_DP_max_1e300;mg_format_99;", defaults},
        {"just out of range", "btncolor_7_1;mg_language_19;mg_DP_max_9;mg_format_1;", defaults},
        {"records in another order",
         "mg_format_5;mg_DP_max_2;mg_language_3;btncolor_6_1;",
         {6, 3, 2, 5}},
        {"text around the records", "hello btncolor_2_1; junk\nmg_language_4;\n", {2, 4, 3, 3}},
        {"a letter for the language", "mg_language_x;", {1, 0, 3, 3}},
        {"no semicolon", "btncolor_5_1", defaults},
        {"a second colour index, never applied", "btncolor_3_7;", {3, 1, 3, 3}},
        {"a fraction and spaces", "mg_DP_max_ 4.9 ;mg_format_6.5;", {1, 1, 4, 6}},
    };
    for (const damage_case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(write_all(dir.path() + "/quotivo_dat.txt", c.content));
        running_app app(1024, 768, dir.path());
        app.run({"tap btn_info", "tap btn_settings"});
        expect_in_force(app, c.expected);
        // Opening the settings tab has already written the loaded values, so the damaged text is
        // replaced by four plain records.
        EXPECT_EQ(app.file(), file_for(c.expected));
        // Both screens build with what was loaded.
        app.run({"tap btn_ok"});
        EXPECT_TRUE(app.shown(QStringLiteral("btn_info")));
    }
}

TEST(SettingsFile, UnreadableFileSelectsTheFirstTheme) {
    QTemporaryDir dir;
    // A folder cannot be read as a file by any user, root included, so the case does not depend on
    // permissions.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("quotivo_dat.txt")));  // not a file
    running_app app(1024, 768, dir.path());
    app.run({"tap btn_info", "tap btn_settings", "tap btn_ok"});
    // Theme 0 here, where an absent or damaged file gives 1; the other values are the usual
    // defaults.
    expect_in_force(app, {0, 1, 3, 3});
    EXPECT_TRUE(app.shown(QStringLiteral("btn_info")));
}

// A place that cannot keep the settings stops nothing, and is said once: on standard error
// with the reason, and in a notice over the screen in the interface language.
TEST(SettingsFile, StorageThatCannotBeWrittenStopsNothingAndIsSaidOnce) {
    // Each make function sets up its obstacle below tmp and returns the storage path to use. The
    // reason is the system's own error text. The last flag is false where root would get past the
    // obstacle.
    struct place_case {
        const char* what;
        std::function<QString(const QString& tmp)> make;  // the storage directory
        const char* reason;                               // in the message
        bool as_root_too;
    };
    const place_case cases[] = {
        {"a file where the directory should be",
         [](const QString& tmp) {
             // The parent of the storage folder is a plain file, so the folder cannot be created.
             write_all(tmp + "/blocker", "a file where a directory should be");
             return tmp + "/blocker/storage";
         },
         "Not a directory", true},
        {"the storage given is a file",
         [](const QString& tmp) {
             write_all(tmp + "/file", "a file");
             return tmp + "/file";
         },
         "Not a directory", true},
        {"a path longer than the system takes",
         [](const QString& tmp) { return tmp + "/" + QString(5000, QLatin1Char('d')); },
         "File name too long", true},
        {"a read-only directory",
         [](const QString& tmp) {
             QDir().mkpath(tmp + "/ro");
             // The owner may list and enter the folder but not create anything in it.
             QFile::setPermissions(tmp + "/ro", QFileDevice::ReadOwner | QFileDevice::ExeOwner);
             return tmp + "/ro";
         },
         "Permission denied", false},
    };
    for (const place_case& c : cases) {
        SCOPED_TRACE(c.what);
        // Permission bits do not hold root back, so the write would succeed and no message would
        // come.
        if (!c.as_root_too && ::geteuid() == 0) {
            std::printf("[ SKIPPED  ] %s: root may write anywhere\n", c.what);
            continue;
        }
        QTemporaryDir tmp;
        const QString storage = c.make(tmp.path());
        // Held by pointer so that the app can be built inside the capture and still be used after
        // it.
        std::unique_ptr<running_app> app;
        const QByteArray said = stderr_of([&] {
            app = std::make_unique<running_app>(1024, 768, storage, QStringLiteral("de_DE"));
            app->run({"dump"});
        });
        EXPECT_EQ(said.count("settings will not be kept"), 1) << said.toStdString();
        EXPECT_TRUE(said.contains(c.reason)) << said.toStdString();
        auto* notice = app->doc()->findChild<QLabel*>(QStringLiteral("notice"));
        // Must stop the test here, as the next check dereferences the notice.
        ASSERT_NE(notice, nullptr);
        // No language could be loaded, so the notice uses that of the system locale, German.
        EXPECT_EQ(notice->accessibleName(),
                  QStringLiteral("Einstellungen können nicht gespeichert werden"));

        // These steps attempt several more writes, at the tabs, the deactivation and OK, and none
        // may repeat the message.
        const QByteArray later = stderr_of([&] {
            app->run({"tap btn_info", "tap btn_settings", "choose btn_DecimalPlaces 5",
                      "tap btncolor_2_0", "tap btn_about", "tap btn_settings", "deactivate",
                      "activate", "tap btn_ok"});
        });
        EXPECT_FALSE(later.contains("will not be kept")) << "said once";
        EXPECT_TRUE(app->shown(QStringLiteral("btn_info")));
        EXPECT_EQ(app->state_int("mg_DP_max"), 5);
        // Ten to the power of the five places just chosen: the choice is in force for this session
        // although it cannot be stored.
        EXPECT_EQ(app->state_int("mg_DP_round"), 100000);
        EXPECT_EQ(app->state_int("mg_bgcolor"), 2);
        // Gives the read-only folder its write permission back before tmp is cleaned up. Where the
        // path does not exist the call fails, and its result is ignored.
        QFile::setPermissions(
            storage, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

// A temporary that a write killed half-way left beside the file is removed at the next start;
// one still being written (fresh), or anything else of the same shape, stays.
TEST(SettingsFile, LeftoversOfAKilledWriteGoAtStart) {
    struct leftover_case {
        const char* name;
        QByteArray content;
        bool old;
        bool removed;
    };
    // The first two rows meet every condition for removal: the settings file's name, a dot, six
    // letters or digits, small and old, even when empty. Each later row breaks one: written just
    // now, a longer ending with a dot, a hyphen among the six, 100 KB in size, or another file's
    // name.
    const leftover_case cases[] = {
        {"quotivo_dat.txt.Ab3dE9", "btncolor_1_1;mg_langu", true, true},
        {"quotivo_dat.txt.x7Yz0Q", "", true, true},
        {"quotivo_dat.txt.Fr3sh1", "btncolor_1_1;", false, false},
        {"quotivo_dat.txt.backup.old", "btncolor_1_1;", true, false},
        {"quotivo_dat.txt.ab-def", "btncolor_1_1;", true, false},
        {"quotivo_dat.txt.LARGE1", QByteArray(100 * 1024, 'x'), true, false},
        {"other.txt.Ab3dE9", "", true, false},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(write_all(dir.path() + "/quotivo_dat.txt", default_file));
    // One hour back, well apart from the fresh leftover written during the test.
    const time_t long_ago = std::time(nullptr) - 3600;
    for (const leftover_case& c : cases) {
        const QString path = dir.path() + "/" + c.name;
        ASSERT_TRUE(write_all(path, c.content));
        const utimbuf t{long_ago, long_ago};
        // Set after the content, because writing would move the modification time back to now.
        if (c.old) {
            ASSERT_EQ(::utime(QFile::encodeName(path).constData(), &t), 0);
        }
    }
    running_app app(1024, 768, dir.path());
    app.run({"dump"});
    for (const leftover_case& c : cases)
        EXPECT_EQ(QFileInfo::exists(dir.path() + "/" + c.name), !c.removed) << c.name;
    // The clean-up at the start leaves the settings file itself as it was.
    EXPECT_EQ(app.file(), default_file);
}

// A write that fails half-way (here: the file size limit, as on a full disk)
// leaves the stored file as it was.
TEST(SettingsFile, FailedWriteKeepsTheOldFileWhole) {
    const QByteArray old = "btncolor_4_1;mg_language_2;mg_DP_max_6;mg_format_5;";
    QTemporaryDir dir;
    ASSERT_TRUE(write_all(dir.path() + "/quotivo_dat.txt", old));
    running_app app(1024, 768, dir.path());
    // Theme 2 is chosen but not yet written: the last write, on opening the settings tab, still
    // had the loaded values.
    app.run({"tap btn_info", "tap btn_settings", "tap btncolor_2_0"});

    // Ten bytes are fewer than the 51 of a whole file, so both tab changes try to write and fail
    // part of the way.
    ASSERT_TRUE(with_file_size_limit(10, [&] { app.run({"tap btn_about", "tap btn_settings"}); }));

    EXPECT_EQ(app.file(), old);
    EXPECT_TRUE(app.shown(QStringLiteral("btncolor_2_0")));  // the tab went on regardless
    app.run({"deactivate"});
    // With the limit gone the next write succeeds. The theme chosen before the failures was still
    // in memory, and the other three values are those of the old file.
    EXPECT_EQ(app.file(), file_for({2, 2, 6, 5}));
}

TEST(Lifecycle, BackgroundStopsResizeListeningUntilActivated) {
    running_app app(1024, 768);
    app.run({"tap btn_info", "tap btn_settings", "tap btncolor_6_0"});
    // Checked before the deactivation, so that the false below is known to be a change.
    EXPECT_TRUE(app.state().value(QStringLiteral("m_resize_registered")).toBool());
    app.run({"deactivate"});
    EXPECT_FALSE(app.state().value(QStringLiteral("m_resize_registered")).toBool());
    // The listener for activation has to stay while the app is in the background, or nothing would
    // register the resize listener again.
    EXPECT_TRUE(app.state().value(QStringLiteral("m_activate_attached")).toBool());
    EXPECT_EQ(app.file(), file_for({6, 1, 3, 3}));  // the theme left with the home button is kept
    app.run({"activate"});
    EXPECT_TRUE(app.state().value(QStringLiteral("m_resize_registered")).toBool());
}

// The app is killed at random moments while it writes the settings again and
// again; what is left on disk is always one whole file.
TEST(SettingsFile, KilledWhileWritingLeavesOldOrNewContent) {
    QTemporaryDir dir;
    // The theme and the decimal places may be any valid value, while language and count keep their
    // defaults. The anchors at both ends reject a text that is cut short or has anything added.
    const QRegularExpression whole(
        QStringLiteral("^btncolor_[0-6]_1;mg_language_1;mg_DP_max_[0-8];mg_format_3;$"));
    QRandomGenerator gen(20240611);
    // Each round starts in the folder the last kill left, so leftovers of one round are met by the
    // next.
    for (int round = 0; round < 12; ++round) {
        kill_writer_at_random(dir.path(), gen, round);
        // A fatal failure in the helper returns only from the helper, so the test ends itself
        // here.
        if (HasFatalFailure()) return;

        const QByteArray left = read_all(dir.path() + "/quotivo_dat.txt");
        EXPECT_TRUE(whole.match(QString::fromLatin1(left)).hasMatch())
            << "round " << round << ": \"" << left.toStdString() << "\"";
    }
}

}  // namespace
}  // namespace quotivo::test
