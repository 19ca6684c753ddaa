/*
 * Finds the dark shapes of a rendered page as bounding boxes and measures how far the boxes of two
 * renders lie apart. ink_boxes floods the thresholded image and sorts what it finds; compare takes
 * two such lists, derives one shift from an anchor box in each, and matches boxes in three passes
 * from strict to loose. The passes share the used flags, so a box counts in one match at most. The
 * order of the lists matters, because it decides which box becomes the anchor.
 */
#include "ink.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace quotivo::test {

namespace {

// Backgrounds are #fbfbfb and #f0f0f0; the lightest ink is a theme's accent (gray 119 to
// 130) and the antialiased rim of its strokes.
bool is_ink(QRgb c) { return qGray(c) < 180; }

// The second width test only bites at height 3, where a bar must be 15 px wide; at 1 or 2 px the
// floor of 14 decides. A shorter dash stays a glyph.
bool is_bar(const QRect& r) {
    return r.height() <= 3 && r.width() >= 14 && r.width() >= 5 * r.height();
}

// The largest of the four edge differences, so a box that grows on one side counts even if its
// corner holds still: 10..19 against 10..22 gives 3. Only b is moved by the shift.
int edge_offset(const QRect& a, const QRect& b, QPoint shift) {
    const QRect m = b.translated(shift);
    return std::max({std::abs(a.left() - m.left()), std::abs(a.right() - m.right()),
                     std::abs(a.top() - m.top()), std::abs(a.bottom() - m.bottom())});
}

// Rows of stacked fractions: bars whose tops lie within a few pixels of each other.
std::vector<int> row_tops(const std::vector<ink_box>& boxes) {
    std::vector<int> tops;
    for (const auto& b : boxes)
        if (b.kind == ink_kind::bar) tops.push_back(b.rect.top());
    std::sort(tops.begin(), tops.end());
    std::vector<int> rows;
    // The distance is taken from the row's first top, not from the previous bar, so a slow drift
    // cannot chain rows together: tops 10, 14, 18 give rows 10 and 18.
    for (int t : tops)
        if (rows.empty() || t - rows.back() > 6) rows.push_back(t);
    return rows;
}

}  // namespace

std::vector<ink_box> ink_boxes(const QImage& source) {
    const QImage img = source.convertToFormat(QImage::Format_RGB32);
    const int w = img.width(), h = img.height();
    // 0 stands for background or a pixel not reached yet, any other value for the shape that owns
    // it. A null image gives an empty vector and no boxes.
    std::vector<int> label(size_t(w) * h, 0);
    std::vector<ink_box> out;
    std::vector<QPoint> stack;
    int next = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (label[size_t(y) * w + x] || !is_ink(img.pixel(x, y))) continue;
            ++next;
            int x0 = x, x1 = x, y0 = y, y1 = y;
            stack.assign(1, QPoint(x, y));
            // Pixels are labelled when pushed, not when popped, so each enters the stack once.
            label[size_t(y) * w + x] = next;
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                x0 = std::min(x0, p.x());
                x1 = std::max(x1, p.x());
                y0 = std::min(y0, p.y());
                y1 = std::max(y1, p.y());
                for (const QPoint d :
                     {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1), QPoint(1, 1),
                      QPoint(-1, 1), QPoint(1, -1), QPoint(-1, -1)}) {
                    const int nx = p.x() + d.x(), ny = p.y() + d.y();
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    int& l = label[size_t(ny) * w + nx];
                    if (l || !is_ink(img.pixel(nx, ny))) continue;
                    l = next;
                    stack.emplace_back(nx, ny);
                }
            }
            // Tested only after the whole shape is flooded: its pixels keep their label, and the
            // scan does not pick up the rest of a cut shape as a new one.
            if (x0 == 0 || y0 == 0 || x1 == w - 1 || y1 == h - 1) continue;
            // Both corners are inclusive: x from 4 to 17 is a width of 14, just enough for a bar.
            const QRect r(QPoint(x0, y0), QPoint(x1, y1));
            out.push_back({is_bar(r) ? ink_kind::bar : ink_kind::glyph, r});
        }
    }
    // Reading order: rows of text from the top, left to right in a row.
    std::sort(out.begin(), out.end(), [](const ink_box& a, const ink_box& b) {
        if (std::abs(a.rect.center().y() - b.rect.center().y()) > 6)
            return a.rect.center().y() < b.rect.center().y();
        return a.rect.left() < b.rect.left();
    });
    return out;
}

// With an empty list on either side nothing pairs, the shift stays zero and the other list's boxes
// all end up as missing or extra.
comparison compare(const std::vector<ink_box>& ref, const std::vector<ink_box>& other, int reach) {
    comparison c;
    for (const auto& b : ref) (b.kind == ink_kind::bar ? c.bars : c.glyphs)++;
    const auto first = [](const std::vector<ink_box>& v) -> const ink_box* {
        for (const auto& b : v)
            if (b.kind == ink_kind::bar) return &b;
        return v.empty() ? nullptr : &v.front();
    };
    const ink_box* fr = first(ref);
    const ink_box* fo = first(other);
    QPoint shift;
    // Anchors of different kinds, as when one render has no bars, say nothing about a common
    // offset, so the shift stays (0, 0). Anchors at (12, 30) and (10, 27) give (2, 3), which is
    // added to other's boxes.
    if (fr && fo && fr->kind == fo->kind) shift = fr->rect.topLeft() - fo->rect.topLeft();
    c.aligned_by = shift;

    std::vector<bool> used_r(ref.size()), used_o(other.size());
    int matched_r = 0, matched_o = 0;
    const auto note = [&](int offset, const QRect& r, const QRect& o) {
        // With >= even a first match at offset 0 records its rectangles; on a tie the later match
        // wins.
        if (offset >= c.worst) {
            c.worst = offset;
            c.worst_ref = r;
            c.worst_other = o;
        }
    };
    struct pair {
        int offset;
        size_t r, o;
    };
    // One to one, closest first, up to `limit`.
    const auto one_to_one = [&](int limit) {
        std::vector<pair> pairs;
        for (size_t i = 0; i < ref.size(); ++i) {
            if (used_r[i]) continue;
            for (size_t j = 0; j < other.size(); ++j) {
                if (used_o[j] || ref[i].kind != other[j].kind) continue;
                const QRect m = other[j].rect.translated(shift);
                // Edges within the limit imply a centre within it, so this only skips pairs that
                // the edge test would refuse anyway.
                if (std::abs(m.center().y() - ref[i].rect.center().y()) > limit ||
                    std::abs(m.center().x() - ref[i].rect.center().x()) > limit)
                    continue;
                const int d = edge_offset(ref[i].rect, other[j].rect, shift);
                if (d <= limit) pairs.push_back({d, i, j});
            }
        }
        // Stable, so equal offsets keep the order of ref, then other.
        std::stable_sort(pairs.begin(), pairs.end(),
                         [](const pair& a, const pair& b) { return a.offset < b.offset; });
        for (const auto& p : pairs) {
            // Greedy: with offsets 1 for (r0, o1), 2 for (r0, o0) and 3 for (r1, o0), the first is
            // taken, the second falls because r0 is used, and r1 gets o0.
            if (used_r[p.r] || used_o[p.o]) continue;
            used_r[p.r] = used_o[p.o] = true;
            ++matched_r;
            ++matched_o;
            note(p.offset, ref[p.r].rect, other[p.o].rect);
            const QRect m = other[p.o].rect.translated(shift);
            // Signed sums, turned into means at the end: positive means that other's edge lies
            // further right or lower after the shift.
            c.mean_dx += m.left() - ref[p.r].rect.left();
            c.mean_dtop += m.top() - ref[p.r].rect.top();
            c.mean_dbottom += m.bottom() - ref[p.r].rect.bottom();
            ++c.pairs;
        }
    };
    // Glyphs that touch in one render and not in the other: the boxes left over that
    // overlap each other (across both renders) form a cluster, compared by its union.
    const auto clusters = [&](int limit) {
        std::vector<size_t> ids;  // ref boxes first, then other's
        std::vector<QRect> rects;
        std::vector<ink_kind> kinds;
        for (size_t i = 0; i < ref.size(); ++i)
            if (!used_r[i])
                ids.push_back(i), rects.push_back(ref[i].rect), kinds.push_back(ref[i].kind);
        // Divides the joint arrays: below n_ref an id indexes ref, from there on other. Other's
        // rectangles are already shifted here.
        const size_t n_ref = ids.size();
        for (size_t j = 0; j < other.size(); ++j)
            if (!used_o[j])
                ids.push_back(j), rects.push_back(other[j].rect.translated(shift)),
                    kinds.push_back(other[j].kind);
        std::vector<size_t> root(ids.size());
        for (size_t k = 0; k < root.size(); ++k) root[k] = k;
        // Union-find: a box that is its own root stands for its cluster, and each lookup shortens
        // the path.
        const auto find = [&](size_t k) {
            while (root[k] != k) k = root[k] = root[root[k]];
            return k;
        };
        // Growing by 1 px joins boxes that abut: 0..9 and 10..19 share no pixel but count as
        // touching, while 0..9 and 11..19 do not.
        for (size_t a = 0; a < rects.size(); ++a)
            for (size_t b = a + 1; b < rects.size(); ++b)
                if (kinds[a] == kinds[b] && rects[a].adjusted(-1, -1, 1, 1).intersects(rects[b]))
                    root[find(a)] = find(b);
        std::vector<QRect> u_ref(ids.size()), u_other(ids.size());
        std::vector<int> n_r(ids.size()), n_o(ids.size());
        for (size_t k = 0; k < ids.size(); ++k) {
            const size_t g = find(k);
            if (k < n_ref) u_ref[g] = u_ref[g].united(rects[k]), ++n_r[g];
            else u_other[g] = u_other[g].united(rects[k]), ++n_o[g];
        }
        std::vector<bool> take(ids.size());
        for (size_t g = 0; g < ids.size(); ++g) {
            // Skips slots that are not roots, whose counts stay zero, and clusters with boxes from
            // one render only.
            if (!n_r[g] || !n_o[g]) continue;
            const int d = edge_offset(u_ref[g], u_other[g], QPoint());
            if (d > limit) continue;
            take[g] = true;
            // One box 10..30 against two, 10..19 and 20..30, has equal unions and counts 1 and 2
            // here. Clusters do not enter c.pairs or the means.
            matched_r += n_r[g];
            matched_o += n_o[g];
            // Shifted back, so that worst_other is in other's own coordinates, as in one_to_one.
            note(d, u_ref[g], u_other[g].translated(-shift));
        }
        for (size_t k = 0; k < ids.size(); ++k)
            if (take[find(k)]) (k < n_ref ? used_r : used_o)[ids[k]] = true;
    };
    // Near matches go first, so that clusters are built only from boxes without a close partner;
    // the last pass then gives single leftovers the full reach.
    one_to_one(3);
    clusters(reach);
    one_to_one(reach);
    if (c.pairs) {
        c.mean_dx /= c.pairs;
        c.mean_dtop /= c.pairs;
        c.mean_dbottom /= c.pairs;
    }
    c.missing = int(ref.size()) - matched_r;
    c.extra = int(other.size()) - matched_o;

    const auto rr = row_tops(ref), ro = row_tops(other);
    c.rows = int(std::min(rr.size(), ro.size()));
    if (c.rows >= 2) {
        // Both pitches span the same number of rows, counted from the top: tops 20, 60, 100 give
        // 80 / 2 = 40. With fewer than two rows they stay 0.
        c.pitch_ref = double(rr[c.rows - 1] - rr[0]) / (c.rows - 1);
        c.pitch_other = double(ro[c.rows - 1] - ro[0]) / (c.rows - 1);
    }
    return c;
}

}  // namespace quotivo::test
