/*
 * Lays a page out once with litehtml, finds where its ink lies, and paints bands of it at a chosen
 * scale. The constructor renders the document, then draws it without a painter while the container
 * is measuring, so text and borders leave boxes instead of marks. Those boxes become the page's
 * size and the merged rows that break_before searches for a cut. Positions are layout units
 * towards litehtml and CSS px towards the caller, units_per_px apart.
 */
#include "page_picture.hpp"

#include <litehtml.h>

#include <QFont>
#include <QPainter>
#include <QRectF>
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "container.hpp"
#include "page_text.hpp"

namespace quotivo::platform::lite_html {

namespace {
constexpr double body_margin = 10;  // CSS px, the body's own margin
}

// The view's container, which also measures where the ink goes (a pass without a painter),
// draws in black on white when asked, and lays the words' text over their glyphs.
class page_picture::painter_container : public container {
public:
    explicit painter_container(const picture_options& o) : options_(o) {}

    std::vector<QRectF> ink;  // layout units
    // True only during the constructor's drawing pass, when hdc is 0 and the overrides below that
    // test it return before using a painter.
    bool measuring = false;

    litehtml::uint_ptr create_font(const litehtml::tchar_t* face, int size, int weight,
                                   litehtml::font_style italic, unsigned int decoration,
                                   litehtml::font_metrics* fm) override {
        // Stands in when the caller passes no metrics, since the text layer needs the descent
        // either way.
        litehtml::font_metrics m;
        const litehtml::uint_ptr h =
            container::create_font(face, size, weight, italic, decoration, fm ? fm : &m);
        if (options_.text_layer) {
            QFont f(resolve_family(QString::fromUtf8(face ? face : "")));
            f.setPixelSize(std::max(1, size));
            f.setWeight(QFont::Weight(std::clamp(weight, 100, 900)));
            f.setItalic(italic == litehtml::fontStyleItalic);
            text_fonts_[h] = {f, (fm ? fm : &m)->descent};
        }
        return h;
    }
    void delete_font(litehtml::uint_ptr h) override {
        text_fonts_.erase(h);
        container::delete_font(h);
    }

    void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr font,
                   litehtml::web_color color, const litehtml::position& pos) override {
        if (measuring) {
            // Line breaks come as empty runs, blanks as blank ones: neither is ink.
            if (text && pos.width > 0 && !QString::fromUtf8(text).trimmed().isEmpty())
                ink.emplace_back(pos.x, pos.y, pos.width, pos.height);
            return;
        }
        if (options_.colours == page_colours::black_on_white) color = litehtml::web_color(0, 0, 0);
        container::draw_text(hdc, text, font, color, pos);
        // The map is filled only when text_layer is set, so without it the lookup fails and the
        // glyphs stand alone.
        const auto f = text_fonts_.find(font);
        auto* p = reinterpret_cast<QPainter*>(hdc);
        if (f == text_fonts_.end() || !p || !text) return;
        p->save();
        p->setFont(f->second.font);
        p->setPen(QColor(0, 0, 0, 0));
        // drawText takes the baseline, not the top: a box from 0 to 1216 with a descent of 256
        // puts it at 960.
        p->drawText(QPointF(pos.x, pos.bottom() - f->second.descent), QString::fromUtf8(text));
        p->restore();
    }

    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override {
        // Backgrounds are not ink: a coloured block wider than its text does not enlarge the page.
        if (measuring || options_.colours == page_colours::black_on_white) return;
        container::draw_background(hdc, bg);
    }

    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& b,
                      const litehtml::position& at, bool root) override {
        if (measuring) {
            const auto shown = [](const litehtml::border& s) {
                return s.width > 0 && s.style != litehtml::border_style_none &&
                       s.style != litehtml::border_style_hidden;
            };
            // One visible side is enough to count the whole box, so a break never cuts through a
            // bordered block.
            const bool any = shown(b.top) || shown(b.bottom) || shown(b.left) || shown(b.right);
            if (any) ink.emplace_back(at.x, at.y, at.width, at.height);
            return;
        }
        if (options_.colours == page_colours::black_on_white) {
            litehtml::borders black = b;
            for (litehtml::border* s : {&black.top, &black.bottom, &black.left, &black.right})
                s->color = litehtml::web_color(0, 0, 0);
            return container::draw_borders(hdc, black, at, root);
        }
        container::draw_borders(hdc, b, at, root);
    }

private:
    struct text_font {
        QFont font;
        int descent = 0;
    };
    picture_options options_;
    // Keyed by the handle create_font returned; an entry goes when its font is deleted.
    std::unordered_map<litehtml::uint_ptr, text_font> text_fonts_;
};

page_picture::page_picture(const QString& document, const picture_options& options)
    : container_(std::make_unique<painter_container>(options)) {
    if (document.isEmpty()) return;
    const QByteArray utf8 = layout_text(document).toUtf8();
    doc_ = litehtml::document::createFromUTF8(utf8.constData(), container_.get(), master_context());
    // An early return leaves size_ invalid and rows_ empty: paint then draws nothing and
    // break_before returns its limit.
    if (!doc_) return;
    const int width = std::max(1, options.layout_width) * units_per_px;
    container_->set_client_size(width, 768 * units_per_px);
    doc_->render(width);

    container_->measuring = true;
    // The clip spans the whole laid-out page, so that lines far below the client height are
    // measured too.
    litehtml::position all(0, 0, doc_->width(), doc_->height());
    doc_->draw(0, 0, 0, &all);
    container_->measuring = false;

    double right = 0, bottom = 0;
    std::vector<std::pair<double, double>> spans;
    for (const QRectF& r : container_->ink) {
        const QRectF css(r.x() / units_per_px, r.y() / units_per_px, r.width() / units_per_px,
                         r.height() / units_per_px);
        right = std::max(right, css.right());
        bottom = std::max(bottom, css.bottom());
        spans.emplace_back(css.top(), css.bottom());
    }
    container_->ink.clear();
    // Sorted by top, each span need only be compared with the last row. After 10 to 30, a span
    // from 31 to 45 extends that row to 45, while one starting at 32 opens a new row.
    std::sort(spans.begin(), spans.end());
    // A numerator and its denominator may leave a sliver between them: one line still.
    constexpr double same_line = 2;  // CSS px
    for (const auto& s : spans) {
        if (!rows_.empty() && s.first < rows_.back().second + same_line)
            rows_.back().second = std::max(rows_.back().second, s.second);
        else rows_.push_back(s);
    }
    // Ink is measured from the page's origin, so the left and top margins are already in it and
    // only the right and bottom ones are added. A page without ink comes out 10 by 10.
    size_ = QSizeF(std::ceil(right + body_margin), std::ceil(bottom + body_margin));
}

// Defined here, where painter_container is complete. Members are destroyed in reverse order, so
// doc_ lets go of its fonts while container_ still exists.
page_picture::~page_picture() = default;

void page_picture::paint(QPainter& p, double scale, double top, double bottom) const {
    if (!doc_ || size_.isEmpty()) return;
    if (bottom <= top) bottom = size_.height();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // Set before scaling, so it is in the caller's units: a band from 100 to 400 at scale 2 is 600
    // high.
    p.setClipRect(QRectF(0, 0, size_.width() * scale, (bottom - top) * scale));
    p.scale(scale / units_per_px, scale / units_per_px);
    p.translate(0, -top * units_per_px);
    // In page coordinates, as litehtml compares it with element positions. The extra unit makes up
    // for rounding the top down.
    litehtml::position clip(0, int(std::floor(top * units_per_px)),
                            int(std::ceil(size_.width() * units_per_px)),
                            int(std::ceil((bottom - top) * units_per_px)) + 1);
    doc_->draw(reinterpret_cast<litehtml::uint_ptr>(&p), 0, 0, &clip);
    p.restore();
}

// With rows 10 to 30 and 40 to 60 and a limit of 50, the cut falls at 40. If from is already 40,
// moving up would gain nothing, so the cut stays at 50 and goes through the row.
double page_picture::break_before(double from, double limit) const {
    double best = limit;
    for (const auto& [a, b] : rows_) {
        if (a >= limit) break;
        if (b > limit) {
            // This line crosses the limit: cut above it, if anything is left on the page.
            if (a > from) best = a;
            break;
        }
    }
    return best;
}

}  // namespace quotivo::platform::lite_html
