// Loads a real solution page into the web engine and checks that every stacked fraction is
// drawn as the style sheet means it: numerator over denominator, the bar between them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <cstdlib>
#include <optional>

#include "core/page.hpp"
#include "core/solver.hpp"
#include "platform/application.hpp"
#include "settings/themes.hpp"

namespace {

// Boxes of each fraction, and where the digits themselves are drawn.
const char* measure_script = R"(
(function () {
  function box(r) { return {top: r.top, bottom: r.bottom, left: r.left, right: r.right}; }
  function ink(el) { var r = document.createRange(); r.selectNodeContents(el); return box(r.getBoundingClientRect()); }
  var out = [];
  var fractions = document.querySelectorAll('div.fraction');
  for (var i = 0; i < fractions.length; i++) {
    var f = fractions[i];
    var n = f.querySelector('div.numerator'), d = f.querySelector('div.denominator'), v = f.querySelector('div.divider');
    var s = getComputedStyle(d);
    out.push({
      numerator: box(n.getBoundingClientRect()), denominator: box(d.getBoundingClientRect()),
      numerator_ink: ink(n), denominator_ink: ink(d),
      bar_width: parseFloat(s.borderTopWidth), bar_style: s.borderTopStyle,
      divider_display: v ? getComputedStyle(v).display : 'missing',
      numerator_text: n.textContent, denominator_text: d.textContent
    });
  }
  return JSON.stringify(out);
})()
)";

std::string example_page() {
    const quotivo::solve_input in = quotivo::start_example();
    const auto r = quotivo::calculate(in, quotivo::solve_settings{});
    EXPECT_EQ(r.outcome, quotivo::solve_outcome::solved);
    const auto head =
        quotivo::update_header_font(std::string(quotivo::mga_color[1].btnovercolor), 2);
    return quotivo::page_document(r.mg_result, head);
}

double edge(const QJsonObject& o, const char* box, const char* side) {
    return o[box].toObject()[side].toDouble();
}

TEST(PageRender, StackedFractionsHaveTheBarBetweenNumeratorAndDenominator) {
    QWebEngineView view;
    // Only this view runs scripts: the measuring needs them, the product's view has them off.
    view.settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
    view.resize(1024, 768);
    view.show();

    std::optional<bool> ok;
    QObject::connect(&view, &QWebEngineView::loadFinished, &view, [&](bool success) {
        if (!ok) ok = success;
    });
    view.setHtml(QString::fromStdString(example_page()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ok.has_value(); }, 60000)) << "page did not load";
    ASSERT_TRUE(*ok);

    QString json;
    bool answered = false;
    view.page()->runJavaScript(QString::fromUtf8(measure_script), [&](const QVariant& v) {
        json = v.toString();
        answered = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 30000)) << "script gave no answer";

    const QJsonArray fractions = QJsonDocument::fromJson(json.toUtf8()).array();
    // The example's page shows fractions in its headline, rounding line, decimal line and steps.
    ASSERT_GE(fractions.size(), 10) << json.toStdString();
    EXPECT_EQ(fractions[0].toObject()["numerator_text"].toString(), "4");
    EXPECT_EQ(fractions[0].toObject()["denominator_text"].toString(), "5");

    for (int i = 0; i < fractions.size(); ++i) {
        const QJsonObject f = fractions[i].toObject();
        SCOPED_TRACE("fraction " + std::to_string(i) + " " +
                     f["numerator_text"].toString().toStdString() + "/" +
                     f["denominator_text"].toString().toStdString());
        const double n_top = edge(f, "numerator", "top"), n_bottom = edge(f, "numerator", "bottom");
        const double d_top = edge(f, "denominator", "top"),
                     d_bottom = edge(f, "denominator", "bottom");
        EXPECT_GT(n_bottom, n_top);
        EXPECT_GT(d_bottom, d_top);
        // Numerator box above the denominator box...
        EXPECT_LE(n_bottom, d_top + 0.5);
        // ...overlapping horizontally, so that one stands over the other.
        const double overlap =
            std::min(edge(f, "numerator", "right"), edge(f, "denominator", "right")) -
            std::max(edge(f, "numerator", "left"), edge(f, "denominator", "left"));
        EXPECT_GT(overlap, 0.0);
        // The bar is the denominator's top border, drawn between the digits of both.
        EXPECT_EQ(f["bar_style"].toString(), "solid");
        const double bar = f["bar_width"].toDouble();
        EXPECT_EQ(bar, 2.0);
        EXPECT_LE(edge(f, "numerator_ink", "bottom"), d_top + 0.5);
        EXPECT_GE(edge(f, "denominator_ink", "top"), d_top + bar - 0.5);
        // The slash is kept for the e-mail text but never drawn.
        EXPECT_EQ(f["divider_display"].toString(), "none");
    }
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    quotivo::platform::application app(
        argc, argv, {.where = quotivo::platform::display::offscreen_unless_named});
    return RUN_ALL_TESTS();
}
