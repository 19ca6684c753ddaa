#pragma once
// A solution or history page as a file (PDF, SVG, PNG) or on paper, drawn as the result
// view draws it.
#include <QString>
#include <optional>

class QIODevice;
class QPrinter;

namespace quotivo::platform {

enum class page_format { pdf, svg, png };

// By the file name's extension, in any letter case; none for another.
std::optional<page_format> page_format_for(const QString& file_name);
// "pdf", "svg" or "png", as written after the dot.
QString extension_of(page_format f);

struct page_options {
    double png_scale = 2;         // device pixels per CSS px
    bool black_on_white = false;  // else the theme's colours, as on the screen
    int layout_width = 1024;      // CSS px the page is laid out in
    QString title;                // the document's title (PDF, SVG)
};

// Writes the page; false, and why, when it could not be written.
bool write_page(const QString& document, page_format f, QIODevice& out, const page_options& o,
                QString* error);
// Into the file at path, replaced whole or left as it was (never written through a link).
bool save_page(const QString& document, const QString& path, page_format f, const page_options& o,
               QString* error);
// On the printer's pages at its resolution, a CSS px a 96th of an inch, made smaller when the
// page is wider than the paper; a page that is too long goes on between lines.
void print_page(const QString& document, QPrinter& printer, const page_options& o);

}  // namespace quotivo::platform
