// The calculator screen built for real at a given size and read back from its widgets:
// geometry on phones and tablets in both orientations, the operand-count selector,
// rotation with more operands than portrait shows, field fonts, theme colours, and
// the serving of resize requests.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/document_class.hpp"
#include "core/email.hpp"
#include "driver.hpp"
#include "platform/system_services.hpp"
#include "settings/interface_texts.hpp"
#include "settings/maker.hpp"
#include "settings/settings_file.hpp"
#include "settings/themes.hpp"
#include "stderr_capture.hpp"

namespace {

using quotivo::document_class;
using quotivo::platform::drop_list;
using quotivo::platform::shape;
using quotivo::platform::skinned_button;
using quotivo::platform::text_field;

// Runs three rounds so that work posted by one round is handled in the next. processEvents called
// from plain code does not delete objects waiting on deleteLater, so the DeferredDelete events are
// sent explicitly; the null receiver means for whatever object they are posted to. Without that
// second call a replaced widget would still be found as a child after a rebuild.
void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A driver session, optionally with a settings file in its storage directory.
struct session {
    // Declared before the driver on purpose: members are destroyed in reverse order, so the driver
    // and its app go first, while the directory they store into still exists.
    QTemporaryDir storage;
    std::unique_ptr<quotivo::drive::driver> drv;

    // The order matters: the settings file is written, then the driver is made on the same
    // directory, then the first command starts the app. A file written after that command would
    // come too late to be the app's starting settings. Without a file the app starts from an empty
    // directory and its own defaults.
    explicit session(QSize start, std::optional<quotivo::stored_settings> file = std::nullopt) {
        // The QFile lives in this block alone, so its destructor has flushed and closed the text
        // before the driver is created below.
        if (file) {
            QFile f(storage.path() + QStringLiteral("/quotivo_dat.txt"));
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray::fromStdString(quotivo::settings_text(*file)));
        }
        quotivo::drive::options o;
        o.storage = storage.path();
        o.width = start.width();
        o.height = start.height();
        drv = std::make_unique<quotivo::drive::driver>(o);
        step(QStringLiteral("dump"));  // starts the app
    }
    // Sends one driver command and records a test failure, with the command and the driver's error
    // text, if it is refused. The failure is not fatal, so the test goes on; a caller that cannot
    // continue wraps the returned bool in ASSERT_TRUE, as the tests that take a shot do.
    bool step(const QString& line) {
        QString out, err;
        const bool ok = drv->step(line, &out, &err);
        EXPECT_TRUE(ok) << line.toStdString() << ": " << err.toStdString();
        return ok;
    }
    // Same command path as step(), but a refusal is an ordinary answer and not a test failure. It
    // serves checks that something cannot be done, such as tapping the disabled count button.
    bool try_step(const QString& line) {
        QString out, err;
        return drv->step(line, &out, &err);
    }
    // Commands run strictly in order on the same app, and a refused one does not stop those after
    // it, because step() reports without ending the test.
    void steps(const QStringList& lines) {
        for (const auto& l : lines) step(l);
    }
    // Dereferences the driver's document without a check; it relies on the constructor's first
    // command having started the app.
    document_class& doc() { return *drv->doc(); }

    // The element of that name on the display (visible first).
    QWidget* find(const QString& name) {
        // Remembers a hidden match while looking for a visible one, so the result has three
        // meanings: a visible widget, a hidden one if no visible one has the name, or nullptr if
        // none exists. Tests use the difference: a hidden key still answers isVisible() with
        // false, while btn_number5 in portrait must give nullptr.
        QWidget* any = nullptr;
        for (QWidget* w : doc().findChildren<QWidget*>(name)) {
            if (w->isVisible()) return w;
            any = w;
        }
        return any;
    }
};

// Rectangles are compared as text so that a failure prints both in readable form: QRect(0, 300,
// 768, 682) becomes "0,300 768x682".
QString rect_text(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Gives the size the format asks for, not the size the glyphs are painted at. A field whose text
// is too wide is painted smaller than its format says, so tests about what is seen use the drawn
// font instead. Widgets of other types fall back to their QFont, which reports -1 if it was set in
// points.
int pixel_size(QWidget* w) {
    if (auto* t = qobject_cast<text_field*>(w)) return t->format().size;
    if (auto* b = qobject_cast<skinned_button*>(w)) return b->current_format().size;
    return w->font().pixelSize();
}

// ---- geometry ------------------------------------------------------------------

struct box {
    const char* name;
    int x, y, w, h;
    int font = -1;  // -1: not checked
};

// One screen size, the commands to run after the start, and the elements to look up then. Boxes
// are compared with QWidget::geometry(), so they are relative to the widget's parent.
struct geometry_case {
    int width, height;
    QStringList steps;
    std::vector<box> boxes;
};

// Pins the layout to literal pixel values, so a change in the design tables or in the scaling
// shows up here as a changed number.
TEST(CalculatorScreen, ElementsSitWhereTheLayoutPutsThemOnEverySize) {
    // Fonts follow the mean of W/1024 and H/768, with the fraction dropped. At 768 x 1024 that is
    // (0.75 + 1.333) / 2 = 25/24, so 24 becomes 25 and 30 becomes 31 (31.25); at 1536 x 2048 it is
    // 25/12, giving 50 and 62 (62.5). The last key column takes up the rounding and ends on the
    // screen's edge: 849 + 287 = 1136.
    const std::vector<geometry_case> cases = {
        // Tablet, portrait: every position at its design value, fonts by 25/24.
        {768,
         1024,
         {},
         {
             {"r_white", 0, 0, 768, 616},
             {"r_light_grey", 0, 60, 768, 50},
             {"btn_info", 5, 0, 180, 60},
             {"btn_info_label", 5, 0, 180, 60, 20},
             {"btn_history", 698, 0, 70, 60, 25},
             {"btn_back", 190, 0, 55, 60, 27},
             {"btn_forward", 300, 0, 55, 60, 27},
             {"btn_undo", 628, 0, 70, 60, 27},
             {"m_number_txt", 288, 60, 250, 50, 25},
             {"btn_number2", 558, 60, 60, 50, 27},
             {"btn_number3", 628, 60, 60, 50},
             {"btn_number4", 698, 60, 60, 50},
             {"0", 0, 618, 190, 100, 32},
             {"1", 192, 618, 190, 100},
             {"2", 384, 618, 190, 100},
             {"3", 576, 618, 192, 100},
             {"4", 0, 720, 190, 100},
             {"8", 0, 822, 190, 100},
             {"12", 0, 924, 382, 100},
             {"14", 384, 924, 190, 100},
             {"15", 576, 924, 192, 100},
             {"fraction_0_0", 24, 160, 85, 45, 31},
             {"fraction_1_0", 295, 160, 85, 45},
             {"fraction_2_0", 566, 160, 85, 45},
             {"fraction_0_1", 117, 140, 88, 34, 25},
             {"fraction_1_1", 388, 140, 88, 34},
             {"fraction_2_1", 659, 140, 88, 34},
             {"fraction_0_2", 117, 185, 88, 34, 25},
             {"fraction_2_2", 659, 185, 88, 34},
             {"rectangle_0_0", 23, 159, 87, 47},
             {"line_0", 115, 178, 92, 2},
             {"operator_0", 220, 157, 60, 45, 26},
             {"operator_1", 491, 157, 60, 45},
         }},
        {768,
         1024,
         {"tap btn_number2"},
         {
             {"fraction_0_0", 70, 160, 127, 45},
             {"fraction_1_0", 430, 160, 127, 45},
             {"fraction_0_1", 209, 140, 130, 34},
             {"fraction_1_2", 569, 185, 130, 34},
             {"operator_0", 354, 157, 60, 45},
         }},
        // Tablet, landscape: the design screen itself.
        {1024,
         768,
         {},
         {
             {"btn_back", 130, 0, 55, 60},
             {"btn_forward", 240, 0, 55, 60},
             {"btn_history", 954, 0, 70, 60, 24},
             {"m_number_txt", 254, 60, 400, 50, 24},
             {"btn_number2", 674, 60, 60, 50},
             {"btn_number6", 954, 60, 60, 50},
             {"0", 0, 362, 254, 100},
             {"3", 768, 362, 256, 100},
             {"7", 768, 464, 256, 100},
             {"11", 768, 566, 256, 100},
             {"12", 0, 668, 510, 100},
             {"fraction_0_0", 100, 160, 100, 45, 30},
             {"fraction_1_0", 411, 160, 100, 45},
             {"fraction_2_0", 722, 160, 100, 45},
             {"fraction_0_1", 208, 140, 103, 34, 24},
         }},
        {1024,
         768,
         {"tap btn_number6"},
         {
             {"fraction_0_0", 3, 160, 48, 45},
             {"fraction_1_0", 184, 160, 48, 45},
             {"fraction_5_0", 908, 160, 48, 45},
             {"fraction_0_1", 59, 140, 55, 34},
             {"fraction_5_1", 964, 140, 55, 34},
             {"operator_0", 122, 157, 55, 45},
             {"operator_1", 303, 157, 55, 45},
             {"operator_4", 846, 157, 55, 45},
         }},
        {1024,
         768,
         {"tap btn_number4"},
         {
             {"fraction_0_0", 10, 160, 90, 45, 32},
             {"fraction_0_1", 108, 140, 93, 34, 26},
         }},
        // Phone, portrait and landscape.
        {640,
         1136,
         {},
         {
             {"0", 0, 690, 158, 110},
             {"4", 0, 802, 158, 110},
             {"8", 0, 914, 158, 110},
             {"12", 0, 1026, 318, 110},
             {"3", 480, 690, 160, 110},
             {"r_white", 0, 0, 640, 688},
         }},
        {1136,
         640,
         {},
         {
             {"0", 0, 302, 281, 83},
             {"4", 0, 387, 281, 83},
             {"8", 0, 472, 281, 83},
             {"12", 0, 557, 564, 83},
             {"3", 849, 302, 287, 83},
             {"btn_history", 1058, 0, 77, 50, 23},
             {"m_number_txt", 291, 50, 443, 41, 23},
         }},
        // Large tablet, portrait: sizes double, fonts by 25/12.
        {1536,
         2048,
         {},
         {
             {"btn_info", 10, 0, 360, 120},
             {"btn_info_label", 10, 0, 360, 120, 41},
             {"btn_history", 1396, 0, 140, 120, 50},
             {"btn_back", 380, 0, 110, 120, 54},
             {"btn_forward", 600, 0, 110, 120},
             {"m_number_txt", 606, 120, 500, 100, 50},
             {"btn_number2", 1146, 120, 120, 100, 54},
             {"0", 0, 1242, 380, 200},
             {"3", 1146, 1242, 390, 200},
             {"12", 0, 1848, 762, 200},
             {"fraction_0_0", 48, 320, 170, 90, 62},
             {"fraction_0_1", 234, 280, 176, 68, 50},
             {"fraction_1_0", 590, 320, 170, 90},
             {"r_white", 0, 0, 1536, 1240},
         }},
    };
    for (const auto& c : cases) {
        // A fresh session per case, so the operand count tapped in one case does not carry over
        // into the next.
        session s(QSize(c.width, c.height));
        s.steps(c.steps);
        for (const box& b : c.boxes) {
            const std::string where = std::to_string(c.width) + "x" + std::to_string(c.height) +
                                      " " + c.steps.join(QLatin1Char(';')).toStdString() + " " +
                                      b.name;
            QWidget* w = s.find(QLatin1String(b.name));
            // Fatal, because the lines below dereference the widget. The geometry and font checks
            // are not, so one run reports the wrong boxes of a case together.
            ASSERT_NE(w, nullptr) << where;
            EXPECT_EQ(rect_text(w->geometry()), rect_text(QRect(b.x, b.y, b.w, b.h))) << where;
            if (b.font >= 0) {
                EXPECT_EQ(pixel_size(w), b.font) << where;
            }
        }
    }
}

TEST(CalculatorScreen, ScalingIsExactAndSpansTheScreenForFullWidthRows) {
    // Row 1 is design width -1 at x 350: it spans the screen with equal margins.
    session s(QSize(1136, 640));
    // The first index is the orientation, 0 for portrait and 1 for landscape, and the second the
    // layout row. Here x is 350 x 1136 / 1024 = 388.28, cut to 388; the width is then what is left
    // between two such margins, 1136 - 776 = 360, instead of a scaled number that could miss the
    // right margin by a pixel.
    const auto& row1 = s.doc().state().screen_layout.mgla_scene1[1][1];
    EXPECT_EQ(row1.x, 388);
    EXPECT_EQ(row1.width, 1136 - 2 * 388);
    EXPECT_EQ(s.doc().state().screen_layout.mgla_scene1[1][3].x, 1058);
    // Heights scale by the other axis: 60 x 640 / 768 = 50.
    EXPECT_EQ(s.doc().state().screen_layout.mgla_scene1[1][3].height, 50);
    // The other orientation's working table is left as it was.
    EXPECT_EQ(s.doc().state().screen_layout.mgla_scene1[0][3].x, 698);

    // A 768 x 1024 portrait screen keeps every design value; fonts grow by 25/24.
    s.step(QStringLiteral("size 768 1024"));
    // Maps a row of the portrait table to its font at this size. Row 3 shows the factor plainly:
    // 24 x 25/24 = 25.
    const std::map<int, int> fonts = {{2, 20}, {3, 25}, {4, 27}, {1, 22}, {8, 18}};
    for (const auto& [row, font] : fonts)
        EXPECT_EQ(s.doc().state().screen_layout.mgla_scene1[0][row].font, font) << row;
    // 7 x 25/24 is 7.29 and is cut back to 7, while 24 reaches 25 exactly. With 9 as the second
    // argument 24 comes back as it went in.
    EXPECT_EQ(s.doc().recalculate(7, 2, true), 7);
    EXPECT_EQ(s.doc().recalculate(24, 2, false), 25);
    EXPECT_EQ(s.doc().recalculate(24, 9, true), 24);
}

// ---- result view and bottom bar ------------------------------------------------

TEST(CalculatorScreen, ResultViewAndBottomBarTakeTheKeypadsPlace) {
    // The rectangles expected once the keypad has given way to the page. A missing clear_history
    // stands for a button that exists but is hidden.
    struct result_case {
        int width, height;
        QStringList steps;
        QRect view, email, show_hide;
        std::optional<QRect> clear_history;  // nullopt: hidden
    };
    // The view ends two pixels above the bar and the bar ends on the screen's edge: 300 + 682 =
    // 982, bar at 984, 984 + 40 = 1024. On the history page the show/hide button gives up 102
    // pixels for the clear button: 102 + 564 = 666, a gap of 2, then 668 + 100 = 768.
    const std::vector<result_case> cases = {
        {768,
         1024,
         {"key ="},
         {0, 300, 768, 682},
         {0, 984, 100, 40},
         {102, 984, 666, 40},
         std::nullopt},
        {768,
         1024,
         {"key =", "tap btn_history"},
         {0, 300, 768, 682},
         {0, 984, 100, 40},
         {102, 984, 564, 40},
         QRect(668, 984, 100, 40)},
        {1024,
         768,
         {"key ="},
         {0, 300, 1024, 426},
         {0, 728, 100, 40},
         {102, 728, 922, 40},
         std::nullopt},
    };
    for (const auto& c : cases) {
        session s(QSize(c.width, c.height));
        s.steps(c.steps);
        const std::string where = std::to_string(c.width) + " " + c.steps.join(';').toStdString();
        document_class& d = s.doc();
        // Held by reference, so the same name reads the new state after the tap on show_hide
        // further down.
        const quotivo::document_state& st = d.state();
        ASSERT_FALSE(st.screen_layout.mg_keyboard) << where;
        EXPECT_EQ(rect_text(d.result_view_rect()), rect_text(c.view)) << where;
        // Fatal and ordered so that the pointer is tested before attached() is called; the
        // geometry check after it uses the view's widget.
        ASSERT_TRUE(st.calculator.result_webview && st.calculator.result_webview->attached())
            << where;
        EXPECT_EQ(rect_text(st.calculator.result_webview->widget()->geometry()), rect_text(c.view))
            << where;
        EXPECT_EQ(rect_text(s.find("email")->geometry()), rect_text(c.email)) << where;
        EXPECT_EQ(rect_text(s.find("show_hide")->geometry()), rect_text(c.show_hide)) << where;
        EXPECT_TRUE(s.find("r_line")->isVisible()) << where;
        EXPECT_EQ(s.find("r_line")->geometry().y(), 298) << where;
        // The button is looked up even where it should be hidden, which works because find() falls
        // back to hidden widgets.
        QWidget* clear = s.find("btn_clearhistory");
        EXPECT_EQ(clear->isVisible(), c.clear_history.has_value()) << where;
        if (c.clear_history) {
            EXPECT_EQ(rect_text(clear->geometry()), rect_text(*c.clear_history)) << where;
        }
        // The key slots are named "0" to "15", and slot 13 is the empty one. They stay in the
        // widget tree under the page, so they are checked for being hidden, not for being absent.
        for (int k = 0; k < 16; ++k)
            EXPECT_FALSE(s.find(QString::number(k))->isVisible()) << where << k;

        // The bar brings the keypad back and leaves the history page.
        s.step(QStringLiteral("tap show_hide"));
        // Going back must undo the whole result state together: the keypad flag, the history flag,
        // the attached view and the bar. If one were left behind, the next page or rebuild would
        // start from a mixed screen.
        EXPECT_TRUE(st.screen_layout.mg_keyboard) << where;
        EXPECT_FALSE(st.results.mg_ishistory) << where;
        EXPECT_FALSE(st.calculator.result_webview->attached()) << where;
        for (const char* name : {"show_hide", "email", "btn_clearhistory", "r_line"})
            EXPECT_FALSE(s.find(QLatin1String(name))->isVisible()) << where << name;
        EXPECT_TRUE(s.find("0")->isVisible()) << where;
        EXPECT_FALSE(s.find("13")->isVisible()) << where << " the empty slot stays hidden";
    }
}

TEST(CalculatorScreen, OneHtmlViewSurvivesRotationsWithTheSamePage) {
    session s(QSize(1024, 768));
    s.step(QStringLiteral("key ="));
    // A copy taken before the first turn, so the comparisons below are with the text as it was and
    // not with the live member.
    const QString page = s.doc().state().results.m_last_page;
    ASSERT_FALSE(page.isEmpty());
    for (const char* size : {"size 768 1024", "size 1024 768", "size 768 1024"}) {
        s.step(QLatin1String(size));
        // The views are counted after the event loop has run, because a view dropped by the
        // rebuild may still be waiting for its deferred deletion.
        settle();
        EXPECT_EQ(quotivo::platform::html_view::views_in(&s.doc()), 1) << size;
        EXPECT_FALSE(s.doc().state().screen_layout.mg_keyboard) << size;
        EXPECT_TRUE(s.doc().state().calculator.result_webview->attached()) << size;
        EXPECT_EQ(rect_text(s.doc().state().calculator.result_webview->widget()->geometry()),
                  rect_text(s.doc().result_view_rect()))
            << size;
        EXPECT_EQ(s.doc().state().results.m_last_page, page) << size;
    }
    // With the keypad in front, a rebuild attaches no view.
    s.steps({QStringLiteral("tap show_hide"), QStringLiteral("size 1024 768")});
    settle();
    EXPECT_TRUE(s.doc().state().screen_layout.mg_keyboard);
    EXPECT_FALSE(s.doc().state().calculator.result_webview->attached());
    // At most one, not exactly one: an unattached view need not be a child of the document at this
    // moment.
    EXPECT_LE(quotivo::platform::html_view::views_in(&s.doc()), 1);
}

TEST(CalculatorScreen, EmptyTextLeavesKeypadAndPageAlone) {
    session s(QSize(768, 1024));
    s.steps({QStringLiteral("key ="), QStringLiteral("tap show_hide")});
    const QString page = s.doc().state().results.m_last_page;
    // Called directly with no text. An empty result must be dropped before it touches anything;
    // otherwise the keypad would be swapped for a blank page and the last page lost.
    s.doc().show_results(QString(), quotivo::result_mode::solution);
    EXPECT_TRUE(s.doc().state().screen_layout.mg_keyboard);
    EXPECT_EQ(s.doc().state().results.m_last_page, page);
}

TEST(CalculatorScreen, EmailCarriesTheShownPage) {
    for (const bool history : {false, true}) {
        session s(QSize(768, 1024));
        s.step(QStringLiteral("key ="));
        if (history) s.step(QStringLiteral("tap btn_history"));
        ASSERT_EQ(s.doc().state().results.mg_ishistory, history);
        // The captured list is not emptied between sessions, so the test counts from its present
        // length and expects exactly one more.
        const int before = int(quotivo::platform::system::captured_urls().size());
        s.step(QStringLiteral("tap email"));
        const QStringList urls = quotivo::platform::system::captured_urls();
        ASSERT_EQ(int(urls.size()), before + 1);
        // The state holds the solution and the history separately; the body must come from the one
        // in front. Sending the solution from the history page would fail in the second pass of
        // the loop.
        const QString body =
            history ? s.doc().state().results.mg_history : s.doc().state().results.mg_result;
        const quotivo::signature sig{std::string(quotivo::maker::signature_site),
                                     std::string(quotivo::signature_tagline(1))};
        // The expected URL is built with the same email_text and mailto_url, so this checks which
        // page is sent and that it is passed on unchanged, not the wording or the escaping.
        EXPECT_EQ(urls.last().toStdString(),
                  quotivo::mailto_url(quotivo::email_text(body.toStdString(), &sig)))
            << history;
        EXPECT_FALSE(s.doc().state().screen_layout.mg_keyboard)
            << "the hand-off changes nothing on screen";
    }
}

// With no mail program the message is not lost: it goes to the clipboard and a notice over
// the result view says so. A mail program that takes the URL leaves the clipboard alone.
TEST(CalculatorScreen, EmailThatNoProgramTakesGoesToTheClipboard) {
    for (const bool refused : {false, true}) {
        session s(QSize(1024, 768));
        s.step(QStringLiteral("key ="));
        // A known text put there first makes "left alone" testable: after the tap the clipboard
        // holds either this word or the plain message.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        quotivo::platform::system::refuse_captured_urls(refused);
        s.step(QStringLiteral("tap email"));
        // Switched back at once, before the checks. The setting belongs to the system services and
        // not to the session, so it would otherwise stay on for later tests if an ASSERT below
        // ended this one.
        quotivo::platform::system::refuse_captured_urls(false);

        const quotivo::signature sig{std::string(quotivo::maker::signature_site),
                                     std::string(quotivo::signature_tagline(1))};
        const QString plain = QString::fromStdString(
            quotivo::email_text(s.doc().state().results.mg_result.toStdString(), &sig));
        // findChild gives nullptr when no notice was made, which is what the accepted case
        // expects.
        auto* notice = s.doc().findChild<QLabel*>(QStringLiteral("notice"));
        if (!refused) {
            EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
            EXPECT_EQ(notice, nullptr);
            continue;
        }
        EXPECT_EQ(QGuiApplication::clipboard()->text(), plain);
        ASSERT_NE(notice, nullptr);
        EXPECT_TRUE(notice->isVisible());
        EXPECT_TRUE(notice->accessibleName().contains(QStringLiteral("clipboard")));
        const QWidget* view = s.doc().state().calculator.result_webview->widget();
        ASSERT_NE(view, nullptr);
        // The view's rectangle is mapped into the document's coordinates before the two are
        // compared, since its own geometry is relative to its parent.
        EXPECT_TRUE(
            QRect(view->mapTo(&s.doc(), QPoint(0, 0)), view->size()).contains(notice->geometry()));
        EXPECT_FALSE(s.doc().state().screen_layout.mg_keyboard) << "the solution stays in front";
    }
}

// The desktop's launcher decides whether a mail program took the message: one that finds
// none (xdg-open exits 3 then, and names the URL on its standard error), one that hands it
// over, and no launcher at all. The clipboard and the notice come only when none took it,
// and nothing of the message reaches standard error.
TEST(CalculatorScreen, EmailGoesThroughTheDesktopsLauncher) {
    struct launcher_case {
        const char* what;
        const char* exit_status;  // nullptr: no launcher in PATH
        bool taken;
        bool in_current_folder;  // the launcher lies there, PATH names it only as "" and "."
    };
    const launcher_case cases[] = {
        {"a launcher that finds no mail program", "3", false, false},
        {"a launcher that hands it over", "0", true, false},
        {"no launcher at all", nullptr, false, false},
        {"a launcher planted in the current folder", "0", false, true},
    };
    // The current folder and PATH belong to the whole process, so both are saved here and put back
    // after each case, before the checks that can end the test.
    const QString cwd = QDir::currentPath();
    const QByteArray path = qgetenv("PATH");
    for (const launcher_case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder per case, so a file named "called" in it can come only from this case's
        // launcher.
        QTemporaryDir bin;
        const QString called = bin.filePath(QStringLiteral("called"));
        if (c.exit_status) {
            QFile stub(bin.filePath(QStringLiteral("xdg-open")));
            ASSERT_TRUE(stub.open(QIODevice::WriteOnly));
            stub.write(QByteArray("#!/bin/sh\nprintf '%s' \"$1\" > \"${0%/*}/called\"\n"
                                  "echo \"xdg-open: no method available for opening '$1'\" >&2\n"
                                  "exit ") +
                       c.exit_status + "\n");
            stub.close();
            // The execute permission is needed for the stub to be started as a program; a plain
            // file would turn each of these cases into the one without a launcher.
            ASSERT_TRUE(
                stub.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        session s(QSize(1024, 768));
        s.step(QStringLiteral("key ="));
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        // Only this folder, and entries that would name the current folder.
        if (c.in_current_folder) {
            // On POSIX systems an empty entry in PATH and "." both name the current folder, so a
            // plain lookup would find the stub lying there. This case expects it not to be run and
            // the message to go to the clipboard.
            QDir::setCurrent(bin.path());
            qputenv("PATH", ":.:relative");
        } else {
            // The good folder stands first, followed by a relative and two empty entries, which
            // must not keep the absolute one from being used.
            qputenv("PATH", QFile::encodeName(bin.path()) + ":relative::");
        }
        // With capture on, the URL would end in the test's list; it is off just for this tap so
        // that the real launch path runs.
        quotivo::platform::system::capture_urls(false);
        // Standard error is recorded over the tap and the wait together, because the launcher runs
        // in a process of its own and may write after the tap has returned.
        const QByteArray said = quotivo::test::stderr_of([&] {
            s.step(QStringLiteral("tap email"));
            QElapsedTimer t;
            t.start();
            // The result of the launch arrives through the event loop, so the loop is kept turning
            // until no launch is running. The 30 seconds stop a hanging launcher from blocking the
            // test run; the checks below then fail instead.
            while (quotivo::platform::system::mail_launches_running() > 0 && t.elapsed() < 30000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        });
        quotivo::platform::system::capture_urls(true);
        qputenv("PATH", path);
        QDir::setCurrent(cwd);

        const quotivo::signature sig{std::string(quotivo::maker::signature_site),
                                     std::string(quotivo::signature_tagline(1))};
        const std::string plain =
            quotivo::email_text(s.doc().state().results.mg_result.toStdString(), &sig);
        if (c.in_current_folder) {
            EXPECT_FALSE(QFileInfo::exists(called)) << "a planted launcher was run";
        } else if (c.exit_status) {
            // The file proves that the launcher ran, and its content that the complete URL arrived
            // as one argument, even where the launcher then reported that it found no mail
            // program.
            QFile got(called);
            ASSERT_TRUE(got.open(QIODevice::ReadOnly)) << "the launcher was not started";
            EXPECT_EQ(got.readAll().toStdString(), quotivo::mailto_url(plain));
        }
        auto* notice = s.doc().findChild<QLabel*>(QStringLiteral("notice"));
        if (c.taken) {
            EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
            // A notice object may exist as long as it is not shown.
            EXPECT_TRUE(notice == nullptr || !notice->isVisible());
        } else {
            EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), plain);
            ASSERT_NE(notice, nullptr);
            EXPECT_TRUE(notice->isVisible());
        }
        EXPECT_FALSE(said.contains("mailto")) << said.toStdString();
        EXPECT_FALSE(said.contains("subject")) << said.toStdString();
    }
}

// ---- operand row ---------------------------------------------------------------

TEST(OperandRow, CountButtonOfTheShownCountIsDisabledAndFilled) {
    // `shown` is the operand count after the optional tap, and `max` the highest count offered: 4
    // in portrait, 6 in landscape.
    struct count_case {
        int width, height;
        QString tap;  // empty: the start count
        int shown, max;
    };
    const std::vector<count_case> cases = {
        {768, 1024, {}, 3, 4},
        {768, 1024, QStringLiteral("btn_number4"), 4, 4},
        {1024, 768, QStringLiteral("btn_number6"), 6, 6},
        {1024, 768, QStringLiteral("btn_number2"), 2, 6},
    };
    for (const auto& c : cases) {
        session s(QSize(c.width, c.height));
        if (!c.tap.isEmpty()) s.step(QStringLiteral("tap ") + c.tap);
        const std::string where = std::to_string(c.width) + " " + c.tap.toStdString();
        EXPECT_EQ(s.doc().state().operands.mg_fractions_num, c.shown) << where;
        EXPECT_EQ(s.doc().state().calculator.ma_textFields.size(), c.shown) << where;
        // There is one operator between two neighbouring operands, hence one fewer than the
        // operands.
        EXPECT_EQ(s.doc().state().calculator.ma_Operators.size(), c.shown - 1) << where;
        // One past the maximum must not exist even as a hidden widget, which find() would return.
        EXPECT_EQ(s.find(QStringLiteral("btn_number%1").arg(c.max + 1)), nullptr) << where;
        for (int n = 2; n <= c.max; ++n) {
            auto* b = qobject_cast<skinned_button*>(s.find(QStringLiteral("btn_number%1").arg(n)));
            ASSERT_NE(b, nullptr) << where << n;
            // Exactly one button of the row is the current one: it is disabled and drawn white on
            // the theme's fill, while the others are enabled and drawn in the theme's colour on
            // grey.
            const bool current = n == c.shown;
            EXPECT_EQ(b->isEnabled(), !current) << where << n;
            EXPECT_EQ(b->caption(), QString::number(n));
            EXPECT_EQ(b->current_look().fill, current ? "0x027dbc" : "0xeeeeee") << where << n;
            EXPECT_EQ(b->current_format().color, current ? "0xffffff" : "0x005baf") << where << n;
        }
        // The shown count cannot be pressed.
        EXPECT_FALSE(s.try_step(QStringLiteral("tap btn_number%1").arg(c.shown))) << where;
    }
}

TEST(OperandRow, FontsShrinkAsTheTextGrows) {
    // `length` is the number of characters the size is asked for; nothing is typed, so the size
    // table is tested apart from the fitting of the text.
    struct font_case {
        int width, height, count;
        int field;  // 0 whole part, 1 numerator or denominator
        int length, size;
    };
    // Sizes fall in steps as the text grows, and sooner where more operands share the row: seven
    // characters in a whole part get 20 with three operands at 1024 x 768, and 15 with six.
    const std::vector<font_case> cases = {
        {1024, 768, 6, 0, 3, 32},
        {1024, 768, 6, 0, 5, 20},
        {1024, 768, 6, 0, 7, 15},
        {1024, 768, 6, 1, 4, 24},
        {1024, 768, 6, 1, 6, 16},
        {1024, 768, 6, 1, 7, 15},
        {768, 1024, 3, 0, 5, 25},
        {768, 1024, 3, 0, 6, 19},
        {768, 1024, 3, 0, 7, 15},
        {768, 1024, 3, 1, 5, 23},
        {768, 1024, 3, 1, 7, 19},
        {768, 1024, 3, 1, 9, 14},
        {1024, 768, 4, 0, 5, 30},
        {1024, 768, 4, 0, 9, 15},
        {1024, 768, 3, 0, 7, 20},
        // Small screens: the table would give 6 px, -3 px and 5 px; the floor holds.
        {480, 800, 4, 0, 7, 9},
        {320, 480, 3, 0, 7, 9},
        {320, 480, 3, 1, 7, 9},
        {320, 480, 3, 0, 3, 13},
        // Large screens: the floor grows with the font factor (9 x 2 = 18 at 2048 x 1536).
        {2048, 1536, 6, 0, 7, 31},
        {2048, 1536, 6, 1, 7, 28},
    };
    // Sessions are shared between cases with the same width and count to save start-ups. Height is
    // not part of the key, which works because each width in the table comes with a single height;
    // a case with a known width and a new height would need it added.
    std::map<std::pair<int, int>, std::unique_ptr<session>> sessions;
    for (const auto& c : cases) {
        auto& s = sessions[{c.width, c.count}];
        if (!s) {
            s = std::make_unique<session>(QSize(c.width, c.height));
            // The app starts with three operands and the button of the shown count is disabled, so
            // tapping it would be refused.
            if (c.count != 3) s->step(QStringLiteral("tap btn_number%1").arg(c.count));
        }
        const int got = c.field == 0 ? s->doc().update_field0_font(c.length)
                                     : s->doc().update_field1_font(c.length);
        EXPECT_EQ(got, c.size) << c.width << " " << c.count << " field " << c.field << " length "
                               << c.length;
    }
}

TEST(OperandRow, TypingResizesTheFieldsText) {
    session s(QSize(1024, 768));
    s.steps({QStringLiteral("tap btn_number6"), QStringLiteral("tap fraction_0_0")});
    auto* whole = qobject_cast<text_field*>(s.find("fraction_0_0"));
    ASSERT_NE(whole, nullptr);
    for (const char* k : {"1", "2", "3", "4", "5"})
        s.step(QStringLiteral("key ") + QLatin1String(k));
    EXPECT_EQ(whole->plain(), "-112345");  // the example's "-1" and five digits
    // This is the size chosen from the length of the text; the drawn size checked below is
    // smaller, because this one is still too wide for the field.
    EXPECT_EQ(whole->format().size, 15);
    // Seven characters at that size are wider than the 48-pixel field: the type is made
    // smaller until they fit, before any condensing, so the minus sign is not cut off;
    // and the fraction beside it follows it down.
    EXPECT_LE(QFontMetrics(whole->font()).horizontalAdvance(whole->plain()),
              whole->contentsRect().width());
    EXPECT_LT(whole->font().pixelSize(), 15);
    EXPECT_GE(whole->font().pixelSize(), quotivo::font_floor(1024, 768));
    // QFont reports 0 for no preference and 100 for unstretched, so either value means that the
    // glyphs were not condensed.
    EXPECT_TRUE(whole->font().stretch() == 0 || whole->font().stretch() == 100);
    for (const char* f : {"fraction_0_1", "fraction_0_2"})
        EXPECT_LE(s.find(QLatin1String(f))->font().pixelSize(), whole->font().pixelSize()) << f;
    // Two deletions leave "-1123", five characters, which brings the chosen size from 15 back up
    // to 20. The field must grow again and not keep the smallest size it once had.
    s.step(QStringLiteral("key ←"));
    s.step(QStringLiteral("key ←"));
    EXPECT_EQ(whole->format().size, 20);
    EXPECT_LE(whole->font().pixelSize(), 20);
    EXPECT_GT(whole->font().pixelSize(), 12) << "five characters need less shrinking than seven";
    EXPECT_LE(QFontMetrics(whole->font()).horizontalAdvance(whole->plain()),
              whole->contentsRect().width());

    s.step(QStringLiteral("tap fraction_1_1"));
    auto* num = qobject_cast<text_field*>(s.find("fraction_1_1"));
    // CE first empties the "3" of the example expression, so four characters are left and the size
    // is that for length 4; with the old digit there would be five.
    for (const char* k : {"CE", "1", "2", "3", "4"})
        s.step(QStringLiteral("key ") + QLatin1String(k));
    EXPECT_EQ(num->format().size, 24);
}

TEST(OperandRow, SelectingAFieldMovesTheFrameAndTheSignKey) {
    // i is the operand and j the part of it: 0 whole part, 1 numerator, 2 denominator. The sign
    // key is usable on a whole part alone, since the sign is kept there.
    struct select_case {
        const char* field;
        int i, j;
        bool sign_enabled;
    };
    const std::vector<select_case> cases = {
        {"fraction_1_2", 1, 2, false},
        {"fraction_2_0", 2, 0, true},
        {"fraction_0_1", 0, 1, false},
    };
    // One session serves the cases in turn, so each tap must also take the thick frame away from
    // the field selected before it.
    session s(QSize(768, 1024));
    for (const auto& c : cases) {
        s.step(QStringLiteral("tap ") + QLatin1String(c.field));
        EXPECT_EQ(s.doc().state().operands.mg_selected_index1, c.i) << c.field;
        EXPECT_EQ(s.doc().state().operands.mg_selected_index2, c.j) << c.field;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                auto* frame =
                    qobject_cast<shape*>(s.find(QStringLiteral("rectangle_%1_%2").arg(i).arg(j)));
                ASSERT_NE(frame, nullptr);
                // The nine frames of the three operands are checked after each tap: the selected
                // one is 3 pixels wide, the other eight 1.
                EXPECT_EQ(frame->outline_width(), (i == c.i && j == c.j) ? 3 : 1)
                    << c.field << i << j;
                EXPECT_EQ(frame->outline(), "0x0273ad");
            }
        auto* sign = qobject_cast<skinned_button*>(s.find("14"));
        EXPECT_EQ(sign->isEnabled(), c.sign_enabled) << c.field;
        EXPECT_EQ(sign->current_format().color, c.sign_enabled ? "0x434343" : "0xff0000")
            << c.field;
        // A sample of the other keys, to show that selecting a numerator or denominator switches
        // off the sign key and not the keypad.
        for (int k : {0, 3, 7, 11, 12, 15})
            EXPECT_TRUE(s.find(QString::number(k))->isEnabled()) << k;
    }
    // The selection survives a rebuild.
    s.step(QStringLiteral("size 1024 768"));
    // The last case selected the numerator of the first operand, and the rebuilt screen must
    // restore that selection in its state and in the new frame's width.
    EXPECT_EQ(s.doc().state().operands.mg_selected_index1, 0);
    EXPECT_EQ(s.doc().state().operands.mg_selected_index2, 1);
    EXPECT_EQ(qobject_cast<shape*>(s.find("rectangle_0_1"))->outline_width(), 3);
}

TEST(OperandRow, FieldNameThatDoesNotParseKeepsTheSelection) {
    session s(QSize(768, 1024));
    s.step(QStringLiteral("tap fraction_1_2"));
    // Names that lack a separator, lack the first or the second number, or have another form
    // altogether.
    for (const char* name : {"fraction_12", "fraction__3", "fraction_3_", "other"}) {
        // A local child of the document, destroyed at the end of each round, when Qt also takes it
        // off the parent's list. It is handed straight to field_select because no field on the
        // screen has such a name.
        text_field stray(&s.doc());
        stray.setObjectName(QLatin1String(name));
        s.doc().field_select(&stray);
        EXPECT_EQ(s.doc().state().operands.mg_selected_index1, 1) << name;
        EXPECT_EQ(s.doc().state().operands.mg_selected_index2, 2) << name;
        // The denominator chosen at the start keeps the sign key disabled; a misread name that
        // fell back to a whole part would enable it.
        EXPECT_FALSE(s.find("14")->isEnabled()) << name;
    }
}

// ---- rotation ------------------------------------------------------------------

TEST(Rotation, PortraitShowsAtMostFourOperandsAndLandscapeGivesThemBack) {
    struct rotate_case {
        int count;
        QStringList steps;    // in landscape, before turning
        int sel1, sel2;       // selection in portrait
        bool solved = false;  // the input was solved before turning
    };
    // A selection on the sixth operand has no field in portrait and falls back to the first one,
    // while one on the fourth (index 3) is kept. The third case turns a solved input, and the
    // solved mark must be cleared by the turn.
    const std::vector<rotate_case> cases = {
        {6, {"tap fraction_5_1", "key 7", "key 8"}, 0, 0},
        {5, {"tap fraction_4_2", "key 9", "tap fraction_3_2"}, 3, 2},
        {6, {"key ="}, 0, 0, true},
    };
    for (const auto& c : cases) {
        session s(QSize(1024, 768));
        s.step(QStringLiteral("tap btn_number%1").arg(c.count));
        s.steps(c.steps);
        const std::string where = std::to_string(c.count) + " " + c.steps.join(';').toStdString();
        document_class& d = s.doc();
        const quotivo::document_state& st = d.state();
        EXPECT_EQ(st.results.mg_is_solved, c.solved) << where;
        // The texts are read from the widgets before turning, because both turns replace the
        // widgets and just the strings can be compared afterwards.
        QStringList typed;
        for (int i = 0; i < c.count; ++i)
            for (int j = 0; j < 3; ++j) typed << st.calculator.ma_textFields[i][j]->plain();

        s.step(QStringLiteral("size 768 1024"));
        EXPECT_EQ(st.operands.mg_fractions_num, 4) << where;
        // Two counts are kept: the shown one, capped at 4 in portrait, and the landscape one,
        // which remembers 5 or 6. Overwriting the second with the capped value would lose the
        // extra operands for good.
        EXPECT_EQ(st.operands.mg_fractions_l_num, c.count) << where;
        EXPECT_FALSE(st.results.mg_is_solved) << where;
        EXPECT_EQ(st.operands.mg_selected_index1, c.sel1) << where;
        EXPECT_EQ(st.operands.mg_selected_index2, c.sel2) << where;
        EXPECT_EQ(st.calculator.ma_textFields.size(), 4) << where;
        EXPECT_EQ(s.find("fraction_4_0"), nullptr) << where;
        EXPECT_EQ(s.find("btn_number5"), nullptr) << where;
        EXPECT_FALSE(s.find("btn_number4")->isEnabled()) << where << ": four are shown";

        s.step(QStringLiteral("size 1024 768"));
        EXPECT_EQ(st.operands.mg_fractions_num, c.count) << where;
        // Operands five and six had no widgets in portrait, so their texts can come back only if
        // the document stored them apart from the fields.
        QStringList back;
        for (int i = 0; i < c.count; ++i)
            for (int j = 0; j < 3; ++j) back << st.calculator.ma_textFields[i][j]->plain();
        EXPECT_EQ(back, typed) << where;
        EXPECT_FALSE(s.find(QStringLiteral("btn_number%1").arg(c.count))->isEnabled()) << where;
    }
}

TEST(Rotation, SettingsFileCountIsCappedOnlyInPortrait) {
    quotivo::stored_settings file;
    file.fractions_num = 5;
    for (const auto& [size, shown] :
         std::vector<std::pair<QSize, int>>{{{1024, 768}, 5}, {{768, 1024}, 4}}) {
        session s(size, file);
        EXPECT_EQ(s.doc().state().operands.mg_fractions_num, shown) << size.width();
        // The cap applies to what is shown; the count from the file is kept, so a later turn to
        // landscape can show five.
        EXPECT_EQ(s.doc().state().operands.mg_fractions_l_num, 5) << size.width();
        EXPECT_EQ(s.doc().state().calculator.ma_textFields.size(), shown);
        EXPECT_EQ(s.doc().state().calculator.ma_textFields[0][0]->plain(), "-1");
        // The example expression fills three operands, so the fourth starts empty.
        EXPECT_EQ(s.doc().state().calculator.ma_textFields[3][1]->plain(), "");
    }
}

// ---- themes --------------------------------------------------------------------

TEST(Themes, ElementsTakeTheColoursOfTheThemeInForce) {
    // `what` selects the property to read: a button has "fill" and "text", a shape "fill" and
    // "outline", a text field its text colour.
    struct colour_case {
        int theme;
        const char* name;
        const char* what;  // fill, text, outline
        const char* colour;
    };
    const std::vector<colour_case> cases = {
        {1, "15", "fill", "0x027dbc"},
        {1, "15", "text", "0xffffff"},
        {1, "btn_number3", "fill", "0x027dbc"},
        {1, "rectangle_0_0", "outline", "0x0273ad"},
        {1, "rectangle_1_1", "outline", "0x0273ad"},
        {1, "btn_bg", "fill", "0x027dbc"},
        {1, "r_black", "fill", "0x000000"},
        {1, "r_light_grey", "fill", "0xeeeeee"},
        {1, "r_white", "fill", "0xffffff"},
        {1, "0", "fill", "0xfbfbfb"},
        {1, "3", "fill", "0xe9e9e9"},
        {6, "fraction_0_0", "text", "0x313131"},
        {6, "btn_info_label", "text", "0x313131"},
        {6, "line_0", "fill", "0x313131"},
        {6, "15", "fill", "0x555555"},
        {6, "rectangle_0_0", "outline", "0x6d6d6d"},
        {6, "btn_back", "text", "0x969696"},
        {0, "btn_number3", "fill", "0x0f1596"},
        {3, "15", "fill", "0xba5d01"},
    };
    // One session per theme, made at its first case. The page header check after the loop takes
    // the session of theme 3 from here, so the table must keep at least one row for that theme;
    // without it the map would hand back a null pointer.
    std::map<int, std::unique_ptr<session>> sessions;
    for (const auto& c : cases) {
        auto& s = sessions[c.theme];
        if (!s) {
            quotivo::stored_settings file;
            file.bgcolor = c.theme;
            s = std::make_unique<session>(QSize(768, 1024), file);
            // Makes sure that the file's theme was taken over, so that a wrong colour below points
            // to the element and not to the settings.
            ASSERT_EQ(s->doc().state().settings.mg_bgcolor, c.theme);
        }
        QWidget* w = s->find(QLatin1String(c.name));
        ASSERT_NE(w, nullptr) << c.name;
        // Stays empty for a widget of another type, which then fails the comparison instead of
        // passing unnoticed.
        QString got;
        const std::string what = c.what;
        if (auto* b = qobject_cast<skinned_button*>(w))
            got = what == "fill" ? b->current_look().fill : b->current_format().color;
        else if (auto* sh = qobject_cast<shape*>(w))
            got = what == "fill" ? sh->fill() : sh->outline();
        else if (auto* t = qobject_cast<text_field*>(w)) got = t->format().color;
        EXPECT_EQ(got, QLatin1String(c.colour))
            << "theme " << c.theme << " " << c.name << " " << c.what;
    }
    // The page's accent colour follows the theme too.
    EXPECT_TRUE(
        sessions[3]->doc().state().results.m_header.contains(QLatin1String("color: #ad5501;")));
}

// ---- resize serving --------------------------------------------------------------

TEST(ResizeServing, SameSizeBuildsNothingAndANewSizeRebuilds) {
    session s(QSize(768, 1024));
    document_class& d = s.doc();
    const quotivo::document_state& st = d.state();
    // A QPointer turns null when its widget is destroyed, so the test can watch the old field go
    // without holding a dangling pointer.
    QPointer<QWidget> field = s.find("fraction_0_0");
    // Called directly because Qt sends no resize event when the size does not change. The field
    // must still be the same object with the same parent afterwards.
    d.handleResize();
    settle();
    EXPECT_TRUE(field && field->parent() == &d) << "a resize to the stored size rebuilt the screen";

    // The rebuild is served through the event loop and not within this call, so the test waits for
    // m_built_size to reach the new size, for at most five seconds.
    d.resize(1024, 768);
    QElapsedTimer t;
    t.start();
    while (st.display.m_built_size != QSize(1024, 768) && t.elapsed() < 5000) settle();
    // The old field left the display at once and is gone once the event loop has run.
    EXPECT_TRUE(!field || (field->isHidden() && field->objectName().isEmpty()));
    settle();
    EXPECT_TRUE(field.isNull());
    EXPECT_EQ(st.display.mg_orientation, 1);
    // After serving, no request is left on the stack, the resizing mark is off and the handler is
    // registered again. If one of these were left over, the next resize could be missed.
    EXPECT_EQ(st.display.mga_stack.size(), 0);
    EXPECT_FALSE(st.display.mg_resizing);
    EXPECT_TRUE(d.resize_registered());
}

TEST(ResizeServing, ResizeArrivingDuringARebuildIsServedAfterIt) {
    session s(QSize(1024, 768));
    document_class& d = s.doc();
    const quotivo::document_state& st = d.state();

    // While the portrait rebuild creates its elements, the window turns back.
    struct turner : QObject {
        document_class* d;
        bool done = false;
        QSize seen;
        explicit turner(document_class* doc) : d(doc) {}
        bool eventFilter(QObject*, QEvent* e) override {
            // Acts once, on the first child added while the rebuild is under way, which puts the
            // turn back in the middle of the element creation. `done` is set before resizing
            // because the nested event processing can bring further child events through this same
            // filter.
            if (!done && e->type() == QEvent::ChildAdded && d->state().display.mg_resizing) {
                done = true;
                d->resize(1024, 768);
                // Delivers the resize here and now, inside the running rebuild; otherwise it would
                // wait in the queue until the rebuild had finished and the test would cover an
                // ordinary second resize.
                QCoreApplication::processEvents();
                seen = d->size();
            }
            // The filter just watches, so the event goes on to the document.
            return false;
        }
    } filter(&d);
    d.installEventFilter(&filter);
    d.resize(768, 1024);
    QElapsedTimer t;
    t.start();
    // The session starts at 1024 x 768, the size it must also end with, so the built size alone
    // would end the wait before anything happened. It therefore also asks that the turn back was
    // made and that no rebuild is running.
    while (t.elapsed() < 3000 &&
           !(filter.done && !st.display.mg_resizing && st.display.m_built_size == QSize(1024, 768)))
        settle();
    d.removeEventFilter(&filter);

    ASSERT_TRUE(filter.done);
    ASSERT_EQ(filter.seen, QSize(1024, 768)) << "the turn back did not arrive during the rebuild";
    EXPECT_EQ(st.display.m_built_size, QSize(1024, 768));
    EXPECT_EQ(st.display.mg_screen_width, 1024);
    EXPECT_EQ(st.display.mg_orientation, 1);
    EXPECT_EQ(rect_text(s.find("12")->geometry()), rect_text(QRect(0, 668, 510, 100)));
    // Exactly one field of that name: elements of the interrupted portrait build must not remain
    // beside the landscape ones.
    EXPECT_EQ(s.doc().findChildren<text_field*>(QStringLiteral("fraction_0_0")).size(), 1);
}

TEST(ResizeServing, StartWaitsForAUsableScreenSize) {
    // Sizes with one or both sides too small to lay a screen out on.
    for (const QSize tiny : {QSize(0, 0), QSize(40, 900), QSize(900, 50)}) {
        document_class d;
        d.resize(tiny);
        d.show();
        settle();
        // Must be set before the next line: enter_calculator_screen() returns only after a usable
        // size has come, so the timer has to fire from the event loop that runs inside it.
        QTimer::singleShot(150, &d, [&d] { d.resize(768, 1024); });
        d.enter_calculator_screen();
        EXPECT_EQ(d.state().display.m_returned, 1) << tiny.width();
        EXPECT_EQ(d.state().display.mg_screen_width, 768) << tiny.width();
        EXPECT_EQ(d.state().display.mg_screen_height, 1024) << tiny.width();
        EXPECT_EQ(d.state().display.mg_orientation, 0);
        EXPECT_TRUE(d.state().display.mg_done);
        EXPECT_EQ(d.state().display.mga_stack.size(), 0);
        // Fatal, since the next line indexes the second operand; its x of 295 is the portrait
        // position with three operands, so the layout used the late size.
        ASSERT_EQ(d.state().calculator.ma_textFields.size(), 3);
        EXPECT_EQ(d.state().calculator.ma_textFields[1][0]->geometry().x(), 295);
    }
}

TEST(ResizeServing, StartSequenceResetsAndDerivesScales) {
    quotivo::stored_settings file;
    // Five decimal places give the rounding scale 10^5 = 100000 checked below. The engine's own
    // scale is separate and does not follow this setting.
    file.dp_max = 5;
    session s(QSize(1024, 768), file);
    const document_class& d = s.doc();
    const quotivo::document_state& st = d.state();
    EXPECT_EQ(st.settings.mg_DP_round, 100000);
    EXPECT_EQ(quotivo::power_of_ten(quotivo::mg_decimal_max), 10000000);  // the engine's scale
    EXPECT_EQ(st.settings.m_DP_max, 5);
    // The HTML character reference for U+2011, the non-breaking hyphen, which keeps a minus sign
    // on the same line as its number.
    EXPECT_EQ(st.results.m_minus, "&#8209;");
    EXPECT_EQ(st.operands.m_fractions_max, 6);
    EXPECT_EQ(st.screen_layout.mg_btn0_height, 100);
    EXPECT_EQ(st.settings.mg_resFormat, 2);
    EXPECT_TRUE(st.screen_layout.mg_keyboard);
    EXPECT_EQ(st.operands.mg_selected_index1, 0);
    EXPECT_EQ(st.operands.mg_selected_index2, 0);
    // The example expression -1 4/5 + 3/4 - 1/2.
    QStringList shown;
    for (const auto& row : st.calculator.ma_textFields)
        for (const auto& f : row) shown << f->plain();
    // Three fields per operand in the order whole part, numerator, denominator: "-1,4,5" is -1
    // 4/5, and ",3,4" and ",1,2" are fractions with an empty whole part.
    EXPECT_EQ(shown.join(','), "-1,4,5,,3,4,,1,2");
    EXPECT_EQ(st.calculator.ma_Operators[0]->currentText(), " + ");
    EXPECT_EQ(st.calculator.ma_Operators[1]->currentText(), " - ");
}

TEST(Startup, DeviceClassAndLanguageFromTheSystem) {
    struct lang_case {
        const char* code;
        const char* settings_label;
    };
    // Two languages the app has texts for, and a code it does not know, which must fall back to
    // English.
    for (const auto& c : std::vector<lang_case>{
             {"cs_CZ", "Nastavení "}, {"el_GR", "Ρυθμίσεις "}, {"xx_XX", "Settings "}}) {
        QTemporaryDir storage;  // no settings file: the system's language holds
        // No driver is used here, so storage and language are set on the system services directly,
        // before the document is made and reads them.
        quotivo::platform::system::set_storage_dir(storage.path());
        quotivo::platform::system::set_language_code(QString::fromUtf8(c.code));
        document_class d;
        d.resize(768, 1024);
        d.show();
        d.enter_calculator_screen();
        EXPECT_EQ(d.state().calculator.btn_info_label->plain(), QString::fromUtf8(c.settings_label))
            << c.code;
        EXPECT_EQ(d.state().display.mg_device, 3)
            << "a desktop system is neither iPad, iPod nor iPhone";
    }
    // The language code outlives the documents made here; without this, later tests would start
    // with the last code of the loop.
    quotivo::platform::system::set_language_code(QStringLiteral("en_US"));
}

// ---- readability -----------------------------------------------------------------

// Every visible text of a dump: not below the floor, and whole within its element
// (width and ink height at the font it is drawn in); an opened list cuts no row.
void expect_readable(const QJsonObject& dump, int floor, const std::string& where) {
    // Counts the texts examined, so that a dump with no elements, or with other key names, cannot
    // pass for want of anything to check.
    int texts = 0;
    for (const QJsonValue& v : dump.value("elements").toArray()) {
        const QJsonObject e = v.toObject();
        const QString kind = e.value("kind").toString();
        if (e.value("text").toString().isEmpty() ||
            (kind != "text" && kind != "button" && kind != "list"))
            continue;
        ++texts;
        const std::string what = where + " " + e.value("name").toString().toStdString() + " '" +
                                 e.value("text").toString().left(24).toStdString() + "'";
        // Both sizes are held to the floor: the one the format asks for and the one drawn after
        // fitting. Checking the first alone would miss a text made to fit by shrinking it too far.
        EXPECT_GE(e.value("font_size").toInt(), floor) << what;
        EXPECT_GE(e.value("drawn_font_size").toInt(), floor) << what;
        EXPECT_LE(e.value("text_width").toInt(), e.value("room_width").toInt()) << what;
        EXPECT_LE(e.value("text_height").toInt(), e.value("room_height").toInt()) << what;
        // An opened list must show its rows uncut and be at least as wide as the closed control it
        // belongs to.
        if (e.value("open").toBool()) {
            EXPECT_EQ(e.value("rows_cut").toInt(), 0) << what;
            EXPECT_GE(e.value("popup_width").toInt(), e.value("width").toInt()) << what;
        }
    }
    EXPECT_GE(texts, 4) << where;  // the tabs, a label and its list at least: an opened
                                   // list hides the labels it covers
}

TEST(Readability, EveryTextFitsItsElementAndNoFontIsBelowTheFloorOnEverySize) {
    struct state {
        const char* name;
        QStringList steps;
        bool landscape_only = false;
    };
    // Four operands can be set in both orientations. The field is cleared, then given a sign and
    // six digits, seven characters in all; the fields below get seven digits each.
    QStringList seven = {"tap btn_number4", "tap fraction_0_0", "key C", "key +/-"};
    for (const char* k : {"1", "2", "3", "4", "5", "6"})
        seven << QStringLiteral("key ") + QLatin1String(k);
    for (const char* f : {"fraction_0_1", "fraction_1_2"}) {
        seven << QStringLiteral("tap ") + QLatin1String(f);
        for (const char* k : {"1", "2", "3", "4", "5", "6", "7"})
            seven << QStringLiteral("key ") + QLatin1String(k);
    }
    QStringList history = {"key C"};
    // Types the round's number as two digits, "0" and "7" for i = 7, so the 25 solved inputs
    // differ from one another.
    for (int i = 0; i < 25; ++i)
        history << "tap fraction_0_0"
                << "key CE" << QStringLiteral("key %1").arg(i / 10)
                << QStringLiteral("key %1").arg(i % 10) << "key =";
    history << "tap btn_history";
    // One session per size and language walks through the states in turn.
    const std::vector<state> states = {
        {"start, 3 operands", {}},
        {"2 operands", {"tap btn_number2"}},
        {"6 operands", {"tap btn_number6"}, true},
        {"seven characters, negative", seven},
        {"open operator list", {"open operator_0"}},
        {"solved", {"close operator_0", "key ="}},
        {"history of 25", history},
        {"about", {"tap btn_info"}},
        {"settings", {"tap btn_settings"}},
        {"open settings list", {"open btn_language"}},
        {"open rounding list", {"close btn_language", "open btn_RoundFraction"}},
    };
    // Phones and tablets both ways, and windows of other shapes: short and wide (a
    // screen's top half), tall and narrow, square.
    const std::vector<QSize> sizes = {{320, 480},   {480, 800},   {800, 480},  {480, 320},
                                      {1080, 2340}, {2048, 1536}, {1920, 515}, {1200, 320},
                                      {320, 1200},  {320, 320}};
    struct language {
        const char* name;
        int index;
    };
    const std::vector<language> languages = {
        {"English", 1}, {"German", 3}, {"Greek", 11}, {"Japanese", 13}, {"Chinese", 17}};
    for (const language& l : languages) {
        for (const QSize& size : sizes) {
            quotivo::stored_settings file;
            file.language = l.index;
            session s(size, file);
            const int floor = quotivo::font_floor(size.width(), size.height());
            for (const state& st : states) {
                // Portrait and square windows have no button for six operands, so the tap would be
                // refused. Skipping is harmless to what follows, because the next state sets its
                // own count.
                if (st.landscape_only && size.width() <= size.height()) continue;
                // A state begins where the one before it ended: "solved" closes the list that
                // "open operator list" left open, and "open rounding list" closes the language
                // list. States can be added or moved only with that in mind.
                s.steps(st.steps);
                const std::string where = std::string(l.name) + " " + std::to_string(size.width()) +
                                          "x" + std::to_string(size.height()) + " " + st.name;
                expect_readable(s.drv->dump(), floor, where);
            }
        }
    }
}

// The pixels of a shot inside an element's rectangle.
QImage shot_of(session& s, const QTemporaryDir& dir, const QString& name, QWidget* w) {
    // Saves the window to a file and cuts out the widget's rectangle, mapped to window
    // coordinates. If the shot is refused the result is a null image, which callers test with
    // isNull().
    const QString file = dir.filePath(name + QStringLiteral(".png"));
    if (!s.step(QStringLiteral("shot ") + file)) return {};
    const QImage img(file);
    return img.copy(QRect(w->mapTo(&s.doc(), QPoint(0, 0)), w->size()));
}

TEST(Readability, SettingsCaptionIsDrawnInItsThemesTextColour) {
    // The caption is a label inside a button; it must not take the button's text colour.
    struct colour_case {
        int theme;
        QRgb text;
    };
    QTemporaryDir dir;
    for (const colour_case& c : std::vector<colour_case>{{1, 0x005baf}, {3, 0xac5301}}) {
        quotivo::stored_settings file;
        file.bgcolor = c.theme;
        session s(QSize(1024, 768), file);
        QWidget* label = s.find("btn_info_label");
        ASSERT_NE(label, nullptr);
        const QImage img =
            shot_of(s, dir, QStringLiteral("caption%1").arg(c.theme), label->parentWidget());
        ASSERT_FALSE(img.isNull());
        // `exact` counts pixels in precisely the text colour and `dark` those with all three
        // channels below 40. Smoothed glyph edges are mixtures of text and ground, so only the
        // cores match exactly. The expected colours themselves are not dark by this test: 0x005baf
        // has a blue of 175 and 0xac5301 a red of 172.
        int exact = 0, dark = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                // QImage::pixel includes the alpha byte; it is masked off so that the value
                // compares with a plain 0xRRGGBB.
                const QRgb p = img.pixel(x, y) & 0xffffff;
                exact += p == c.text;
                dark += qRed(p) < 40 && qGreen(p) < 40 && qBlue(p) < 40;
            }
        EXPECT_GT(exact, 20) << "theme " << c.theme << ": the glyphs' cores are in the text colour";
        EXPECT_EQ(dark, 0) << "theme " << c.theme << ": nothing of the caption is black";
    }
}

TEST(Readability, ShowHideGlyphIsWholeInABarLowerThanItsType) {
    // The bar is 31, 25 and 16 pixels high here, lower than the glyph's line at its type.
    QTemporaryDir dir;
    for (const QSize& size : std::vector<QSize>{{480, 800}, {800, 480}, {480, 320}}) {
        session s(size);
        s.step(QStringLiteral("key ="));
        auto* bar = qobject_cast<skinned_button*>(s.find("show_hide"));
        ASSERT_NE(bar, nullptr);
        // Checks the premise of the test. The bar's 40 design pixels scale with the height: 40 x
        // 800 / 1024 = 31, 40 x 480 / 768 = 25 and 40 x 320 / 768 = 16.
        ASSERT_LT(bar->height(), 32);
        const QImage img = shot_of(s, dir, QStringLiteral("bar%1").arg(size.width()), bar);
        ASSERT_FALSE(img.isNull());
        const std::string where =
            std::to_string(size.width()) + "x" + std::to_string(size.height());
        // Ink: pixels clearly darker than the bar's grey. None on the top and bottom rows
        // (the glyph is not cut off there), and its ink centred across the bar.
        auto ink = [&](int x, int y) { return qGray(img.pixel(x, y)) < 120; };
        // The bounds start inside out, so the first ink pixel sets all four; a bottom still at -1
        // means that no ink was found.
        int top = img.height(), bottom = -1, left = img.width(), right = -1;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (ink(x, y)) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        ASSERT_GE(bottom, 0) << where << ": the glyph is drawn";
        EXPECT_GT(top, 0) << where;
        EXPECT_LT(bottom, img.height() - 1) << where;
        // left + right is twice the centre of the ink and width - 1 twice the centre of the bar,
        // so a difference of 2 allows one pixel off centre.
        EXPECT_LE(std::abs((left + right) - (img.width() - 1)), 2) << where;
        // Compares the clear rows above the ink with those below it.
        EXPECT_LE(std::abs(top - (img.height() - 1 - bottom)), 3) << where;
    }
}

}  // namespace

// The solution page keeps its proportion to the operand row: its zoom is the widgets' font
// factor, (W / 1024 + H / 768) / 2 in either orientation, within readable bounds, and it
// follows a turn.
TEST(Readability, SolutionPageZoomFollowsTheScreen) {
    // Worked through: 1080 x 2340 gives (1.055 + 3.047) / 2 = 2.05, and 320 x 480 gives (0.3125 +
    // 0.625) / 2 = 0.47, which is raised to 0.75.
    struct zoom_case {
        int width, height;
        double zoom;
    } cases[] = {
        {1024, 768, 1.0},
        {768, 1024, (768.0 / 1024 + 1024.0 / 768) / 2},
        {2048, 1536, 2.0},
        {1080, 2340, (1080.0 / 1024 + 2340.0 / 768) / 2},  // a tall phone, portrait
        {2340, 1080, (2340.0 / 1024 + 1080.0 / 768) / 2},
        {320, 480, 0.75},  // below the floor: held there
    };
    // One page is carried through all the sizes without solving again, so the zoom has to be
    // renewed by the resize itself.
    session s(QSize(1024, 768));
    s.step(QStringLiteral("key ="));
    for (const zoom_case& c : cases) {
        const QString size = QStringLiteral("size %1 %2").arg(c.width).arg(c.height);
        s.step(size);
        settle();
        ASSERT_TRUE(s.doc().state().calculator.result_webview) << size.toStdString();
        // Two readings are compared: the zoom kept by the wrapper, and below it the one the view
        // itself reports, which gets a wider tolerance.
        EXPECT_NEAR(s.doc().state().calculator.result_webview->zoom(), c.zoom, 1e-9)
            << size.toStdString();
        ASSERT_NE(s.doc().state().calculator.result_webview->widget(), nullptr)
            << size.toStdString();
        EXPECT_NEAR(s.doc().state().calculator.result_webview->view_zoom(), c.zoom, 1e-6)
            << size.toStdString();
    }
}

// ---- contrast, read from the pixels ------------------------------------------------

namespace {

// Relative luminance as WCAG defines it: each sRGB channel is made linear, then weighted. Black
// gives 0 and white 1.
double luminance(QRgb p) {
    auto lin = [](int c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(qRed(p)) + 0.7152 * lin(qGreen(p)) + 0.0722 * lin(qBlue(p));
}

// Sorts the two luminances first, so the order of the arguments does not matter. Equal colours
// give 1, black on white 1.05 / 0.05 = 21.
double contrast(QRgb a, QRgb b) {
    double la = luminance(a), lb = luminance(b);
    if (la < lb) std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

// What is behind a text (the commonest colour of its box) and its glyphs' cores (the pixel
// that stands out most from that), as drawn.
struct measured {
    QRgb ground = 0, ink = 0;
    double ratio = 0;
};

// Counts the colours of the box in one pass, then looks for the commonest and for the one with the
// highest contrast to it. Taking the extreme skips the smoothed edge pixels, which lie between ink
// and ground. A box of one colour gives a ratio of 1; a box outside the image leaves the struct at
// its zeros.
measured measure(const QImage& img, const QRect& box) {
    std::map<QRgb, int> count;
    const QRect r = box.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) ++count[img.pixel(x, y) & 0xffffff];
    measured m;
    int most = 0;
    for (const auto& [c, n] : count)
        if (n > most) {
            most = n;
            m.ground = c;
        }
    for (const auto& [c, n] : count)
        if (const double k = contrast(c, m.ground); k > m.ratio) {
            m.ratio = k;
            m.ink = c;
        }
    return m;
}

// The box a control's text is drawn in, on the window, clear of any frame or border
// (at most 3 pixels) around it, within what its parents let show.
QRect text_box(QWidget* w, QWidget* window) {
    // Starts from the visible region, so the part of a control that is clipped or covered is not
    // read as its text. After the margin is taken off, a small box can be empty or inverted;
    // callers check the size before measuring.
    QRect r = w->visibleRegion().boundingRect();
    if (auto* t = qobject_cast<text_field*>(w)) r &= t->contentsRect();
    r.adjust(3, 3, -3, -3);
    return r.translated(w->mapTo(window, QPoint(0, 0)));
}

// The drawn size of a control's text, and whether it is bold.
std::pair<int, bool> drawn_type(QWidget* w) {
    // Buttons and drop lists fit their type when painting and report it themselves; for a text
    // field the widget's own font is the one drawn.
    if (auto* b = qobject_cast<skinned_button*>(w))
        return {b->drawn_font().pixelSize(), b->drawn_font().bold()};
    if (auto* l = qobject_cast<drop_list*>(w))
        return {l->drawn_font().pixelSize(), l->drawn_font().bold()};
    return {w->font().pixelSize(), w->font().bold()};
}

QString shown_text(QWidget* w) {
    if (auto* b = qobject_cast<skinned_button*>(w)) return b->caption();
    if (auto* l = qobject_cast<drop_list*>(w)) return l->currentText();
    if (auto* t = qobject_cast<text_field*>(w)) return t->text();
    // Widgets without a text of their own give an empty string, which the contrast test skips.
    return {};
}

// A control greyed or reddened because it cannot be used now: such text is exempt from
// the contrast rule (the toolbar's glyphs with no history, the sign key off a whole part).
bool greyed_out(QWidget* w) {
    // Only disabled controls can be exempt, and among them only keys, whose object names are plain
    // numbers, and the four toolbar buttons. A disabled count button is not exempt: it shows the
    // current count and has to be readable.
    if (w->isEnabled()) return false;
    const QString name = w->objectName();
    bool key = false;
    name.toInt(&key);
    return key || name == "btn_history" || name == "btn_back" || name == "btn_forward" ||
           name == "btn_undo";
}

}  // namespace

// Every text on both screens, in every theme, reaches 4.5:1 against what is drawn behind
// it (3:1 where it is large: 24 pixels, or 19 bold), read from a shot at a phone's size,
// where type is at its smallest, and at a large tablet's.
TEST(Readability, EveryTextStandsOutFromItsGroundInEveryTheme) {
    QTemporaryDir dir;
    const std::vector<QSize> sizes = {{360, 640}, {2048, 1536}};
    struct state {
        const char* name;
        QStringList steps;
    };
    // Seven digits in the first operand make the field shrink its type, and the second operand
    // gives the page a sum to show.
    QStringList solved = {"key C"};
    for (const char* k : {"1", "2", "3", "4", "5", "6", "7"}) solved << QStringLiteral("key ") + k;
    solved << "tap fraction_1_0"
           << "key 1"
           << "key =";
    const std::vector<state> states = {
        {"calculator", {}},
        {"solved", solved},
        {"about", {"tap btn_info"}},
        {"settings", {"tap btn_settings"}},
    };
    for (int theme = 0; theme < quotivo::mg_theme_number; ++theme) {
        for (const QSize& size : sizes) {
            quotivo::stored_settings file;
            file.bgcolor = theme;
            session s(size, file);
            for (const state& st : states) {
                s.steps(st.steps);
                const std::string where = "theme " + std::to_string(theme) + " " +
                                          std::to_string(size.width()) + "x" +
                                          std::to_string(size.height()) + " " + st.name;
                const QString file_name = dir.filePath(
                    QStringLiteral("t%1_%2_%3.png").arg(theme).arg(size.width()).arg(st.name));
                ASSERT_TRUE(s.step(QStringLiteral("shot ") + file_name)) << where;
                // One fixed pixel format, so the colour comparisons do not depend on how the PNG
                // was stored.
                const QImage img = QImage(file_name).convertToFormat(QImage::Format_RGB32);
                int checked = 0;
                for (QWidget* w : s.doc().findChildren<QWidget*>()) {
                    if (!w->isVisible() || w->objectName().isEmpty() || greyed_out(w)) continue;
                    const QString text = shown_text(w).trimmed();
                    if (text.isEmpty()) continue;
                    const QRect box = text_box(w, &s.doc());
                    if (box.width() < 2 || box.height() < 2) continue;
                    const auto [px, bold] = drawn_type(w);
                    // Large type may have the lower ratio. The drawn size and weight decide, so a
                    // text that was shrunk to fit is held to the stricter limit once it is no
                    // longer large.
                    const double needed =
                        px >= quotivo::platform::large_text_px ||
                                (bold && px >= quotivo::platform::large_bold_text_px)
                            ? 3.0
                            : 4.5;
                    const measured m = measure(img, box);
                    ++checked;
                    EXPECT_GE(m.ratio, needed)
                        << where << " " << w->objectName().toStdString() << " '"
                        << text.left(20).toStdString() << "' " << px << " px: ink "
                        << QString::number(m.ink, 16).toStdString() << " on "
                        << QString::number(m.ground, 16).toStdString();
                }
                // Guards against a screen on which the filters above skipped nearly everything.
                EXPECT_GT(checked, 5) << where;

                // The solution's headline, in the page's accent colour on its grey band:
                // its digits are its commonest ink. The light engine hints the page's small
                // type below full size so that it reaches its colour; the web engine's
                // Chromium does not (a phone's zoom pales it by a few per cent), so there it
                // is read where the page is at least at full size.
                if (st.name == std::string("solved") &&
                    (QUOTIVO_HTML_LITE ||
                     s.doc().state().calculator.result_webview->zoom() >= 1.0)) {
                    QWidget* view = s.doc().state().calculator.result_webview->widget();
                    ASSERT_NE(view, nullptr) << where;
                    const QRect page(view->mapTo(&s.doc(), QPoint(0, 0)), view->size());
                    // The commonest colour over the whole page is taken as its paper, which the
                    // rows of the headline band are then told apart from.
                    const QRgb paper = measure(img, page).ground;
                    // The first rows drawn on another ground than the page's: the headline.
                    int top = -1, bottom = -1;
                    for (int y = page.top(); y <= page.bottom() && bottom < 0; ++y) {
                        // A row counts as band by its commonest colour, so the glyphs on it do not
                        // matter. The first row that differs from the paper opens the band, and
                        // the first that matches again closes it.
                        const QRgb row =
                            measure(img, QRect(page.left(), y, page.width(), 1)).ground;
                        if (top < 0 && row != paper) top = y;
                        else if (top >= 0 && row == paper) bottom = y - 1;
                    }
                    ASSERT_GE(top, 0) << where << ": no headline band";
                    QRect band(page.left(), top, page.width(), bottom - top + 1);
                    const QRgb ground = measure(img, band).ground;
                    // Its first line of text: from the first row with ink to the next
                    // without (the band goes on behind the nearest-fraction line).
                    auto inked = [&](int y) {
                        // The low threshold of 1.5 lets pale smoothed pixels count as ink, so a
                        // line of text is not split at a thin row of its glyphs.
                        for (int x = band.left(); x <= band.right(); ++x)
                            if (contrast(img.pixel(x, y) & 0xffffff, ground) > 1.5) return true;
                        return false;
                    };
                    int first = band.top();
                    while (first < band.bottom() && !inked(first)) ++first;
                    int last = first;
                    while (last < band.bottom() && inked(last + 1)) ++last;
                    // Narrowed to the first text line, so that the nearest-fraction line below
                    // does not add its colour to the count.
                    band = QRect(band.left(), first, band.width(), last - first + 1);
                    std::map<QRgb, int> ink;
                    for (int y = band.top(); y <= band.bottom(); ++y)
                        for (int x = band.left(); x <= band.right(); ++x)
                            if (const QRgb p = img.pixel(x, y) & 0xffffff;
                                contrast(p, ground) > 1.5)
                                ++ink[p];
                    ASSERT_FALSE(ink.empty()) << where;
                    // Takes the commonest ink instead of the most contrasting one that measure()
                    // gives: a few dark pixels would otherwise hide a headline that is pale as a
                    // whole.
                    const auto commonest = std::max_element(
                        ink.begin(), ink.end(),
                        [](const auto& a, const auto& b) { return a.second < b.second; });
                    EXPECT_GE(contrast(commonest->first, ground), 4.5)
                        << where << " headline ink "
                        << QString::number(commonest->first, 16).toStdString() << " on "
                        << QString::number(ground, 16).toStdString();
                }
            }
        }
    }
}

namespace {

// The rows a text's ink takes in a box of a shot: from its top to the lowest row that
// still holds a quarter of the fullest row's ink (a Latin descender's few stems are left
// out; with `whole` nothing is).
std::pair<int, int> ink_rows(const QImage& img, const QRect& box, bool whole = false) {
    // Returns the first and last ink row in image coordinates. The ground is measured in the box
    // itself, so the text may stand on any even colour.
    const QRect r = box.intersected(img.rect());
    const QRgb ground = measure(img, r).ground;
    // Ink pixels per row. A box outside the image would leave this empty, and the maximum below
    // needs at least one row.
    std::vector<int> density;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        int n = 0;
        for (int x = r.left(); x <= r.right(); ++x)
            n += contrast(img.pixel(x, y) & 0xffffff, ground) > 1.8;
        density.push_back(n);
    }
    const int fullest = *std::max_element(density.begin(), density.end());
    int top = -1, bottom = -1;
    for (int i = 0; i < int(density.size()); ++i) {
        if (density[i] > 0 && top < 0) top = i;
        // The test in whole numbers: with 20 ink pixels in the fullest row, a row of 5 still
        // counts (5 x 4 = 20) and one of 4 does not. The top has no such limit, so accents and
        // ascenders are included.
        if (density[i] > 0 && (whole || density[i] * 4 >= fullest)) bottom = i;
    }
    return {r.top() + top, r.top() + bottom};
}

// Rows 10 to 15 give 12.5; half values are kept because a text of even height has its middle
// between two rows.
double ink_middle(const QImage& img, const QRect& box, bool whole = false) {
    const auto [top, bottom] = ink_rows(img, box, whole);
    return (top + bottom) / 2.0;
}

// Window coordinates are also the coordinates of a shot. The window must be an ancestor of the
// widget, as mapTo requires.
QRect on_window(QWidget* w, QWidget* window) {
    return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

}  // namespace

// The labels sit on their bands by their ink, in every script: the operand-count label
// and the count buttons' digits in the middle of the grey band, the settings caption level
// with the back and forward glyphs.
TEST(Readability, LabelsSitInTheMiddleOfTheirBandsInEveryScript) {
    QTemporaryDir dir;
    const std::vector<std::pair<const char*, int>> languages = {
        {"English", 1}, {"Japanese", 13}, {"Chinese", 17}, {"Greek", 11}};
    const std::vector<QSize> sizes = {{360, 640}, {1024, 768}, {1080, 2340}, {2048, 1536}};
    for (const auto& [language, index] : languages) {
        for (const QSize& size : sizes) {
            quotivo::stored_settings file;
            file.language = index;
            session s(size, file);
            const std::string where = std::string(language) + " " + std::to_string(size.width()) +
                                      "x" + std::to_string(size.height());
            const QString name = dir.filePath(QStringLiteral("labels.png"));
            ASSERT_TRUE(s.step(QStringLiteral("shot ") + name));
            const QImage img = QImage(name).convertToFormat(QImage::Format_RGB32);
            QWidget& d = s.doc();

            const QRect band = on_window(s.find("r_light_grey"), &d);
            // The middle row counted the same way as in ink_middle: a band at 60 with height 50
            // covers rows 60 to 109, middle 84.5.
            const double middle = band.top() + (band.height() - 1) / 2.0;
            EXPECT_NEAR(ink_middle(img, on_window(s.find("m_number_txt"), &d)), middle, 2.0)
                << where << " operand-count label";
            for (const char* b : {"btn_number2", "btn_number4"})
                EXPECT_NEAR(ink_middle(img, on_window(s.find(b), &d), true), middle, 2.0)
                    << where << " " << b;

            // The caption's box is its button, less what the back button overlaps.
            QWidget* info = s.find("btn_info");
            QRect caption = on_window(info, &d);
            // right() is the last column inside the rectangle, so it is set to the one before the
            // back button's x. Otherwise the arrow's ink would be measured together with the
            // caption.
            caption.setRight(std::min(caption.right(), s.find("btn_back")->x() - 1));
            EXPECT_NEAR(ink_middle(img, caption),
                        ink_middle(img, on_window(s.find("btn_back"), &d), true), 2.0)
                << where << " settings caption and back glyph";
        }
    }
}

// The fraction bar shows on every window shape: at least a pixel high, with at least a
// pixel clear of the numerator's and the denominator's frames, and in the middle of the
// space between them; read down a column of a shot.
TEST(Readability, FractionBarShowsCentredBetweenItsFieldsOnEveryShape) {
    QTemporaryDir dir;
    const std::vector<QSize> sizes = {{320, 480},  {360, 640},   {480, 800},   {768, 1024},
                                      {1024, 768}, {1080, 2340}, {2048, 1536}, {1920, 515},
                                      {1200, 320}, {320, 320},   {320, 1200}};
    for (const QSize& size : sizes) {
        session s(size);
        const std::string where =
            std::to_string(size.width()) + "x" + std::to_string(size.height());
        const QString name = dir.filePath(QStringLiteral("bar.png"));
        ASSERT_TRUE(s.step(QStringLiteral("shot ") + name));
        const QImage img = QImage(name).convertToFormat(QImage::Format_RGB32);
        // The last operand: no selection frame around it.
        const int last = int(s.doc().state().calculator.ma_textFields.size()) - 1;
        const QRect num = on_window(s.doc().state().calculator.ma_textFields[last][1], &s.doc());
        const QRect den = on_window(s.doc().state().calculator.ma_textFields[last][2], &s.doc());
        // A column near the left end of the fields crosses the numerator's frame, the bar and the
        // denominator's frame, the bar being a little wider than the fields.
        const int x = num.left() + 2;
        std::vector<std::pair<int, int>> runs;  // rows drawn on, from the numerator down
        // Joins neighbouring non-white rows into runs. At 768 x 1024 the fields end at 173 and
        // begin at 185 with the bar on 178 and 179; with frames one pixel outside the fields the
        // runs are 174, 178-179 and 184, so 3 rows are clear above and 4 below.
        for (int y = num.bottom(); y <= den.top(); ++y) {
            const bool drawn = (img.pixel(x, y) & 0xffffff) != 0xffffff;
            if (drawn && (runs.empty() || runs.back().second != y - 1)) runs.push_back({y, y});
            else if (drawn) runs.back().second = y;
        }
        // Fatal, because the three runs are indexed below. Two runs would mean that the bar is
        // missing or touches a frame.
        ASSERT_EQ(runs.size(), 3u) << where << ": frame, bar, frame";
        const int bar = runs[1].second - runs[1].first + 1;
        const int above = runs[1].first - runs[0].second - 1;
        const int below = runs[2].first - runs[1].second - 1;
        EXPECT_GE(bar, 1) << where;
        EXPECT_GE(above, 1) << where;
        EXPECT_GE(below, 1) << where;
        // One row of difference is allowed, since an odd number of spare rows cannot be split
        // evenly.
        EXPECT_LE(std::abs(above - below), 1) << where << " above " << above << " below " << below;
    }
}

// An opened settings list leaves no fragments of what it covers: every label, list and
// triangle it would overlap is hidden while it is open, and shown again once it closes.
TEST(Readability, OpenedListHidesWhatItCovers) {
    const std::vector<QSize> sizes = {{1080, 2340}, {768, 1024}, {360, 640}, {1024, 768}};
    const std::vector<const char*> lists = {"btn_language", "btn_DecimalPlaces",
                                            "btn_RoundFraction"};
    for (const int language : {1, 11}) {
        for (const QSize& size : sizes) {
            quotivo::stored_settings file;
            file.language = language;
            session s(size, file);
            s.steps({QStringLiteral("tap btn_info"), QStringLiteral("tap btn_settings")});
            QWidget& d = s.doc();
            // The names of the visible widgets, sorted so that the lists before and after compare
            // by content and not by child order.
            auto shown = [&] {
                QStringList names;
                for (QWidget* w : d.findChildren<QWidget*>())
                    if (w->isVisible() && !w->objectName().isEmpty()) names << w->objectName();
                names.sort();
                return names;
            };
            const QStringList before = shown();
            for (const char* name : lists) {
                const std::string where = std::to_string(language) + " " +
                                          std::to_string(size.width()) + "x" +
                                          std::to_string(size.height()) + " " + name;
                ASSERT_TRUE(s.step(QStringLiteral("open ") + QLatin1String(name))) << where;
                auto* list = qobject_cast<drop_list*>(s.find(QLatin1String(name)));
                ASSERT_TRUE(list && list->is_open()) << where;
                // The opened rows are in a window of their own, so its corner goes through global
                // coordinates to reach the document's.
                const QWidget* popup = list->view()->window();
                const QRect covered(d.mapFromGlobal(popup->mapToGlobal(QPoint(0, 0))),
                                    popup->size());
                for (QWidget* w : d.findChildren<QWidget*>()) {
                    // Skips what may rightly be cut: the list itself, the background shapes (names
                    // starting with "r_", and btn_bg), and widgets nested in another one.
                    if (!w->isVisible() || w == list || w->objectName().isEmpty() ||
                        w->objectName().startsWith(QLatin1String("r_")) ||
                        w->objectName() == QLatin1String("btn_bg") || w->parentWidget() != &d)
                        continue;
                    const QRect r = on_window(w, &d);
                    // Still-visible elements must lie clear of the list or wholly beneath it; a
                    // partial overlap would leave a fragment showing at its edge.
                    EXPECT_FALSE(r.intersects(covered) && !covered.contains(r))
                        << where << ": " << w->objectName().toStdString() << " is cut by the list";
                }
                s.step(QStringLiteral("close ") + QLatin1String(name));
                // Closing has to restore exactly the earlier set: neither a label left hidden nor
                // one shown that was hidden before.
                EXPECT_EQ(shown(), before) << where << ": all is back once the list is closed";
            }
        }
    }
}

// The captions of the About page's buttons are centred by their ink: "Help " and
// "Our Apps " end in a blank that must not push them aside.
TEST(Readability, ButtonCaptionsAreCentredByTheirInk) {
    QTemporaryDir dir;
    for (const QSize& size : std::vector<QSize>{{360, 640}, {1024, 768}, {2048, 1536}}) {
        session s(size);
        s.step(QStringLiteral("tap btn_info"));
        const QString name = dir.filePath(QStringLiteral("captions.png"));
        ASSERT_TRUE(s.step(QStringLiteral("shot ") + name));
        const QImage img = QImage(name).convertToFormat(QImage::Format_RGB32);
        for (const char* b : {"m_HelpBtn", "m_OtherBtn", "btn_terms", "btn_ok"}) {
            const std::string where = std::to_string(size.width()) + " " + b;
            auto* button = qobject_cast<skinned_button*>(s.find(QLatin1String(b)));
            ASSERT_NE(button, nullptr) << where;
            // Inside the 2-pixel border, the columns holding ink.
            const QRect r = on_window(button, &s.doc()).adjusted(3, 3, -3, -3);
            const QRgb ground = measure(img, r).ground;
            int left = -1, right = -1;
            // Scans by columns and leaves a column at its first ink pixel, so `left` and `right`
            // end as the outermost columns with ink.
            for (int x = r.left(); x <= r.right(); ++x)
                for (int y = r.top(); y <= r.bottom(); ++y)
                    if (contrast(img.pixel(x, y) & 0xffffff, ground) > 1.8) {
                        if (left < 0) left = x;
                        right = x;
                        break;
                    }
            ASSERT_GE(left, 0) << where;
            // Both sums are twice a centre, so the limit of 2 allows the caption to be one pixel
            // off.
            EXPECT_LE(std::abs((left + right) - (r.left() + r.right())), 2)
                << where << ": ink " << left << ".." << right << " in " << r.left() << ".."
                << r.right();
        }
    }
}

// Under the page the show/hide glyph keeps its proportion to the e-mail and clear-history
// glyphs beside it from a tablet to a large screen, instead of staying at one size.
TEST(Readability, BottomBarGlyphsGrowTogether) {
    QTemporaryDir dir;
    std::map<int, std::map<std::string, int>> height;  // screen width, glyph: ink rows
    for (const QSize& size : std::vector<QSize>{{1024, 768}, {2048, 1536}}) {
        session s(size);
        // The history page is opened because the clear-history button is hidden under a plain
        // solution.
        s.steps({QStringLiteral("key ="), QStringLiteral("tap btn_history")});
        const QString name = dir.filePath(QStringLiteral("bar.png"));
        ASSERT_TRUE(s.step(QStringLiteral("shot ") + name));
        const QImage img = QImage(name).convertToFormat(QImage::Format_RGB32);
        for (const char* b : {"show_hide", "email", "btn_clearhistory"}) {
            // Measured with `whole` set, so that a glyph's thin lowest rows count towards its
            // height.
            const auto [top, bottom] =
                ink_rows(img, on_window(s.find(QLatin1String(b)), &s.doc()), true);
            height[size.width()][b] = bottom - top + 1;
        }
    }
    // The font factor goes from 1 to 2 between these sizes, so the ink should double; 0.2 leaves
    // room for rounding to whole pixels.
    for (const char* b : {"show_hide", "email", "btn_clearhistory"})
        EXPECT_NEAR(double(height[2048][b]) / height[1024][b], 2.0, 0.2) << b;
}

// The opened language list: every row's text, Latin, Greek, Cyrillic or CJK, sits in the
// middle of its row, so the rows read evenly spaced.
TEST(Readability, LanguageListRowsSitInTheMiddleOfTheirRows) {
    QTemporaryDir dir;
    for (const QSize& size : std::vector<QSize>{{1024, 768}, {1080, 2340}, {360, 640}}) {
        session s(size);
        s.steps({QStringLiteral("tap btn_info"), QStringLiteral("tap btn_settings"),
                 QStringLiteral("open btn_language")});
        auto* list = qobject_cast<drop_list*>(s.find("btn_language"));
        ASSERT_TRUE(list && list->is_open());
        const QString name = dir.filePath(QStringLiteral("rows.png"));
        ASSERT_TRUE(s.step(QStringLiteral("shot ") + name));
        const QImage img = QImage(name).convertToFormat(QImage::Format_RGB32);
        const QAbstractItemView* v = list->view();
        int rows = 0;
        for (int i = 0; i < list->count(); ++i) {
            const QRect r = v->visualRect(v->model()->index(i, 0));
            // Rows scrolled out of view or cut at the edge are left out, since their ink in the
            // shot would be missing or incomplete.
            if (!v->viewport()->rect().contains(r)) continue;
            // visualRect is relative to the list's viewport, which lies in the popup's window, so
            // the corner is mapped by way of the global position into the shot's coordinates.
            const QRect on(s.doc().mapFromGlobal(v->viewport()->mapToGlobal(r.topLeft())),
                           r.size());
            const double middle = on.top() + (on.height() - 1) / 2.0;
            // The box is drawn in a little so that the popup's border and the edges of
            // neighbouring rows are not taken for ink.
            EXPECT_NEAR(ink_middle(img, on.adjusted(2, 1, -2, -1)), middle, 1.5)
                << size.width() << " row " << i << " " << list->itemText(i).toStdString();
            ++rows;
        }
        // Makes sure that enough rows passed the visibility test for the check to mean something
        // at each size.
        EXPECT_GE(rows, 10) << size.width();
    }
}
