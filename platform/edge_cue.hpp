#pragma once
// Without scroll bars nothing else says that a long solution goes on past an edge: each page
// engine's view fades the page out there, into its own background, where there is more.
#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QPointF>
#include <QRect>
#include <QSizeF>
#include <algorithm>

namespace quotivo::platform {

// Device pixels of the fade at an edge with more beyond it.
inline constexpr int edge_cue_depth = 18;

// The edges past which a page of `content` device pixels, scrolled to `scroll` and shown in
// `shown`, goes on; less than half a pixel beyond (the web engine's zoomed rounding) is none.
inline Qt::Edges more_beyond(QPointF scroll, QSizeF content, QSizeF shown) {
    constexpr double slack = 0.5;
    Qt::Edges e;
    if (scroll.x() > slack) e |= Qt::LeftEdge;
    if (content.width() - scroll.x() - shown.width() > slack) e |= Qt::RightEdge;
    if (scroll.y() > slack) e |= Qt::TopEdge;
    if (content.height() - scroll.y() - shown.height() > slack) e |= Qt::BottomEdge;
    return e;
}

// Fades the view's rect `r` into `canvas` at `edges`; a quarter of a small view at most.
inline void paint_edge_cues(QPainter& p, const QRect& r, const QColor& canvas, Qt::Edges edges) {
    if (!edges) return;
    QColor clear = canvas;
    clear.setAlpha(0);
    const int across = std::min(edge_cue_depth, r.width() / 4),
              down = std::min(edge_cue_depth, r.height() / 4);
    const auto fade = [&](const QRect& band, QPointF from, QPointF to) {
        QLinearGradient g(from, to);
        g.setColorAt(0, clear);
        g.setColorAt(1, canvas);
        p.fillRect(band, g);
    };
    if (edges & Qt::RightEdge)
        fade(QRect(r.right() - across + 1, r.top(), across, r.height()),
             QPointF(r.right() - across + 1, 0), QPointF(r.right() + 1, 0));
    if (edges & Qt::LeftEdge)
        fade(QRect(r.left(), r.top(), across, r.height()), QPointF(r.left() + across, 0),
             QPointF(r.left(), 0));
    if (edges & Qt::BottomEdge)
        fade(QRect(r.left(), r.bottom() - down + 1, r.width(), down),
             QPointF(0, r.bottom() - down + 1), QPointF(0, r.bottom() + 1));
    if (edges & Qt::TopEdge)
        fade(QRect(r.left(), r.top(), r.width(), down), QPointF(0, r.top() + down),
             QPointF(0, r.top()));
}

}  // namespace quotivo::platform
