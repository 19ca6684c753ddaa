// Save as and print: the page the result view holds, as a PDF, SVG or PNG file or on paper,
// drawn as the view draws it. Reached by Ctrl+S and Ctrl+P and from the window's context menu.
#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QStandardPaths>
#include <tuple>

#include "app/document_class.hpp"
#include "app/key_table.hpp"
#include "platform/notice.hpp"
#include "platform/page_export.hpp"
#include "settings/page_words.hpp"

namespace quotivo {

namespace {

QString text_of(int lang, page_word w) {
    const std::string_view t = page_text(lang, w);
    return QString::fromUtf8(t.data(), qsizetype(t.size()));
}

// An operand as a file name may hold it: "1 4_5", "3_4", "-2".
QString operand_name(const std::array<QString, 3>& f) {
    QString s = f[0];
    if (!f[1].isEmpty() || !f[2].isEmpty()) {
        if (!s.isEmpty() && s != QLatin1String("-")) s += QLatin1Char(' ');
        s += f[1] + QLatin1Char('_') + f[2];
    }
    return s;
}

}  // namespace

QString document_class::page_markup() const {
    if (display.m_screen != screen_kind::calculator) return {};
    return results.mg_ishistory ? results.mg_history : results.mg_result;
}

QString document_class::page_file_name() const {
    if (results.mg_ishistory) return QStringLiteral("Quotivo history");
    static const char* const ops[] = {" + ", " - ", " x ", " ÷ "};
    QString s = QStringLiteral("Quotivo ");
    bool first = true;
    for (int k = 0; k < operands.mg_fractions_num && k < int(operands.ma_mg_Coefficients.size());
         ++k) {
        const QString o = operand_name(operands.ma_mg_Coefficients[std::size_t(k)]);
        if (o.isEmpty()) continue;
        if (!first) {
            const int op = std::clamp(operands.mg_selected_operator[std::size_t(k - 1)], 0, 3);
            s += QString::fromUtf8(ops[op]);
        }
        s += o;
        first = false;
    }
    return s.trimmed();
}

platform::page_options document_class::page_export_options() const {
    platform::page_options o;
    const double zoom = calculator.result_webview ? calculator.result_webview->zoom() : 1.0;
    o.title = page_file_name();
    // The width the result view lays the page out in, in CSS px.
    const QRect r = result_view_rect();
    if (calculator.result_webview && r.width() > 0)
        o.layout_width = std::max(1, int(r.width() / zoom));
    // The screen's resolution, twice: as sharp as the screen shows it, and sharper.
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    o.png_scale = 2 * zoom * (s ? s->devicePixelRatio() : 1.0);
    return o;
}

bool document_class::save_page_as(const QString& path, QString* error) {
    const QString markup = page_markup();
    if (markup.isEmpty()) {
        if (error) *error = QStringLiteral("no page is shown");
        return false;
    }
    const std::optional<platform::page_format> f = platform::page_format_for(path);
    if (!f) {
        if (error) *error = QStringLiteral("the name ends in none of .pdf, .svg, .png");
        return false;
    }
    return platform::save_page(page_for(markup), path, *f, page_export_options(), error);
}

void document_class::save_page_dialog() {
    if (page_markup().isEmpty()) return;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString pdf = QStringLiteral("PDF (*.pdf)"), svg = QStringLiteral("SVG (*.svg)"),
                  png = QStringLiteral("PNG (*.png)");
    QString filter = pdf;
    QString path = QFileDialog::getSaveFileName(
        this, text_of(settings.mg_language, page_word::save_as),
        folder + QLatin1Char('/') + page_file_name() + QStringLiteral(".pdf"),
        pdf + QStringLiteral(";;") + svg + QStringLiteral(";;") + png, &filter);
    if (path.isEmpty()) return;
    // The name's own extension decides; without one, the chosen filter's.
    if (!platform::page_format_for(path))
        path += filter == svg ? QStringLiteral(".svg")
                              : (filter == png ? QStringLiteral(".png") : QStringLiteral(".pdf"));
    QString error;
    if (!save_page_as(path, &error))
        platform::show_notice(this, text_of(settings.mg_language, page_word::not_saved) +
                                        QStringLiteral(": ") + error);
}

void document_class::print_page_to(QPrinter& printer) {
    const QString markup = page_markup();
    if (markup.isEmpty()) return;
    platform::page_options o = page_export_options();
    // The dialog's grey-scale choice prints black on white; colour, the theme's colours.
    o.black_on_white = printer.colorMode() == QPrinter::GrayScale;
    printer.setDocName(o.title);
    platform::print_page(page_for(markup), printer, o);
}

void document_class::print_page_dialog() {
    if (page_markup().isEmpty()) return;
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(text_of(settings.mg_language, page_word::print));
    if (dialog.exec() == QDialog::Accepted) print_page_to(printer);
}

void document_class::update_page_actions() {
    if (!calculator.m_save_action) {
        // In the window's context menu (its actions) and on their keys while it has the focus.
        const auto action = [this](const char* name, const auto& key,
                                   void (document_class::*run)()) {
            auto* a = new QAction(this);
            a->setObjectName(QLatin1String(name));
            a->setShortcut(key);
            a->setShortcutVisibleInContextMenu(false);
            a->setShortcutContext(Qt::WindowShortcut);
            connect(a, &QAction::triggered, this, run);
            addAction(a);
            return a;
        };
        calculator.m_save_action =
            action("save_as", window_save_key, &document_class::save_page_dialog);
        calculator.m_print_action =
            action("print", window_print_key, &document_class::print_page_dialog);
        setContextMenuPolicy(Qt::ActionsContextMenu);
    }
    const bool any = !page_markup().isEmpty();
    // The key written into the text in the language's keycap names, as the window's other
    // entries are.
    for (auto [a, w, key] :
         {std::tuple{calculator.m_save_action.data(), page_word::save_as, window_save_key},
          std::tuple{calculator.m_print_action.data(), page_word::print, window_print_key}}) {
        const QString text = text_of(settings.mg_language, w) + QLatin1Char('\t') +
                             key_text(settings.mg_language, key);
        if (a->text() != text) a->setText(text);
    }
    calculator.m_save_action->setEnabled(any);
    calculator.m_print_action->setEnabled(any);
}

}  // namespace quotivo
