// The screen driver tool on bad scripts: a clear error and a non-zero exit, never a crash.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "app/document_class.hpp"
#include "driver.hpp"

namespace {

// Tests the script driver from outside and from inside. The driver_tool tests start the executable
// through run_tool and judge the exit code and the two output streams it hands back; the
// driver_library tests build a driver in this process and look at its document, widgets and dump
// directly. The exit codes held to are 0 for a script that ran through, 1 for a failed step and 2
// for an unknown option.
struct outcome {
    // Stays -1 when the tool never starts. crashed is then still false, so a test has to check the
    // exit code as well.
    int exit_code = -1;
    bool crashed = false;
    QString out, err;
};

// Each list entry reaches the tool as one argument, spaces included: "tap show_hide" is a single
// step.
outcome run_tool(const QStringList& args, const QByteArray& input = {}) {
    QProcess p;
    p.setProgram(QStringLiteral(QUOTIVO_DRIVE_EXE));
    p.setArguments(args);
    p.start();
    if (!p.waitForStarted(10000)) return {};
    if (!input.isEmpty()) p.write(input);
    // Gives the tool its end of input, also when there is none to send; a tool reading its script
    // from there would otherwise wait until the timeout.
    p.closeWriteChannel();
    const bool ended = p.waitForFinished(120000);
    if (!ended) p.kill();
    outcome o;
    // kill() does not wait for the process to end, so exitStatus() may not show it yet; !ended
    // marks a hung tool by itself.
    o.crashed = !ended || p.exitStatus() != QProcess::NormalExit;
    o.exit_code = p.exitCode();
    o.out = QString::fromUtf8(p.readAllStandardOutput());
    o.err = QString::fromUtf8(p.readAllStandardError());
    return o;
}

}  // namespace

TEST(driver_tool, bad_steps_end_with_a_clear_error) {
    struct row {
        QStringList steps;
        const char* message;
    };
    // Each row is one run of the tool in a new process. In the row with two steps, "exit" has to
    // succeed for "dump" to fail with its message.
    const std::vector<row> rows = {
        {{"frobnicate"}, "unknown step 'frobnicate'"},
        {{"tap no_such_thing"}, "no element named 'no_such_thing'"},
        {{"tap show_hide"}, "'show_hide' is hidden"},  // the keypad is shown at start
        {{"tap btn_back"}, "'btn_back' is disabled"},  // no history yet
        {{"key ?"}, "no key labelled '?'"},
        {{"tap"}, "'tap' takes 1 argument"},
        {{"size 50 768"}, "size wants two whole numbers from 51 to 8192"},
        {{"size wide tall"}, "size wants two whole numbers from 51 to 8192"},
        {{"op 0 9"}, "'operator_0' has no entry 9"},
        {{"op 7 0"}, "no element named 'operator_7'"},
        {{"choose fraction_0_0 1"}, "'fraction_0_0' is not a list"},
        {{"open btn_info"}, "'btn_info' is not a list"},
        {{"tap result_webview"}, "no element named 'result_webview'"},
        {{"exit", "dump"}, "the app has exited"},
        {{"shot"}, "shot wants a file name"},
        {{"press"}, "press wants a key sequence"},
    };
    for (const row& r : rows) {
        const outcome o = run_tool(r.steps);
        const std::string script = r.steps.join(" | ").toStdString();
        EXPECT_FALSE(o.crashed) << script;
        EXPECT_EQ(o.exit_code, 1) << script;
        EXPECT_TRUE(o.err.contains(QString::fromUtf8(r.message))) << script << "\n"
                                                                  << o.err.toStdString();
    }
}

TEST(driver_tool, stops_at_the_first_failure_unless_told_to_go_on) {
    const outcome stopped = run_tool({"frobnicate", "dump"});
    EXPECT_EQ(stopped.exit_code, 1);
    // Only a dump prints this key, so it tells whether the step after the failure ran.
    EXPECT_FALSE(stopped.out.contains("\"elements\""));

    const outcome went_on = run_tool({"--keep-going", "frobnicate", "tap nothing", "dump"});
    // The last step succeeds, yet the earlier failures still decide the exit code.
    EXPECT_EQ(went_on.exit_code, 1);
    EXPECT_TRUE(went_on.err.contains("step 1") && went_on.err.contains("step 2"));
    EXPECT_TRUE(went_on.out.contains("\"elements\""));
}

TEST(driver_tool, reads_a_script_from_standard_input) {
    QTemporaryDir storage;
    const outcome o =
        run_tool({"--storage", storage.path()}, "# comment\n\nsize 768 1024\nkey 7\n   dump   \n");
    EXPECT_FALSE(o.crashed);
    EXPECT_EQ(o.exit_code, 0) << o.err.toStdString();
    // The whole output has to be one JSON document. A failed parse or a missing key reads as 0, so
    // the width, not the orientation, proves that a state was read.
    const QJsonObject state =
        QJsonDocument::fromJson(o.out.toUtf8()).object().value("state").toObject();
    EXPECT_EQ(state.value("mg_screen_width").toInt(), 768);
    EXPECT_EQ(state.value("mg_orientation").toInt(), 0);

    // Binary rubbish is a bad script like any other.
    QByteArray junk;
    // 7919 is 239 modulo 256 and odd, so the bytes run 0, 239, 222 and so on through all 256
    // values, zero bytes and line ends included, 16 times over.
    for (int i = 0; i < 4096; ++i) junk.append(char((i * 7919) & 0xff));
    const outcome bad = run_tool({"--storage", storage.path()}, junk);
    EXPECT_FALSE(bad.crashed);
    EXPECT_EQ(bad.exit_code, 1);
}

TEST(driver_tool, rejects_unknown_options) {
    const outcome o = run_tool({"--frob"});
    EXPECT_EQ(o.exit_code, 2);
    EXPECT_TRUE(o.err.contains("unknown option --frob"));
}

// In the library, a failing step leaves the driver usable.
TEST(driver_library, a_failed_step_leaves_the_app_running) {
    quotivo::drive::options opts;
    quotivo::drive::driver d(opts);
    // The constructor makes no document; the first step does, even one that fails.
    EXPECT_EQ(d.doc(), nullptr);
    QString out, error;
    EXPECT_FALSE(d.step("tap nowhere", &out, &error));
    EXPECT_TRUE(error.contains("no element named 'nowhere'"));
    ASSERT_NE(d.doc(), nullptr);
    EXPECT_TRUE(d.step("key 7", &out, &error)) << error.toStdString();
    EXPECT_FALSE(d.dump().value("elements").toArray().isEmpty());

    EXPECT_FALSE(d.run({"key 8", "bogus", "key 9"}, &out, &error));
    // Steps count from 1 within this run, whatever step() did before.
    EXPECT_TRUE(error.startsWith("step 2 (bogus)"));
}

// Each rebuild makes a new web view: after turning the device with the solution
// shown, exactly one view and one page may be left.
TEST(driver_library, rebuilds_with_the_result_shown_leave_one_web_view) {
    quotivo::drive::options opts;
    quotivo::drive::driver d(opts);
    QString out, error;
    ASSERT_TRUE(d.run({"key =", "size 768 1024", "size 1024 768", "size 768 1024"}, &out, &error))
        << error.toStdString();
    // No event loop runs here, so views released with deleteLater() would still be alive and
    // counted.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    int views = 0;
    // Takes in hidden and parentless widgets too, so a view left off the screen still counts.
    for (QWidget* w : QApplication::allWidgets()) views += quotivo::platform::html_view::is_view(w);
    EXPECT_EQ(views, 1);
    int pages = 0;  // the web engine's, by name: the test links no engine
    for (QObject* o : d.doc()->findChildren<QObject*>()) pages += o->inherits("QWebEnginePage");
    // An engine without such a page leaves 0.
    EXPECT_LE(pages, 1);
}

// The dump's state is the class's state: a field added to the application object and
// not to the dump fails here, not in a test that reads the dump later.
TEST(driver_library, the_dump_holds_every_state_field_of_the_application_object) {
    QFile header(QStringLiteral(QUOTIVO_SOURCE_DIR "/app/document_class.hpp"));
    ASSERT_TRUE(header.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(header.readAll());
    // State fields: from the start of the state up to the first screen's elements.
    const qsizetype from = text.indexOf(QStringLiteral("struct document_state {"));
    const qsizetype to = text.indexOf(QStringLiteral("// Calculator screen elements"));
    // indexOf() gives -1 for a marker not found, so rewording either one in the header stops the
    // test here.
    ASSERT_GT(from, 0);
    ASSERT_GT(to, from);
    const QString section = text.mid(from, to - from);
    static const QRegularExpression name(QStringLiteral(R"(\b(mg|mga|mgl|mgla|ma|mla|m)_\w+\b)"));
    QStringList fields;
    for (const QString& line : section.split(QLatin1Char('\n'))) {
        QString code = line.section(QStringLiteral("//"), 0, 0);
        // From "int mg_a = mg_b;" only mg_a is left. Names after a line's first "=" are not
        // collected, so a field with an initialiser needs a line of its own.
        code = code.section(QLatin1Char('='), 0, 0);  // names, not their initialisers
        for (auto it = name.globalMatch(code); it.hasNext();) fields << it.next().captured(0);
    }
    // With no names the loop at the end would pass without checking anything.
    ASSERT_FALSE(fields.isEmpty());

    quotivo::drive::options opts;
    quotivo::drive::driver d(opts);
    QString out, error;
    ASSERT_TRUE(d.step(QStringLiteral("key 7"), &out, &error)) << error.toStdString();
    const QJsonObject state = d.dump().value("state").toObject();
    // Only the key has to be there; its value is not compared.
    for (const QString& f : fields) EXPECT_TRUE(state.contains(f)) << f.toStdString();
}
