// Save as and Print on the real application object: the page shown goes to the file or the
// printer, named from the expression, from the window's menu and from Ctrl+S and Ctrl+P.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QImage>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include "../settings_screen/settings_support.hpp"

namespace quotivo::test {
namespace {

// Has the pdftotext program write to standard output, which "-" asks for, and returns that as
// text. The wait comes before the read so that the output is complete. If the program cannot be
// started the text is empty, and checks for a word in it fail.
QString pdf_text(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Follows one page from nothing to save, through the three formats, to a refused format and then
// to the history page. The saved files are opened again and judged by their contents.
TEST(PageFiles, SaveAsWritesThePageShownInTheFormatOfItsName) {
    running_app app(1024, 768);
    document_class* d = app.doc();
    app.run({"dump"});
    d = app.doc();
    ASSERT_TRUE(d->state().calculator.m_save_action);
    EXPECT_FALSE(
        d->state().calculator.m_save_action->isEnabled());  // nothing solved, nothing to save
    EXPECT_FALSE(d->state().calculator.m_print_action->isEnabled());
    QTemporaryDir dir;
    // Calls the save directly, past the disabled menu entry, to show that the method itself also
    // refuses when no page is shown.
    EXPECT_FALSE(d->save_page_as(dir.filePath(QStringLiteral("none.pdf"))));

    app.run({"key ="});
    EXPECT_TRUE(d->state().calculator.m_save_action->isEnabled());
    EXPECT_TRUE(d->state().calculator.m_print_action->isEnabled());
    // The name carries the expression with "_" where a fraction has its slash, since a slash would
    // be read as a folder separator: 4/5 becomes 4_5.
    EXPECT_EQ(d->page_file_name(), QStringLiteral("Quotivo -1 4_5 + 3_4 - 1_2"));
    // "SVG" is in capitals on purpose of coverage: the format has to be recognised whatever the
    // case of the extension.
    for (const char* ext : {"pdf", "SVG", "png"}) {
        const QString path = dir.filePath(QStringLiteral("page.") + QLatin1String(ext));
        QString error;
        EXPECT_TRUE(d->save_page_as(path, &error)) << ext << ": " << error.toStdString();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << ext;
        const QByteArray head = f.read(8);
        // The opening bytes tell the real format apart from the file's name. Both "pdf" and "png"
        // begin with p, so the second letter decides between them.
        EXPECT_TRUE(head.startsWith(ext[0] == 'p' && ext[1] == 'd' ? "%PDF"
                                    : ext[0] == 'S'                ? "<?xml"
                                                                   : "\x89PNG"))
            << ext;
    }
    // "LCM" stands in the worked solution and not on the history page, so finding it here and
    // missing it below tells the two pages apart.
    EXPECT_TRUE(pdf_text(dir.filePath(QStringLiteral("page.pdf"))).contains(QStringLiteral("LCM")));
    // PNG at twice what the screen shows: the page at the view's zoom, times two.
    const QImage png(dir.filePath(QStringLiteral("page.png")));
    const double zoom = d->state().calculator.result_webview->zoom();
    EXPECT_GT(png.width(), int(2 * zoom * 200));
    // The resolution is stored in dots per metre, and an inch is 0.0254 m. At zoom 1 this is 192
    // dots per inch, or about 7559 per metre; the tolerance of 2 allows for rounding to whole
    // numbers.
    EXPECT_NEAR(png.dotsPerMeterX(), 96 * 2 * zoom / 0.0254, 2);
    QString error;
    // An extension outside the three formats must give false and also a reason, which the caller
    // can show.
    EXPECT_FALSE(d->save_page_as(dir.filePath(QStringLiteral("page.jpeg")), &error));
    EXPECT_FALSE(error.isEmpty());

    // The history page, when it is the one shown.
    app.run({"tap btn_history"});
    EXPECT_EQ(d->page_file_name(), QStringLiteral("Quotivo history"));
    ASSERT_TRUE(d->save_page_as(dir.filePath(QStringLiteral("history.pdf"))));
    const QString text = pdf_text(dir.filePath(QStringLiteral("history.pdf")));
    // The example comes to -36/20 + 15/20 - 10/20 = -31/20, or -1 11/20, so "11" is the numerator
    // of the result on the history line.
    EXPECT_TRUE(text.contains(QStringLiteral("11"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("LCM")));  // not the solution
}

// Ctrl+S opens the file dialog, Ctrl+P the print dialog, each named in the language in use;
// the menu's entries are the same actions.
TEST(PageFiles, KeysAndMenuOpenTheDialogs) {
    // Both keys are pressed for real, and a timer plays the user who looks at the dialog and
    // cancels it.
    running_app app(1024, 768);
    app.run({"key ="});
    document_class* d = app.doc();
    EXPECT_TRUE(d->actions().contains(d->state().calculator.m_save_action.data()));
    EXPECT_TRUE(d->actions().contains(d->state().calculator.m_print_action.data()));
    // With this policy Qt builds the context menu from the widget's own actions, so the two checks
    // above also prove what the menu contains.
    EXPECT_EQ(d->contextMenuPolicy(), Qt::ActionsContextMenu);
    struct dialog_case {
        const char* keys;
        QString title;
        bool file_dialog;
    };
    for (const dialog_case& c : {dialog_case{"Ctrl+S", QStringLiteral("Save as…"), true},
                                 dialog_case{"Ctrl+P", QStringLiteral("Print…"), false}}) {
        SCOPED_TRACE(c.keys);
        // Reset for each case, so that the title and kind seen for Ctrl+S cannot pass for those of
        // Ctrl+P.
        QString seen_title;
        bool seen_kind = false;
        QTimer closer;
        // A modal dialog runs its own event loop, and the key press does not return until it
        // closes. The timer fires inside that loop, notes the title and kind, and rejects the
        // dialog so that nothing is saved or printed.
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                seen_title = w->windowTitle();
                seen_kind = c.file_dialog ? qobject_cast<QFileDialog*>(w) != nullptr
                                          : qobject_cast<QPrintDialog*>(w) != nullptr;
                w->reject();
            }
        });
        // The timer repeats, because the dialog may not be open yet at the first tick; until then
        // the cast gives null and the tick does nothing.
        closer.start(20);
        QApplication::setActiveWindow(d);  // as it is again once the last dialog went
        app.run({QStringLiteral("press ") + QLatin1String(c.keys)});
        closer.stop();
        EXPECT_EQ(seen_title, c.title);
        EXPECT_TRUE(seen_kind);
    }
    app.run({"tap btn_info"});
    EXPECT_FALSE(
        d->state().calculator.m_save_action->isEnabled());  // the settings screen shows no page
    EXPECT_FALSE(d->state().calculator.m_print_action->isEnabled());
    app.run({"tap btn_settings", "choose btn_language 3", "tap btn_ok"});
    EXPECT_TRUE(d->state().calculator.m_save_action->isEnabled());  // back to the solution
    // German keycaps say Strg for Ctrl.
    EXPECT_EQ(d->state().calculator.m_save_action->text(),
              QStringLiteral("Speichern unter…\tStrg+S"));
    EXPECT_EQ(d->state().calculator.m_print_action->text(), QStringLiteral("Drucken…\tStrg+P"));
}

// Prints the same solution twice into a PDF, then checks the words through pdftotext and the
// colours through a rendered picture.
TEST(PageFiles, PrintGoesToAPdfPrinterInColourOrGrey) {
    running_app app(1024, 768);
    app.run({"key ="});
    for (const bool grey : {false, true}) {
        SCOPED_TRACE(grey ? "grey" : "colour");
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("print.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        // Writing to a PDF file lets the test run without a printer being installed.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setColorMode(grey ? QPrinter::GrayScale : QPrinter::Color);
        app.doc()->print_page_to(printer);
        const QString text = pdf_text(pdf);
        EXPECT_TRUE(text.contains(QStringLiteral("LCM"))) << text.toStdString();
        QProcess p;
        // Draws the pages at 30 dots per inch, which is enough to find colour and keeps the
        // pictures small. The program adds the page number to the given prefix, hence
        // "sheet-1.png" below.
        p.start(QStringLiteral("pdftoppm"),
                {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("30"), pdf,
                 dir.filePath(QStringLiteral("sheet"))});
        p.waitForFinished(60000);
        const QImage sheet = QImage(dir.filePath(QStringLiteral("sheet-1.png")))
                                 .convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(sheet.isNull());
        bool coloured = false;
        // The scan stops at the first coloured pixel. A grey pixel has equal red, green and blue,
        // so the smoothed edges of black letters do not count as colour.
        for (int y = 0; y < sheet.height() && !coloured; ++y)
            for (int x = 0; x < sheet.width() && !coloured; ++x) {
                const QRgb px = sheet.pixel(x, y);
                coloured = qRed(px) != qGreen(px) || qGreen(px) != qBlue(px);
            }
        EXPECT_EQ(coloured, !grey);  // the theme's accent, or black on white
    }
}

}  // namespace
}  // namespace quotivo::test
