#pragma once
// One page laid out by litehtml as the view lays it out, painted at any scale onto any
// QPainter device: files (PDF, SVG, PNG) and printers. Its size is the part the page's ink
// takes, with the body's margin around it: the empty lines at the page's end and the
// wrapper's second width stay out.
#include <QSizeF>
#include <QString>
#include <memory>
#include <vector>
#include "platform/lite_html/litehtml_fwd.hpp"

namespace quotivo::platform::lite_html {

enum class page_colours {
    theme,           // as on the screen
    black_on_white,  // every text and rule black, no backgrounds
};

struct picture_options {
    page_colours colours = page_colours::theme;
    // Each word also as text, transparent, over its glyphs: SVG keeps glyphs as outlines.
    bool text_layer = false;
    int layout_width = 1024;  // CSS px the page is laid out in (the result view's width)
};

class page_picture {
public:
    explicit page_picture(const QString& document, const picture_options& options = {});
    ~page_picture();
    page_picture(const page_picture&) = delete;
    page_picture& operator=(const page_picture&) = delete;

    // CSS px.
    QSizeF size() const { return size_; }
    // Paints the band from `top` to `bottom` (CSS px) of the page at `scale` device units per
    // CSS px, the band's top at the painter's origin; bottom <= top paints to the page's end.
    void paint(QPainter& p, double scale, double top = 0, double bottom = 0) const;
    // The lowest place above or at `limit` where the page can be cut without cutting through
    // a line of ink; `limit` itself when a line is taller than the space from `from`.
    double break_before(double from, double limit) const;

private:
    class painter_container;
    std::unique_ptr<painter_container> container_;
    std::shared_ptr<litehtml::document> doc_;
    QSizeF size_;
    std::vector<std::pair<double, double>> rows_;  // vertical extents of ink, merged, CSS px
};

}  // namespace quotivo::platform::lite_html
