#pragma once
// Exact scaling of design geometry (1024 x 768, read as 768 x 1024 in portrait) to the screen.
#include <array>
#include <cstddef>

#include <QRect>

#include "core/fraction.hpp"

namespace quotivo {

// One geometry record in design units (scaled copies in the mgla_ tables).
struct scene_record {
    int x = 0, y = 0, width = 0, height = 0, font = 0;

    QRect rect() const { return QRect(x, y, width, height); }
};

// trunc(v * f) for an exact fraction f.
int scaled(int v, const fraction& f);
// a / b, reduced.
fraction ratio(int a, int b);

struct scale_factors {
    fraction horizontal, vertical, font;
};
// Width and height over the design sides of the orientation; the font factor is the
// mean of W / 1024 and H / 768 in both orientations.
scale_factors design_factors(int width, int height, int orientation);

// The smallest type any text is drawn in: 9 pixels on the design screen, growing with
// the font factor on larger screens and never below 9 on smaller ones. Where a text at
// this size is still too wide, it is condensed rather than made smaller.
constexpr int readable_font_px = 9;
int font_floor(int width, int height);

// One orientation's design table into its working table. A design width of -1 spans
// the screen with equal margins; a design y of -1 sits on the bottom edge. A font is
// never scaled below the floor.
template <std::size_t N>
void scale_scene(const std::array<scene_record, N>& design, std::array<scene_record, N>& out,
                 int width, int height, int orientation) {
    const scale_factors f = design_factors(width, height, orientation);
    const int floor = font_floor(width, height);
    for (std::size_t i = 0; i < N; ++i) {
        const scene_record& d = design[i];
        scene_record& r = out[i];
        r.x = scaled(d.x, f.horizontal);
        r.y = scaled(d.y, f.vertical);
        r.width = d.width == -1 ? width - 2 * r.x : scaled(d.width, f.horizontal);
        r.height = scaled(d.height, f.vertical);
        if (d.y == -1) r.y = height - r.height;
        r.font = scaled(d.font, f.font);
        if (d.font > 0 && r.font < floor) r.font = floor;
    }
}

}  // namespace quotivo
