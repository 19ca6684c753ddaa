// Random use of the whole app through the screen driver, on phone and tablet
// sizes in both orientations, with what must always hold checked after every step.
//
// QUOTIVO_SEED=N replays a run; QUOTIVO_STRESS_STEPS=N sets the steps per size
// (default 1500).
#include <QTemporaryDir>
#include <deque>
#include <iostream>
#include <random>

#include "stress_support.hpp"

namespace quotivo::stress {
namespace {

// One window size to run on, given upright so that width is smaller than height. The session swaps
// the two numbers to get the landscape size, so 640x1136 also runs as 1136x640.
struct device {
    const char* name;
    int width, height;  // portrait
};

// The position in this table goes into each session's seed, so inserting or reordering entries
// changes the steps that a given QUOTIVO_SEED replays. The names also become test names, which
// GoogleTest limits to letters, digits and underscores, without duplicates.
const device devices[] = {
    {"phone_640x1136", 640, 1136},
    {"tablet_768x1024", 768, 1024},
    {"tablet_1536x2048", 1536, 2048},
    {"phone_375x667", 375, 667},
};

// What a step may fail for and be skipped: it asked for something not there to touch.
bool cannot_be_carried_out(const QString& error) {
    // The match is on the wording of the driver's messages. If that wording changes, steps that
    // used to be skipped turn into test failures in carry_out.
    for (const char* e : {"is hidden", "is disabled", "no element named", "no key labelled",
                          "has no entry", "nothing at", "takes no taps"})
        if (error.contains(QLatin1String(e))) return true;
    return false;
}

// Names tapped without first looking whether they are on the display. They belong to different
// screens and tabs, so a share of these taps ends as skipped steps rather than failures.
const QStringList blind_names = {
    "btn_info",     "btn_history",  "btn_back",
    "btn_forward",  "btn_undo",     "btn_clearhistory",
    "show_hide",    "email",        "btn_number2",
    "btn_number6",  "fraction_5_2", "fraction_3_0",
    "btn_ok",       "btn_about",    "btn_settings",
    "btncolor_3_0", "m_Triangle21", "m_Triangle31",
    "m_Triangle41", "btn_terms",    "12",
    "15",           "r_white",      "result_webview",
    "m_number_txt", "m_legal",      "mb_app_version",
};

// One random run on one device. Each step is chosen from the screen shown, carried out through the
// driver, then checked twice: check_always for what holds after any step, and the end of one_step
// for what that kind of step must keep. Every choice comes from one generator, so device and seed
// fix the sequence as long as the app itself answers the same way.
class session {
public:
    session(const device& dev, std::uint64_t seed) : dev_(dev), rng_(seed), guard_(180) {
        drive::options o;
        o.storage = dir_.path();
        o.keep_going = true;
        portrait_ = QSize(dev.width, dev.height);
        landscape_ = QSize(dev.height, dev.width);
        // The first draw from the generator decides the starting orientation, so a replay with the
        // same seed also starts the same way up.
        const QSize start = pick(2) ? landscape_ : portrait_;
        o.width = start.width();
        o.height = start.height();
        driver_ = std::make_unique<drive::driver>(o);
        carry_out({"dump"}, "start");  // starts the app
        // Checks the fresh app before any random step. A fatal failure here keeps the loop in run
        // from starting, because its condition looks at failures already recorded.
        check_always(doc(), where());
    }

    void run(int steps) {
        // When the loop runs out, n_ is one past the last step; when it breaks, n_ is the failing
        // step. Printing n_ - 1 therefore gives the steps that passed in both cases: a failure at
        // step 7 reports 6.
        for (n_ = 1; n_ <= steps && !::testing::Test::HasFatalFailure(); ++n_) {
            one_step();
            if (::testing::Test::HasFailure()) break;  // the first broken step says the most
        }
        std::cout << "random use on " << dev_.name << ": " << n_ - 1 << " steps, " << rebuilds_
                  << " row rebuilds, " << turns_ << " turns, " << visits_ << " settings visits, "
                  << skipped_ << " steps skipped as impossible, " << solved_
                  << " solutions, history up to " << longest_history_ << " entries" << std::endl;
    }

private:
    // Valid once the driver has started the app, which the constructor's dump step does. A restart
    // replaces the document, so a reference taken before that step must not be used after it.
    document_class& doc() const { return *driver_->doc(); }

    // Gives 0 to n - 1 inclusive and needs n of at least 1. Adding, removing or reordering calls
    // shifts the later draws, so an old seed then replays a different run.
    int pick(int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng_)); }
    template <class T>
    const T& pick_of(const std::vector<T>& v) {
        // The vector must not be empty, and the result refers into it, so callers copy the value
        // when the vector is a temporary.
        return v[std::size_t(pick(int(v.size())))];
    }

    // Describes the current step for failure messages. Once carry_out has finished, the last line
    // of the list is the current step itself, since it is recorded before the checks run.
    std::string where() const {
        std::string s = "step " + std::to_string(n_) + " (" + current_ + ") on " + dev_.name +
                        ", window " + std::to_string(doc().width()) + "x" +
                        std::to_string(doc().height()) + "\n  earlier steps:";
        for (const std::string& e : recent_) s += "\n    " + e;
        return s;
    }

    // Carries out driver steps; only a step that asked for something not there may fail.
    void carry_out(const QStringList& steps, const QString& label) {
        current_ = label.toStdString();
        guard_.begin("step " + std::to_string(n_) + " (" + current_ + ") on " + dev_.name);
        for (const QString& s : steps) {
            QString out, error;
            if (!driver_->step(s, &out, &error)) {
                // The assertion leaves this function alone, not the caller, so one_step has to
                // look for a fatal failure itself before it goes on.
                ASSERT_TRUE(cannot_be_carried_out(error)) << error.toStdString() << "\n" << where();
                // Counts driver steps, not labels, so one call with two steps can add two.
                ++skipped_;
            }
        }
        guard_.end();
        recent_.push_back(std::to_string(n_) + ": " + current_);
        if (recent_.size() > 12) recent_.pop_front();
    }

    // The visible, enabled controls of the shown screen whose name passes the test.
    template <class Pred>
    std::vector<QString> names(Pred keep) const {
        std::vector<QString> out;
        for (const shown_control& c : shown_controls(doc()))
            if (c.widget->isEnabled() && keep(c.name)) out.push_back(c.name);
        return out;
    }

    // Gives landscape when the window has exactly the portrait size, and portrait for any other
    // size.
    QSize other_orientation() const { return doc().size() == portrait_ ? landscape_ : portrait_; }

    void one_step() {
        document_class& d = doc();
        const quotivo::document_state& st = d.state();
        // Taken before the step is chosen, because the checks at the end compare these values with
        // the state the step leaves behind.
        const operands before = effective_operands(d);
        const int sel1 = st.operands.mg_selected_index1, sel2 = st.operands.mg_selected_index2;
        const QString result = st.results.mg_result, history_text = st.results.mg_history;
        const bool keyboard = st.screen_layout.mg_keyboard, need_rotate = st.display.mg_need_rotate;
        const int l_num = st.operands.mg_fractions_l_num;
        const int theme = st.settings.mg_bgcolor, language = st.settings.mg_language,
                  places = st.settings.mg_DP_max, rounding = st.settings.mg_RF_max;
        const screen_kind screen_before = st.display.m_screen;
        // Stays at other unless a branch below sets it, and then selects the extra checks in the
        // switch at the end.
        enum { other, rotation, deactivation, activation, restart } kind = other;
        // Turning the window and going to the background, on either screen.
        const auto rotate = [&] {
            // For the 640x1136 phone standing upright, the step becomes "size 1136 640".
            const QSize s = other_orientation();
            const QString step = QStringLiteral("size %1 %2").arg(s.width()).arg(s.height());
            carry_out({step}, step);
            kind = rotation;
        };
        const auto deactivate = [&] {
            carry_out({"deactivate"}, "deactivate");
            active_ = false;
            kind = deactivation;
        };

        if (!active_) {
            // In the background only the window can change; then the app comes back.
            if (pick(10) < 3) {
                const QSize s = other_orientation();
                current_ = "window resized to " + std::to_string(s.width()) + "x" +
                           std::to_string(s.height()) + " while in the background";
                // Resizes the document directly instead of through a driver step, so the label and
                // the list of recent steps are kept up by hand. The kind stays at other: the
                // effect of this resize is checked once the app is active again.
                d.resize(s);
                settle();
                recent_.push_back(std::to_string(n_) + ": " + current_);
            } else {
                carry_out({"activate"}, "activate");
                // Set before check_always runs, so the first step back in the foreground already
                // has to pass the size and layout checks that were left out in the background.
                active_ = true;
                kind = activation;
            }
        } else if (st.display.m_screen == screen_kind::settings) {
            // The bounds are cumulative percentages: 22 for choosing from a list, then 5, 10, 11,
            // 5, 5, 4 and 2, with the remaining 36 for btn_ok. A draw of 40 lies between 37 and 47
            // and taps a colour. The large last share makes the run leave this screen often, which
            // completes the visits compared below.
            const int r = pick(100);
            if (r < 22) {
                const auto lists = names([](const QString& n) {
                    return n == "btn_language" || n == "btn_DecimalPlaces" ||
                           n == "btn_RoundFraction";
                });
                // None of the three lists may be visible and enabled at the moment. Tapping
                // btn_settings then replaces the choice, which also keeps pick_of away from an
                // empty vector.
                if (!lists.empty()) {
                    const QString l = pick_of(lists);
                    const auto* w = d.findChild<platform::drop_list*>(l);
                    const int entries = w ? w->count() : 1;
                    const QString s = QStringLiteral("choose %1 %2").arg(l).arg(pick(entries));
                    carry_out({s}, s);
                } else {
                    carry_out({"tap btn_settings"}, "tap btn_settings");
                }
            } else if (r < 27) {
                // These names are not filtered by what is shown, so the step may be skipped when
                // the list is not on the display.
                const QString l = pick_of(
                    std::vector<QString>{"btn_language", "btn_DecimalPlaces", "btn_RoundFraction"});
                const QString s =
                    (pick(2) ? QStringLiteral("open ") : QStringLiteral("close ")) + l;
                carry_out({s}, s);
            } else if (r < 37) {
                const QString s =
                    pick(2) ? QStringLiteral("tap btn_about") : QStringLiteral("tap btn_settings");
                carry_out({s}, s);
            } else if (r < 48) {
                const QString s = QStringLiteral("tap btncolor_%1_0").arg(pick(mg_theme_number));
                carry_out({s}, s);
            } else if (r < 53) {
                const QString s =
                    "tap " + pick_of(std::vector<QString>{"btn_terms", "m_HelpBtn", "m_OtherBtn",
                                                          "mb_app_version", "m_Triangle21",
                                                          "m_Triangle31", "m_Triangle41"});
                carry_out({s}, s);
            } else if (r < 58) {
                rotate();
            } else if (r < 62) {
                deactivate();
            } else if (r < 64) {
                const QString s = "tap " + blind_names[pick(int(blind_names.size()))];
                carry_out({s}, s + " (blind)");
            } else {
                carry_out({"tap btn_ok"}, "tap btn_ok");
            }
        } else {
            // Drawn in thousandths so that a restart can be rare: 950 to 952, three in a thousand.
            // Keys take 360, solving 110, fields 120, operators 60, operand counts 50, the history
            // group 120, turns 60, btn_info 30, the background 40 and blind taps the last 47.
            const int r = pick(1000);
            if (r < 360) {
                const auto digits = names([&](const QString& n) {
                    bool ok = false;
                    const int k = n.toInt(&ok);
                    return ok && k >= 0 && k <= 15;
                });
                QStringList labels;
                for (const QString& n : digits)
                    if (auto* b = d.findChild<platform::skinned_button*>(n))
                        labels.append(b->caption());
                // Drops keys with an empty caption, which could not be named in a key step.
                labels.removeAll(QString());
                // Mostly digits; the commands often enough to matter.
                QStringList digits_only, commands;
                for (const QString& l : labels)
                    (l.size() == 1 && l[0].isDigit() ? digits_only : commands).append(l);
                // Commands are taken three times in ten when both groups exist, and whenever there
                // are no digits. The extra draw happens only if both lists have entries. With both
                // empty this is the empty digit list, and show_hide is tapped instead.
                const QStringList& from =
                    (!commands.isEmpty() && (digits_only.isEmpty() || pick(10) < 3)) ? commands
                                                                                     : digits_only;
                if (!from.isEmpty()) {
                    const QString s = "key " + from[pick(int(from.size()))];
                    carry_out({s}, s);
                } else {
                    carry_out({"tap show_hide"}, "tap show_hide");
                }
            } else if (r < 470) {
                carry_out({"key ="}, "key =");
            } else if (r < 590) {
                const auto fields =
                    names([](const QString& n) { return n.startsWith("fraction_"); });
                const QString s =
                    fields.empty() ? QStringLiteral("tap fraction_0_0") : "tap " + pick_of(fields);
                carry_out({s}, s);
            } else if (r < 650) {
                // With no operators on the row the count is raised to 1, so pick stays in its
                // range and the step asks for operator 0.
                const int gaps = std::max(1, int(st.calculator.ma_Operators.size()));
                const QString s = QStringLiteral("op %1 %2").arg(pick(gaps)).arg(pick(4));
                carry_out({s}, s);
            } else if (r < 700) {
                // Gives btn_number2 to btn_number6, because pick(5) is 0 to 4.
                const QString s = QStringLiteral("tap btn_number%1").arg(2 + pick(5));
                carry_out({s}, s);
            } else if (r < 820) {
                const QString s = "tap " + pick_of(std::vector<QString>{
                                               "btn_history", "btn_back", "btn_forward", "btn_undo",
                                               "btn_clearhistory", "show_hide", "email"});
                carry_out({s}, s);
            } else if (r < 880) {
                rotate();
            } else if (r < 910) {
                carry_out({"tap btn_info"}, "tap btn_info");
            } else if (r < 950) {
                deactivate();
            } else if (r < 953) {
                // Both parts run as one step, so the checks see the new app. A visit to the
                // settings in progress is dropped, since the restart would break the comparison of
                // operands.
                carry_out({"exit", "restart"}, "exit, restart");
                kind = restart;
                visiting_ = false;
            } else {
                const QString s = "tap " + blind_names[pick(int(blind_names.size()))];
                carry_out({s}, s + " (blind)");
            }
        }
        // A failed assertion in carry_out returns only from there. Stopping here keeps a broken
        // step from being followed by checks that report its consequences.
        if (::testing::Test::HasFatalFailure()) return;

        document_class& now = doc();  // a restart makes a new one
        const std::string at = where();
        check_always(now, at);
        if (::testing::Test::HasFailure()) return;

        // A visit to the settings screen and back keeps every operand.
        if (kind != restart && screen_before == screen_kind::calculator &&
            now.state().display.m_screen == screen_kind::settings) {
            // Keeps the operands from before the step that left the calculator. They are compared
            // at the step that comes back, however many settings steps, turns or trips to the
            // background lie between: leaving at step 40 and returning at step 52 compares with
            // the values before step 40.
            visit_before_ = before;
            visiting_ = true;
        } else if (kind != restart && screen_before == screen_kind::settings &&
                   now.state().display.m_screen == screen_kind::calculator && visiting_) {
            const operands after = effective_operands(now);
            EXPECT_EQ(after, visit_before_)
                << at << ": the visit to the settings screen lost operands\n  before "
                << describe(visit_before_) << "\n  after  " << describe(after);
            visiting_ = false;
        }

        turns_ += kind == rotation;
        longest_history_ =
            std::max(longest_history_, int(now.state().results.ma_mg_history.size()));
        visits_ += screen_before == screen_kind::calculator &&
                   now.state().display.m_screen == screen_kind::settings;
        // A solution counts when the step also changed the history text, so a result that merely
        // stays on the display is not counted again.
        solved_ += now.state().results.mg_is_solved && !now.state().results.mg_result.isEmpty() &&
                   now.state().results.mg_history != history_text;

        switch (kind) {
        case rotation:
            if (now.state().display.m_screen == screen_kind::calculator) {
                // Portrait shows at most four operands, with indexes 0 to 3. With six chosen and
                // the selection at (5, 1), turning upright must reset it to (0, 0), while a
                // selection at (2, 1) must survive.
                const bool capped = now.state().display.mg_orientation == 0 && l_num > 4;
                EXPECT_EQ(effective_operands(now), before)
                    << at << ": the turn lost operands\n  before " << describe(before)
                    << "\n  after  " << describe(effective_operands(now));
                if (capped && sel1 > 3) {
                    EXPECT_EQ(now.state().operands.mg_selected_index1, 0) << at;
                    EXPECT_EQ(now.state().operands.mg_selected_index2, 0) << at;
                } else {
                    EXPECT_EQ(now.state().operands.mg_selected_index1, sel1) << at;
                    EXPECT_EQ(now.state().operands.mg_selected_index2, sel2) << at;
                }
                // The result and the keyboard must survive a turn, except when mg_need_rotate was
                // set before it and the window is now landscape. The history text has no such
                // exception.
                if (!(need_rotate && now.state().display.mg_orientation == 1)) {
                    EXPECT_EQ(now.state().results.mg_result, result) << at;
                    EXPECT_EQ(now.state().screen_layout.mg_keyboard, keyboard) << at;
                }
                EXPECT_EQ(now.state().results.mg_history, history_text) << at;
            }
            // A turn must keep the settings just as a return from the background does. On the
            // settings screen, these shared checks are the only ones made here for a turn.
            [[fallthrough]];
        case activation:
            EXPECT_EQ(now.state().settings.mg_bgcolor, theme) << at;
            EXPECT_EQ(now.state().settings.mg_language, language) << at;
            EXPECT_EQ(now.state().settings.mg_DP_max, places) << at;
            EXPECT_EQ(now.state().settings.mg_RF_max, rounding) << at;
            break;
        case deactivation: {
            EXPECT_FALSE(now.resize_registered()) << at;
            // Reads the file that going to the background must have written and compares it with
            // the state still in memory, so a value changed but not saved shows up at once.
            const file_values f = read_settings_file(driver_->storage_dir());
            ASSERT_TRUE(f.present) << at << ": going to the background wrote no settings file";
            EXPECT_EQ(f.values.bgcolor, now.state().settings.mg_bgcolor) << at;
            EXPECT_EQ(f.values.language, now.state().settings.mg_language) << at;
            EXPECT_EQ(f.values.dp_max, now.state().settings.mg_DP_max) << at;
            EXPECT_EQ(f.values.fractions_num, now.state().operands.mg_fractions_l_num)
                << at;  // the count chosen, not the one portrait shows
            break;
        }
        case restart: {
            // The file is read after the restart, so this shows that the new app took its values
            // from what is on disk. The history is compared with the text noted before the exit
            // instead.
            const file_values f = read_settings_file(driver_->storage_dir());
            ASSERT_TRUE(f.present) << at << ": the exit wrote no settings file";
            EXPECT_EQ(now.state().settings.mg_bgcolor, f.values.bgcolor) << at;
            EXPECT_EQ(now.state().settings.mg_language, f.values.language) << at;
            EXPECT_EQ(now.state().settings.mg_DP_max, f.values.dp_max) << at;
            EXPECT_EQ(now.state().operands.mg_fractions_l_num, f.values.fractions_num) << at;
            EXPECT_EQ(now.state().settings.mg_RF_max, 4)
                << at << ": the rounding choice is not kept across a restart";
            EXPECT_EQ(now.state().results.mg_history, history_text)
                << at << ": the history is kept across a restart";
            break;
        }
        case other:
            break;
        }
    }

    // Works in three stages: what holds even in the background, what holds for any screen in the
    // foreground, and what holds for the calculator's operand row. The early returns separate
    // them, so a new check must go in the stage where it is true.
    void check_always(document_class& d, const std::string& at) {
        const quotivo::document_state& st = d.state();
        expect_file_in_range(read_settings_file(driver_->storage_dir()), at);
        expect_history_in_step(d, at);
        EXPECT_TRUE(st.display.mga_stack.isEmpty()) << at << ": resize requests left waiting";
        EXPECT_FALSE(st.display.mg_resizing) << at;
        ASSERT_NE(st.display.m_screen, screen_kind::none) << at;
        if (!active_) return;  // a window resized in the background is served on return

        const QSize window = d.size();
        EXPECT_EQ(st.display.m_built_size, window)
            << at << ": the screen shown was built for another size";
        EXPECT_EQ(QSize(st.display.mg_screen_width, st.display.mg_screen_height), window) << at;
        // A square window counts as portrait, since landscape needs the width to be strictly
        // greater.
        EXPECT_EQ(st.display.mg_orientation, window.width() > window.height() ? 1 : 0) << at;
        EXPECT_TRUE(d.resize_registered()) << at;
        expect_sound_layout(d, at);
        if (st.display.m_screen != screen_kind::calculator) return;

        // The operand row: as many operands as chosen, at most four in portrait.
        const int cap = st.display.mg_orientation == 0 ? 4 : 6;
        // Six operands chosen give four in portrait and six in landscape; three chosen give three
        // in both. The chosen count itself is left alone by the cap.
        EXPECT_EQ(st.operands.mg_fractions_num, std::min(st.operands.mg_fractions_l_num, cap))
            << at;
        // Fatal because the loops below use mg_fractions_num to index the rows of fields.
        ASSERT_EQ(st.calculator.ma_textFields.size(), st.operands.mg_fractions_num) << at;
        EXPECT_EQ(st.calculator.ma_Operators.size(), st.operands.mg_fractions_num - 1) << at;
        EXPECT_LT(st.operands.mg_selected_index1, st.operands.mg_fractions_num) << at;
        EXPECT_LT(st.operands.mg_selected_index2, 3) << at;

        // A row built since the last step shows exactly what the store holds.
        platform::text_field* first =
            st.calculator.ma_textFields.isEmpty() || st.calculator.ma_textFields[0].isEmpty()
                ? nullptr
                : st.calculator.ma_textFields[0][0].data();
        ASSERT_NE(first, nullptr) << at;
        // The mark sits on the first field widget, so a row with new widgets lacks it and is
        // compared once. Reading a property that was never set gives false.
        if (!first->property("stress_seen").toBool()) {
            for (int k = 0; k < st.operands.mg_fractions_num; ++k) {
                for (int f = 0; f < 3; ++f) {
                    EXPECT_EQ(st.calculator.ma_textFields[k][f]->plain(),
                              st.operands.ma_mg_Coefficients[k][f])
                        << at << ": rebuilt field " << k << "," << f << " differs from the store";
                }
                // The last operand has no operator after it, so the operators are one fewer than
                // the operands.
                if (k < st.operands.mg_fractions_num - 1) {
                    EXPECT_EQ(st.calculator.ma_Operators[k]->selected(),
                              st.operands.mg_selected_operator[k])
                        << at << ": rebuilt operator " << k << " differs from the store";
                }
            }
            first->setProperty("stress_seen", true);
            ++rebuilds_;
        }
    }

    // A reference, so the device must outlive the session. The test passes its own parameter,
    // which does.
    const device& dev_;
    std::mt19937_64 rng_;
    // Declared before driver_, and members are destroyed in reverse order, so the app is gone
    // before its storage directory is removed.
    QTemporaryDir dir_;
    step_guard guard_;
    std::unique_ptr<drive::driver> driver_;
    QSize portrait_, landscape_;
    // False from a deactivate step to the next activate. It limits which steps one_step may choose
    // and how much check_always looks at.
    bool active_ = true;
    bool visiting_ = false;
    // Meaningful only while visiting_ is true.
    operands visit_before_;
    int n_ = 0;
    int rebuilds_ = 0, turns_ = 0, visits_ = 0, skipped_ = 0, solved_ = 0, longest_history_ = 0;
    std::string current_;
    std::deque<std::string> recent_;
};

std::uint64_t run_seed() {
    // Initialised once per process, so the sizes share one seed and it is printed a single time.
    static const std::uint64_t seed = [] {
        const long given = env_number("QUOTIVO_SEED", -1);
        // A negative or missing QUOTIVO_SEED asks for a random seed. The mask keeps that seed
        // within 31 bits and not negative, so the printed number can be given back and is read as
        // a replay.
        const std::uint64_t s =
            given >= 0 ? std::uint64_t(given) : std::uint64_t(std::random_device{}() & 0x7fffffff);
        std::cout << "random use: seed " << s << " (replay with QUOTIVO_SEED=" << s << ")"
                  << std::endl;
        return s;
    }();
    return seed;
}

// GoogleTest finds this by argument type and prints the device's name in its messages instead of
// the raw bytes of the struct.
void PrintTo(const device& d, std::ostream* os) { *os << d.name; }

class random_use : public ::testing::TestWithParam<device> {};

TEST_P(random_use, every_step_leaves_a_sound_app) {
    const std::uint64_t seed = run_seed();
    const int steps = int(env_number("QUOTIVO_STRESS_STEPS", 1500));
    // Looks up the device's place in the table by name. The place does not depend on which tests
    // run, so a size filtered to run alone gets the same seed as in a full run.
    std::size_t index = 0;
    while (index + 1 < std::size(devices) && std::strcmp(devices[index].name, GetParam().name) != 0)
        ++index;
    RecordProperty("seed", std::to_string(seed));
    SCOPED_TRACE("seed " + std::to_string(seed) +
                 " (replay with QUOTIVO_SEED=" + std::to_string(seed) + ")");
    // Gives each size its own sequence from the shared seed: seed 7 becomes 217, 218, 219 and 220
    // for the four devices.
    session s(GetParam(), seed * 31 + index);
    s.run(steps);
}

INSTANTIATE_TEST_SUITE_P(sizes, random_use, ::testing::ValuesIn(devices),
                         [](const ::testing::TestParamInfo<device>& i) {
                             return std::string(i.param.name);
                         });

}  // namespace
}  // namespace quotivo::stress
