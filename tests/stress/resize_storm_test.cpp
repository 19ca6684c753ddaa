// Many changes of the window's size in a row, some arriving while a rebuild is
// being served, and sizes that change while the app is in the background: the
// screen must end up built for the last size with nothing of the user's lost.
//
// QUOTIVO_STORM_RESIZES=N sets the length of a storm (default 300).
#include <QPointer>
#include <QTemporaryDir>
#include <QVariant>
#include <algorithm>
#include <iostream>

#include "stress_support.hpp"

namespace quotivo::stress {
namespace {

// Everything a rebuild must keep, and the screen as built.
struct picture {
    // Taken through effective_operands, so a text typed into a field counts as the user's even
    // where the store differs from it.
    operands ops;
    std::vector<std::pair<const char*, QVariant>> kept;  // by the state's names
    std::vector<std::pair<QString, QRect>> layout;
    QString view_document;
    // Stays false, with view_document empty, when the screen has no result view, so a view that
    // appears or vanishes in a rebuild shows up as a difference.
    bool view_shown = false;
};

// Copies values out of the state and the widgets and keeps no pointer, so a picture stays usable
// after the widgets it was read from are destroyed by a rebuild.
picture take(const document_class& d) {
    const document_state& s = d.state();
    picture p;
    p.ops = effective_operands(d);
    // expect_same pairs these entries by position and uses the names just for its messages, so a
    // new entry needs no change there.
    p.kept = {{"mg_selected_index1", s.operands.mg_selected_index1},
              {"mg_selected_index2", s.operands.mg_selected_index2},
              {"mg_result", s.results.mg_result},
              {"mg_history", s.results.mg_history},
              {"m_last_page (the page in the view)", s.results.m_last_page},
              {"mg_keyboard", s.screen_layout.mg_keyboard},
              {"mg_ishistory", s.results.mg_ishistory},
              {"mg_settings", s.display.mg_settings},
              {"mg_bgcolor", s.settings.mg_bgcolor},
              {"mg_language", s.settings.mg_language},
              {"mg_DP_max", s.settings.mg_DP_max},
              {"mg_RF_max", s.settings.mg_RF_max},
              {"mg_fractions_l_num", s.operands.mg_fractions_l_num}};
    for (const shown_control& c : shown_controls(d)) p.layout.emplace_back(c.name, c.rect);
    // The controls come in the order of the widget tree, which a rebuild need not repeat. Sorting
    // by name lets expect_same compare index by index.
    std::sort(p.layout.begin(), p.layout.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    if (s.calculator.result_webview) {
        p.view_shown = s.calculator.result_webview->attached();
        p.view_document = s.calculator.result_webview->document();
    }
    return p;
}

// An ASSERT in here ends this function alone; the test that called it goes on. Both size checks
// are ASSERTs because the loops after them index got by the length of want.
void expect_same(const picture& want, const picture& got, const std::string& what) {
    EXPECT_EQ(got.ops, want.ops) << what << ": operands\n  want " << describe(want.ops)
                                 << "\n  got  " << describe(got.ops);
    ASSERT_EQ(got.kept.size(), want.kept.size());
    for (std::size_t i = 0; i < want.kept.size(); ++i)
        EXPECT_EQ(got.kept[i].second, want.kept[i].second)
            << what << ": " << want.kept[i].first << " was "
            << want.kept[i].second.toString().toStdString() << ", is "
            << got.kept[i].second.toString().toStdString();
    EXPECT_EQ(got.view_shown, want.view_shown) << what;
    EXPECT_EQ(got.view_document, want.view_document) << what;
    ASSERT_EQ(got.layout.size(), want.layout.size()) << what << ": number of controls shown";
    for (std::size_t i = 0; i < want.layout.size(); ++i) {
        EXPECT_EQ(got.layout[i].first, want.layout[i].first) << what;
        EXPECT_EQ(got.layout[i].second, want.layout[i].second)
            << what << ": '" << want.layout[i].first.toStdString() << "' is elsewhere";
    }
}

// Resizes the window again from inside a rebuild, while its elements are being made.
struct rebuild_hook : QObject {
    // Must outlive the hook, whose destructor still calls it. In the storm test the hook is
    // declared after the app and therefore goes first.
    document_class* d;
    QSize next;
    bool armed = false;
    int fired = 0;
    explicit rebuild_hook(document_class* doc) : d(doc) { d->installEventFilter(this); }
    ~rebuild_hook() override { d->removeEventFilter(this); }
    // Qt delivers ChildAdded at once, while the new child is being attached to the window, so the
    // resize lands between the making of two elements. Checking mg_resizing leaves out children
    // added outside a rebuild.
    bool eventFilter(QObject*, QEvent* e) override {
        if (armed && e->type() == QEvent::ChildAdded && d->state().display.mg_resizing) {
            // Cleared before the resize, because resizing can add children and come back into this
            // filter; each arming thus gives a single resize.
            armed = false;
            ++fired;
            d->resize(next);
        }
        // False passes the event on, so the window handles it as it would without the hook.
        return false;
    }
};

// Until the screen is built for the window's size (which a rebuild hook may change), or s if given.
bool wait_until_built(document_class& d, QSize s = {}, int ms = 20000) {
    const quotivo::document_state& st = d.state();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        settle();
        // Read again on each pass: a hook may resize the window inside settle(), and the screen
        // then has to match that newer size.
        const QSize want = s.isValid() ? s : d.size();
        // A matching built size is not enough, since a rebuild may still be running or further
        // resizes may be waiting in mga_stack. With s given, the window itself must have that size
        // too.
        if (d.size() == want && st.display.m_built_size == want && !st.display.mg_resizing &&
            st.display.mga_stack.isEmpty())
            return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return false;
}

class app {
public:
    app() {
        drive::options o;
        o.storage = dir_.path();
        d_ = std::make_unique<drive::driver>(o);
    }
    // A failing step ends run() but not the test calling it, so callers look at HasFatalFailure()
    // before relying on the state the steps should have reached.
    void run(const QStringList& steps) {
        for (const QString& s : steps) {
            QString out, error;
            ASSERT_TRUE(d_->step(s, &out, &error))
                << s.toStdString() << ": " << error.toStdString();
        }
    }
    document_class& doc() { return *d_->doc(); }

private:
    // Declared before the driver so that it is destroyed after it: the storage directory still
    // exists while the app shuts down.
    QTemporaryDir dir_;
    std::unique_ptr<drive::driver> d_;
};

// Six operands of distinct texts and operators, a selection on the fourth
// operand's denominator, and three solutions in the history.
const QStringList six_operands = {
    "size 1024 768",
    "tap btn_number6",
    "tap fraction_0_0",
    "key C",
    "key 1",
    "tap fraction_0_1",
    "key 2",
    "tap fraction_0_2",
    "key 3",
    "tap fraction_1_1",
    "key 4",
    "tap fraction_1_2",
    "key 5",
    "op 0 2",
    "tap fraction_2_0",
    "key 6",
    "op 1 1",
    "tap fraction_3_1",
    "key 7",
    "tap fraction_3_2",
    "key 8",
    "op 2 3",
    "tap fraction_4_0",
    "key 9",
    "tap fraction_4_1",
    "key 1",
    "tap fraction_4_2",
    "key 1",
    "op 3 0",
    "tap fraction_5_1",
    "key 2",
    "tap fraction_5_2",
    "key 3",
    "key =",
    "tap fraction_2_0",
    "key 2",
    "key =",
    "tap fraction_3_2",
    "key 9",
    "key =",
};

struct storm_case {
    const char* name;
    QStringList setup;
};

// Has to stand below six_operands: both are built at run time in order of definition, and these
// entries copy that list.
const storm_case storm_cases[] = {
    {"solution_shown", six_operands},
    {"history_page_shown", six_operands + QStringList{"tap btn_history"}},
    {"settings_page_with_choices",
     six_operands + QStringList{"tap btn_info", "tap btn_settings", "choose btn_DecimalPlaces 5",
                                "choose btn_RoundFraction 2", "tap btncolor_4_0"}},
};

// Makes googletest print a failing case by name rather than as raw bytes.
void PrintTo(const storm_case& c, std::ostream* os) { *os << c.name; }

class resize_storm : public ::testing::TestWithParam<storm_case> {};

// Takes a picture at 1024x768, runs the storm, returns to that same size and expects an equal
// picture. The start and end sizes must agree, or the control rectangles could not be compared.
TEST_P(resize_storm, ends_built_for_the_last_size_with_everything_kept) {
    const int resizes = int(env_number("QUOTIVO_STORM_RESIZES", 300));
    const QSize sizes[] = {{768, 1024},  {1136, 640}, {640, 1136}, {2048, 1536},
                           {1536, 2048}, {667, 375},  {375, 667},  {1024, 768}};
    const QSize last(1024, 768);
    app a;
    a.run(GetParam().setup);
    if (HasFatalFailure()) return;
    document_class& d = a.doc();
    const quotivo::document_state& st = d.state();
    ASSERT_TRUE(wait_until_built(d, last));
    const picture before = take(d);
    // Confirms that the setup gave the storm something to lose. The steps press = three times,
    // changing an operand between presses, hence three entries; the settings case has another
    // screen up and skips this.
    if (st.display.m_screen == screen_kind::calculator) {
        ASSERT_EQ(st.operands.mg_fractions_num, 6);
        ASSERT_EQ(st.results.ma_mg_history.size(), 3);
    }

    rebuild_hook hook(&d);
    int served_now = 0;
    for (int i = 0; i < resizes; ++i) {
        const QSize s = sizes[i % 8];  // the orientation alternates every time
        d.resize(s);
        switch (i % 4) {
        case 0:  // served before the next one
            // Asks for no particular size: a hook armed in an earlier round may fire during this
            // rebuild and leave the window at hook.next instead of s.
            ASSERT_TRUE(wait_until_built(d))
                << "resize " << i << " to " << s.width() << "x" << s.height()
                << " left the window at " << d.width() << "x" << d.height() << ", built for "
                << st.display.m_built_size.width() << "x" << st.display.m_built_size.height()
                << ", serving " << st.display.mg_resizing << ", waiting "
                << st.display.mga_stack.size() << ", listening " << d.resize_registered();
            ++served_now;
            break;
        // No events are processed here, so the following resize comes before the app has had a
        // turn of the event loop.
        case 1:  // the next one arrives on top of it
            break;
        case 2:
            settle();
            break;
        case 3:  // the next rebuild is hit by another resize halfway
            // The odd offset picks the other orientation. For i = 3 the window goes to 2048x1536
            // and the hook then asks for sizes[6], 375x667.
            hook.next = sizes[(i + 3) % 8];
            hook.armed = true;
            // If no child is added during a rebuild in these rounds, the hook stays armed and can
            // fire in a later pass of the loop.
            settle();
            break;
        }
    }
    // Disarmed before the final resize, as a late firing would replace the size the checks below
    // expect.
    hook.armed = false;
    d.resize(last);
    ASSERT_TRUE(wait_until_built(d, last))
        << "the storm left the screen at " << st.display.m_built_size.width() << "x"
        << st.display.m_built_size.height();
    settle();
    std::cout << GetParam().name << ": " << resizes << " resizes, " << served_now << " waited for, "
              << hook.fired << " made during a rebuild" << std::endl;
    // One resize in four arms the hook, so 300 give up to 75 firings, of which more than 15 are
    // required. A storm shorter than 4 never arms it and fails here.
    EXPECT_GT(hook.fired, resizes / 20)
        << "too few resizes arrived during a rebuild to tell anything";

    EXPECT_EQ(st.display.mg_screen_width, last.width());
    EXPECT_EQ(st.display.mg_screen_height, last.height());
    // 1 goes with a window wider than it is high; the background test expects 0 at 768x1024.
    EXPECT_EQ(st.display.mg_orientation, 1);
    EXPECT_TRUE(d.resize_registered());
    expect_sound_layout(d, "after the storm");
    expect_history_in_step(d, "after the storm");
    expect_same(before, take(d), "after the storm");
}

INSTANTIATE_TEST_SUITE_P(screens, resize_storm, ::testing::ValuesIn(storm_cases),
                         [](const ::testing::TestParamInfo<storm_case>& i) {
                             // Becomes part of the test's name, so a case's name must be unique
                             // and hold just letters, digits and underscores.
                             return std::string(i.param.name);
                         });

// On a desktop the window loses focus (the app is "in the background") and can
// still be resized; coming back must serve the size it now has.
struct background_case {
    const char* name;
    QStringList setup;
};

const background_case background_cases[] = {
    {"calculator", six_operands},
    {"settings",
     six_operands + QStringList{"tap btn_info", "tap btn_settings", "choose btn_language 5"}},
};

void PrintTo(const background_case& c, std::ostream* os) { *os << c.name; }

class background_resize : public ::testing::TestWithParam<background_case> {};

// Records the screen at both sizes in the foreground first, then repeats the changes while
// deactivated and expects the same pictures after activation.
TEST_P(background_resize, is_served_on_coming_back) {
    app a;
    a.run(GetParam().setup);
    if (HasFatalFailure()) return;
    document_class& d = a.doc();
    const quotivo::document_state& st = d.state();

    // The same screen turned in the foreground, for comparison.
    a.run({"size 768 1024"});
    const picture turned = take(d);
    a.run({"size 1024 768"});
    // This is the landscape size the setup began with; going back to it also sets the built size
    // that the background steps start from.
    const picture upright = take(d);

    // Coming back at the same size builds nothing.
    QPointer<QWidget> shown = st.display.m_screen == screen_kind::calculator
                                  ? static_cast<QWidget*>(st.calculator.btn_bg.data())
                                  : static_cast<QWidget*>(st.settings_screen.btn_ok.data());
    // A QPointer turns null when its widget is destroyed, so one widget of the built screen
    // surviving shows that nothing was rebuilt. It must point at something first, or the later
    // check would prove nothing.
    ASSERT_TRUE(shown);
    a.run({"deactivate", "activate"});
    EXPECT_TRUE(shown) << "coming back at the same size rebuilt the screen";

    a.run({"deactivate"});
    d.resize(768, 1024);
    // Just settles, because wait_until_built would run into its time limit: no build is expected
    // before activation.
    settle();
    EXPECT_EQ(st.display.m_built_size, QSize(1024, 768)) << "a resize was served in the background";
    a.run({"activate"});
    ASSERT_TRUE(wait_until_built(d, QSize(768, 1024)));
    EXPECT_EQ(st.display.mg_orientation, 0);
    expect_same(turned, take(d), "back from the background");

    // And a size that changed twice while away ends at the last one.
    a.run({"deactivate"});
    // The screen is built for 768x1024 at this point, so the final 1024x768 does need a rebuild,
    // while 640x1136 in between must leave no trace.
    d.resize(640, 1136);
    settle();
    d.resize(1024, 768);
    settle();
    a.run({"activate"});
    ASSERT_TRUE(wait_until_built(d, QSize(1024, 768)));
    expect_same(upright, take(d), "back from the background after two resizes");
}

INSTANTIATE_TEST_SUITE_P(screens, background_resize, ::testing::ValuesIn(background_cases),
                         [](const ::testing::TestParamInfo<background_case>& i) {
                             return std::string(i.param.name);
                         });

}  // namespace
}  // namespace quotivo::stress
