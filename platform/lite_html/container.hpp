#pragma once
// litehtml's drawing and font services on QPainter. litehtml keeps every length as a whole
// number, so it works in layout units of 1/units_per_px CSS pixel, the web engine's own
// unit: fractional line heights (1.3 of 16 px) come out as the web engine's, and a word's
// width is off by at most 1/64 px, where whole pixels would lose 0.8 px per history line
// and a pixel every few words.
#include <litehtml.h>

#include <QColor>
#include <QFont>
#include <QRect>
#include <memory>
#include <vector>

class QPainter;

namespace quotivo::platform::lite_html {

inline constexpr int units_per_px = 64;

class container : public litehtml::document_container {
public:
    container();
    ~container();

    // The area litehtml lays out in, in layout units (the viewport's CSS width).
    void set_client_size(int width, int height);

    litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                   litehtml::font_style italic, unsigned int decoration,
                                   litehtml::font_metrics* fm) override;
    void delete_font(litehtml::uint_ptr hFont) override;
    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) override;
    void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                   litehtml::web_color color, const litehtml::position& pos) override;
    int pt_to_px(int pt) const override;
    int get_default_font_size() const override;
    const litehtml::tchar_t* get_default_font_name() const override;
    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;
    void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                    bool redraw_on_ready) override;
    void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                        litehtml::size& sz) override;
    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override;
    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders,
                      const litehtml::position& draw_pos, bool root) override;
    void set_caption(const litehtml::tchar_t* caption) override;
    void set_base_url(const litehtml::tchar_t* base_url) override;
    void link(const std::shared_ptr<litehtml::document>& doc,
              const litehtml::element::ptr& el) override;
    void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr& el) override;
    void set_cursor(const litehtml::tchar_t* cursor) override;
    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override;
    void import_css(litehtml::tstring& text, const litehtml::tstring& url,
                    litehtml::tstring& baseurl) override;
    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses& bdr_radius,
                  bool valid_x, bool valid_y) override;
    void del_clip() override;
    void get_client_rect(litehtml::position& client) const override;
    std::shared_ptr<litehtml::element> create_element(
        const litehtml::tchar_t* tag_name, const litehtml::string_map& attributes,
        const std::shared_ptr<litehtml::document>& doc) override;
    void get_media_features(litehtml::media_features& media) const override;
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;

    // The family a CSS family list resolves to, as the web engine resolves it on this system.
    static QString resolve_family(const QString& css_list);

    // The canvas's colour as last painted (the root's background), white before.
    QColor canvas() const { return canvas_; }

private:
    struct font;
    std::vector<std::unique_ptr<font>> fonts_;
    int width_ = 0;
    int height_ = 0;
    QColor canvas_ = Qt::white;
};

}  // namespace quotivo::platform::lite_html
