#pragma once
// Where a rendered page puts its ink: every connected ink box, told apart into fraction
// bars (2 px rules) and glyphs, and how two renders of one page compare box by box.
#include <QImage>
#include <QRect>
#include <vector>

namespace quotivo::test {

enum class ink_kind { bar, glyph };

struct ink_box {
    ink_kind kind;
    QRect rect;
};

// 8-connected components of the pixels darker than the page's backgrounds. Boxes that
// touch the image's edge are left out: the other render may cut them elsewhere.
std::vector<ink_box> ink_boxes(const QImage& image);

struct comparison {
    int bars = 0, glyphs = 0;               // boxes in the reference
    int missing = 0, extra = 0;             // reference boxes without a partner, and the reverse
    double worst = 0;                       // largest edge offset of a matched pair, px
    QRect worst_ref, worst_other;           // that pair
    double pitch_ref = 0, pitch_other = 0;  // mean distance between rows of fractions, px
    int rows = 0;
    int pairs = 0;  // boxes matched one to one, and their mean offsets
    double mean_dx = 0, mean_dtop = 0, mean_dbottom = 0;
    QPoint aligned_by;  // the shift that put other's first box on reference's
};

// Aligns other's first box to reference's first box (bars first, if any), then pairs
// boxes of one kind by the smallest edge offset within reach px.
comparison compare(const std::vector<ink_box>& reference, const std::vector<ink_box>& other,
                   int reach = 12);

}  // namespace quotivo::test
