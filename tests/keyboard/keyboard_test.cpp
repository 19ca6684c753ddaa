// Keys on the real calculator: typing expressions as they are written, keys that
// must do exactly what the touch they stand for does, copying, and the settings screen.
#include <algorithm>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QTest>
#include <QUrl>

#include "app/desktop.hpp"
#include "app/key_table.hpp"
#include "core/email.hpp"
#include "keyboard_support.hpp"
#include "platform/system_services.hpp"
#include "settings/maker.hpp"
#include "settings/messages.hpp"

namespace keyboard_test {
namespace {

using quotivo::test::PrintTo;

// The start-up row is -1 4/5 + 3/4 - 1/2 with the whole part of operand 1 selected.
struct typing_case {
    const char* name;
    // Steps for the app's `run`, such as "tap fraction_1_2" or "size 768 1024". They are not key
    // presses, so they can bring about a state without relying on the keys under test.
    QStringList setup;  // driver steps before the keys
    // One key or combination per blank-separated word. The space bar is therefore written as the
    // word Space, and a real blank only separates.
    const char* keys;
    // Maps a `probe` name to the text it must give, so a row lists just the parts it is about. In
    // "fields", commas part whole, numerator and denominator, and bars part the operands: the
    // start-up row reads "-1,4,5|,3,4|,1,2". In "ops", 0 is plus, 1 minus, 2 times and 3 divided
    // by, so the same row has "0,1". A name `probe` doesn't know fails the test.
    std::map<std::string, std::string> expect;
};

// Holds nothing itself: `GetParam` hands the test its row. Each table has a class of its own
// because GoogleTest ties the rows to the suite's name, which is why `FromAnyState` can share the
// row type without sharing these rows.
class Typing : public ::testing::TestWithParam<typing_case> {};

// Every row gets a newly started app, so no row depends on what an earlier one typed, solved or
// left to undo.
TEST_P(Typing, LeavesTheCalculatorAsExpected) {
    const typing_case& c = GetParam();
    running_app app;
    app.run(c.setup);
    app.keys(QString::fromUtf8(c.keys));
    quotivo::test::expect_state(probe, app.doc(), c.expect, c.name);
}

// A row traced: in "Escape 1 / 2 / 3" the 1 lands in the whole part, the first slash moves it to
// the numerator and selects the denominator, and 2 fills that. With a denominator written, the
// second slash sets the first operator to 3 and selects operand 2, whose whole part takes the 3.
// That leaves ",1,2|3,,|,," with "1,0" selected.
const typing_case kTyping[] = {
    {"a mixed number and a fraction typed as written, blanks and all",
     {},
     "Escape 1 Space 1 / 2 Space + Space 3 / 4 Space =",
     {{"fields", "1,1,2|,3,4|,,"},
      {"ops", "0,0"},
      {"solved", "1"},
      {"keypad", "0"},
      {"entries", "1"},
      {"selected", "1,2"}}},
    {"a whole number followed by a slash becomes the numerator, the sign stays in front",
     {},
     "Escape F9 3 / 4",
     {{"fields", "-,3,4|,,|,,"}, {"selected", "0,2"}}},
    {"a slash after a denominator divides",
     {},
     "Escape 1 / 2 / 3",
     {{"fields", ",1,2|3,,|,,"}, {"ops", "3,0"}, {"selected", "1,0"}}},
    {"every operator key, and an operator after the last operand adds one",
     {},
     "Escape 1 - 2 * 3 : 4 + 5 x 6",
     {{"fields", "1,,|2,,|3,,|4,,|5,,|6,,"},
      {"ops", "1,2,3,0,2"},
      {"count", "6"},
      {"selected", "5,0"}}},
    {"with the most operands shown an operator after the last one is ignored",
     {"size 768 1024"},
     "Escape 1 + 2 + 3 + 4 + 5",
     {{"fields", "1,,|2,,|3,,|45,,"}, {"ops", "0,0,0"}, {"count", "4"}}},
    {"Tab and Shift+Tab go through every field and round at the ends",
     {},
     "Shift+Tab Tab Tab",
     {{"selected", "0,1"}}},
    {"Space leaves an empty whole part alone and moves on from a written one",
     {},
     "Escape Space 5 Space 6 Space 7",
     {{"fields", "5,67,|,,|,,"}, {"selected", "0,1"}}},
    {"Backspace and Delete edit the selected field",
     {},
     "Backspace Tab Delete",
     {{"fields", "-,,5|,3,4|,1,2"}, {"ops", "0,1"}}},
    {"a full field refuses digits and the sign by key too, and the input is no longer solved",
     {},
     "Escape 1 2 3 4 5 6 7 Return 8 F9",
     {{"fields", "1234567,,|,,|,,"}, {"solved", "0"}, {"keypad", "1"}, {"entries", "1"}}},
    {"Enter while the solution is shown shows it again without a second entry",
     {},
     "Return Return =",
     {{"solved", "1"}, {"keypad", "0"}, {"entries", "1"}}},
    {"the sign key waits for a whole part",
     {},
     "Tab F9 Alt+- Shift+Tab Alt+-",
     {{"fields", "1,4,5|,3,4|,1,2"}}},
    {"the count keys press the count buttons",
     {},
     "Ctrl+5 Ctrl+2",
     {{"count", "2"}, {"fields", "-1,4,5|,3,4"}}},
    {"a count the screen cannot show has no key", {"size 768 1024"}, "Ctrl+5", {{"count", "3"}}},
    // The current count's button is disabled: pressed anyway, it would drop the undo entry.
    {"the disabled count button does not act by key",
     {},
     "Escape Ctrl+3 Ctrl+Z",
     {{"fields", "-1,4,5|,3,4|,1,2"}, {"ops", "0,1"}}},
    // Clear-history stands only on the history page.
    {"a hidden toolbar button does not act by key",
     {},
     "Return Ctrl+Shift+Delete",
     {{"entries", "1"}}},
    {"keys that are not the calculator's change nothing",
     {},
     "a Ctrl+J F5",
     {{"fields", "-1,4,5|,3,4|,1,2"}, {"selected", "0,0"}, {"solved", "0"}}},
};

// `case_name` builds each test's name from the row's description: "a slash after a denominator
// divides" becomes ASlashAfterADenominatorDivides. GoogleTest wants these names unique within a
// suite, so two descriptions in one table must differ in more than blanks, punctuation or the case
// of a word's first letter.
INSTANTIATE_TEST_SUITE_P(Keys, Typing, ::testing::ValuesIn(kTyping), case_name<typing_case>);

// Keys against the touches they stand for, from the same start: the whole state must agree.
struct same_as_touch {
    const char* name;
    // Pressed after the shared start, when a solution is shown and operand 2's numerator is the
    // selected field. What a key does in a row depends on that selection.
    const char* keys;
    // The same result by touch. Besides taps, a step can press a keypad key ("key CE") or choose
    // an operator in its list ("op 1 2" sets the second operator to times).
    QStringList taps;
};

class SameAsTouch : public ::testing::TestWithParam<same_as_touch> {};

// The focus is left out on purpose: after "=" by key it goes to the solution's text for a screen
// reader, while a touch on "=" leaves it on the field, so the two sides may rightly differ there.
const char* const kCompared[] = {"fields",  "ops",       "selected", "count", "solved",
                                 "keypad",  "ishistory", "entries",  "pos",   "undo",
                                 "toolbar", "page",      "screen"};

// Neither side has expected values written down. The touch side is the measure, so a change in
// what a button does must be matched by its key, or the row fails.
TEST_P(SameAsTouch, EndsInTheSameState) {
    const same_as_touch& c = GetParam();
    // Two solved entries, the second one shown, the numerator of operand 2 selected.
    const QStringList start = {"key =", "tap fraction_1_1", "key 9", "key ="};
    running_app by_key, by_touch;
    // The first "=" solves the start-up row. The 9 is then added to the 3 of 3/4, so the second
    // "=" solves a different expression, with 39/4, and makes a second entry. Without that
    // difference, back and forward would have no distinct pages to move between.
    by_key.run(start);
    by_touch.run(start);
    by_key.keys(QString::fromUtf8(c.keys));
    by_touch.run(c.taps);
    // Expectations rather than assertions, so one run reports every part of the state that
    // differs.
    for (const char* what : kCompared)
        EXPECT_EQ(probe(by_key.doc(), what), probe(by_touch.doc(), what)) << c.name << ": " << what;
}

// The touch side needs an extra field tap where a key also moves the selection. With operand 2
// selected, "*" sets operator 1 and goes on to operand 3, hence "op 1 2" and then "tap
// fraction_2_0". The "-" row shows that the move happens even if the operator already is minus.
// Return while solved matches bringing the keypad back and pressing "=" again.
const same_as_touch kSameAsTouch[] = {
    {"back", "Alt+Left", {"tap btn_back"}},
    {"back twice and forward",
     "Alt+Left Alt+Left Alt+Right",
     {"tap btn_back", "tap btn_back", "tap btn_forward"}},
    {"history page", "Ctrl+H", {"tap btn_history"}},
    {"history page and leaving it", "Ctrl+H Ctrl+H", {"tap btn_history", "tap btn_history"}},
    {"clearing the history",
     "Ctrl+H Ctrl+Shift+Delete",
     {"tap btn_history", "tap btn_clearhistory"}},
    // From the keyboard C also selects the first whole part.
    {"clear and undo",
     "Escape Ctrl+Z",
     {"tap fraction_1_1", "key C", "tap fraction_0_0", "tap btn_undo"}},
    {"clear entry and undo", "Delete Ctrl+Z", {"tap fraction_1_1", "key CE", "tap btn_undo"}},
    {"count", "Ctrl+4", {"tap btn_number4"}},
    {"typing while the solution is shown",
     "7 Backspace Backspace",
     {"tap fraction_1_1", "key 7", "key \u2190", "key \u2190"}},
    {"operator, as chosen in its list", "*", {"op 1 2", "tap fraction_2_0"}},
    {"operator equal to the one chosen", "-", {"op 1 1", "tap fraction_2_0"}},
    {"next field", "Tab", {"tap fraction_1_2"}},
    {"equals while solved", "Return", {"tap show_hide", "key ="}},
    {"settings", "Ctrl+,", {"tap btn_info"}},
};

INSTANTIATE_TEST_SUITE_P(Keys, SameAsTouch, ::testing::ValuesIn(kSameAsTouch),
                         case_name<same_as_touch>);

// ---- from any state ---------------------------------------------------------------

// Escape starts again at the front wherever the selection was, so the README's example
// holds from every state.
class FromAnyState : public ::testing::TestWithParam<typing_case> {};

// The keys are fixed in the test, so the rows leave their `keys` empty and differ only in `setup`
// and in how many operands the result has.
TEST_P(FromAnyState, TheReadmeExampleSolvesOneAndAHalfPlusThreeQuarters) {
    const typing_case& c = GetParam();
    running_app app;
    app.run(c.setup);
    // Some setups have already solved something, so the count of entries is compared with its
    // value here and not with 1. After "tap fraction_2_1", "key =" it starts at 1 and must end at
    // 2.
    const std::string before = probe(app.doc(), "entries");
    // Escape empties all fields, sets the operators to plus and selects the first whole part.
    // Space then moves from the written 1 to the numerator, "/" to the denominator and "+" to
    // operand 2, where the slash after 3 turns that whole number into a numerator.
    app.keys(QStringLiteral("Escape 1 Space 1 / 2 + 3 / 4 Enter"));
    quotivo::test::expect_state(probe, app.doc(), c.expect, c.name);
    EXPECT_EQ(probe(app.doc(), "solved"), "1") << c.name;
    EXPECT_EQ(probe(app.doc(), "keypad"), "0") << c.name;
    EXPECT_EQ(std::stoi(probe(app.doc(), "entries")), std::stoi(before) + 1) << c.name;
    // Has to stop the test: `last` on an empty list is not allowed.
    ASSERT_FALSE(app.doc().state().results.ma_mg_history.isEmpty()) << c.name;
    const quotivo::fraction r =
        app.doc().state().results.ma_mg_history.last().m_result;  // 1 1/2 + 3/4 = 9/4
    // The stored result is an improper fraction: 6/4 + 3/4 gives 9/4, not a whole part of 2 with
    // 1/4 beside it.
    EXPECT_EQ(r.numerator, 9) << c.name;
    EXPECT_EQ(r.denominator, 4) << c.name;
}

// Escape empties the row but keeps its number of operands, so the row begun with six ends with
// four empty ones after the two typed. The empty operands don't stop the expression from being
// solved.
const typing_case kFromAnyState[] = {
    {"the start", {}, "", {{"fields", "1,1,2|,3,4|,,"}}},
    {"the last denominator selected", {"tap fraction_2_2"}, "", {{"fields", "1,1,2|,3,4|,,"}}},
    {"a numerator selected with text typed",
     {"tap fraction_1_1", "key 7"},
     "",
     {{"fields", "1,1,2|,3,4|,,"}}},
    {"a solution shown", {"tap fraction_2_1", "key ="}, "", {{"fields", "1,1,2|,3,4|,,"}}},
    {"the history page shown", {"key =", "tap btn_history"}, "", {{"fields", "1,1,2|,3,4|,,"}}},
    {"an error shown behind the keypad",
     {"tap fraction_0_2", "key CE", "key 0", "key ="},
     "",
     {{"fields", "1,1,2|,3,4|,,"}}},
    {"six operands, the last one selected",
     {"tap btn_number6", "tap fraction_5_0"},
     "",
     {{"fields", "1,1,2|,3,4|,,|,,|,,|,,"}, {"count", "6"}}},
};

INSTANTIATE_TEST_SUITE_P(Keys, FromAnyState, ::testing::ValuesIn(kFromAnyState),
                         case_name<typing_case>);

// ---- pasting -------------------------------------------------------------------------

struct paste_case {
    const char* name;
    const char* clipboard;
    const char* keys;                           // after the paste
    std::map<std::string, std::string> expect;  // empty: refused, nothing changes
    const char* reason;                         // refused: what the notice names
};

class Pasting : public ::testing::TestWithParam<paste_case> {};

// What a refused paste must leave as it was. "undo" is among them so that a refusal can't use up
// or replace the step the user could still take back.
const char* const kRow[] = {"fields", "ops",     "count", "selected", "solved",
                            "keypad", "entries", "undo",  "page"};

TEST_P(Pasting, FillsTheWholeRowOrNothing) {
    const paste_case& c = GetParam();
    running_app app;
    // Selects a field other than the first. An accepted paste must then move the selection to
    // "0,0", and a refused one must leave it on "1,2"; from the start-up selection neither could
    // be told apart.
    app.run({"tap fraction_1_2"});
    std::map<std::string, std::string> before;
    // Taken after the tap and before the paste, so the comparison sees the effect of Ctrl+V alone.
    for (const char* what : kRow) before[what] = probe(app.doc(), what);
    // The clipboard is shared by the whole process and outlives each app, so every row sets it,
    // the empty one too. Otherwise a row could paste the text of the one before.
    QGuiApplication::clipboard()->setText(QString::fromUtf8(c.clipboard));
    app.keys(QStringLiteral("Ctrl+V ") + QString::fromUtf8(c.keys));
    // Looked up after the keys, since the label may not exist until there is something to tell.
    auto* notice = app.doc().findChild<QLabel*>(QStringLiteral("notice"));
    if (c.expect.empty()) {
        for (const char* what : kRow)
            EXPECT_EQ(probe(app.doc(), what), before[what]) << c.name << ": " << what;
        // Stops here when there is no label, because the next checks read through the pointer.
        ASSERT_NE(notice, nullptr) << c.name;
        EXPECT_TRUE(notice->isVisible()) << c.name;
        EXPECT_TRUE(notice->text().contains(QString::fromUtf8(c.reason)))
            << c.name << ": " << notice->text().toStdString();
        return;
    }
    // A row that expects a "notice" is a paste that was accepted but whose "=" ended in an error,
    // such as "3:0=". In every other accepted row no notice may be seen.
    if (!c.expect.count("notice")) {
        // Either no label or a hidden one will do. The failure text reads the label, which is
        // fine: the check can fail only when there is one, and the text is built only on failure.
        EXPECT_TRUE(notice == nullptr || !notice->isVisible())
            << c.name << ": " << notice->text().toStdString();
    }
    quotivo::test::expect_state(probe, app.doc(), c.expect, c.name);
}

const paste_case kPasting[] = {
    {"a mixed number, a fraction and a negative whole",
     "1 1/2 + 3/4 x -2",
     "",
     {{"fields", "1,1,2|,3,4|-2,,"},
      {"ops", "0,2"},
      {"count", "3"},
      {"selected", "0,0"},
      {"solved", "0"},
      {"keypad", "1"}},
     ""},
    {"an equals sign at the end solves it",
     "1/2 + 1/3 =",
     "",
     {{"fields", ",1,2|,1,3"}, {"count", "2"}, {"solved", "1"}, {"keypad", "0"}, {"entries", "1"}},
     ""},
    {"the field form, four operands and every spelling of the operators",
     "-1,4,5 * ,3,4 ÷ 2 / 7",
     "",
     {{"fields", "-1,4,5|,3,4|2,,|7,,"}, {"ops", "2,3,3"}, {"count", "4"}},
     ""},
    {"a line end from a copy is fine", "5 - 2\n", "", {{"fields", "5,,|2,,"}, {"ops", "1"}}, ""},
    {"the row before a paste comes back with undo",
     "1 + 2",
     "Ctrl+Z",
     {{"fields", "-1,4,5|,3,4|,1,2"}, {"ops", "0,1"}, {"count", "3"}},
     ""},
    {"the row before a paste that solves comes back with undo",
     "1/2 + 1/3 =",
     "Ctrl+Z",
     {{"fields", "-1,4,5|,3,4|,1,2"},
      {"ops", "0,1"},
      {"count", "3"},
      {"keypad", "1"},
      {"entries", "1"}},
     ""},
    // as people write it
    {"operators without blanks", "1/2+1/3", "", {{"fields", ",1,2|,1,3"}, {"ops", "0"}}, ""},
    {"a colon for the division", "1/2 : 1/3", "", {{"fields", ",1,2|,1,3"}, {"ops", "3"}}, ""},
    {"a mixed number in quotes",
     "\"1 1/2\" + 1/4",
     "",
     {{"fields", "1,1,2|,1,4"}, {"ops", "0"}},
     ""},
    {"the minus sign of typeset text", "5 \u2212 2", "", {{"fields", "5,,|2,,"}, {"ops", "1"}}, ""},
    {"an equals sign without blanks and a line end",
     "1/2+1/3=\n",
     "",
     {{"fields", ",1,2|,1,3"}, {"solved", "1"}, {"keypad", "0"}, {"entries", "1"}},
     ""},
    // ending in "=", as the key: an error is told at once, its page waits behind the keypad
    {"an equals sign at the end of a value past fifteen digits",
     "9999999 x 9999999 x 9999999 =",
     "",
     {{"fields", "9999999,,|9999999,,|9999999,,"},
      {"ops", "2,2"},
      {"solved", "1"},
      {"keypad", "1"},
      {"entries", "0"},
      {"notice", "Incorrect value"}},
     ""},
    {"an equals sign at the end of a division by zero",
     "3:0=",
     "",
     {{"fields", "3,,|0,,"},
      {"keypad", "1"},
      {"notice", "ERROR: DIVISION BY ZERO \u2014 Incorrect value"}},
     ""},
    {"too many operands", "1 + 2 + 3 + 4 + 5 + 6 + 7", "", {}, "at most 6"},
    {"a bidirectional override is shown, not obeyed", "1 + \u202e2", "", {}, "\"\\u202e2\""},
    {"letters", "1 + a", "", {}, "\"a\": the keypad has no letters"},
    {"a word before the expression", "hello 1/0", "", {}, "\"hello\": the keypad has no letters"},
    {"a decimal point", "1.5 + 1", "", {}, "\"1.5\": the keypad has no \".\" key"},
    {"an operand the calculator refuses",
     "1/0 + 1",
     "",
     {},
     "not pasted: fraction 1 \"1/0\": Incorrect value"},
    {"a half fraction", "/2 + 2", "", {}, "fraction 1"},
    {"8-digit fields", "12345678 + 1", "", {}, "more than 7"},
    {"an empty clipboard", "", "", {}, "no expression"},
    {"one operand", "3/4", "", {}, "at least 2"},
    {"only empty operands", ",, + ,,", "", {}, "nothing to solve"},
};

INSTANTIATE_TEST_SUITE_P(Keys, Pasting, ::testing::ValuesIn(kPasting), case_name<paste_case>);

// The error of a pasted "=" is told in the user's language, as the key's is.
TEST(PastingWith, AnErrorInTheUsersLanguage) {
    running_app app(1024, 768, "de_DE");
    QGuiApplication::clipboard()->setText(QStringLiteral("3 \u00f7 0 ="));
    app.keys(QStringLiteral("Ctrl+V"));
    EXPECT_EQ(probe(app.doc(), "fields"), "3,,|0,,");
    // Message 1 is put through the same text conversion as an e-mail and trimmed, so it can be
    // compared with the plain text of the notice.
    const std::string error =
        QString::fromStdString(
            quotivo::email_text(quotivo::message(app.doc().state().settings.mg_language, 1),
                                nullptr))
            .trimmed()
            .toStdString();
    // Pins the German words. Without this, a message that came back in English would agree with an
    // equally English notice and the test would pass.
    EXPECT_EQ(error, "Falscher Wert");
    // Only the part after the dash follows the language; the division by zero text before it is
    // English here too.
    EXPECT_EQ(probe(app.doc(), "notice"), "ERROR: DIVISION BY ZERO \u2014 " + error);
}

// Both pastes go into one app on purpose: the row left by the first, "2,,|3,,", is what the
// refused second one must not touch.
TEST(PastingWith, ShiftInsertAndTheScreensRoom) {
    running_app portrait(768, 1024);
    QGuiApplication::clipboard()->setText(QStringLiteral("2 + 3"));
    portrait.keys(QStringLiteral("Shift+Ins"));
    EXPECT_EQ(probe(portrait.doc(), "fields"), "2,,|3,,");
    // Portrait shows four operands at most: five are refused there.
    QGuiApplication::clipboard()->setText(QStringLiteral("1 + 2 + 3 + 4 + 5"));
    // Five operands would fit the landscape screen, which takes six. The limit comes from the
    // screen's present shape, so the notice has to say 4 here.
    portrait.keys(QStringLiteral("Ctrl+V"));
    EXPECT_EQ(probe(portrait.doc(), "fields"), "2,,|3,,");
    auto* notice = portrait.doc().findChild<QLabel*>(QStringLiteral("notice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->text().contains(QStringLiteral("at most 4")))
        << notice->text().toStdString();
    // The next key takes the notice away.
    portrait.keys(QStringLiteral("7"));
    QCoreApplication::processEvents();
    // Looked up again because the key may have removed the label, which would leave the earlier
    // pointer dangling.
    notice = portrait.doc().findChild<QLabel*>(QStringLiteral("notice"));
    EXPECT_TRUE(notice == nullptr || !notice->isVisible());
}

// ---- closing ---------------------------------------------------------------------------

TEST(Closing, CtrlQAndCtrlWCloseTheWindowOnEitherScreen) {
    // The last entry opens the settings screen first, so Ctrl+Q is tried there as well as on the
    // calculator.
    for (const char* keys : {"Ctrl+Q", "Ctrl+W", "Ctrl+, Ctrl+Q"}) {
        running_app app;
        // Without this, a window that was never shown would pass the check below.
        ASSERT_TRUE(app.doc().isVisible());
        app.keys(QString::fromLatin1(keys));
        EXPECT_FALSE(app.doc().isVisible()) << keys;
    }
}

// ---- the key list ---------------------------------------------------------------------

// The list names what acts only in one place (clear history, where its button stands) and
// the window's own keys beside the screen's, in the user's language and keycaps.
TEST(KeyList, SaysEveryKeyInTheUsersLanguage) {
    // Just the lines that must be present, not the whole list, so a new key can be added without
    // changing this table.
    struct {
        const char* lang;
        std::vector<const char*> lines;
    } cases[] = {
        {"en_US",
         {"Ctrl+Shift+Del, Ctrl+Shift+Backspace: clear history, on the history page",
          "Ctrl+S: save the shown page as a file", "Ctrl+P: print the shown page",
          "Ctrl+R: Rotate"}},
        {"de_DE",
         {"Strg+Umschalt+Entf, Strg+Umschalt+Rücktaste: Verlauf löschen, auf der Verlaufsseite",
          "Strg+S: angezeigte Seite als Datei speichern", "Strg+P: angezeigte Seite drucken",
          "Strg+R: Drehen"}},
        {"ja_JP",
         {"Ctrl+S: 表示中のページをファイルに保存", "Ctrl+P: 表示中のページを印刷",
          "Ctrl+R: 回転"}},
    };
    for (const auto& c : cases) {
        running_app app(1024, 768, c.lang);
        // Split so that a line must match as a whole, key names and description together. A search
        // in the full text would also accept a line with something wrong before or after the
        // expected words.
        const QStringList lines = app.doc().keyboard_help().split(QLatin1Char('\n'));
        for (const char* line : c.lines)
            EXPECT_TRUE(lines.contains(QString::fromUtf8(line)))
                << c.lang << ": no \"" << line << "\" in "
                << app.doc().keyboard_help().toStdString();
    }
}

// Every shortcut of the window (its context menu's entries) is in the list by the key it
// really has: a list that names a key the window does not answer is worse than none.
TEST(KeyList, NamesTheKeyOfEveryWindowAction) {
    for (const char* lang : {"en_US", "de_DE"}) {
        running_app app(1024, 768, lang);
        document_class& d = app.doc();
        // The language comes from a function, so it can be read from the state when needed. The
        // function holds a reference to `d`, which lives as long as `app`, until the end of this
        // round of the loop.
        quotivo::desktop::add_window_actions(d, [&d] { return d.state().settings.mg_language; });
        const QStringList lines = d.keyboard_help().split(QLatin1Char('\n'));
        // Counts the actions checked, since a window without any shortcuts would pass the loop
        // without testing anything.
        int with_keys = 0;
        for (const QAction* a : d.actions()) {
            // An action without a key has no line to look for, and taking element 0 below needs a
            // sequence that isn't empty.
            if (a->shortcut().isEmpty()) continue;
            ++with_keys;
            // The key is written as the user's keyboard names it, so the save action's Ctrl+S is
            // looked for as "Strg+S" in German.
            const QString key = quotivo::key_text(d.state().settings.mg_language, a->shortcut()[0]);
            const bool listed = std::any_of(lines.begin(), lines.end(), [&](const QString& l) {
                // The colon makes the whole key match and not just its beginning. It also means a
                // window action needs a line that starts with its key alone: one listing two keys
                // before the colon wouldn't be found by the first.
                return l.startsWith(key + QStringLiteral(": "));
            });
            EXPECT_TRUE(listed) << lang << ": " << a->objectName().toStdString() << " ("
                                << key.toStdString() << ") is not in the key list";
        }
        EXPECT_GE(with_keys, 3) << lang << ": save, print and rotate";
    }
}

// ---- copying ----------------------------------------------------------------------

// The e-mail's text, from the URL handed to the system.
QString mailed_text(const QStringList& urls) {
    if (urls.isEmpty()) return QStringLiteral("<no e-mail>");
    // The newest link is the one the last key press made.
    const QString u = urls.last();
    const int at = int(u.indexOf(QStringLiteral("&body=")));
    // Skips the six characters of "&body=" and decodes the rest, so "1%204/5" reads "1 4/5".
    // Everything up to the end counts as the body, so this relies on the body being the link's
    // last part.
    return at < 0 ? QStringLiteral("<no body>") : QUrl::fromPercentEncoding(u.mid(at + 6).toUtf8());
}

struct copy_case {
    const char* name;
    const char* keys;
    bool shown;  // a page is in the result view, so there is something to copy
};

class Copying : public ::testing::TestWithParam<copy_case> {};

// Copy and mail are taken from the same page in one run and compared with each other, so the
// wording of the page can change without touching the test.
TEST_P(Copying, TakesTheShownPageAsTheMailWithoutSignature) {
    const copy_case& c = GetParam();
    running_app app;
    // A known text that a copy must replace, and that must still be there when there was nothing
    // to copy.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    // The captured links pile up across the tests of a process, so only those added after this
    // count belong to this row.
    const qsizetype earlier = quotivo::platform::system::captured_urls().size();
    app.keys(QString::fromUtf8(c.keys) + QStringLiteral(" Ctrl+C Ctrl+E"));
    const QString copied = QGuiApplication::clipboard()->text();
    const QStringList urls = quotivo::platform::system::captured_urls().mid(earlier);
    if (!c.shown) {
        EXPECT_EQ(copied, QStringLiteral("before")) << c.name;
        EXPECT_TRUE(urls.isEmpty()) << c.name;
        return;
    }
    // Built from pointer and length, which doesn't depend on a terminating zero.
    const QString site = QString::fromUtf8(quotivo::maker::signature_site.data(),
                                           qsizetype(quotivo::maker::signature_site.size()));
    ASSERT_EQ(urls.size(), 1) << c.name;
    const QString mailed = mailed_text(urls);
    EXPECT_NE(copied, QStringLiteral("before")) << c.name;
    // The copy must be the beginning of the mail, so whatever the mail adds, the signature with
    // its site, can only come after it.
    EXPECT_TRUE(mailed.startsWith(copied))
        << c.name << "\ncopied: " << copied.toStdString() << "\nmailed: " << mailed.toStdString();
    EXPECT_TRUE(mailed.mid(copied.size()).contains(site)) << c.name;
    EXPECT_FALSE(copied.contains(site)) << c.name;
    // An empty copy would pass the checks above, as every text starts with an empty one. The
    // start-up row's first operand, -1 4/5, is on both pages, so its digits show that real content
    // was copied.
    EXPECT_TRUE(copied.contains(QStringLiteral("1 4/5"))) << c.name << ": " << copied.toStdString();
}

// In "Return 5" the digit brings the keypad back over the solution. The entry is still in the
// history, but no page is shown, so neither copy nor mail may act.
const copy_case kCopying[] = {
    {"the solution", "Return", true},
    {"the history page", "Return Ctrl+H", true},
    {"nothing while the keypad is in front", "Return 5", false},
    {"nothing before anything was solved", "", false},
};

INSTANTIATE_TEST_SUITE_P(Keys, Copying, ::testing::ValuesIn(kCopying), case_name<copy_case>);

// ---- the settings screen ----------------------------------------------------------

TEST(SettingsKeys, TabEnterArrowsAndEscapeWalkTheScreen) {
    running_app app;
    // Links captured by earlier tests are still in the list; remembering its length lets the
    // Return below be checked for exactly one new link.
    const qsizetype earlier = quotivo::platform::system::captured_urls().size();
    app.keys(QStringLiteral("Ctrl+,"));
    ASSERT_EQ(probe(app.doc(), "screen"), "settings");
    EXPECT_EQ(probe(app.doc(), "focus"), "btn_about");  // first visit: the About page

    // About page: the tabs, then the links in the order they are read.
    app.keys(QStringLiteral("Tab Tab"));
    // The first Tab passes the other tab, btn_settings, and the second reaches the first link.
    // That is why a single Shift+Tab leads back to btn_settings further down.
    EXPECT_EQ(probe(app.doc(), "focus"), "btn_terms");
    app.keys(QStringLiteral("Return"));
    const QStringList urls = quotivo::platform::system::captured_urls().mid(earlier);
    ASSERT_EQ(urls.size(), 1);
    // The link is message 6 of the interface language, so the expected address is looked up and
    // not written out.
    EXPECT_EQ(urls[0].toStdString(), quotivo::message(app.doc().state().settings.mg_language, 6));

    // The Settings tab by key: the page changes and the focus stays on the tab.
    app.keys(QStringLiteral("Shift+Tab Return"));
    EXPECT_TRUE(app.doc().state().display.mg_settings);
    EXPECT_EQ(probe(app.doc(), "focus"), "btn_settings");

    // Arrows choose in a focused list, as its own choice would.
    app.keys(QStringLiteral("Tab Tab Down Down"));
    // The first Tab stops at btn_language and the second here. The two Down presses then change
    // the setting at once, without the list being opened or confirmed.
    EXPECT_EQ(probe(app.doc(), "focus"), "btn_DecimalPlaces");
    EXPECT_EQ(app.doc().state().settings.mg_DP_max, 5);

    // A colour button by Space: the screen is built again in the new theme, focus kept.
    app.keys(QStringLiteral("Tab Tab Tab Tab Space"));
    EXPECT_EQ(app.doc().state().settings.mg_bgcolor, 2);
    // Compared by name because the button pressed is gone after the rebuild; the focus has to be
    // given to the new one standing in its place.
    EXPECT_EQ(probe(app.doc(), "focus"), "btncolor_2_0");

    // Enter opens a list; while it is open the screen keeps its keys to itself.
    app.keys(QStringLiteral("Shift+Tab Shift+Tab Shift+Tab Shift+Tab Shift+Tab Return"));
    // Four steps back reach btn_DecimalPlaces and the fifth btn_language. The check also guards
    // the calls through this pointer below.
    ASSERT_TRUE(app.doc().state().settings_screen.btn_language);
    EXPECT_TRUE(app.doc().state().settings_screen.btn_language->is_open());
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    // Sent straight to the popup, which is a window of its own and takes the keys while it is
    // open.
    QTest::keyClick(popup, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(app.doc().state().settings_screen.btn_language->is_open());
    // That Escape closed the list and nothing more; had it reached the screen as well, the
    // calculator would be showing.
    EXPECT_EQ(probe(app.doc(), "screen"), "settings");

    // Escape is OK: back on the calculator with what was chosen.
    app.keys(QStringLiteral("Escape"));
    EXPECT_EQ(probe(app.doc(), "screen"), "calculator");
    EXPECT_EQ(app.doc().state().settings.mg_DP_max, 5);
    EXPECT_EQ(app.doc().state().settings.mg_bgcolor, 2);
    // The expression is still the start-up row, so neither the keys pressed on the settings screen
    // nor the rebuild for the new theme reached the calculator's fields.
    EXPECT_EQ(probe(app.doc(), "fields"), "-1,4,5|,3,4|,1,2");
}

// Complements the test above: there Escape goes to the popup itself, here it takes the same way as
// all other keys, and the screen still has to stay.
TEST(SettingsKeys, EscapeWaitsWhileAListIsOpen) {
    running_app app;
    app.run({"tap btn_info", "tap btn_settings", "open btn_RoundFraction"});
    app.keys(QStringLiteral("Escape"));
    // The opened list covers OK; the calculator is not reached behind its back.
    EXPECT_EQ(probe(app.doc(), "screen"), "settings");
    // With the list closed the same key leaves the screen, which shows that the open list alone
    // had held it back.
    app.run({"close btn_RoundFraction"});
    app.keys(QStringLiteral("Escape"));
    EXPECT_EQ(probe(app.doc(), "screen"), "calculator");
}

}  // namespace
}  // namespace keyboard_test
