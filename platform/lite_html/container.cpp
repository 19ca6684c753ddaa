#include "container.hpp"

#include <el_anchor.h>
#include <el_body.h>
#include <el_div.h>
#include <el_font.h>
#include <el_para.h>
#include <el_td.h>
#include <html_tag.h>

#include <string_view>

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QRawFont>
#include <QStringList>
#include <QTextLayout>
#include <QTransform>
#include <algorithm>
#include <cmath>

#include "page_text.hpp"
#include "platform/text_format.hpp"

namespace quotivo::platform::lite_html {

struct container::font {
    QFont qfont;   // at layout size
    QFont hinted;  // the same hinted to whole pixels, for small type's glyphs
    int descent = 0;
    // Words shaped at layout size (fallback fonts included), their glyphs taken to the
    // painted size: scale and words as last drawn.
    double device_scale = 0;
    QHash<QString, QList<QGlyphRun>> words;
};

namespace {

// The space layout_text puts before each <br> has neither width nor ink, and no face of the
// pages' has it: Qt would look through the fallback fonts for it each time a font first
// meets one (about a millisecond a font, in the middle of a page's layout). Words are
// measured and drawn without it.
QString word_text(const litehtml::tchar_t* text) {
    QString word = QString::fromUtf8(text);
    word.remove(QChar(break_space));
    return word;
}

QPainter* painter_of(litehtml::uint_ptr hdc) { return reinterpret_cast<QPainter*>(hdc); }

QColor to_qcolor(const litehtml::web_color& c) { return QColor(c.red, c.green, c.blue, c.alpha); }

QRectF to_rect(const litehtml::position& p) { return QRectF(p.x, p.y, p.width, p.height); }

// A word shaped on one line, glyphs placed from the line's top.
QList<QGlyphRun> shaped(const QString& word, const QFont& font, double& ascent) {
    QTextLayout layout(word, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e9);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    ascent = line.ascent();
    // One run a font; Qt hands them back in an order that differs from one process to the
    // next (a hash of its font objects). Left to right, they are drawn alike in every one.
    QList<QGlyphRun> runs = layout.glyphRuns();
    const auto first_x = [](const QGlyphRun& r) {
        return r.positions().isEmpty() ? 0.0 : r.positions().front().x();
    };
    std::stable_sort(runs.begin(), runs.end(), [&](const QGlyphRun& a, const QGlyphRun& b) {
        if (first_x(a) != first_x(b)) return first_x(a) < first_x(b);
        return a.rawFont().familyName() < b.rawFont().familyName();
    });
    return runs;
}

// The face at the size its glyphs are painted at. Qt makes a font engine of its own for
// each such font, which rasterises its glyphs anew: made once a face and size for the
// process, each glyph is rasterised once, not again in every word of every page. Never
// destroyed: a font engine must not go after the font system at the program's exit.
QRawFont at_size(const QRawFont& face, double pixel_size) {
    static auto& sized = *new QHash<std::pair<QRawFont, double>, QRawFont>;
    const std::pair key(face, pixel_size);
    const auto hit = sized.constFind(key);
    if (hit != sized.constEnd()) return *hit;
    if (sized.size() >= 256) sized.clear();
    QRawFont raw = face;
    raw.setPixelSize(pixel_size);
    sized.insert(key, raw);
    return raw;
}

// The run of `faces` with the same glyphs from the same family as `run`, or null.
const QGlyphRun* same_glyphs(const QList<QGlyphRun>& faces, const QGlyphRun& run) {
    for (const QGlyphRun& face : faces)
        if (face.glyphIndexes() == run.glyphIndexes() &&
            face.rawFont().familyName() == run.rawFont().familyName())
            return &face;
    return nullptr;
}

// Family names fontconfig answers with a metric-compatible face, which the web engine
// takes; Qt would pick whatever it finds first. The embedded and Debian's free faces.
QString alias_for(const QString& lower) {
    static const QHash<QString, QString> aliases = {
        {QStringLiteral("helvetica"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("sans-serif"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("times"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("times new roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("serif"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("courier"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("courier new"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("monospace"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("tahoma"), QStringLiteral("DejaVu Sans")},
    };
    return aliases.value(lower);
}

// litehtml 0.6 puts an inline block's baseline as far above the bottom of its last line
// as the line reaches below its strut too little, where it should be that much more: an
// inline block whose line holds a taller inline block (a superscript with an operator box
// in it) sits about 4 px off. The baseline is taken from a text run of that line instead.
// Every element the container makes is one of these, which also places its lines' text
// and its superscripts as the web engine does.
template <class tag>
class true_baseline : public tag {
public:
    using tag::tag;
    // A browser raises a superscript by a third of its parent's font size and a pixel, and
    // lowers a subscript by a fifth and a pixel, in its 1/64 px: 6.33 and 4.19 px at 16.
    int get_base_line() override {
        const litehtml::vertical_align align = this->get_vertical_align();
        if (align != litehtml::va_super && align != litehtml::va_sub) return text_base_line();
        const auto parent = this->parent();
        const double size =
            (parent ? parent->get_font_size() : this->get_font_size()) / double(units_per_px);
        const double shift =
            std::floor((size / (align == litehtml::va_super ? 3 : 5) + 1) * 64) / 64;
        const int units = int(std::lround(shift * units_per_px));
        return text_base_line() + (align == litehtml::va_super ? -units : units);
    }

    // A line's text sits where the web engine puts it: of the leading (line height less the
    // font's height) it puts the half rounded down to whole pixels above, litehtml half of
    // it to a layout unit, so its text sat up to a pixel lower. litehtml's line takes its
    // baseline from the descent these metrics report, lifted here by the difference.
    litehtml::uint_ptr get_font(litehtml::font_metrics* fm) override {
        const litehtml::uint_ptr f = tag::get_font(fm);
        if (fm) {
            const int leading = this->line_height() - fm->height;
            const int above = int(std::floor(leading / 2.0 / units_per_px)) * units_per_px;
            fm->descent += leading - leading / 2 - above;
        }
        return f;
    }

private:
    int text_base_line() {
        if (this->is_replaced() || this->m_boxes.empty()) return tag::get_base_line();
        litehtml::box& line = *this->m_boxes.back();
        if (line.get_type() != litehtml::box_line) return tag::get_base_line();
        litehtml::elements_vector items;
        line.get_elements(items);
        for (const auto& item : items) {
            if (item->get_display() != litehtml::display_inline_text) continue;
            litehtml::font_metrics fm;
            item->get_font(&fm);
            return line.bottom() - (item->get_position().y + fm.ascent) +
                   this->content_margins_bottom();
        }
        return tag::get_base_line();
    }
};

}  // namespace

container::container() = default;
container::~container() = default;

void container::set_client_size(int width, int height) {
    width_ = width;
    height_ = height;
}

QString container::resolve_family(const QString& css_list) {
    static QHash<QString, QString> cache;
    const auto hit = cache.constFind(css_list);
    if (hit != cache.constEnd()) return *hit;
    QString chosen;
    for (QString name : css_list.split(QLatin1Char(','))) {
        name = name.trimmed();
        if (name.size() >= 2 &&
            (name.front() == QLatin1Char('"') || name.front() == QLatin1Char('\'')))
            name = name.mid(1, name.size() - 2);
        const QString alias = alias_for(name.toLower());
        if (!alias.isEmpty() && QFontDatabase::hasFamily(alias)) {
            chosen = alias;
            break;
        }
        if (!name.isEmpty() && QFontDatabase::hasFamily(name)) {
            chosen = name;
            break;
        }
    }
    if (chosen.isEmpty()) chosen = QStringLiteral("Liberation Sans");
    cache.insert(css_list, chosen);
    return chosen;
}

litehtml::uint_ptr container::create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                          litehtml::font_style italic, unsigned int decoration,
                                          litehtml::font_metrics* fm) {
    auto f = std::make_unique<font>();
    QFont& q = f->qfont;
    q.setFamily(resolve_family(QString::fromUtf8(faceName ? faceName : "")));
    q.setPixelSize(std::max(1, size));
    q.setWeight(QFont::Weight(std::clamp(weight, 100, 900)));
    q.setItalic(italic == litehtml::fontStyleItalic);
    q.setUnderline(decoration & litehtml::font_decoration_underline);
    q.setStrikeOut(decoration & litehtml::font_decoration_linethrough);
    q.setOverline(decoration & litehtml::font_decoration_overline);
    // Vertical hinting only, which leaves advances as designed: measured at layout size,
    // they scale; the glyphs painted at device size are hinted as the web engine's.
    q.setHintingPreference(QFont::PreferVerticalHinting);
    f->hinted = q;
    f->hinted.setHintingPreference(QFont::PreferFullHinting);

    const QFontMetricsF m(q);
    // The web engine rounds ascent and descent to whole CSS pixels each.
    const auto whole_px = [](double units) {
        return int(std::lround(units / units_per_px)) * units_per_px;
    };
    f->descent = whole_px(m.descent());
    if (fm) {
        fm->ascent = whole_px(m.ascent());
        fm->descent = f->descent;
        fm->height = fm->ascent + fm->descent;
        fm->x_height = int(std::lround(m.xHeight()));
        fm->draw_spaces = (decoration != litehtml::font_decoration_none);
    }
    fonts_.push_back(std::move(f));
    return reinterpret_cast<litehtml::uint_ptr>(fonts_.back().get());
}

void container::delete_font(litehtml::uint_ptr hFont) {
    auto* f = reinterpret_cast<font*>(hFont);
    std::erase_if(fonts_, [f](const std::unique_ptr<font>& p) { return p.get() == f; });
}

int container::text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) {
    auto* f = reinterpret_cast<font*>(hFont);
    if (!f || !text) return 0;
    // Rounded up, as the web engine sizes an inline block to its text: rounded to the
    // nearest, each box on a line came out a unit short of the web engine's.
    const double width = QFontMetricsF(f->qfont).horizontalAdvance(word_text(text));
    return int(std::ceil(width - 1e-3));
}

void container::draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text,
                          litehtml::uint_ptr hFont, litehtml::web_color color,
                          const litehtml::position& pos) {
    QPainter* p = painter_of(hdc);
    auto* f = reinterpret_cast<font*>(hFont);
    if (!p || !f || !text) return;
    // Glyphs are placed where the layout-size shaping puts them, to a fraction of a pixel,
    // and drawn from fonts of their painted size on a whole-pixel baseline: hinted as the
    // web engine hints them, not outlines scaled down from layout size.
    const QTransform t = p->worldTransform();
    const double scale = std::sqrt(t.m11() * t.m11() + t.m12() * t.m12());
    if (scale != f->device_scale) {
        f->words.clear();
        f->device_scale = scale;
    }
    const QString word = word_text(text);
    if (word.isEmpty()) return;
    auto it = f->words.find(word);
    if (it == f->words.end()) {
        if (f->words.size() > 4096) f->words.clear();
        double ascent = 0, unused = 0;
        QList<QGlyphRun> runs = shaped(word, f->qfont, ascent);
        // Where the page is drawn below its full size (a small phone), its small type is
        // drawn from the same faces hinted to whole pixels: its thin strokes are then solid
        // in their colour, not a paler blend short of the contrast the colour has. From
        // full size on the web engine's hinting is kept, which its strokes reach anyway.
        QList<QGlyphRun> faces;
        if (scale * units_per_px < 0.999 && f->qfont.pixelSize() * scale < large_text_px)
            faces = shaped(word, f->hinted, unused);
        // Matched by their glyphs, not their places in the lists: the hinted glyphs may
        // place a fallback font's run first where the other shaping has it second.
        const bool hinted = faces.size() == runs.size();
        for (QGlyphRun& run : runs) {
            const QGlyphRun* face = hinted ? same_glyphs(faces, run) : nullptr;
            const bool whole_px = face != nullptr;
            const QRawFont raw = whole_px ? face->rawFont() : run.rawFont();
            run.setRawFont(at_size(raw, raw.pixelSize() * scale));
            // Qt draws a glyph at its place rounded down to a quarter pixel, the web engine
            // at the nearest quarter: an eighth more here draws each where the web engine
            // does (else a glyph may sit a quarter pixel nearer the one before it and touch).
            const double nudge = whole_px ? 0.0 : 0.125;
            QList<QPointF> at = run.positions();
            for (QPointF& g : at) g = QPointF(g.x() * scale + nudge, (g.y() - ascent) * scale);
            run.setPositions(at);
        }
        it = f->words.insert(word, runs);
    }
    QPointF origin = t.map(QPointF(pos.x, pos.bottom() - f->descent));
    origin.setY(std::round(origin.y()));
    p->save();
    p->resetTransform();
    p->setPen(to_qcolor(color));
    for (const QGlyphRun& run : *it) p->drawGlyphRun(origin, run);
    p->restore();
}

// Style sheets reach litehtml in layout units already (see page_text); this is only
// for the points litehtml itself may use.
int container::pt_to_px(int pt) const { return int(std::lround(pt * 4.0 / 3.0 * units_per_px)); }

int container::get_default_font_size() const { return 16 * units_per_px; }

const litehtml::tchar_t* container::get_default_font_name() const { return "Liberation Sans"; }

void container::draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) {
    QPainter* p = painter_of(hdc);
    if (!p) return;
    p->setPen(Qt::NoPen);
    p->setBrush(to_qcolor(marker.color));
    p->drawEllipse(to_rect(marker.pos));
}

// No images and no outside style sheets: nothing is ever fetched.
void container::load_image(const litehtml::tchar_t*, const litehtml::tchar_t*, bool) {}
void container::get_image_size(const litehtml::tchar_t*, const litehtml::tchar_t*,
                               litehtml::size& sz) {
    sz.width = sz.height = 0;
}
void container::import_css(litehtml::tstring& text, const litehtml::tstring&, litehtml::tstring&) {
    text.clear();
}

void container::draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) {
    QPainter* p = painter_of(hdc);
    if (!p || bg.color.alpha == 0) return;
    // The root's background is the canvas's: it covers the whole view.
    const QRectF r = bg.is_root ? p->worldTransform().inverted().mapRect(QRectF(p->viewport()))
                                : to_rect(bg.clip_box);
    if (bg.is_root) canvas_ = to_qcolor(bg.color);
    p->fillRect(r, to_qcolor(bg.color));
}

void container::draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& b,
                             const litehtml::position& at, bool) {
    QPainter* p = painter_of(hdc);
    if (!p) return;
    // As a browser draws them: each border a whole number of device pixels thick, at least
    // one, rounded down (a 2 px fraction bar is 1 px at a zoom of 0.75, not a blur of 1.5),
    // its edges on device pixels.
    const QTransform t = p->worldTransform();
    const auto device = [&t](double x, double y) { return t.map(QPointF(x, y)); };
    const auto thick = [&t](int width, bool horizontal) {
        const double scale = horizontal ? std::abs(t.m22()) : std::abs(t.m11());
        return std::max(1, int(std::floor(width * scale + 1e-6)));
    };
    const QPointF tl = device(at.x, at.y), br = device(at.right(), at.bottom());
    const int left = int(std::lround(tl.x())), top = int(std::lround(tl.y()));
    const int right = int(std::lround(br.x())), bottom = int(std::lround(br.y()));
    p->save();
    p->resetTransform();
    const auto side = [p](const litehtml::border& s, const QRect& r) {
        if (s.width <= 0 || s.style == litehtml::border_style_none ||
            s.style == litehtml::border_style_hidden)
            return;
        p->fillRect(r, to_qcolor(s.color));
    };
    if (b.top.width > 0) side(b.top, QRect(left, top, right - left, thick(b.top.width, true)));
    if (b.bottom.width > 0) {
        const int h = thick(b.bottom.width, true);
        side(b.bottom, QRect(left, bottom - h, right - left, h));
    }
    if (b.left.width > 0) side(b.left, QRect(left, top, thick(b.left.width, false), bottom - top));
    if (b.right.width > 0) {
        const int w = thick(b.right.width, false);
        side(b.right, QRect(right - w, top, w, bottom - top));
    }
    p->restore();
}

void container::set_caption(const litehtml::tchar_t*) {}
void container::set_base_url(const litehtml::tchar_t*) {}
void container::link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) {}
void container::on_anchor_click(const litehtml::tchar_t*, const litehtml::element::ptr&) {}
void container::set_cursor(const litehtml::tchar_t*) {}

void container::transform_text(litehtml::tstring& text, litehtml::text_transform tt) {
    QString s = QString::fromUtf8(text.c_str());
    switch (tt) {
    case litehtml::text_transform_uppercase:
        s = s.toUpper();
        break;
    case litehtml::text_transform_lowercase:
        s = s.toLower();
        break;
    case litehtml::text_transform_capitalize:
        if (!s.isEmpty()) s[0] = s[0].toUpper();
        break;
    default:
        break;
    }
    text = s.toStdString();
}

// The pages use no overflow clipping; nothing to clip.
void container::set_clip(const litehtml::position&, const litehtml::border_radiuses&, bool, bool) {}
void container::del_clip() {}

void container::get_client_rect(litehtml::position& client) const {
    client = litehtml::position(0, 0, width_, height_);
}

std::shared_ptr<litehtml::element> container::create_element(
    const litehtml::tchar_t* tag_name, const litehtml::string_map&,
    const std::shared_ptr<litehtml::document>& doc) {
    // Every element that holds text or may be an inline block, so that its lines and its
    // baseline are the web engine's; litehtml makes the others (images, tables, rows, <br>,
    // the head's elements) itself.
    const std::string_view tag = tag_name ? tag_name : "";
    if (tag == "div") return std::make_shared<true_baseline<litehtml::el_div>>(doc);
    if (tag == "p") return std::make_shared<true_baseline<litehtml::el_para>>(doc);
    if (tag == "body") return std::make_shared<true_baseline<litehtml::el_body>>(doc);
    if (tag == "font") return std::make_shared<true_baseline<litehtml::el_font>>(doc);
    if (tag == "a") return std::make_shared<true_baseline<litehtml::el_anchor>>(doc);
    if (tag == "td" || tag == "th") return std::make_shared<true_baseline<litehtml::el_td>>(doc);
    static const std::string_view litehtml_own[] = {"br",    "img",    "table", "tr",  "style",
                                                    "title", "script", "link",  "base"};
    if (std::find(std::begin(litehtml_own), std::end(litehtml_own), tag) == std::end(litehtml_own))
        return std::make_shared<true_baseline<litehtml::html_tag>>(doc);
    return nullptr;
}

void container::get_media_features(litehtml::media_features& media) const {
    media.type = litehtml::media_type_screen;
    media.width = media.device_width = width_ / units_per_px;
    media.height = media.device_height = height_ / units_per_px;
    media.color = 8;
    media.monochrome = 0;
    media.color_index = 256;
    media.resolution = 96;
}

void container::get_language(litehtml::tstring& language, litehtml::tstring& culture) const {
    language = "en";
    culture.clear();
}

}  // namespace quotivo::platform::lite_html
