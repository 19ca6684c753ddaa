// The history across restarts: kept in its own file, restored whole or not at all.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <signal.h>
#include <string>

#include "settings/history_file.hpp"
#include "settings_support.hpp"
#include "stderr_capture.hpp"

namespace quotivo::test {
namespace {

// Built from the storage folder the app reports, so tests that pass no folder of their own still
// find the file.
QString history_path(const running_app& app) {
    return app.storage() + QStringLiteral("/quotivo_history.txt");
}

// What the program writes to standard error while f runs.
template <typename F>
QString stderr_text(F&& f) {
    return QString::fromUtf8(stderr_of(std::forward<F>(f)));
}

// Counts the fixed start of the message, whatever reason follows it: 0 means the history was
// taken, 1 that it was turned down once.
int history_messages(const QString& err) {
    return int(err.count(QStringLiteral("quotivo: history not restored")));
}

// The digit between the solves makes the entries differ. Operand text "1" is solved first, then
// key 9 turns it into "19", so a recall shows which entry it came from.
const std::vector<std::string> solve_two = {"key =", "tap fraction_2_1", "key 9", "key ="};

void run_all(running_app& app, const std::vector<std::string>& steps) {
    for (const auto& s : steps) app.run({QString::fromStdString(s)});
}

// What must survive a restart unchanged. The position is a zero-based index into the entries. Just
// after a solve it equals their count, one past the newest, and it is -1 when there is no history.
struct remembered {
    QString page;
    QJsonArray entries;
    int count, position;
};
remembered remembered_of(const running_app& app) {
    const QJsonObject s = app.state();
    // The values fill the struct by position, so their order must stay that of the fields.
    return {s.value(QStringLiteral("mg_history")).toString(),
            s.value(QStringLiteral("ma_mg_history")).toArray(),
            s.value(QStringLiteral("mg_history_count")).toInt(),
            s.value(QStringLiteral("mg_h_postion")).toInt()};
}

TEST(HistoryFile, SolveCloseReopenAndBackRecalls) {
    QTemporaryDir dir;
    // Declared outside the block because the first app must be gone before the second one opens
    // the same folder.
    remembered before;
    {
        running_app app(1024, 768, dir.path());
        run_all(app, solve_two);
        before = remembered_of(app);
        ASSERT_EQ(before.count, 2);
        app.run({"exit"});
    }
    running_app again(1024, 768, dir.path());
    // The capture goes round the first step, since the stored history is read then and not in the
    // constructor.
    QString err = stderr_text([&] { again.run({"dump"}); });
    EXPECT_EQ(history_messages(err), 0) << err.toStdString();
    const remembered after = remembered_of(again);
    EXPECT_EQ(after.page, before.page);
    EXPECT_EQ(after.entries, before.entries);
    EXPECT_EQ(after.count, 2);
    EXPECT_EQ(after.position, before.position);
    EXPECT_TRUE(again.enabled(QStringLiteral("btn_back")));
    EXPECT_TRUE(again.enabled(QStringLiteral("btn_history")));

    // ◀ loads the newest entry's operands, then the one before.
    again.run({"tap btn_back"});
    // The newest entry holds 19 and the older one 1, so the order of these two values proves that
    // Back walks from new to old.
    const QJsonArray store = again.state().value(QStringLiteral("ma_mg_Coefficients")).toArray();
    EXPECT_EQ(store[2].toArray()[1].toString(), QStringLiteral("19"));
    again.run({"tap btn_back"});
    EXPECT_EQ(again.state()
                  .value(QStringLiteral("ma_mg_Coefficients"))
                  .toArray()[2]
                  .toArray()[1]
                  .toString(),
              QStringLiteral("1"));
    again.run({"tap btn_history"});
    EXPECT_TRUE(again.state().value(QStringLiteral("mg_ishistory")).toBool());
}

TEST(HistoryFile, WrittenOnDeactivateAndExitAndEmptiedByClearing) {
    running_app app(1024, 768);
    app.run({"deactivate", "activate"});
    EXPECT_FALSE(QFileInfo::exists(history_path(app)));  // nothing solved, nothing to keep
    app.run({"key ="});
    EXPECT_FALSE(QFileInfo::exists(history_path(app)));  // a solve alone writes nothing
    app.run({"deactivate", "activate"});
    const history_read r1 = read_history_text(read_all(history_path(app)).toStdString(), 25);
    // Stops here when the text was rejected, because the lines below dereference the history; the
    // error then says why.
    ASSERT_TRUE(r1.history) << r1.error;
    EXPECT_EQ(r1.history->entries.size(), 1u);
    // One past the single entry at index 0, so the next step back lands on that entry.
    EXPECT_EQ(r1.history->position, 1);

    // Clearing writes at once, without a deactivation. The file stays and holds a valid history
    // with no entries, which is not the same as a file of zero bytes: that one is rejected.
    app.run({"tap btn_history", "tap btn_clearhistory"});
    const history_read r2 = read_history_text(read_all(history_path(app)).toStdString(), 25);
    ASSERT_TRUE(r2.history) << r2.error;
    EXPECT_TRUE(r2.history->entries.empty());
    app.run({"restart"});  // as after a kill: only what the file holds
    EXPECT_EQ(app.state_int("mg_history_count"), 0);
    EXPECT_EQ(app.state().value(QStringLiteral("mg_history")).toString(), QString());
    EXPECT_FALSE(app.enabled(QStringLiteral("btn_history")));
}

// An entry whose result really follows from its operands, as the reader refuses one that does not.
// For whole = 1 it is 1 1/2 + 1/3 = 11/6, the text that the damage cases edit. The whole part also
// serves as a label to tell entries apart.
stored_entry example_entry(int whole = 1) {
    stored_entry e;
    e.places = 3;
    e.rows = 2;
    e.fields[0] = {std::to_string(whole), "1", "2"};
    // The second operand has no whole part, which is stored as an empty field and not as 0.
    e.fields[1] = {"", "1", "3"};
    e.numerator = 6 * whole + 5;  // W 1/2 + 1/3
    e.denominator = 6;
    return e;
}

// Entries run from oldest to newest with whole parts 1, 2, 3 and so on, so index 13 holds whole
// part 14.
QByteArray file_of(int entries, int position) {
    stored_history h;
    for (int i = 0; i < entries; ++i) h.entries.push_back(example_entry(i + 1));
    h.position = position;
    return QByteArray::fromStdString(history_text(h));
}

TEST(HistoryFile, FullHistoryOfTwentyFiveIsRestoredAndStillCapped) {
    QTemporaryDir dir;
    // Must be in place before the app's first step, which reads it.
    ASSERT_TRUE(write_all(dir.path() + "/quotivo_history.txt", file_of(25, 12)));
    running_app app(1024, 768, dir.path());
    const QString err = stderr_text([&] { app.run({"dump"}); });
    EXPECT_EQ(history_messages(err), 0) << err.toStdString();
    EXPECT_EQ(app.state_int("mg_history_count"), 25);
    EXPECT_EQ(app.state_int("mg_h_postion"), 12);
    const QString page = app.state().value(QStringLiteral("mg_history")).toString();
    // Twenty-five entries have 24 separators between them.
    EXPECT_EQ(page.count(QStringLiteral("<br><br>")), 24);
    // Newest first, as the page is built.
    EXPECT_LT(page.indexOf(QStringLiteral(">25<")), page.indexOf(QStringLiteral(">24<")));
    // indexOf gives -1 for text it does not find, which would satisfy the comparison above, so the
    // newest entry must also be present.
    EXPECT_GE(page.indexOf(QStringLiteral(">25<")), 0);
    app.run({"tap btn_forward"});  // 12 -> 13: entry 14 (whole part 14) is loaded
    EXPECT_EQ(app.state()
                  .value(QStringLiteral("ma_mg_Coefficients"))
                  .toArray()[0]
                  .toArray()[0]
                  .toString(),
              QStringLiteral("14"));
    app.run({"key =", "exit"});  // the 26th drops the oldest, in the file too
    const history_read r =
        read_history_text(read_all(dir.path() + "/quotivo_history.txt").toStdString(), 25);
    ASSERT_TRUE(r.history) << r.error;
    // Solving the recalled entry makes 26, so the one with whole part 1 is dropped and the list
    // now starts with 2.
    EXPECT_EQ(r.history->entries.size(), 25u);
    EXPECT_EQ(r.history->entries.front().fields[0][0], "2");
}

TEST(HistoryFile, DamagedOrForeignFilesGiveAnEmptyHistoryAndOneMessage) {
    // A valid history of two entries, with results 11/6 and 17/6 and position 2. Most cases change
    // one thing in it, so the rejection is due to that change. If an edit no longer matched the
    // written format, the text would stay valid and its case would fail.
    const QByteArray good = file_of(2, 2);
    QByteArray noise(4096, '\0');
    // The fixed seed gives the same noise on every run.
    QRandomGenerator gen(26);
    for (char& c : noise) c = char(gen.bounded(256));
    struct damage_case {
        const char* what;
        QByteArray content;
    };
    const damage_case cases[] = {
        {"empty", ""},
        {"random bytes", noise},
        {"the settings file's text", "btncolor_1_1;mg_language_1;mg_DP_max_3;mg_format_3;"},
        {"cut before its end", good.left(good.size() - 5)},
        {"no line end at the end", good.left(good.size() - 1)},
        {"another version", QByteArray(good).replace("history 1", "history 2")},
        {"line ends of another system", QByteArray(good).replace("\n", "\r\n")},
        {"no position", "quotivo history 1\n"},
        {"position beyond the entries", QByteArray(good).replace("position 2", "position 3")},
        {"26 entries", file_of(26, 26)},
        {"a letter in a field", QByteArray(good).replace(" 1,1,2 ", " 1,a,2 ")},
        {"a field of eight digits", QByteArray(good).replace(" 1,1,2 ", " 12345678,1,2 ")},
        {"a minus in a numerator", QByteArray(good).replace(" 1,1,2 ", " 1,-1,2 ")},
        {"an operator index of 4", QByteArray(good).replace(",1,3 0 11/6", ",1,3 4 11/6")},
        {"a result the entry does not give", QByteArray(good).replace("11/6", "11/7")},
        {"markup instead of an entry",
         "quotivo history 1\nposition 1\n<p><font color='red'>1/2</font></p>\n"},
        {"a NUL in a line",
         QByteArray(good).replace("entry 3 2 1", QByteArray("entry 3 2\0 1", 11))},
        {"several MB", good + QByteArray(5 * 1024 * 1024, 'x')},
    };
    for (const damage_case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(write_all(dir.path() + "/quotivo_history.txt", c.content));
        running_app app(1024, 768, dir.path());
        const QString err = stderr_text([&] { app.run({"dump"}); });
        EXPECT_EQ(history_messages(err), 1) << err.toStdString();
        EXPECT_EQ(app.state_int("mg_history_count"), 0);
        // Nothing is kept from a damaged file, not even entries that were whole, so the position
        // is that of an empty history.
        EXPECT_EQ(app.state_int("mg_h_postion"), -1);
        EXPECT_EQ(app.state().value(QStringLiteral("mg_history")).toString(), QString());
        // The app goes on, and the next write replaces the damage.
        app.run({"key =", "deactivate"});
        const history_read r =
            read_history_text(read_all(dir.path() + "/quotivo_history.txt").toStdString(), 25);
        ASSERT_TRUE(r.history) << r.error;
        // Just the new solve: none of the old entries come back with the write.
        EXPECT_EQ(r.history->entries.size(), 1u);
    }
}

TEST(HistoryFile, LinkOrFolderAtThePathIsNeitherReadNorWrittenThrough) {
    struct link_case {
        const char* what;
        bool folder;
    };
    for (const link_case& c :
         {link_case{"a link to a good history", false}, link_case{"a folder", true}}) {
        SCOPED_TRACE(c.what);
        // The link's target lives in a second folder, so a write that followed the link would show
        // up there.
        QTemporaryDir dir, elsewhere;
        const QString path = dir.path() + "/quotivo_history.txt";
        const QString target = elsewhere.path() + "/decoy";
        if (c.folder) {
            ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("quotivo_history.txt")));
        } else {
            ASSERT_TRUE(write_all(target, file_of(2, 2)));
            // Qt takes the existing file first and the name of the new link second.
            ASSERT_TRUE(QFile::link(target, path));
        }
        running_app app(1024, 768, dir.path());
        const QString err = stderr_text([&] { app.run({"dump"}); });
        // The link leads to a valid history and is still refused, so it is the kind of path that
        // counts and not the content.
        EXPECT_EQ(history_messages(err), 1) << err.toStdString();
        EXPECT_EQ(app.state_int("mg_history_count"), 0);
        app.run({"key =", "deactivate"});
        // In the folder case it is enough that the solve and the write attempt do not stop the
        // app.
        if (!c.folder) {
            EXPECT_FALSE(QFileInfo(path).isSymLink());
            EXPECT_TRUE(read_history_text(read_all(path).toStdString(), 25).history);
            // file_of gives the same bytes for the same arguments, so the target can be compared
            // with a fresh copy.
            EXPECT_EQ(read_all(target), file_of(2, 2));
        }
    }
}

// The child saves the history again and again (and the settings) until it is killed: the
// history file left is always one whole history.
TEST(HistoryFile, KilledWhileWritingLeavesAWholeHistory) {
    // Shared by the rounds, so each later writer starts from what the last kill left behind.
    QTemporaryDir dir;
    QRandomGenerator gen(2026);
    for (int round = 0; round < 10; ++round) {
        kill_writer_at_random(dir.path(), gen, round);
        // A fatal assertion inside the helper leaves only the helper, so the loop has to be ended
        // here.
        if (HasFatalFailure()) return;

        const QByteArray left = read_all(dir.path() + "/quotivo_history.txt");
        const history_read r = read_history_text(left.toStdString(), 25);
        EXPECT_TRUE(r.history) << "round " << round << ": " << r.error;
        // What the app makes of it: the same, without a message.
        running_app app(1024, 768, dir.path());
        const QString err = stderr_text([&] { app.run({"dump"}); });
        EXPECT_EQ(history_messages(err), 0) << "round " << round << ": " << err.toStdString();
        // The check above does not stop the test, so a rejected history must not be dereferenced
        // here.
        if (r.history) {
            EXPECT_EQ(app.state_int("mg_history_count"), int(r.history->entries.size()));
        }
    }
}

}  // namespace
}  // namespace quotivo::test
