// The settings and about screen, driven through the real application object.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTest>

#include "settings_support.hpp"

namespace quotivo::test {
namespace {

// Names that must be shown exactly when the About page is up and hidden on the settings page.
// Elements common to both pages, such as btn_ok and the two tabs, must stay out, because
// expect_page demands the opposite state for them on the other page.
const QStringList about_only = {QStringLiteral("btn_terms"),  QStringLiteral("m_HelpBtn"),
                                QStringLiteral("m_OtherBtn"), QStringLiteral("mb_app_version"),
                                QStringLiteral("m_legal"),    QStringLiteral("r_orange")};
// The triangles listed are the ones shown while a list is closed; their open counterparts,
// m_Triangle22, 32 and 42, are left out. expect_page(app, true) therefore also requires that no
// list is open. The first and last colour buttons stand for the row of seven.
const QStringList settings_only = {
    QStringLiteral("m_LanguageTxt"),   QStringLiteral("btn_language"),
    QStringLiteral("m_DecimalPlaces"), QStringLiteral("btn_DecimalPlaces"),
    QStringLiteral("m_RoundFraction"), QStringLiteral("btn_RoundFraction"),
    QStringLiteral("m_colors"),        QStringLiteral("m_Triangle21"),
    QStringLiteral("m_Triangle31"),    QStringLiteral("m_Triangle41"),
    QStringLiteral("btncolor_0_0"),    QStringLiteral("btncolor_6_0")};

// A missing key, or an element that does not exist and so comes back as an empty object, gives an
// empty string. A comparison with a real caption or colour then fails instead of crashing.
QString str(const QJsonObject& e, const char* key) {
    return e.value(QLatin1String(key)).toString();
}
// The fallback of -999 keeps a missing or non-integer value apart from a genuine 0, which is a
// valid coordinate here.
int num(const QJsonObject& e, const char* key) { return e.value(QLatin1String(key)).toInt(-999); }

// Checks the whole page in one call, after the steps that lead to it have run. The ASSERT lines
// leave only this helper when they fail, so the calling test carries on with its next line.
void expect_page(const running_app& app, bool settings_page) {
    for (const QString& n : about_only) EXPECT_EQ(app.shown(n), !settings_page) << n.toStdString();
    for (const QString& n : settings_only)
        EXPECT_EQ(app.shown(n), settings_page) << n.toStdString();
    // Buttons of the page not shown exist, and are disabled as well as hidden.
    const document_class* d = app.doc();
    // Checked on both pages, since the About buttons must exist even while the settings page hides
    // them. It also protects the loop below, which dereferences each pointer.
    ASSERT_TRUE(d && d->state().settings_screen.btn_terms && d->state().settings_screen.m_HelpBtn &&
                d->state().settings_screen.m_OtherBtn && d->state().settings_screen.mb_app_version);
    for (const auto* b :
         {d->state().settings_screen.btn_terms.data(), d->state().settings_screen.m_HelpBtn.data(),
          d->state().settings_screen.m_OtherBtn.data(),
          d->state().settings_screen.mb_app_version.data()})
        EXPECT_EQ(b->isEnabled(), !settings_page) << b->objectName().toStdString();
    // Without the size check an empty list would pass the loop below without testing a single
    // button.
    ASSERT_EQ(d->state().settings_screen.ma_btn_colors.size(), 7);
    for (const auto& b : d->state().settings_screen.ma_btn_colors)
        EXPECT_EQ(b->isEnabled(), settings_page) << b->objectName().toStdString();
    EXPECT_TRUE(app.shown(QStringLiteral("btn_ok")));
    EXPECT_EQ(app.state().value(QStringLiteral("mg_settings")).toBool(), settings_page);
}

// The screen has to remember its page across OK, so the test leaves once from each page and comes
// back. Leaving from settings must reopen settings, and leaving from About must reopen About.
TEST(SettingsScreen, FirstVisitOpensAboutAndLaterVisitsThePageLastShown) {
    running_app app(768, 1024);
    app.run({"tap btn_info"});
    expect_page(app, false);
    EXPECT_FALSE(app.shown(QStringLiteral("btn_info")));  // the calculator screen is gone

    app.run({"tap btn_settings"});
    expect_page(app, true);
    app.run({"tap btn_ok"});
    EXPECT_TRUE(app.shown(QStringLiteral("btn_info")));
    // An empty object means that the button no longer exists, which is stronger than being hidden:
    // expect_page shows that hidden buttons still have their widgets.
    EXPECT_TRUE(app.element(QStringLiteral("btn_ok")).isEmpty());

    app.run({"tap btn_info"});
    expect_page(app, true);
    app.run({"tap btn_about", "tap btn_ok", "tap btn_info"});
    expect_page(app, false);
}

// Compares widget counts before and after a chain of rebuilds, then looks for survivors by name
// once the screen is left. A rebuild that failed to delete the previous widgets would raise the
// count.
TEST(SettingsScreen, RebuildsLeaveNothingBehind) {
    running_app app(768, 1024);
    app.run({"tap btn_info", "tap btn_settings"});
    // findChildren searches the whole tree below the document, so nested widgets count too, as do
    // widgets whose deletion is still pending.
    const auto widgets = [&app] { return app.doc()->findChildren<QWidget*>().size(); };
    const auto built = widgets();
    // The steps go through a colour change, both tabs, and a turn with a list open. They must end
    // on the settings page at 768 x 1024 with the list closed, the state in which the first count
    // was taken, or the two counts could not be compared.
    app.run({"tap btncolor_4_0", "tap btn_about", "tap btn_settings", "open btn_RoundFraction",
             "size 1024 768", "size 768 1024", "tap btncolor_1_0"});
    EXPECT_EQ(widgets(), built);

    app.run({"tap btn_ok"});
    for (const char* name :
         {"r_main_bg", "r_bg2", "r_toolbar", "r_orange", "btn_about", "btn_settings", "m_legal",
          "btn_language", "m_Triangle22", "m_colors", "mb_app_version", "m_app_version",
          "btn_terms", "btn_ok", "m_HelpBtn", "m_OtherBtn", "btncolor_0_0", "btncolor_6_0"})
        EXPECT_EQ(app.doc()->findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
    // The stored button list has to be emptied along with the widgets, so that no entry for a
    // button of the closed screen stays in the state.
    EXPECT_TRUE(app.doc()->state().settings_screen.ma_btn_colors.isEmpty());
}

// The two tabs swap one pair of colours: the page in force has the theme colour as fill and white
// text, the other has white fill and theme-coloured text. Both directions are checked, so a tab
// that kept its first look would fail.
TEST(SettingsScreen, TabOfThePageInForceIsFilledTheOtherOutlined) {
    running_app app(1024, 768);
    app.run({"tap btn_info"});
    const QJsonObject about = app.element(QStringLiteral("btn_about"));
    const QJsonObject settings = app.element(QStringLiteral("btn_settings"));
    EXPECT_EQ(str(about, "fill"), "0x027dbc");
    EXPECT_EQ(str(about, "text_color"), "0xffffff");
    EXPECT_EQ(str(settings, "fill"), "0xffffff");
    EXPECT_EQ(str(settings, "text_color"), "0x027dbc");
    // The two tabs share the top bar without a gap.
    EXPECT_EQ(num(about, "x") + num(about, "width"), num(settings, "x"));
    // Together with the line above this shows that the settings tab begins where the About tab
    // ends and reaches the right edge of the 1024 wide screen.
    EXPECT_EQ(num(settings, "x") + num(settings, "width"), 1024);

    app.run({"tap btn_settings"});
    EXPECT_EQ(str(app.element(QStringLiteral("btn_settings")), "fill"), "0x027dbc");
    EXPECT_EQ(str(app.element(QStringLiteral("btn_about")), "fill"), "0xffffff");
}

// Each case is checked twice, in the scaled layout table kept in the state and on the element
// itself, so a correct table that is applied wrongly is also caught.
TEST(SettingsScreen, GeometryScalesExactlyToTheScreen) {
    struct scale_case {
        int w, h;
        const char* element;
        // Index of the element's row within mgla_scene2 for the orientation in use. It must be
        // kept in step with the order of that table.
        int row;
        int x, y, width, height, font;
    };
    // Fractions are dropped, not rounded: a design font of 16 gives 16 x 25/24 = 16.67, expected
    // as 16, and 16 x 25/12 = 33.3, expected as 33. Positions double exactly at 1536 x 2048, so
    // 50, 120, 668, 40 becomes 100, 240, 1336, 80.
    const scale_case cases[] = {
        // Design size: positions as designed, fonts grow by 25/24.
        {768, 1024, "mb_app_version", 11, 0, 55, 768, 50, 15},
        {768, 1024, "btn_terms", 1, 50, 120, 668, 40, 16},
        // Twice the design size; fonts by 25/12.
        {1536, 2048, "btn_terms", 1, 100, 240, 1336, 80, 33},
        // 1136 x 640: x by 1136/1024, y by 640/768, fonts by 373/384.
        {1136, 640, "btn_terms", 1, 429, 125, 277, 33, 15},
        {1136, 640, "m_HelpBtn", 2, 429, 208, 277, 33, 15},
    };
    for (const scale_case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 x %2 %3").arg(c.w).arg(c.h).arg(c.element).toStdString());
        running_app app(c.w, c.h);
        app.run({"tap btn_info"});
        // The first index of the table is the orientation: 0 for portrait, 1 when the width
        // exceeds the height.
        const int o = c.w > c.h ? 1 : 0;
        // An index out of range yields an empty array at any level of this chain, so a wrong row
        // shows up as a failed comparison below and not as a crash.
        const QJsonArray r = app.state()
                                 .value(QStringLiteral("mgla_scene2"))
                                 .toArray()
                                 .at(o)
                                 .toArray()
                                 .at(c.row)
                                 .toArray();
        // The extra parentheses are needed because the macro would otherwise take the commas
        // inside the braces as separators between its own arguments.
        EXPECT_EQ(r, (QJsonArray{c.x, c.y, c.width, c.height, c.font}));
        const QJsonObject e = app.element(QString::fromLatin1(c.element));
        EXPECT_EQ(num(e, "x"), c.x);
        EXPECT_EQ(num(e, "y"), c.y);
        EXPECT_EQ(num(e, "width"), c.width);
        EXPECT_EQ(num(e, "height"), c.height);
    }
}

TEST(SettingsScreen, OkStandsHigherOnTheAboutPage) {
    struct screen_case {
        int w, h;
        int about_y, settings_y;  // top edges: bottom edge 60 or 10 above the screen's
    };
    // The button is 35 high in portrait and 40 in landscape. At 768 x 1024 its top edge is thus
    // 1024 - 60 - 35 = 929 on the About page and 1024 - 10 - 35 = 979 on the settings page.
    for (const screen_case& c : {screen_case{768, 1024, 1024 - 60 - 35, 1024 - 10 - 35},
                                 screen_case{1024, 768, 768 - 60 - 40, 768 - 10 - 40}}) {
        running_app app(c.w, c.h);
        app.run({"tap btn_info"});
        QJsonObject ok = app.element(QStringLiteral("btn_ok"));
        EXPECT_EQ(num(ok, "y"), c.about_y) << c.w;
        // Twice the left margin plus the button's width equals the screen width exactly when both
        // margins are equal; writing it this way avoids a division that could hide an odd pixel.
        EXPECT_EQ(num(ok, "x") * 2 + num(ok, "width"), c.w) << "centred";
        app.run({"tap btn_settings"});
        // The object fetched earlier is a copy of the values at that time, so it must be read
        // again after the page changes.
        ok = app.element(QStringLiteral("btn_ok"));
        EXPECT_EQ(num(ok, "y"), c.settings_y) << c.w;
    }
}

TEST(SettingsScreen, LinkButtonShowsTheHoverBorderOnlyWhilePressed) {
    running_app app;
    app.run({"tap btn_info"});
    // This pointer is good only while the page stands. No step that rebuilds the screen may come
    // between here and the last use of it.
    platform::skinned_button* terms = app.doc()->state().settings_screen.btn_terms;
    ASSERT_TRUE(terms);
    EXPECT_EQ(terms->current_look().border, "0x027dbc");
    // Press and release are sent as separate events, so that the look in between can be read. Of
    // border and fill, only the border may change while the button is held.
    QTest::mousePress(terms, Qt::LeftButton, Qt::NoModifier, terms->rect().center());
    EXPECT_EQ(terms->current_look().border, "0x0273ad");
    EXPECT_EQ(terms->current_look().fill, "0xffffff");
    QTest::mouseRelease(terms, Qt::LeftButton, Qt::NoModifier, terms->rect().center());
    EXPECT_EQ(terms->current_look().border, "0x027dbc");  // the touch ended: no pressed look left
}

TEST(SettingsScreen, OpenListCoversOkColoursAndTitleUntilItCloses) {
    struct list_case {
        const char* list;
        const char* down;
        const char* up;
    };
    const list_case cases[] = {{"btn_language", "m_Triangle21", "m_Triangle22"},
                               {"btn_DecimalPlaces", "m_Triangle31", "m_Triangle32"},
                               {"btn_RoundFraction", "m_Triangle41", "m_Triangle42"}};
    running_app app(768, 1024);
    app.run({"tap btn_info", "tap btn_settings"});
    // All cases share one application, so each pass must leave its list closed for the next. The
    // inner loop ensures that by running the open step first and the close step second.
    for (const list_case& c : cases) {
        SCOPED_TRACE(c.list);
        const QString list = QString::fromLatin1(c.list);
        // Opened from its field, and from its downward triangle.
        for (const QString& opener :
             {QStringLiteral("open ") + list, QStringLiteral("tap ") + c.down}) {
            // Open, what it covers is hidden and takes no touch; closed, all is back.
            for (const bool open : {true, false}) {
                SCOPED_TRACE((open ? "opened with \"" : "closed after \"") + opener.toStdString() +
                             "\"");
                // Both ways of opening are undone by the same close step, named after the list and
                // not after the triangle that was tapped.
                app.run({open ? opener : QStringLiteral("close ") + list});
                EXPECT_EQ(app.shown(QStringLiteral("btn_ok")), !open);
                EXPECT_EQ(app.enabled(QStringLiteral("btn_ok")), !open);
                EXPECT_EQ(app.shown(QStringLiteral("m_colors")), !open);
                EXPECT_EQ(app.shown(QStringLiteral("btncolor_2_0")), !open);
                EXPECT_EQ(app.enabled(QStringLiteral("btncolor_2_0")), !open);
                // The two triangles take turns: with btn_language open, m_Triangle21 is hidden and
                // m_Triangle22 is shown, and closing swaps them back.
                EXPECT_EQ(app.shown(QString::fromLatin1(c.down)), !open);
                EXPECT_EQ(app.shown(QString::fromLatin1(c.up)), open);
            }
        }
    }
}

// There is nothing to compare after the application is gone; the test passes if destruction
// completes without a crash. Three lists with five rounds each give fifteen such endings.
TEST(SettingsScreen, QuittingWithAListOpenRunsNoHandlerOfTheGoneApp) {
    // Each list in turn, several times: the fault showed as heap corruption now and then.
    for (const char* list : {"btn_language", "btn_DecimalPlaces", "btn_RoundFraction"}) {
        for (int round = 0; round < 5; ++round) {
            // Must be declared inside the loop, since it is the end of this scope that destroys
            // the application while the list is still open.
            running_app app(1024, 768);
            app.run({"tap btn_info", "tap btn_settings",
                     QStringLiteral("open ") + QString::fromLatin1(list)});
            // A hidden OK button proves that the list really opened. Otherwise the round would end
            // with a closed list and exercise nothing.
            ASSERT_FALSE(app.shown(QStringLiteral("btn_ok"))) << list;
        }  // the app is destroyed here with its list open
    }
}

TEST(SettingsScreen, ChoosingAnEntrySetsTheValueAtOnce) {
    struct choice_case {
        const char* list;
        int index;
        const char* field;
        int value;
    };
    // In these lists the entry's index is also the value stored, so index 8 of btn_DecimalPlaces
    // sets mg_DP_max to 8. Index 0 of btn_RoundFraction checks that zero is stored as a choice
    // like the others.
    const choice_case cases[] = {{"btn_language", 2, "mg_language", 2},
                                 {"btn_DecimalPlaces", 8, "mg_DP_max", 8},
                                 {"btn_RoundFraction", 0, "mg_RF_max", 0},  // "-": no rounding line
                                 {"btn_RoundFraction", 9, "mg_RF_max", 9}};
    for (const choice_case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.list).arg(c.index).toStdString());
        running_app app;
        app.run({"tap btn_info", "tap btn_settings",
                 QStringLiteral("choose %1 %2").arg(c.list).arg(c.index)});
        EXPECT_EQ(app.state_int(c.field), c.value);
        EXPECT_TRUE(app.shown(QStringLiteral("btn_ok")));  // closed again
        // The screen's own texts keep their language until the next build.
        EXPECT_EQ(str(app.element(QStringLiteral("btn_settings")), "text"), "Settings ");
    }
}

// Choosing a language changes the setting but not the captions already on screen. Entry 2 is
// Russian, which makes the change visible in the texts.
TEST(SettingsScreen, LanguageChosenShowsWhenTheScreenIsNextBuilt) {
    running_app app;
    app.run({"tap btn_info", "tap btn_settings", "choose btn_language 2"});
    EXPECT_EQ(str(app.element(QStringLiteral("m_LanguageTxt")), "text"), "Language ");
    // Tapping the tab of the page already in force still builds the page again, and that is what
    // brings in the new language.
    app.run({"tap btn_settings"});
    EXPECT_EQ(str(app.element(QStringLiteral("m_LanguageTxt")), "text"),
              QString::fromUtf8("Язык "));
    EXPECT_EQ(str(app.element(QStringLiteral("btn_about")), "text"),
              QString::fromUtf8("О программе"));
    app.run({"tap btn_ok"});
    EXPECT_EQ(app.state_int("mg_language"), 2);
}

TEST(SettingsScreen, ColourButtonRebuildsAtOnceInTheNewTheme) {
    running_app app;
    app.run({"tap btn_info", "tap btn_settings"});
    // Taken after the settings page is up, so that a write made on the way here is not mistaken
    // for one caused by the colour button.
    const QByteArray written = app.file();
    app.run({"tap btncolor_3_0"});
    EXPECT_EQ(app.state_int("mg_bgcolor"), 3);
    EXPECT_EQ(str(app.element(QStringLiteral("r_toolbar")), "fill"), "0xba5d01");
    EXPECT_EQ(str(app.element(QStringLiteral("btn_settings")), "fill"), "0xba5d01");
    EXPECT_EQ(str(app.element(QStringLiteral("m_colors")), "text_color"), "0xba5d01");
    for (int i = 0; i < 7; ++i) {
        const QJsonObject b = app.element(QStringLiteral("btncolor_%1_0").arg(i));
        // Exactly one button carries the highlight border, the one tapped. Checking all seven also
        // catches a highlight left on the previous theme's button.
        EXPECT_EQ(str(b, "border"), i == 3 ? "0xff6fcd" : "0xb7b7b7") << i;
    }
    // The theme reaches the file at the next write, not by itself.
    EXPECT_EQ(app.file(), written);
    // Switching the page causes a write, and the file then begins with the entry for button 3, the
    // theme just chosen.
    app.run({"tap btn_about"});
    EXPECT_TRUE(app.file().startsWith("btncolor_3_1;"));
}

TEST(SettingsScreen, ColourButtonsSpreadWithEqualGaps) {
    struct spread_case {
        int w, h, width;
        int x[7];
    };
    // The space left by the buttons is divided into eight gaps, one before each button and one
    // after the last, with fractions dropped. In portrait (768 - 7 x 50) / 8 = 52.25 gives 52 and
    // a step of 102; in landscape (1024 - 7 x 60) / 8 = 75.5 gives 75 and a step of 135. The
    // pixels lost to truncation end up at the right edge.
    const spread_case cases[] = {{768, 1024, 50, {52, 154, 256, 358, 460, 562, 664}},
                                 {1024, 768, 60, {75, 210, 345, 480, 615, 750, 885}}};
    for (const spread_case& c : cases) {
        running_app app(c.w, c.h);
        app.run({"tap btn_info", "tap btn_settings"});
        for (int i = 0; i < 7; ++i) {
            const QJsonObject b = app.element(QStringLiteral("btncolor_%1_0").arg(i));
            EXPECT_EQ(num(b, "x"), c.x[i]) << c.w << " button " << i;
            EXPECT_EQ(num(b, "width"), c.width) << c.w << " button " << i;
        }
    }
}

// The list has 19 entries in either orientation. In landscape it shows 18 at a time, so one entry
// is always out of view.
TEST(SettingsScreen, LanguageListShowsAllRowsInPortraitAndOneLessInLandscape) {
    for (auto [w, h, rows] : {std::tuple{768, 1024, 19}, std::tuple{1024, 768, 18}}) {
        running_app app(w, h);
        app.run({"tap btn_info", "tap btn_settings"});
        ASSERT_TRUE(app.doc() && app.doc()->state().settings_screen.btn_language);
        EXPECT_EQ(app.doc()->state().settings_screen.btn_language->maxVisibleItems(), rows) << w;
        EXPECT_EQ(app.doc()->state().settings_screen.btn_language->count(), 19);
    }
}

TEST(SettingsScreen, GreekTabCaptionsAreSmallerInPortraitOnly) {
    struct font_case {
        const char* lang;
        int w, h, size;
    };
    // Row font 16 grows by 25/24 to 16 on 768 x 1024; the Greek reduction of 2 scales to 2.
    const font_case cases[] = {
        {"el_GR", 768, 1024, 14}, {"el_GR", 1024, 768, 16}, {"en_US", 768, 1024, 16}};
    for (const font_case& c : cases) {
        running_app app(c.w, c.h, {}, QString::fromLatin1(c.lang));
        app.run({"tap btn_info"});
        EXPECT_EQ(num(app.element(QStringLiteral("btn_about")), "font_size"), c.size)
            << c.lang << " " << c.w;
        EXPECT_EQ(num(app.element(QStringLiteral("btn_settings")), "font_size"), c.size)
            << c.lang << " " << c.w;
    }
}

TEST(SettingsScreen, LinksHandTheirAddressesToTheSystem) {
    struct link_case {
        const char* lang;
        const char* element;
        const char* path;  // after the site root
    };
    // Shows which languages have pages of their own. Czech has its own terms but shares the
    // English support page, and German and Japanese fall back to English. An empty path stands for
    // the site root.
    const link_case cases[] = {
        {"en_US", "btn_terms", "/en/eula.html"},    {"cs_CZ", "btn_terms", "/cz/eula.html"},
        {"de_DE", "btn_terms", "/en/eula.html"},    {"cs_CZ", "m_HelpBtn", "/en/support/"},
        {"ja_JP", "m_HelpBtn", "/en/support/"},     {"ru_RU", "m_OtherBtn", ""},
        {"en_US", "mb_app_version", "/en/support/"}};
    for (const link_case& c : cases) {
        running_app app(1024, 768, {}, QString::fromLatin1(c.lang));
        app.run({"tap btn_info", QStringLiteral("tap %1").arg(c.element)});
        const QString urls = app.step_output(QStringLiteral("urls"));
        const QString want =
            QStringLiteral("https://quotivo.example") + QString::fromLatin1(c.path);
        // The output is split into lines so that a whole address must match. A plain substring
        // search would pass for the m_OtherBtn case on any address of the site, because the root
        // is the beginning of them all.
        EXPECT_TRUE(urls.split(QLatin1Char('\n'), Qt::SkipEmptyParts).contains(want))
            << c.lang << " " << c.element << ": " << urls.toStdString();
        EXPECT_TRUE(app.shown(QStringLiteral("btn_terms")));  // still on the About page
    }
}

TEST(SettingsScreen, VersionTextNamesTheAppAndItsVersion) {
    running_app app;
    app.run({"tap btn_info"});
    const QString text = str(app.element(QStringLiteral("m_app_version")), "text");
    EXPECT_TRUE(text.startsWith(QStringLiteral("Quotivo - Fraction calculator <br>Version ")))
        << text.toStdString();
    // Requires some text after the word Version without fixing which, so the test does not depend
    // on the number itself.
    EXPECT_GT(text.size(), QStringLiteral("Quotivo - Fraction calculator <br>Version ").size());
}

// Every text of both pages fits its element, and every element the screen, in
// every language and both orientations.
TEST(SettingsScreen, EveryTextFitsInEveryLanguage) {
    running_app app(768, 1024);
    app.run({"tap btn_info", "tap btn_settings"});
    // Examines the page currently on screen and changes nothing. A failed ASSERT inside leaves
    // only this lambda, and the language loop goes on.
    const auto check = [&app](const char* page, int lang) {
        const document_class* d = app.doc();
        ASSERT_TRUE(d);
        const QRect screen(0, 0, d->width(), d->height());
        const QList<QWidget*> all = d->findChildren<QWidget*>();
        for (const QWidget* w : all) {
            // Hidden widgets belong to the other page or to a closed list and are skipped, as are
            // widgets without an object name, which could not be identified in a failure message.
            if (!w->isVisible() || w->objectName().isEmpty()) continue;
            const std::string where = std::string(page) + " language " + std::to_string(lang) +
                                      " " + std::to_string(screen.width()) + ": " +
                                      w->objectName().toStdString();
            // A widget's own position is relative to its parent, so it is mapped to the document
            // before being compared with the screen rectangle.
            const QRect r(w->mapTo(d, QPoint(0, 0)), w->size());
            EXPECT_TRUE(screen.contains(r)) << where;
            if (const auto* t = qobject_cast<const platform::text_field*>(w)) {
                EXPECT_LE(t->sizeHint().width(), t->width()) << where;
                EXPECT_LE(t->sizeHint().height(), t->height()) << where;
            } else if (const auto* b = qobject_cast<const platform::skinned_button*>(w)) {
                // The font comes from the format in force, so a reduced caption font is measured
                // as drawn. Captions such as "Settings " end in a space, which is trimmed before
                // measuring, and 4 pixels of the width are kept free.
                const QFontMetrics fm(b->current_format().font());
                EXPECT_LE(fm.horizontalAdvance(b->caption().trimmed()), b->width() - 4) << where;
                EXPECT_LE(fm.height(), b->height()) << where;
            } else if (const auto* l = qobject_cast<const platform::drop_list*>(w)) {
                // Measures every entry of the list, including those not on display, because any of
                // them can become the text shown.
                const QFontMetrics fm(l->format().font());
                for (int i = 0; i < l->count(); ++i)
                    EXPECT_LE(fm.horizontalAdvance(l->itemText(i).trimmed()), l->width() - 4)
                        << where << " " << i;
            }
        }
    };
    for (const char* size : {"size 768 1024", "size 1024 768"}) {
        app.run({size});
        for (int lang = 0; lang < 19; ++lang) {
            // The choice alone leaves the old captions in place, so the tab is tapped to rebuild
            // the page before it is measured.
            app.run({QStringLiteral("choose btn_language %1").arg(lang), "tap btn_settings"});
            check("settings", lang);
            app.run({"tap btn_about"});
            check("about", lang);
            // The next round begins by choosing from btn_language, which is on the settings page,
            // so the loop must return there.
            app.run({"tap btn_settings"});
        }
    }
}

TEST(SettingsScreen, TurningWhileAListIsOpenClosesItAndBuildsTheSamePageAgain) {
    running_app app(768, 1024);
    // The value 6 is chosen before the turn so that the test can also show that it survives the
    // rebuild.
    app.run(
        {"tap btn_info", "tap btn_settings", "choose btn_DecimalPlaces 6", "open btn_language"});
    ASSERT_TRUE(app.doc()->state().settings_screen.btn_language &&
                app.doc()->state().settings_screen.btn_language->is_open());
    app.run({"size 1024 768"});
    expect_page(app, true);
    // The turn builds the page again, so the list is fetched anew from the state and checked
    // before use.
    ASSERT_TRUE(app.doc()->state().settings_screen.btn_language);
    EXPECT_FALSE(app.doc()->state().settings_screen.btn_language->is_open());
    EXPECT_TRUE(app.shown(QStringLiteral("m_Triangle21")));
    EXPECT_FALSE(app.shown(QStringLiteral("m_Triangle22")));
    EXPECT_EQ(str(app.element(QStringLiteral("btn_DecimalPlaces")), "text"), "6");
    EXPECT_EQ(num(app.element(QStringLiteral("btncolor_0_0")), "x"), 75);  // the landscape layout
    EXPECT_EQ(num(app.element(QStringLiteral("r_toolbar")), "width"), 1024);
    app.run({"size 768 1024"});
    EXPECT_EQ(num(app.element(QStringLiteral("btncolor_0_0")), "x"), 52);
}

// The operands are entered before the visit and the result is requested after it, which shows that
// the new setting reaches a calculation already under way.
TEST(SettingsScreen, OkWithFivePlacesMakesTheNextSolutionUseThem) {
    running_app app;
    // 1/7 + 1/7 = 2/7 = 0.285714...
    app.run({"tap fraction_0_0", "key C", "tap fraction_0_1", "key 1", "tap fraction_0_2", "key 7",
             "tap fraction_1_1", "key 1", "tap fraction_1_2", "key 7", "op 0 0", "tap btn_info",
             "tap btn_settings", "choose btn_DecimalPlaces 5", "tap btn_ok"});
    // The rounding factor is ten to the power of the chosen places, so 5 gives 100000.
    EXPECT_EQ(app.state_int("mg_DP_round"), 100000);
    app.run({"key ="});
    const QString result = app.state().value(QStringLiteral("mg_result")).toString();
    // The space after the digits matters: it rejects a longer result such as 0.285714, which also
    // begins with 0.28571.
    EXPECT_TRUE(result.contains(QString::fromUtf8("≈ 0.28571 "))) << result.toStdString();
}

TEST(SettingsScreen, VisitKeepsOperandsAndHistoryButNotTheUndoEntry) {
    running_app app;
    // Prepares one of each thing to be followed: a changed operand, a history entry made by the
    // equals key, and a cleared field.
    app.run({"tap fraction_1_1", "key 9", "key =", "tap fraction_2_2", "key CE"});
    // What the operand row shows, field by field.
    const auto fields = [&app] {
        // Field i, j lands at position 3 x i + j, so fraction_1_1 is entry 4 and fraction_2_2 is
        // entry 8.
        QStringList t;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                t << str(app.element(QStringLiteral("fraction_%1_%2").arg(i).arg(j)), "text");
        return t;
    };
    const QStringList shown_before = fields();
    // The starting state is asserted first. If the keys had had no effect, comparing before and
    // after would pass on untouched defaults.
    ASSERT_EQ(shown_before[4], "39");
    ASSERT_EQ(shown_before[8], "");
    const QJsonObject before = app.state();
    ASSERT_EQ(before.value(QStringLiteral("mg_history_count")).toInt(), 1);
    // Undo has to be available before the visit, or finding it disabled afterwards would prove
    // nothing.
    ASSERT_TRUE(app.enabled(QStringLiteral("btn_undo")));

    app.run({"tap btn_info", "tap btn_settings", "tap btn_ok"});
    EXPECT_EQ(fields(), shown_before);
    const QJsonObject after = app.state();
    EXPECT_EQ(after.value(QStringLiteral("mg_history_count")),
              before.value(QStringLiteral("mg_history_count")));
    EXPECT_EQ(after.value(QStringLiteral("mg_selected_index1")),
              before.value(QStringLiteral("mg_selected_index1")));
    EXPECT_EQ(after.value(QStringLiteral("mg_selected_index2")),
              before.value(QStringLiteral("mg_selected_index2")));
    EXPECT_FALSE(app.enabled(QStringLiteral("btn_undo")));
}

}  // namespace
}  // namespace quotivo::test
