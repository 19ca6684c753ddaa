// The transient notice: where it stands, what a screen reader reads, how it goes away.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QWidget>

#include "platform/notice.hpp"

namespace {

// Checks the transient notice through the widget tree: each test builds a shown window with an
// inner area, calls show_notice on that area, then looks for visible labels named "notice" under
// the window. The search starts at the window because the notice is parented there, not to the
// area. Hidden labels are skipped, so one that is dismissed but not yet deleted counts as gone.
QList<QLabel*> notices(QWidget& top) {
    QList<QLabel*> shown;
    for (auto* l : top.findChildren<QLabel*>(QStringLiteral("notice")))
        if (l->isVisible()) shown << l;
    return shown;
}

// The window owns the area as its child, so top must stay declared before it. The area exists
// before show(), which makes it visible along with the window; labels under a hidden window would
// fail isVisible().
struct window_with_area {
    QWidget top;
    QWidget* area = new QWidget(&top);
    window_with_area() {
        top.resize(800, 600);
        area->setGeometry(100, 50, 500, 400);
        top.show();
    }
};

TEST(notice, StandsOverTheWidgetAndIsReadOut) {
    window_with_area w;
    quotivo::platform::show_notice(w.area, QStringLiteral("The message is on the clipboard"));
    const auto shown = notices(w.top);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0]->parentWidget(), &w.top) << "above every sibling, the web view's included";
    EXPECT_EQ(shown[0]->accessibleName(), QStringLiteral("The message is on the clipboard"));
    // Both rectangles are in the window's coordinates, as both widgets are its children; the area
    // covers y 50 to 449, so its centre is at 249.
    EXPECT_TRUE(w.area->geometry().contains(shown[0]->geometry()));
    EXPECT_GT(shown[0]->geometry().center().y(), w.area->geometry().center().y())
        << "near the bottom";
    EXPECT_TRUE(shown[0]->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST(notice, ANewOneReplacesTheOld) {
    window_with_area w;
    quotivo::platform::show_notice(w.area, QStringLiteral("first"));
    quotivo::platform::show_notice(w.area, QStringLiteral("second"));
    const auto shown = notices(w.top);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0]->text(), QStringLiteral("second"));
}

// A text too long for one line takes up to three, the last one cut; the whole is read out.
TEST(notice, LongTextTakesAtMostThreeLinesInsideTheWidget) {
    struct {
        QString text;
        int lines;
        bool whole;
    } cases[] = {
        {QStringLiteral("short"), 1, true},
        {QString(QStringLiteral("word ")).repeated(15).trimmed(), 2, true},
        {QString(QStringLiteral("word ")).repeated(200).trimmed(), 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        window_with_area w;
        quotivo::platform::show_notice(w.area, c.text);
        const auto shown = notices(w.top);
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(w.area->geometry().contains(shown[0]->geometry()));
        // Line breaks are real newlines in the label's text, so one newline means two lines.
        EXPECT_EQ(shown[0]->text().count(QLatin1Char('\n')) + 1, c.lines)
            << shown[0]->text().toStdString();
        EXPECT_EQ(shown[0]->text().endsWith(QChar(0x2026)), !c.whole);
        // Each break stands in for a space, so turning newlines back into spaces restores the full
        // text unless it was cut.
        EXPECT_EQ(QString(shown[0]->text()).replace(QLatin1Char('\n'), QLatin1Char(' ')) == c.text,
                  c.whole);
        EXPECT_LT(shown[0]->height(), 100);
        EXPECT_EQ(shown[0]->accessibleName(), c.text) << "the whole text is read out";
    }
}

TEST(notice, GoesAtTheNextPressOrKey) {
    for (const bool key : {false, true}) {
        window_with_area w;
        quotivo::platform::show_notice(w.area, QStringLiteral("gone soon"));
        // Without this check, a notice that never appeared would pass the emptiness test below.
        ASSERT_EQ(notices(w.top).size(), 1);
        if (key) QTest::keyClick(&w.top, Qt::Key_A);
        else QTest::mouseClick(w.area, Qt::LeftButton);
        EXPECT_TRUE(notices(w.top).isEmpty()) << key;
    }
}

TEST(notice, GoesWhenTheWindowIsResized) {
    window_with_area w;
    quotivo::platform::show_notice(w.area, QStringLiteral("gone on a turn"));
    ASSERT_EQ(notices(w.top).size(), 1);
    w.top.resize(600, 800);
    // Delivers events the resize may have queued before the check.
    QCoreApplication::processEvents();
    EXPECT_TRUE(notices(w.top).isEmpty());
}

TEST(notice, GoesByItself) {
    window_with_area w;
    quotivo::platform::show_notice(w.area, QStringLiteral("gone soon"),
                                   std::chrono::milliseconds(50));
    ASSERT_EQ(notices(w.top).size(), 1);
    // Runs the event loop so the 50 ms timeout can fire; 10000 is a ceiling, and the wait ends
    // once the notice is gone.
    EXPECT_TRUE(QTest::qWaitFor([&] { return notices(w.top).isEmpty(); }, 10000));
}

TEST(notice, NothingWithoutAWidgetOrText) {
    window_with_area w;
    quotivo::platform::show_notice(nullptr, QStringLiteral("x"));
    quotivo::platform::show_notice(w.area, QString());
    EXPECT_TRUE(notices(w.top).isEmpty());
}

}  // namespace
