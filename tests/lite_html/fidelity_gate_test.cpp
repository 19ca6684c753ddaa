// The fidelity gate: the same pages rendered by the web engine and by litehtml at the same
// size, compared box by box (fraction bars and glyphs as connected ink boxes). Prints per
// case the worst offset and saves the three worst pairs when QUOTIVO_GATE_OUT names a folder.
// The pass line: the first box within 2 px of the web engine's, every other within 2 px of
// its place after aligning the first, none missing or extra, the line pitch of a long
// history within 1 px. Every case must pass: the pages the app can show (markup style 2)
// and styles 0 and 1, which no screen uses.
#include <gtest/gtest.h>

#include <QDir>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "core/page.hpp"
#include "core/solver.hpp"
#include "ink.hpp"
#include "platform/lite_html/view.hpp"
#include "settings/messages.hpp"
#include "settings/themes.hpp"

namespace {

using quotivo::test::compare;
using quotivo::test::comparison;
using quotivo::test::ink_boxes;

// Wide enough for a six-operand line, tall enough for 25 history lines.
constexpr int page_w = 2200, page_h = 1400;
// Indexes into the message table and the other per-language tables. They have to keep the app's
// language order, since settings_for passes them straight to message().
constexpr int lang_en = 1, lang_fr = 4, lang_el = 11, lang_ja = 13;

// One page to be drawn by both engines. Cases are built by position in braces, so the member order
// matters; a case that gives only a name and a document is shown by the app and skips the pitch
// check.
struct gate_case {
    std::string name;
    QString document;
    bool pitch = false;  // the line pitch of a long history is checked too
    bool shown = true;   // a page the app shows (markup style 2)
};

// The error and LCM wording comes from the chosen language, so a case in another language also
// tests that script's glyphs. rf is 0 when rounding is off.
quotivo::solve_settings settings_for(int lang, int style, int dp, int rf) {
    quotivo::solve_settings s;
    s.error_text = quotivo::message(lang, 1);
    s.lcm_text = quotivo::message(lang, 16);
    s.res_format = style;
    s.dp_max = dp;
    s.rf_round = rf;
    return s;
}

// The style given here must be the one the markup was solved with, because the header font depends
// on it as well. Both engines receive the resulting string unchanged.
QString page(const std::string& markup, int theme, int style) {
    const auto head =
        quotivo::update_header_font(std::string(quotivo::mga_color[theme].btnovercolor), style);
    return QString::fromStdString(quotivo::page_document(markup, head));
}

// Each field triple is whole part, numerator, denominator, with the sign on the whole part: the
// first operand is -1 4/5, the second 3/4. Three rows need two operators.
quotivo::solve_input example_input() {
    quotivo::solve_input in;
    in.rows = 3;
    in.fields[0] = {"-1", "4", "5"};
    in.fields[1] = {"", "3", "4"};
    in.fields[2] = {"", "1", "2"};
    in.operators = {0, 1};
    return in;
}

// The generator comes in by reference, so each call continues the sequence. Adding, dropping or
// reordering a pick changes every later input from the same seed. The standard leaves the
// algorithm of uniform_int_distribution open, so another standard library may give other inputs
// for the same seed.
quotivo::solve_input random_input(std::mt19937& rng) {
    const auto pick = [&](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(rng);
    };
    quotivo::solve_input in;
    in.rows = pick(2, 6);
    for (int k = 0; k < in.rows; ++k) {
        const int shape = pick(0, 3);  // whole, fraction, mixed, negative mixed
        // All three numbers are drawn whatever the shape, so every operand makes the same four
        // picks. Denominators start at 2, and fractions may be improper or unreduced, such as
        // 50/4.
        const std::string n = std::to_string(pick(1, 99)), d = std::to_string(pick(2, 99));
        const std::string w = std::to_string(pick(1, 50));
        switch (shape) {
        case 0:
            in.fields[k] = {w, "", ""};
            break;
        case 1:
            in.fields[k] = {"", n, d};
            break;
        case 2:
            in.fields[k] = {w, n, d};
            break;
        default:
            in.fields[k] = {"-" + w, n, d};
            break;
        }
    }
    for (int k = 0; k + 1 < in.rows; ++k) in.operators[k] = pick(0, 3);
    return in;
}

// The position in this list is the number QUOTIVO_GATE_CASE selects: 0 is the start-up example, 1
// to 60 the random ones, 61 and 62 the histories, 63 to 65 the markup styles, then the themes and
// the languages. Inserting a case early shifts all the later numbers.
std::vector<gate_case> cases() {
    std::vector<gate_case> out;
    const auto solved = [](const quotivo::solve_input& in, const quotivo::solve_settings& s) {
        return quotivo::calculate(in, s);
    };
    out.push_back({"start-up example",
                   page(solved(example_input(), settings_for(lang_en, 2, 3, 12)).mg_result, 1, 2)});

    std::mt19937 rng(16);
    for (int i = 0; i < 60; ++i) {
        const auto in = random_input(rng);
        const int dp = int(rng() % 9);
        // An odd draw gives 0. After an even one a second draw sets the shift: remainder 0 gives 1
        // << 1 = 2, remainder 7 gives 1 << 8 = 256.
        const int rf = (rng() % 2) ? 0 : 1 << (1 + rng() % 8);  // off, or 1/2 .. 1/256
        const auto r = solved(in, settings_for(lang_en, 2, dp, rf));
        out.push_back({"random " + std::to_string(i) + " (" + std::to_string(in.rows) +
                           " operands, " + std::to_string(dp) + " places, rounding " +
                           std::to_string(rf) + ")",
                       page(r.mg_result, 1, 2)});
    }

    // A generator of its own keeps the history the same when the number of random cases above
    // changes.
    std::string history;
    std::mt19937 hrng(25);
    for (int i = 0; i < 25; ++i) {
        quotivo::solve_result r;
        do r = solved(random_input(hrng), settings_for(lang_en, 2, 3, 12));
        while (r.outcome != quotivo::solve_outcome::solved);
        // The newest entry goes on top, with a blank line between entries. The page with one entry
        // is taken on the first pass, before the string grows.
        history = history.empty() ? r.history_line : r.history_line + "<br><br>" + history;
        if (i == 0) out.push_back({"history, 1 entry", page(history, 1, 2)});
    }
    out.push_back({"history, 25 entries", page(history, 1, 2), true});

    // Solved with operator 3, the operands 3 and 0 give the pages labelled as error text below.
    quotivo::solve_input by_zero;
    by_zero.rows = 2;
    by_zero.fields[0] = {"3", "", ""};
    by_zero.fields[1] = {"0", "", ""};
    by_zero.operators = {3};
    for (int style = 0; style < 3; ++style)
        out.push_back(
            {"markup style " + std::to_string(style),
             page(solved(example_input(), settings_for(lang_en, style, 3, 12)).mg_result, 1, style),
             false, style == 2});
    for (int theme = 0; theme < quotivo::mg_theme_number; ++theme)
        out.push_back(
            {"theme " + std::to_string(theme),
             page(solved(example_input(), settings_for(lang_en, 2, 3, 12)).mg_result, theme, 2)});
    // The first element is spelled out as a std::pair because the list's type is deduced from it;
    // the braced ones after it convert to that type.
    for (const auto& [lang, label] : {std::pair{lang_en, "English"},
                                      {lang_fr, "French"},
                                      {lang_el, "Greek"},
                                      {lang_ja, "Japanese"}}) {
        out.push_back({std::string("error text, ") + label,
                       page(solved(by_zero, settings_for(lang, 2, 3, 12)).mg_result, 1, 2)});
        out.push_back(
            {std::string("example, ") + label,
             page(solved(example_input(), settings_for(lang, 2, 3, 12)).mg_result, 1, 2)});
    }
    return out;
}

// Runs the loop until someone quits it or ms pass. True means it was quit from elsewhere, false
// that the time ran out.
bool wait(QEventLoop& loop, int ms) {
    bool timed_out = false;
    QTimer::singleShot(ms, &loop, [&] {
        timed_out = true;
        loop.quit();
    });
    loop.exec();
    return !timed_out;
}

// An event loop rather than a sleep, so the web view can go on loading and painting during the
// pause.
void settle(int ms) {
    QEventLoop l;
    QTimer::singleShot(ms, &l, &QEventLoop::quit);
    l.exec();
}

// The web engine's picture of a document: loaded, then grabbed once two frames agree.
QImage web_render(QWebEngineView& view, const QString& document) {
    // Connected before setHtml so the signal can't be missed. Its success flag is ignored: only a
    // timeout of 60 seconds gives the null image that the test takes as a failed load.
    QEventLoop loaded;
    auto c = QObject::connect(&view, &QWebEngineView::loadFinished, &loaded,
                              [&](bool) { loaded.quit(); });
    view.setHtml(document);
    const bool ok = wait(loaded, 60000);
    QObject::disconnect(c);
    if (!ok) return {};
    QImage last;
    // At most 40 grabs, 50 ms apart. Two equal frames aren't enough, since a page not yet painted
    // is equally blank twice, so the frame must hold ink as well. If no two agree, the last grab
    // is returned and compared as it is.
    for (int i = 0; i < 40; ++i) {
        settle(50);
        QImage now = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (!last.isNull() && now == last && ink_boxes(now).size() > 0) return now;
        last = std::move(now);
    }
    return last;
}

// The picture has the size and format of the web engine's, so box positions compare directly. A
// new QImage holds uninitialised pixels, so render_to has to cover the background too.
QImage lite_render(quotivo::platform::lite_html::view& view, const QString& document) {
    view.set_document(document);
    QImage img(page_w, page_h, QImage::Format_RGB32);
    QPainter p(&img);
    view.render_to(p, img.rect());
    return img;
}

// The pair side by side with the worst boxes framed: web engine left, litehtml right.
void save_pair(const QString& dir, int rank, const gate_case& c, const QImage& web,
               const QImage& lite, const comparison& r) {
    // The same rectangle is cut from both pictures, so an offset stays visible. If both boxes are
    // 30x2 at (400,200), the cut starts at (100,80) and is 630x242; the canvas is then 1270 wide
    // and the right half starts at 640.
    const QRect focus =
        r.worst_ref.united(r.worst_other).adjusted(-300, -120, 300, 120).intersected(web.rect());
    QImage out(focus.width() * 2 + 10, focus.height(), QImage::Format_RGB32);
    out.fill(Qt::black);
    QPainter p(&out);
    p.drawImage(0, 0, web.copy(focus));
    p.drawImage(focus.width() + 10, 0, lite.copy(focus));
    p.setPen(QPen(Qt::red, 1));
    p.drawRect(r.worst_ref.translated(-focus.topLeft()).adjusted(-2, -2, 2, 2));
    p.drawRect(r.worst_other.translated(QPoint(focus.width() + 10, 0) - focus.topLeft())
                   .adjusted(-2, -2, 2, 2));
    p.end();
    const QString base = dir + QStringLiteral("/worst%1").arg(rank);
    out.save(base + QStringLiteral("-pair.png"));
    web.save(base + QStringLiteral("-web.png"));
    lite.save(base + QStringLiteral("-lite.png"));
    std::printf("worst %d: %s -> %s-{pair,web,lite}.png\n", rank, c.name.c_str(), qPrintable(base));
}

TEST(FidelityGate, LitehtmlPutsEveryBarAndGlyphWhereTheWebEngineDoes) {
    QWebEngineView web;
    // As the product's view shows its pages: no scroll bars drawn over them.
    web.settings()->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    web.resize(page_w, page_h);
    web.show();
    quotivo::platform::lite_html::view lite;
    lite.resize(page_w, page_h);

    // The index leads back to the case and its two pictures after the results are sorted.
    struct result {
        size_t index;
        comparison c;
        bool pass;
    };
    std::vector<result> results;
    const auto all = cases();
    // Every picture is kept to the end because the worst three are known only after the last case.
    // One of page size takes 2200 x 1400 x 4 bytes, about 12 MB.
    std::vector<QImage> web_images(all.size()), lite_images(all.size());
    int failed = 0, failed_shown = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        const gate_case& gc = all[i];
        web_images[i] = web_render(web, gc.document);
        ASSERT_FALSE(web_images[i].isNull()) << gc.name << ": the web engine did not load the page";
        lite_images[i] = lite_render(lite, gc.document);
        const comparison c = compare(ink_boxes(web_images[i]), ink_boxes(lite_images[i]));
        // The larger shift of the two axes counts: (1,-2) gives 2 and passes, (0,3) gives 3 and
        // fails. It is tested apart from c.worst, which is measured after this shift is taken out
        // and so can't show a page displaced as a whole.
        const int placed = std::max(std::abs(c.aligned_by.x()), std::abs(c.aligned_by.y()));
        // The last condition fails a case in which no bar or glyph was counted, where every offset
        // would be zero.
        bool pass =
            c.worst <= 2 && placed <= 2 && c.missing == 0 && c.extra == 0 && c.bars + c.glyphs > 0;
        if (gc.pitch) pass = pass && std::abs(c.pitch_ref - c.pitch_other) <= 1.0;
        std::printf("%-4s %-48s bars %3d glyphs %4d  worst %4.1f px  missing %3d extra %3d",
                    pass ? "ok" : "FAIL", gc.name.c_str(), c.bars, c.glyphs, c.worst, c.missing,
                    c.extra);
        std::printf("  placed %+d,%+d  mean dx %+.2f dtop %+.2f dbottom %+.2f", c.aligned_by.x(),
                    c.aligned_by.y(), c.mean_dx, c.mean_dtop, c.mean_dbottom);
        if (gc.pitch)
            std::printf("  pitch %.2f / %.2f px over %d rows", c.pitch_ref, c.pitch_other, c.rows);
        std::printf("  worst at (%d,%d %dx%d) / (%d,%d %dx%d)\n", c.worst_ref.x(), c.worst_ref.y(),
                    c.worst_ref.width(), c.worst_ref.height(), c.worst_other.x(), c.worst_other.y(),
                    c.worst_other.width(), c.worst_other.height());
        if (!pass) ++failed;
        if (!pass && gc.shown) ++failed_shown;
        results.push_back({i, c, pass});
        // QUOTIVO_GATE_CASE=n keeps both pictures of case n beside the worst three.
        const char* keep = std::getenv("QUOTIVO_GATE_CASE");
        const char* dir = std::getenv("QUOTIVO_GATE_OUT");
        // atoi turns text that is no number into 0, which selects the start-up example.
        if (keep && dir && std::atoi(keep) == int(i)) {
            web_images[i].save(QStringLiteral("%1/case%2-web.png").arg(dir).arg(i));
            lite_images[i].save(QStringLiteral("%1/case%2-lite.png").arg(dir).arg(i));
            QRect top(0, 0, 1000, 560);  // the start of both, web engine above
            // With "0,100,500,300" the joined picture is 500x604: 300 rows of the web engine, a
            // red line of 4, then 300 of litehtml. A value without exactly four parts keeps the
            // default crop.
            if (const char* crop = std::getenv("QUOTIVO_GATE_CROP")) {  // or "x,y,w,h"
                const QStringList v = QString::fromLatin1(crop).split(QLatin1Char(','));
                if (v.size() == 4)
                    top = QRect(v[0].toInt(), v[1].toInt(), v[2].toInt(), v[3].toInt());
            }
            QImage both(top.width(), top.height() * 2 + 4, QImage::Format_RGB32);
            both.fill(Qt::red);
            QPainter p(&both);
            p.drawImage(0, 0, web_images[i].copy(top));
            p.drawImage(0, top.height() + 4, lite_images[i].copy(top));
            p.end();
            both.save(QStringLiteral("%1/case%2-both.png").arg(dir).arg(i));
        }
    }
    std::fflush(stdout);

    // The three worst: most boxes unmatched first, then the largest offset.
    auto order = results;
    // A case with two unmatched boxes and no offset ranks above one with none unmatched and an
    // offset of 9 px.
    std::sort(order.begin(), order.end(), [](const result& a, const result& b) {
        const int ua = a.c.missing + a.c.extra, ub = b.c.missing + b.c.extra;
        return ua != ub ? ua > ub : a.c.worst > b.c.worst;
    });
    if (const char* dir = std::getenv("QUOTIVO_GATE_OUT")) {
        QDir().mkpath(QString::fromLocal8Bit(dir));
        // The worst three are saved even if they passed, so a clean run still leaves pictures to
        // look at.
        for (size_t k = 0; k < std::min<size_t>(3, order.size()); ++k) {
            const auto& r = order[k];
            save_pair(QString::fromLocal8Bit(dir), int(k + 1), all[r.index], web_images[r.index],
                      lite_images[r.index], r.c);
        }
    }
    std::printf("gate: %d of %zu cases fail, %d of them pages the app shows\n", failed, all.size(),
                failed_shown);
    RecordProperty("failed_cases", failed);
    // Failures of shown pages are counted within the total as well, so such a failure trips both
    // checks, while one in style 0 or 1 trips only the second.
    EXPECT_EQ(failed_shown, 0) << "a page the app shows is drawn out of place";
    EXPECT_EQ(failed, 0) << "a page is drawn out of place";
}

}  // namespace
