/*
 * Gives the stress tests event pumping, crash and hang reports, checks on the running app and
 * memory figures. A test calls settle() so that queued work is done before the widgets are read.
 * step_guard wraps each step between begin() and end(), and its signal handlers and watchdog
 * thread share the step's text and start time. shown_controls() and effective_operands() turn the
 * live window into plain values, which the layout check and the tests' own comparisons build on.
 * The process helpers read /proc and therefore need Linux.
 */
#pragma once
// Shared by the long-running tests: what must hold of the running app after any
// step, read from the widgets and the state directly, and the process's memory.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/document_class.hpp"
#include "core/solver.hpp"
#include "driver.hpp"
#include "settings/settings_file.hpp"
#include "settings/themes.hpp"

// Readable texts in the failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// These overloads are global because googletest finds PrintTo through the namespace of the
// argument, and Qt's types are in the global one.
inline void PrintTo(const QSize& s, std::ostream* os) { *os << s.width() << "x" << s.height(); }

namespace quotivo::stress {

// Handling one event can post another, hence several rounds; the count is fixed, so a window that
// keeps posting cannot hold the test here. Objects given to deleteLater() need the explicit call,
// since processEvents() outside a running event loop leaves them alive.
inline void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Gives the fallback for a variable that is unset, empty or not a number to its very end: "12"
// gives 12, "12a" the fallback. Negative numbers pass through.
inline long env_number(const char* name, long fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    char* end = nullptr;
    const long n = std::strtol(v, &end, 10);
    return end && *end == '\0' ? n : fallback;
}

// ---- the step being carried out, for a crash or a hang ------------------------------

// A crash or a hang must still name the step. The text lives in a fixed buffer
// so that a signal handler can write it.
class step_guard {
public:
    explicit step_guard(int hang_seconds) : hang_seconds_(hang_seconds) {
        // Set before the handlers are installed, as they are plain functions that reach the guard
        // through this pointer. It holds one guard, so two must not exist at the same time.
        instance() = this;
        struct sigaction sa {};
        sa.sa_sigaction = &step_guard::on_signal;
        sa.sa_flags = SA_SIGINFO;
        sigemptyset(&sa.sa_mask);
        // The former handlers are kept under the same index as in caught, for on_signal to pass
        // the signal on and for the destructor to put back.
        for (int i = 0; i < n_signals; ++i) sigaction(caught[i], &sa, &old_[i]);
        watchdog_ = std::thread([this] { watch(); });
        set_sanitizer_death_callback(&step_guard::on_death);
    }
    // Stops the thread and restores the handlers before clearing the instance, so nothing is left
    // that could use a destroyed guard. The join can take about 200 ms, one sleep of watch().
    ~step_guard() {
        stop_ = true;
        watchdog_.join();
        for (int i = 0; i < n_signals; ++i) sigaction(caught[i], &old_[i], nullptr);
        set_sanitizer_death_callback(nullptr);
        instance() = nullptr;
    }

    // The text is written before the time, because a non-zero started_ms_ is what makes the
    // watchdog and on_death use it. Texts beyond 511 characters are cut.
    void begin(const std::string& text) {
        std::snprintf(text_, sizeof text_, "%s", text.c_str());
        started_ms_ = now_ms();
    }
    // Zero means that no step is running and silences the watchdog. The text stays, so a crash
    // between steps names the last one begun.
    void end() { started_ms_ = 0; }

private:
    static constexpr int n_signals = 4;
    static constexpr int caught[n_signals] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE};

    static step_guard*& instance() {
        static step_guard* g = nullptr;
        return g;
    }
    // The steady clock is unaffected by changes to the system time, which could otherwise fake or
    // hide a hang.
    static long long now_ms() {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    // Uses bare write() on standard error and allocates nothing, since it runs inside signal
    // handlers, where the heap or a stream may be in the middle of a change.
    void say(const char* what) const {
        const char* lead = "\n*** ";
        (void)!::write(2, lead, std::strlen(lead));
        (void)!::write(2, what, std::strlen(what));
        (void)!::write(2, text_, std::strlen(text_));
        (void)!::write(2, "\n", 1);
    }
    // Each sanitizer runtime loaded (address, undefined behaviour) ends the process
    // on its own; every one of them is told.
    static void set_sanitizer_death_callback(void (*callback)()) {
        using setter = void (*)(void (*)());
        // Visits each loaded library; returning 0 continues the walk. The lambda captures nothing
        // so that it converts to a C callback, and the callback to register travels through the
        // data pointer.
        dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void* cb) {
                // Matches any path containing "san", such as libasan.so. A library that matches by
                // chance lacks the symbol looked up below and is passed over.
                if (!info->dlpi_name || !std::strstr(info->dlpi_name, "san")) return 0;
                // RTLD_NOLOAD gives a handle to a library already in the process and never loads
                // one; dlclose then returns just that extra reference.
                if (void* h = dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD)) {
                    if (auto set =
                            reinterpret_cast<setter>(dlsym(h, "__sanitizer_set_death_callback")))
                        set(reinterpret_cast<void (*)()>(cb));
                    dlclose(h);
                }
                return 0;
            },
            reinterpret_cast<void*>(callback));
    }
    // Speaks only while a step is running, unlike on_signal, which prints the last text in any
    // case.
    static void on_death() {
        if (step_guard* g = instance(); g && g->started_ms_)
            g->say("the sanitizer stopped the run during ");
    }
    static void on_signal(int sig, siginfo_t* info, void* ctx) {
        step_guard* g = instance();
        int i = 0;
        while (i < n_signals && caught[i] != sig) ++i;
        if (!g || i == n_signals) {
            // The signal is blocked while its handler runs, so the raised one arrives on return
            // and then takes the default action, ending the process with the right signal.
            signal(sig, SIG_DFL);
            raise(sig);
            return;
        }
        g->say("crashed during ");
        // Hand over to whoever handled it before (the sanitizer's report, or the default).
        const struct sigaction& old = g->old_[i];
        // SA_SIGINFO tells which member of the union is in use: such a handler takes three
        // arguments, the older kind just the signal number.
        if ((old.sa_flags & SA_SIGINFO) && old.sa_sigaction) {
            old.sa_sigaction(sig, info, ctx);
            return;
        }
        if (old.sa_handler != SIG_DFL && old.sa_handler != SIG_IGN && old.sa_handler) {
            old.sa_handler(sig);
            return;
        }
        // Reached for a former default or ignored setting. An ignored signal is not ignored here
        // either: the process ends by the default action.
        signal(sig, SIG_DFL);
        raise(sig);
    }
    void watch() {
        while (!stop_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            // Copied once, because end() may set it to zero at any moment; read a second time,
            // that zero would make the elapsed time look enormous and report a hang.
            const long long at = started_ms_;
            if (at && now_ms() - at > hang_seconds_ * 1000LL) {
                say("hung (no end after the watchdog's limit) during ");
                // Ends the process at once, without destructors or exit handlers, as the main
                // thread is stuck and could block them. With a limit of 10 seconds this comes
                // roughly 10.0 to 10.2 seconds after begin().
                std::_Exit(3);
            }
        }
    }

    int hang_seconds_;
    char text_[512] = {};
    // Atomic, as is stop_, because the test's thread writes it while the watchdog reads it.
    std::atomic<long long> started_ms_{0};
    std::atomic<bool> stop_{false};
    std::thread watchdog_;
    struct sigaction old_[n_signals] {};
};

// ---- the running app ------------------------------------------------------------------

inline bool is_control(const QWidget* w) {
    return qobject_cast<const platform::drop_list*>(w) || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const platform::shape*>(w) || qobject_cast<const QLabel*>(w) ||
           platform::html_view::is_view(w);
}

// Named controls a person can see, with their rectangles on the screen.
struct shown_control {
    QString name;
    QRect rect;
    // Points at the live widget and does not own it, so it must not be used after a rebuild.
    const QWidget* widget;
};

inline std::vector<shown_control> shown_controls(const document_class& d) {
    std::vector<shown_control> out;
    for (QWidget* w : d.findChildren<QWidget*>()) {
        if (w->objectName().isEmpty() || !w->isVisible() || !is_control(w)) continue;
        if (w->window() != &d) continue;  // an opened list is a window of its own
        // mapTo adds up the offsets of all parents, so controls nested at different depths can be
        // compared in the window's coordinates.
        out.push_back({w->objectName(), QRect(w->mapTo(&d, QPoint(0, 0)), w->size()), w});
    }
    return out;
}

// Accepts "0" to "15"; a name that is no number leaves ok false and is refused.
inline bool is_key_name(const QString& n) {
    bool ok = false;
    const int k = n.toInt(&ok);
    return ok && k >= 0 && k <= 15;
}

// Lines of a history page: the entries are joined by an empty line.
inline int history_lines(const QString& text) {
    // Needed because splitting an empty text still gives one piece. "a<br><br>b" gives 2.
    if (text.isEmpty()) return 0;
    return int(text.split(QStringLiteral("<br><br>")).size());
}

// The history page as loaded: its body, without the blank lines at its end.
inline int page_lines(const QString& page) {
    static const QRegularExpression body(QStringLiteral("<body[^>]*><div[^>]*>(.*)</div></body>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    const auto m = body.match(page);
    // A page of another shape gives -1, which equals no history size, so the comparison in
    // expect_history_in_step fails instead of passing by accident.
    if (!m.hasMatch()) return -1;
    QString inner = m.captured(1);
    while (inner.endsWith(QLatin1String("<br>"))) inner.chop(4);
    return history_lines(inner);
}

// The operands as the user sees them: the fields shown, the store for the rest.
struct operands {
    // Six operands of three texts each, with the five operators standing between neighbours.
    std::array<std::array<QString, 3>, 6> texts;
    std::array<int, 5> ops{};
    bool operator==(const operands&) const = default;
};

// Starts from the store and lays the widgets over it, so operands without a field keep their
// stored text. The loops stop at the shorter of the widget lists and the fixed arrays, and empty
// pointers are skipped.
inline operands effective_operands(const document_class& d) {
    const quotivo::document_state& st = d.state();
    operands o;
    o.texts = st.operands.ma_mg_Coefficients;
    o.ops = st.operands.mg_selected_operator;
    for (int k = 0; k < st.calculator.ma_textFields.size() && k < 6; ++k)
        for (int f = 0; f < st.calculator.ma_textFields[k].size() && f < 3; ++f)
            if (st.calculator.ma_textFields[k][f])
                o.texts[k][f] = st.calculator.ma_textFields[k][f]->plain();
    for (int k = 0; k < st.calculator.ma_Operators.size() && k < 5; ++k)
        if (st.calculator.ma_Operators[k]) o.ops[k] = st.calculator.ma_Operators[k]->selected();
    return o;
}

// Writes operands and operators in turn, for example "[1,2,3] 2 [,4,5] 1" and so on, an empty text
// leaving its place blank.
inline std::string describe(const operands& o) {
    std::string s;
    for (int k = 0; k < 6; ++k) {
        s += "[";
        for (int f = 0; f < 3; ++f) s += (f ? "," : "") + o.texts[k][f].toStdString();
        s += "]";
        if (k < 5) s += " " + std::to_string(o.ops[k]) + " ";
    }
    return s;
}

// What the settings file holds, when it is there and whole.
struct file_values {
    bool present = false;
    bool well_formed = false;
    stored_settings values;
    QByteArray bytes;
};

inline file_values read_settings_file(const QString& storage) {
    file_values v;
    QFile f(storage + QLatin1Char('/') +
            QString::fromLatin1(settings_file_name.data(), settings_file_name.size()));
    if (!f.exists()) return v;
    // Set before opening, so a file that exists but cannot be read counts as present and
    // malformed, which expect_file_in_range reports.
    v.present = true;
    if (!f.open(QIODevice::ReadOnly)) return v;
    v.bytes = f.readAll();
    static const QRegularExpression whole(QStringLiteral(
        "^btncolor_(\\d)_(\\d);mg_language_(\\d{1,2});mg_DP_max_(\\d);mg_format_(\\d);$"));
    // For example, "btncolor_4_1;mg_language_5;mg_DP_max_5;mg_format_6;" gives theme 4, text
    // colour 1, language 5, 5 decimal places and 6 operands.
    const auto m = whole.match(QString::fromLatin1(v.bytes));
    if (!m.hasMatch()) return v;
    v.values.bgcolor = m.captured(1).toInt();
    v.values.textcolor = m.captured(2).toInt();
    v.values.language = m.captured(3).toInt();
    v.values.dp_max = m.captured(4).toInt();
    v.values.fractions_num = m.captured(5).toInt();
    // The reader of the product must read the same values back.
    stored_settings read;
    // No captured number can be -1, so a field the reader leaves untouched shows up as a mismatch.
    // The text colour is not part of this comparison.
    read.bgcolor = read.language = read.dp_max = read.fractions_num = -1;
    read_settings_text(std::string_view(v.bytes.constData(), std::size_t(v.bytes.size())), read);
    v.well_formed = read.bgcolor == v.values.bgcolor && read.language == v.values.language &&
                    read.dp_max == v.values.dp_max && read.fractions_num == v.values.fractions_num;
    return v;
}

inline void expect_file_in_range(const file_values& f, const std::string& where) {
    // A missing file is accepted; one that is there must be whole.
    if (!f.present) return;
    ASSERT_TRUE(f.well_formed) << where << ": the settings file holds \"" << f.bytes.toStdString()
                               << "\"";
    const stored_settings& s = f.values;
    EXPECT_TRUE(s.bgcolor >= 0 && s.bgcolor < mg_theme_number) << where << ": theme " << s.bgcolor;
    EXPECT_EQ(s.textcolor, 1) << where;
    // The pattern lets any one or two digits through, so a well-formed file could still hold
    // language 42.
    EXPECT_TRUE(s.language >= 0 && s.language <= 18) << where << ": language " << s.language;
    EXPECT_TRUE(s.dp_max >= 0 && s.dp_max <= 8) << where << ": decimal places " << s.dp_max;
    EXPECT_TRUE(s.fractions_num >= 2 && s.fractions_num <= 6)
        << where << ": operands " << s.fractions_num;
}

// Every visible control inside the screen, no two keys on top of each other, no
// element twice, at most one web view.
inline void expect_sound_layout(const document_class& d, const std::string& where) {
    const QRect screen(QPoint(0, 0), d.size());
    const auto shown = shown_controls(d);
    QStringList names;
    std::vector<shown_control> keys;
    for (const shown_control& c : shown) {
        EXPECT_TRUE(screen.contains(c.rect))
            << where << ": '" << c.name.toStdString() << "' at " << c.rect.x() << "," << c.rect.y()
            << " " << c.rect.width() << "x" << c.rect.height() << " leaves the " << screen.width()
            << "x" << screen.height() << " screen";
        // Unique names also matter to comparisons that sort controls by name, where two equal
        // names would have no definite order.
        EXPECT_FALSE(names.contains(c.name))
            << where << ": '" << c.name.toStdString() << "' is shown twice";
        names.append(c.name);
        if (is_key_name(c.name) && d.state().display.m_screen == screen_kind::calculator)
            keys.push_back(c);
    }
    // Looks at each pair once. Keys that merely touch pass: one 10 wide at x = 0 and its neighbour
    // at x = 10 share no pixel.
    for (std::size_t i = 0; i < keys.size(); ++i)
        for (std::size_t j = i + 1; j < keys.size(); ++j)
            EXPECT_FALSE(keys[i].rect.intersects(keys[j].rect))
                << where << ": keys '" << keys[i].name.toStdString() << "' and '"
                << keys[j].name.toStdString() << "' overlap";
    EXPECT_LE(platform::html_view::views_in(&d), 1) << where << ": more than one web view alive";
}

inline void expect_history_in_step(const document_class& d, const std::string& where) {
    const quotivo::document_state& st = d.state();
    // The history exists as a count, a list and a joined text, and the three must agree after any
    // step.
    EXPECT_EQ(st.results.mg_history_count, st.results.ma_mg_history.size()) << where;
    EXPECT_LE(st.results.ma_mg_history.size(), 25) << where;
    EXPECT_EQ(history_lines(st.results.mg_history), st.results.ma_mg_history.size())
        << where << ": history page lines";
    EXPECT_TRUE(st.results.mg_h_postion >= -1 &&
                st.results.mg_h_postion <= st.results.mg_history_count)
        << where << ": history position " << st.results.mg_h_postion << " of "
        << st.results.mg_history_count;
    // The page in the view is compared only while it shows the history: on the calculator screen,
    // with the history on and the keyboard away.
    if (st.results.mg_ishistory && !st.screen_layout.mg_keyboard &&
        st.display.m_screen == screen_kind::calculator) {
        EXPECT_EQ(page_lines(st.results.m_last_page), st.results.ma_mg_history.size())
            << where << ": lines of the page shown";
    }
}

// ---- memory ---------------------------------------------------------------------------

// Resident kilobytes of a process ("VmRSS" in its status), 0 when it is gone.
inline long rss_kib(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    // rfind with position 0 tests the start of the line. The 6 skips "VmRSS:", and atol passes
    // over the blanks and stops before the unit.
    while (std::getline(f, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// The parent of a process, from /proc/<pid>/stat (after the name, which may hold blanks and
// parentheses); -1 when the process is gone.
inline pid_t parent_of(pid_t p) {
    std::ifstream f("/proc/" + std::to_string(p) + "/stat");
    std::string stat;
    std::getline(f, stat);
    // The last parenthesis is taken because the name may contain some: in "12 (a) b) S 7" the text
    // after it gives state S and parent 7.
    const auto close = stat.rfind(')');
    if (close == std::string::npos || close + 2 > stat.size()) return -1;
    std::istringstream rest(stat.substr(close + 2));
    char state = 0;
    long parent = -1;
    rest >> state >> parent;
    return pid_t(parent);
}

// Every process started below pid (the web engine's zygote and renderers).
inline std::vector<pid_t> descendants(pid_t root) {
    std::vector<std::pair<pid_t, pid_t>> all;  // pid, parent
    QDir proc(QStringLiteral("/proc"));
    for (const QString& e : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const pid_t pid = pid_t(e.toInt(&ok));
        if (!ok) continue;
        const pid_t parent = parent_of(pid);
        // A process may end between the listing and the reading of its stat file; it is then left
        // out.
        if (parent < 0) continue;
        all.emplace_back(pid, parent);
    }
    std::vector<pid_t> out{root};
    // The list grows while it is walked, which reaches children of children: with 11 below 10 and
    // 12 below 11, root 10 gives 10, 11, 12. An index is used because push_back may move the
    // elements.
    for (std::size_t i = 0; i < out.size(); ++i)
        for (const auto& [pid, parent] : all)
            if (parent == out[i]) out.push_back(pid);
    // The root was just the starting point; the result holds its descendants alone and is empty
    // when there are none.
    out.erase(out.begin());
    return out;
}

}  // namespace quotivo::stress
