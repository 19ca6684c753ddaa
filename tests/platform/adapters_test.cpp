// The adapters as the screens use them: looks per state, touches, limits, lists.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QPointingDevice>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "platform/drop_list.hpp"
#include "platform/shape.hpp"
#include "platform/skinned_button.hpp"
#include "platform/system_services.hpp"
#include "platform/text_field.hpp"
#include "platform/text_format.hpp"
#include "shown_window.hpp"

using namespace quotivo::platform;

namespace {

// Counts pixels near a colour, so antialiased glyph edges do not matter.
int pixels_like(const QImage& img, QColor c, int tolerance = 40) {
    // The tolerance holds for each channel on its own and includes its limit: at 40, a pixel of
    // (40, 40, 255) counts as blue and one of (41, 0, 255) does not.
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor p = img.pixelColor(x, y);
            if (std::abs(p.red() - c.red()) <= tolerance &&
                std::abs(p.green() - c.green()) <= tolerance &&
                std::abs(p.blue() - c.blue()) <= tolerance)
                ++n;
        }
    return n;
}

// QColor compares alpha as well, so the picture is brought to a format without it; a pixel can
// then equal a colour built from red, green and blue alone.
QImage picture(QWidget& w) { return w.grab().toImage().convertToFormat(QImage::Format_RGB32); }

using window_fixture = quotivo::test::window_fixture<>;

// Sets the fill alone and leaves the look's other members at their defaults, so a test can tell
// looks apart by one colour.
skinned_button::look fill(const char* hex) {
    skinned_button::look l;
    l.fill = QString::fromLatin1(hex);
    return l;
}

}  // namespace

TEST(text_format, colours_and_pixel_sizes) {
    // The six digits after 0x are red, green and blue in pairs: 0x0189cd gives 1, 137 and 205.
    EXPECT_EQ(to_color("0x0189cd"), QColor(0x01, 0x89, 0xcd));
    EXPECT_EQ(to_color("0xFFFFFF"), QColor(Qt::white));
    // QColor stores alpha as an integer, so 0.9 need not come back exactly. Even a step to 8 bits,
    // 230/255 = 0.902, stays within the 0.01 allowed.
    EXPECT_NEAR(to_color("0xff0000", 0.9).alphaF(), 0.9, 0.01);
    text_format f;
    f.size = 31;
    f.bold = true;
    // The size is in pixels, not points, so text keeps its height whatever the screen's
    // resolution.
    EXPECT_EQ(f.font().pixelSize(), 31);
    EXPECT_TRUE(f.font().bold());
}

// Captions are condensed to fit by their widest word: words lie between runs of ASCII
// white space only, so a no-break space holds its two halves together.
TEST(text_format, widest_word_splits_at_ascii_white_space_only) {
    // The em space U+2003 is white space to Unicode but not to ASCII. Splitting with
    // QChar::isSpace would cut the last row into "ab", "cd" and "ef", and the no-break space row
    // likewise.
    struct {
        const char16_t* text;
        const char16_t* widest;
    } const cases[] = {
        {u"", u""},
        {u" \t\n ", u""},
        {u"one", u"one"},
        {u"a bb cccccc dd", u"cccccc"},
        {u"\tx\n wwww\r\v\fzz ", u"wwww"},
        {u"ab\u00a0cd ef", u"ab\u00a0cd"},
        {u"ab\u2003cd ef", u"ab\u2003cd"},
    };
    text_format f;
    f.size = 20;
    for (const auto& c : cases)
        EXPECT_EQ(widest_word(f.font(), QString::fromUtf16(c.text)), QString::fromUtf16(c.widest))
            << QString::fromUtf16(c.text).toStdString();
}

TEST(fonts, embedded_families_are_the_ones_asked_for) {
    for (const QString& family : {fonts::sans(), fonts::tahoma(), fonts::symbols()}) {
        text_format f;
        f.family = family;
        // QFontInfo names the face that was really matched, not the one requested, so a family
        // that failed to load shows up here as its substitute.
        EXPECT_EQ(QFontInfo(f.font()).family(), family);
    }
    // The glyph buttons' symbols are all in the symbol font.
    const QFontMetrics m(QFont(fonts::symbols()));
    // All these symbols lie in the basic plane, so one QChar holds a whole character. The check
    // asks this font alone, where drawing could hide a gap by falling back to another.
    for (const QChar c : QStringLiteral("◀▶▲↶✉☰✖"))
        EXPECT_TRUE(m.inFont(c)) << QString(c).toStdString();
    // Both weights are real faces, installed or embedded, not emboldened by hand.
    for (const QString& family : {fonts::sans(), fonts::symbols()}) {
        QList<int> weights;
        for (const QString& style : QFontDatabase::styles(family))
            weights << QFontDatabase::weight(family, style);
        EXPECT_TRUE(weights.contains(QFont::Normal)) << family.toStdString();
        EXPECT_TRUE(weights.contains(QFont::Bold)) << family.toStdString();
    }
}

// An installed face stands in for an embedded one only when its file holds the same bytes.
TEST(fonts, same_bytes_means_the_whole_file) {
    // The directory and its files are removed when this goes out of scope, so it has to outlive
    // the loop that reads them.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    static const char raw[] = "\0\1\0\0 a face's bytes";  // zeros inside, as a font has
    // The length is given because the array starts with a zero byte: built from the pointer alone,
    // the face would be empty. The 1 taken off is the terminator the compiler adds.
    const QByteArray face(raw, sizeof raw - 1);
    // Writes the bytes under the given name and returns the path. The QFile closes as the lambda
    // returns, so the content is on disk before same_bytes opens it.
    auto file = [&](const char* name, const QByteArray& bytes) {
        const QString path = dir.filePath(QLatin1String(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    };
    // The copy shares its data with face until the write on the next line detaches it, so face
    // keeps its own last byte. The two have equal lengths, and only their content tells them
    // apart.
    QByteArray last_differs = face;
    last_differs[last_differs.size() - 1] = 'x';
    // Each false row breaks the match in one way: the last byte, one byte too few, one too many,
    // no bytes, no file. The missing path is only composed and never written, and has to give
    // false rather than fail.
    const struct {
        QString path;
        bool same;
    } cases[] = {
        {file("same.ttf", face), true},
        {file("last_byte.ttf", last_differs), false},
        {file("shorter.ttf", face.left(face.size() - 1)), false},
        {file("longer.ttf", face + "!"), false},
        {file("empty.ttf", QByteArray()), false},
        {dir.filePath(QStringLiteral("missing.ttf")), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fonts::same_bytes(c.path, face), c.same) << c.path.toStdString();
}

// ---- skinned_button --------------------------------------------------------------

class skinned_button_test : public window_fixture {
protected:
    // The window owns the button as its child, so the tests never delete it.
    skinned_button* button = nullptr;
    // This override replaces the fixture's own SetUp, which therefore has to be called first: the
    // button is created inside its window.
    void SetUp() override {
        window_fixture::SetUp();
        button = new skinned_button(window.get());
        button->setGeometry(20, 20, 160, 80);
        // Four different fills, so a single pixel tells which state was drawn.
        button->set_look(skinned_button::state::up, fill("0x00ff00"));
        button->set_look(skinned_button::state::over, fill("0xffff00"));
        button->set_look(skinned_button::state::down, fill("0x0000ff"));
        button->set_look(skinned_button::state::disabled, fill("0x808080"));
        // A child added to a window already on screen stays hidden until it is shown itself.
        button->show();
    }
    // Reads the pixel 3 right of and 3 below the top left corner. One pixel is enough because the
    // looks set above are plain fills.
    QColor centre() { return picture(*button).pixelColor(3, 3); }
};

// The steps build on each other: one button goes through them all, each starting from the state
// the last one left. The press happens while the pointer is over the button, which is why the
// leave step has two states to drop. Changing the order changes the expected colours.
TEST_F(skinned_button_test, each_state_draws_its_own_look) {
    struct step {
        const char* what;
        std::function<void(skinned_button*)> act;
        QColor expected;
    };
    const std::vector<step> steps = {
        {"up", [](skinned_button*) {}, QColor(0x00, 0xff, 0x00)},
        {"over",
         [](skinned_button* b) {
             // The three points are the same place in the button, in the window and on the screen:
             // 5, 5 in a button at 20, 20 is 25, 25 in its window. sendEvent delivers at once, so
             // the look can be read straight after.
             QEnterEvent e(QPointF(5, 5), QPointF(5, 5), QPointF(25, 25));
             QApplication::sendEvent(b, &e);
         },
         QColor(0xff, 0xff, 0x00)},
        {"down", [](skinned_button* b) { QTest::mousePress(b, Qt::LeftButton); },
         QColor(0x00, 0x00, 0xff)},
        {"pointer leave drops down and over", [](skinned_button* b) { b->pointer_leave(); },
         QColor(0x00, 0xff, 0x00)},
        {"disabled", [](skinned_button* b) { b->setEnabled(false); }, QColor(0x80, 0x80, 0x80)},
    };
    for (const step& s : steps) {
        s.act(button);
        EXPECT_EQ(centre(), s.expected) << s.what;
    }
    // No mouse release was sent in any step, so the pressed state has to have been cleared by the
    // leave or the disabling.
    EXPECT_FALSE(button->isDown());
}

TEST_F(skinned_button_test, disabled_caption_uses_the_disabled_format) {
    text_format on;
    on.size = 48;
    on.bold = true;
    on.color = "0x0000ff";
    // Copied from the enabled format so that only the colour differs, and a change of ink colour
    // can only come from the switch of format.
    text_format off = on;
    off.color = "0xff0000";
    // White in every state, so the blue and red pixels counted below come from the caption alone.
    button->set_all_looks(fill("0xffffff"));
    button->set_caption(QStringLiteral("MW"), on);
    button->set_disabled_format(off);

    const QColor blue(0, 0, 255), red(255, 0, 0);
    // Large bold letters have strokes several pixels wide, which gives well over 50 pixels of full
    // colour. Their soft edges blend towards white and so never come near the other colour.
    QImage img = picture(*button);
    EXPECT_GT(pixels_like(img, blue), 50);
    EXPECT_EQ(pixels_like(img, red), 0);

    button->setEnabled(false);
    img = picture(*button);
    EXPECT_GT(pixels_like(img, red), 50);
    EXPECT_EQ(pixels_like(img, blue), 0);
    // The format follows the enabled state without being set again.
    EXPECT_EQ(button->current_format().color, "0xff0000");
}

// The screens' press handler resets the look during the press; the release must
// still end the touch, and the button must not stay pressed.
TEST_F(skinned_button_test, press_handler_that_resets_the_look_still_gets_the_touch_end) {
    // pressed comes from QAbstractButton, while touch_begin and touch_end are the button's own
    // signals. Counting all three shows that the touch keeps its pair even when the pressed state
    // is dropped between them.
    QSignalSpy pressed(button, &QAbstractButton::pressed);
    QSignalSpy began(button, &skinned_button::touch_begin);
    QSignalSpy ended(button, &skinned_button::touch_end);
    // The connection is direct, so pointer_leave runs inside mousePress, before that call returns.
    // This is why isDown is already false ahead of the release.
    QObject::connect(button, &QAbstractButton::pressed, button,
                     [this] { button->pointer_leave(); });

    QTest::mousePress(button, Qt::LeftButton);
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_EQ(began.count(), 1);
    EXPECT_EQ(ended.count(), 0);
    EXPECT_FALSE(button->isDown());
    // The button is no longer down when this release arrives, so touch_end cannot depend on
    // isDown.
    QTest::mouseRelease(button, Qt::LeftButton);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(centre(), QColor(0x00, 0xff, 0x00));
}

TEST_F(skinned_button_test, a_real_touch_presses_through_synthesised_mouse_events) {
    QSignalSpy pressed(button, &QAbstractButton::pressed);
    QSignalSpy ended(button, &skinned_button::touch_end);
    // The touch device is held until the end of the test, since the events sent below refer to it.
    const std::unique_ptr<QPointingDevice> device(QTest::createTouchDevice());
    QPointingDevice* touchscreen = device.get();
    // The events go to the window, so the point is in window coordinates: geometry is relative to
    // the parent, and the centre of 20, 20, 160 x 80 is 99, 59.
    const QPoint at = button->geometry().center();
    // The temporary sequence sends its event when it is destroyed at the end of the statement, so
    // the press is delivered before the release is built.
    QTest::touchEvent(window.get(), touchscreen).press(0, at, window.get());
    QTest::touchEvent(window.get(), touchscreen).release(0, at, window.get());
    QApplication::processEvents();
    // Exactly one of each: a touch that was handled both as a touch and as the mouse event made
    // from it would count twice.
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_EQ(ended.count(), 1);
}

TEST_F(skinned_button_test, a_touch_begin_handler_that_hides_the_button_stops_the_press) {
    // A colour button rebuilds the screen on touch begin: the old button must not
    // go on to send its press.
    QSignalSpy pressed(button, &QAbstractButton::pressed);
    // touch_begin is sent before pressed, and this handler runs inside it, so the button is
    // already hidden when it would go on to its press.
    QObject::connect(button, &skinned_button::touch_begin, button, [this] { button->hide(); });
    QTest::mousePress(button, Qt::LeftButton);
    EXPECT_EQ(pressed.count(), 0);
}

// ---- shape -----------------------------------------------------------------------

TEST_F(window_fixture, shape_lets_touches_through_unless_tappable) {
    // The button is made first and the shape second, so the shape lies on top. The point 100, 100
    // used below is inside both.
    auto* below = new skinned_button(window.get());
    below->setGeometry(0, 0, 200, 200);
    below->show();
    auto* cover = new shape(window.get());
    cover->set_rect(QRect(50, 50, 100, 100));
    cover->set_fill("0xff0000", 0.5);
    cover->show();
    QSignalSpy below_pressed(below, &QAbstractButton::pressed);
    QSignalSpy tapped(cover, &shape::tapped);

    // The click goes to the native window so that Qt itself picks the widget under the point. Sent
    // straight to a widget, it would skip the very choice being tested.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(below_pressed.count(), 1);
    EXPECT_EQ(tapped.count(), 0);

    // The same click now stops at the shape: its count goes to 1 and the button's stays at 1.
    cover->set_tappable(true);
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(below_pressed.count(), 1);
    EXPECT_EQ(tapped.count(), 1);
}

TEST_F(window_fixture, triangle_is_drawn_where_its_corners_are) {
    auto* t = new shape(window.get());
    t->set_outline("0x0000ff", 1);
    t->set_fill("0x0000ff");
    t->set_triangle(QPointF(100, 100), QPointF(140, 100), QPointF(120, 130));  // pointing down
    t->show();
    // The corners are given in the parent's coordinates, and the shape has to place itself around
    // them. QRect excludes x = left + width, so holding the corner at 140 takes a width of at
    // least 41 from a left edge at 100.
    const QRect g = t->geometry();
    EXPECT_TRUE(g.contains(QPoint(100, 100)) && g.contains(QPoint(140, 100)) &&
                g.contains(QPoint(120, 130)));
    // The window is grabbed rather than the shape, so pixels are read in the same coordinates as
    // the corners.
    const QImage img = window->grab().toImage();
    // At y = 105 the triangle spans about 103 to 137, so 120 is well inside. At y = 125 it has
    // narrowed to about 117 to 123, so 102 is outside it though still within its bounding box.
    EXPECT_EQ(img.pixelColor(120, 105), QColor(0, 0, 255));  // inside, near the base
    EXPECT_NE(img.pixelColor(102, 125), QColor(0, 0, 255));  // outside, beside the apex
}

// ---- text_field ------------------------------------------------------------------

TEST(text_field, plain_text_keeps_the_limit_and_the_allowed_characters) {
    // A max of 0 means no limit and an empty allowed string means every character, as the row with
    // both shows.
    struct row {
        int max;
        const char* allowed;
        const char* input;
        const char* kept;
    };
    // A minus counts towards the limit like a digit: "-1234567" has eight characters and loses its
    // 7. Characters not allowed are dropped one by one, so "1a2b3" gives "123" instead of being
    // refused.
    const row rows[] = {
        {7, "0123456789-", "-1234567", "-123456"},  // cut to seven
        {7, "0123456789", "-12", "12"},             // no minus in a numerator
        {7, "0123456789-", "1a2b3", "123"},
        {0, "", "anything at all", "anything at all"},
        {3, "", "abcdef", "abc"},
        {7, "0123456789", "", ""},
    };
    for (const row& r : rows) {
        text_field f;
        // Limit and allowed characters are set before the text, and each row has a new field, so
        // nothing carries over from the row before.
        f.set_max_chars(r.max);
        f.set_allowed(QString::fromLatin1(r.allowed));
        QSignalSpy changed(&f, &text_field::changed);
        f.set_plain(QString::fromLatin1(r.input));
        EXPECT_EQ(f.plain(), QString::fromLatin1(r.kept)) << r.input;
        EXPECT_EQ(changed.count(), 0) << "setting the text never notifies";
    }
}

// Each setter also switches the format. If set_plain left it at rich text, "<b>7</b>" would appear
// as a bold 7 instead of as typed.
TEST(text_field, html_text_is_shown_as_markup) {
    text_field f;
    f.set_html(QStringLiteral("&copy; 2024<br>Maker"));
    EXPECT_EQ(f.textFormat(), Qt::RichText);
    f.set_plain(QStringLiteral("<b>7</b>"));
    EXPECT_EQ(f.textFormat(), Qt::PlainText);
}

TEST_F(window_fixture, text_field_presses_only_when_pressable) {
    auto* button = new skinned_button(window.get());
    button->setGeometry(10, 10, 200, 60);
    auto* label = new text_field(button);  // a label inside a button, as on the toolbar
    // The label covers the whole button, so the first click lands on the label and has to pass
    // through it to reach the button.
    label->setGeometry(0, 0, 200, 60);
    label->set_plain(QStringLiteral("Settings"));
    button->show();
    auto* field = new text_field(window.get());
    field->setGeometry(10, 100, 100, 40);
    // Only this field is made pressable; the label keeps the default, which lets presses through.
    field->set_pressable(true);
    field->show();
    QSignalSpy button_pressed(button, &QAbstractButton::pressed);
    QSignalSpy label_pressed(label, &text_field::pressed);
    QSignalSpy field_pressed(field, &text_field::pressed);

    // In window coordinates 100, 40 is inside the button and its label, and 50, 120 is inside the
    // separate field.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, QPoint(100, 40));
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, QPoint(50, 120));
    EXPECT_EQ(button_pressed.count(), 1);
    EXPECT_EQ(label_pressed.count(), 0);
    EXPECT_EQ(field_pressed.count(), 1);
}

// ---- drop_list -------------------------------------------------------------------

class drop_list_test : public window_fixture {
protected:
    // Owned by the window, as its child; null until SetUp has created it.
    drop_list* list = nullptr;
    void SetUp() override {
        window_fixture::SetUp();
        list = new drop_list(window.get());
        list->setGeometry(20, 20, 70, 45);
        // Each entry is a label and the data it stands for. The labels carry blanks around the
        // sign and the data does not, so selected_data gives "-" where the field shows " - ".
        list->set_entries({{" + ", "+"}, {" - ", "-"}, {" × ", "×"}, {" ÷ ", "÷"}});
        list->set_selected(1);
        list->show();
    }
    // An open popup is closed while the list and its window still exist; only then does the
    // fixture take the window down.
    void TearDown() override {
        if (list) list->close_list();
        window_fixture::TearDown();
    }
    // Presses and releases at the middle of a row. The list has to be open so that the row has a
    // place, and the events go to the viewport because visualRect is in its coordinates.
    void tap_row(int row) {
        QAbstractItemView* v = list->view();
        const QPoint at = v->visualRect(v->model()->index(row, 0)).center();
        QTest::mousePress(v->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(v->viewport(), Qt::LeftButton, {}, at);
    }
};

TEST_F(drop_list_test, programmatic_open_and_close_send_their_notices_once) {
    QSignalSpy opened(list, &drop_list::opened);
    QSignalSpy closed(list, &drop_list::closed);
    QSignalSpy changed(list, &drop_list::changed);
    // Opened twice and closed twice, but each notice is sent once, on the change from one state to
    // the other.
    list->open();
    list->open();
    EXPECT_TRUE(list->is_open());
    EXPECT_TRUE(list->view()->isVisible());
    list->close_list();
    list->close_list();  // closing a closed list says nothing
    EXPECT_FALSE(list->is_open());
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(changed.count(), 0);
    // A selection made by the program moves the data to the fourth entry without sending changed,
    // which is kept for a user's choice.
    list->set_selected(3);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(list->selected_data(), "÷");
}

TEST_F(drop_list_test, choosing_a_row_closes_first_then_reports_the_change) {
    // Each handler notes the data selected at that moment, so the list records both the order of
    // the notices and what a listener would read. The handlers refer to this local, which is safe
    // to leave behind because the list ends closed and TearDown's close_list then sends nothing.
    QStringList order;
    QObject::connect(list, &drop_list::closed, list,
                     [&] { order << "closed:" + list->selected_data(); });
    QObject::connect(list, &drop_list::changed, list,
                     [&] { order << "changed:" + list->selected_data(); });
    QObject::connect(list, &drop_list::pressed, list, [&] { order << "pressed"; });

    QTest::mousePress(list, Qt::LeftButton);  // a touch on the closed field opens it
    QTest::mouseRelease(list, Qt::LeftButton);
    // Rows can be tapped only in an open list, so the test stops here if the touch did not open
    // it.
    ASSERT_TRUE(list->is_open());
    tap_row(2);
    EXPECT_FALSE(list->is_open());
    // The closed notice already reads the new data, so a listener to it sees the chosen entry
    // before changed arrives.
    EXPECT_EQ(order, (QStringList{"pressed", "closed:×", "changed:×"}));

    // The same entry again: the list closes, nothing changed.
    order.clear();
    // Opened by the program this time, which sends no pressed, and the row tapped is the one
    // already selected.
    list->open();
    tap_row(2);
    EXPECT_EQ(order, (QStringList{"closed:×"}));
}

TEST_F(drop_list_test, a_tap_outside_the_opened_list_closes_it) {
    QSignalSpy closed(list, &drop_list::closed);
    QSignalSpy changed(list, &drop_list::changed);
    list->open();
    ASSERT_TRUE(list->is_open());
    // Outside clicks are handled by whichever popup is active, so the click is sent to that
    // popup's window and not to the field's.
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    // Outside the popup, in its own coordinates.
    QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, {}, QPoint(-50, popup->height() + 50));
    QApplication::processEvents();
    EXPECT_FALSE(list->is_open());
    EXPECT_EQ(closed.count(), 1);
    // Closing without a choice leaves the selection alone, so only closed is sent.
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(drop_list_test, opened_list_has_the_asked_rows_row_height_and_width) {
    text_format f;
    f.family = fonts::tahoma();
    f.size = 26;
    list->set_text_format(f);
    list->set_row_height(35);
    // The list is asked to be 120 wide while its field is 70, so the two widths are independent.
    list->set_list_width(120);
    list->set_visible_rows(3);
    list->open();
    QAbstractItemView* v = list->view();
    EXPECT_EQ(v->visualRect(v->model()->index(0, 0)).height(), 35);
    // The view draws its rows with the font the model hands out under FontRole, so the size is
    // checked there and not on the widget.
    EXPECT_EQ(v->model()->index(0, 0).data(Qt::FontRole).value<QFont>().pixelSize(), 26);
    EXPECT_EQ(v->window()->width(), 120);
    // Three rows show, the fourth needs scrolling.
    EXPECT_GE(v->viewport()->height(), 3 * 35);
    // With rows of 35, the viewport has to be at least 105 high and less than 140.
    EXPECT_LT(v->viewport()->height(), 4 * 35);
}

// The first and last columns of r that hold ink: a pixel far from the colour at r's top
// left corner. {-1, -1} for none.
std::pair<int, int> ink_columns(const QImage& img, const QRect& r) {
    // The corner has to be inside the image and free of ink, since every other pixel is judged
    // against it.
    const QColor bg = img.pixelColor(r.topLeft());
    const QRect in = r & img.rect();
    int first = -1, last = -1;
    for (int x = in.left(); x <= in.right(); ++x)
        for (int y = in.top(); y <= in.bottom(); ++y) {
            const QColor p = img.pixelColor(x, y);
            // The differences of the three channels are added up: on white, a grey of 215 gives
            // exactly 120 and is not ink, while 214 gives 123 and is. Faint antialiased edges are
            // left out this way.
            if (std::abs(p.red() - bg.red()) + std::abs(p.green() - bg.green()) +
                    std::abs(p.blue() - bg.blue()) >
                120) {
                // Columns are scanned from left to right, so first is set once and last moves on
                // with each inked column. One inked pixel settles a column.
                if (first < 0) first = x;
                last = x;
                break;
            }
        }
    return {first, last};
}

// How wide a text's ink is, drawn alone in a font.
int ink_width_alone(const QFont& font, const QString& text) {
    // Rounded up, with 20 pixels added on each side, because a glyph's ink can reach past its
    // advance.
    const int advance = int(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
    QImage alone(advance + 40, QFontMetrics(font).height() * 2, QImage::Format_RGB32);
    alone.fill(Qt::white);
    QPainter p(&alone);
    p.setFont(font);
    p.setPen(Qt::black);
    // The point is the left end of the baseline. One line height down in an image two high leaves
    // room for accents above and descenders below.
    p.drawText(QPointF(20, QFontMetrics(font).height()), text);
    // Painting has to be finished before the image is read.
    p.end();
    const auto [first, last] = ink_columns(alone, alone.rect());
    // Both columns are included, hence the 1: ink from 20 to 29 is 10 wide.
    return last - first + 1;
}

TEST_F(drop_list_test, opened_list_narrower_than_its_labels_widens_to_show_them_whole) {
    struct labels_case {
        const char* name;
        std::vector<drop_list::entry> entries;
    };
    const labels_case cases[] = {
        // A phone's operator list: the labels' blanks leave room around the signs.
        {"operators", {{" + ", "+"}, {" - ", "-"}, {" × ", "×"}, {" ÷ ", "÷"}}},
        // Words whose ink fills their labels: a row a little too narrow cuts or squeezes them.
        {"words", {{"Deutsch", "de"}, {"English", "en"}, {"Português", "pt"}, {"日本語", "ja"}}},
    };
    text_format f;
    f.family = fonts::tahoma();
    f.size = 26;
    for (const labels_case& c : cases) {
        list->set_entries(c.entries);
        list->set_text_format(f);
        // Field and list are both asked to be 22 wide, less than a word like "Português" needs at
        // 26 pixels, so the list has to widen by itself when it opens.
        list->setGeometry(20, 20, 22, 45);
        list->set_list_width(22);
        list->open();
        QAbstractItemView* v = list->view();
        QApplication::processEvents();
        // Each row as it is seen: the label whole in the list's own type (neither cut nor
        // condensed), centred in the list.
        const QImage seen = v->viewport()->grab().toImage();
        // Columns run from 0 to width - 1, so a viewport 100 wide has its middle at 49.5.
        const double middle = (seen.width() - 1) / 2.0;
        for (int i = 0; i < list->count(); ++i) {
            const QRect row = v->visualRect(v->model()->index(i, 0));
            // The strip spans the full width of the view and not just the label's own rectangle,
            // so ink that is off centre or cut at an edge is measured as it appears.
            const auto [first, last] =
                ink_columns(seen, QRect(0, row.top(), seen.width(), row.height()));
            const QString label = list->itemText(i);
            // Cut or condensed text would have narrower ink than the same label drawn alone. One
            // pixel is allowed for where the glyphs fall on the grid.
            EXPECT_NEAR(last - first + 1, ink_width_alone(f.font(), label), 1)
                << c.name << ", " << label.toStdString();
            EXPECT_NEAR((first + last) / 2.0, middle, 1.5) << c.name << ", " << label.toStdString();
        }
        // It keeps within the window.
        const QRect popup(v->window()->mapToGlobal(QPoint(0, 0)), v->window()->size());
        EXPECT_TRUE(QRect(window->mapToGlobal(QPoint(0, 0)), window->size()).contains(popup))
            << c.name;
        // Closed before the next pass replaces the entries, so each case opens a list sized for
        // its own labels.
        list->close_list();
    }
}

TEST_F(window_fixture, glyph_taller_than_its_button_is_scaled_to_fit_and_a_long_word_condensed) {
    // A local with a parent: it is destroyed at the end of the test, before the fixture's window,
    // and takes itself off the window's children, so it is not deleted twice.
    skinned_button bar(window.get());
    text_format f;
    f.family = fonts::symbols();
    f.size = 32;
    bar.set_caption(QStringLiteral("\u25B2"), f);
    bar.setGeometry(0, 0, 200, 16);
    EXPECT_LE(QFontMetrics(bar.drawn_font()).height(), 16);
    // With more height the drawn size returns to 32, so the fit is worked out from the size asked
    // for and not from the last one drawn.
    bar.setGeometry(0, 0, 200, 40);
    EXPECT_EQ(bar.drawn_font().pixelSize(), 32);  // room enough: as asked

    skinned_button tab(window.get());
    f.family = fonts::sans();
    f.size = 16;
    tab.set_caption(QStringLiteral("Einstellungen"), f);
    tab.setGeometry(0, 0, 60, 30);
    EXPECT_EQ(tab.drawn_font().pixelSize(), 16);  // condensed, never smaller
    // Measured with the font as drawn, so the condensing is included: all 13 letters have to fit
    // the tab's 60 pixels.
    EXPECT_LE(QFontMetrics(tab.drawn_font()).horizontalAdvance(tab.caption()), 60);
}

TEST_F(window_fixture, text_field_inside_a_button_keeps_its_own_colour) {
    skinned_button b(window.get());
    b.setGeometry(0, 0, 120, 40);
    // White in all states, so whatever is not white in the picture belongs to the label.
    b.set_all_looks({"0xffffff", 1.0, QString(), 0});
    auto* label = new text_field(&b);
    text_format f;
    f.color = "0x005baf";
    f.size = 24;
    label->set_format(f);
    label->set_plain(QStringLiteral("Settings"));
    label->setGeometry(0, 0, 120, 40);
    b.show();
    const QImage img = picture(b);
    // A tolerance of 10 keeps this to the label's own blue. The edges blend from it towards white
    // and never get darker, so pixels near black could only come from text drawn in another
    // colour.
    EXPECT_GT(pixels_like(img, QColor(0x00, 0x5b, 0xaf), 10), 10);
    EXPECT_EQ(pixels_like(img, QColor(0, 0, 0), 40), 0);
}

TEST_F(drop_list_test, field_draws_its_look_and_the_selected_label) {
    drop_list::look l;
    l.fill = "0xf1f1f1";
    l.border = "0x0000ff";
    l.border_width = 2;
    list->set_look(l);
    text_format f;
    f.color = "0xff0000";
    f.size = 30;
    f.bold = true;
    list->set_text_format(f);
    const QImage img = picture(*list);
    // The border is 2 wide and covers pixels 0 and 1 from each edge, so the corner shows the
    // border and 4, 4 shows the fill.
    EXPECT_EQ(img.pixelColor(0, 0), QColor(0, 0, 255));
    EXPECT_EQ(img.pixelColor(4, 4), QColor(0xf1, 0xf1, 0xf1));
    EXPECT_GT(pixels_like(img, QColor(255, 0, 0)), 10);  // the " - " label
}

// ---- system services ---------------------------------------------------------------

TEST(system_services, urls_are_captured_and_overrides_hold) {
    // While capturing, opened addresses are collected in order and unchanged: the %2F in the mail
    // body stays encoded.
    system::capture_urls(true);
    system::open_url(QStringLiteral("mailto:?subject=Quotivo&body=1%2F2"));
    system::open_url(QStringLiteral("https://example.org/en/support/"));
    EXPECT_EQ(system::captured_urls(), (QStringList{"mailto:?subject=Quotivo&body=1%2F2",
                                                    "https://example.org/en/support/"}));
    system::capture_urls(true);  // a new capture starts empty
    EXPECT_TRUE(system::captured_urls().isEmpty());

    // The storage directory is shared by the whole process, so the old one is kept and put back
    // before the temporary one is deleted.
    const QString before = system::storage_dir();
    QTemporaryDir root;
    // Neither a nor b exists yet, so set_storage_dir has to create the whole path and not just its
    // last part.
    const QString nested = root.filePath("a/b");
    system::set_storage_dir(nested);
    EXPECT_EQ(system::storage_dir(), nested);
    EXPECT_TRUE(QDir(nested).exists());
    system::set_storage_dir(before);

    system::set_language_code(QStringLiteral("cs_CZ"));
    EXPECT_EQ(system::language_code(), "cs_CZ");
    // The language is shared in the same way; en_US is what later tests in this process will find.
    system::set_language_code(QStringLiteral("en_US"));
    EXPECT_EQ(system::version(), QCoreApplication::applicationVersion());
    EXPECT_TRUE(system::manufacturer().isEmpty());

    const double t0 = system::clock_ms();
    QTest::qSleep(5);
    // Sleeps 5 ms but asks for only 4, which leaves room for the clock's resolution. There is no
    // upper limit, as a busy machine may sleep longer.
    EXPECT_GE(system::clock_ms() - t0, 4.0);
}
