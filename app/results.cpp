// The solution and history pages in the HTML view, and handing them to the e-mail program.
#include "app/document_class.hpp"
#include "core/email.hpp"
#include "core/page.hpp"

#include <QClipboard>
#include <QGuiApplication>
#include "platform/notice.hpp"
#include "platform/system_services.hpp"
#include "settings/maker.hpp"
#include "settings/themes.hpp"

namespace quotivo {

void document_class::update_header_font() {
    const page_head head =
        quotivo::update_header_font(std::string(theme().btnovercolor), mg_resFormat);
    m_header = QString::fromStdString(head.m_header);
    m_header1 = QString::fromStdString(head.m_header1);
    m_footter1 = QString::fromStdString(head.m_footter1);
}

void document_class::show_results(const QString& text, int mode) {
    // An empty text leaves the view's page and the keypad as they are.
    if (text.isEmpty()) return;

    // Hiding the keypad reloads the view (mode 0); the load below comes last.
    if (mode >= 1 && m_screen == screen_kind::calculator) button_hide();

    update_header_font();
    const page_head head{m_header.toStdString(), m_header1.toStdString(), m_footter1.toStdString()};
    const QString page = QString::fromStdString(page_document(text.toStdString(), head));
    if (result_webview) result_webview->load(page);
    m_last_page = page;
}

void document_class::btn_emailClick() {
    const QString& body = mg_ishistory ? mg_history : mg_result;
    const signature sig{std::string(maker::signature_site), std::string(maker::signature_tagline)};
    const std::string plain = email_text(body.toStdString(), &sig);
    if (platform::system::open_url(QString::fromStdString(mailto_url(plain)))) return;
    // No mail program took it: the text is not lost, and the user is told where it is.
    QGuiApplication::clipboard()->setText(QString::fromStdString(plain));
    QWidget* over = result_webview ? result_webview->widget() : nullptr;
    if (!over || !over->isVisible()) over = this;
    platform::show_notice(
        over, QStringLiteral("No e-mail program found: the message is on the clipboard"));
}

}  // namespace quotivo
