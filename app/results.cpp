// The solution and history pages in the HTML view, and handing them to the e-mail program.
#include "app/document_class.hpp"
#include "core/email.hpp"
#include "core/page.hpp"
#include "core/solver.hpp"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include "platform/first_paint.hpp"
#include "platform/notice.hpp"
#include "platform/system_services.hpp"
#include "settings/engine_settings.hpp"
#include "settings/interface_texts.hpp"
#include "settings/maker.hpp"
#include "settings/themes.hpp"

namespace quotivo {

void document_class::update_header_font() {
    const page_head head =
        quotivo::update_header_font(std::string(theme().btnovercolor), settings.mg_resFormat);
    results.m_header = QString::fromStdString(head.m_header);
    results.m_header1 = QString::fromStdString(head.m_header1);
    results.m_footter1 = QString::fromStdString(head.m_footter1);
}

void document_class::show_results(const QString& text, result_mode mode) {
    // An empty text leaves the view's page and the keypad as they are.
    if (text.isEmpty()) return;

    // Hiding the keypad reloads the view (load_only); the load below comes last.
    if (mode != result_mode::load_only && display.m_screen == screen_kind::calculator)
        button_hide();

    const QString page = page_for(text);
    if (calculator.result_webview) calculator.result_webview->load(page);
    results.m_last_page = page;
}

QString document_class::page_for(const QString& text) {
    update_header_font();
    const page_head head{results.m_header.toStdString(), results.m_header1.toStdString(),
                         results.m_footter1.toStdString()};
    return QString::fromStdString(page_document(text.toStdString(), head));
}

QString document_class::sample_page() {
    // Made and styled as a solution is, in the settings in use, but not one the
    // user has asked for: 1 1/2 + 2/3.
    solve_input in;
    in.rows = 2;
    in.fields[0] = {"1", "1", "2"};
    in.fields[1] = {"", "2", "3"};
    solve_settings s = solve_settings_for(settings.mg_language, settings.mg_DP_max,
                                          settings.mg_RF_round, settings.mg_resFormat);
    s.minus = results.m_minus.toStdString();
    const solve_result r = quotivo::calculate(in, s);
    return r.outcome == solve_outcome::solved ? page_for(QString::fromStdString(r.mg_result))
                                              : QString();
}

namespace {

// Behind the page's own warm-up (html_view::warm_up: 30 ms after the first frame, on turns
// of its own), where nothing else runs.
constexpr int bar_warm_after_frame_ms = 60;

}  // namespace

void document_class::warm_result_bar() {
    // The bar under the result view is painted for the first time at the first "=": its
    // glyphs' fonts (the e-mail glyph's bold face is read from the program's fonts then)
    // were a few milliseconds of that "=". Its captions are painted once off the screen
    // instead, in the formats and boxes they are shown in; nothing on the screen changes.
    // Once a display, not at each rebuild of its screen.
    if (m_bar_warm_armed) return;
    m_bar_warm_armed = true;
    platform::after_first_paint(*this, [this] {
        QTimer::singleShot(bar_warm_after_frame_ms, this, [this] {
            const auto size_of = [](const QWidget* w) { return w ? w->size() : QSize(); };
            struct caption {
                const platform::skinned_button* button;
                QSize box;
                const platform::text_format& format;
            };
            const caption bar[] = {
                {calculator.btn_show_hide, show_hide_rect().size(), formats.btns_shFormat},
                {calculator.btn_email, size_of(calculator.btn_email), formats.btns_eFormat},
                {calculator.btn_clearhistory, size_of(calculator.btn_clearhistory),
                 formats.btns_clearhistoryFormat},
            };
            for (const caption& c : bar) {
                if (!c.button || c.box.isEmpty()) continue;
                QImage canvas(c.box, QImage::Format_ARGB32_Premultiplied);
                canvas.fill(Qt::transparent);
                QPainter p(&canvas);
                platform::skinned_button::paint_caption(p, QRect(QPoint(), c.box),
                                                        c.button->caption(), c.format);
            }
        });
    });
}

void document_class::btn_emailClick() {
    const QString& body = results.mg_ishistory ? results.mg_history : results.mg_result;
    const signature sig{std::string(maker::signature_site),
                        std::string(signature_tagline(settings.mg_language))};
    const std::string plain = email_text(body.toStdString(), &sig);
    // When no mail program takes it, the text is not lost, and the user is told where it is
    // (in the language in force then).
    platform::system::open_mail(
        QString::fromStdString(mailto_url(plain)), this,
        [this, text = QString::fromStdString(plain)] {
            QGuiApplication::clipboard()->setText(text);
            QWidget* over =
                calculator.result_webview ? calculator.result_webview->widget() : nullptr;
            if (!over || !over->isVisible()) over = this;
            const std::string_view told =
                notice_text(settings.mg_language, notice::no_mail_program);
            platform::show_notice(over, QString::fromUtf8(told.data(), qsizetype(told.size())));
        });
}

}  // namespace quotivo
