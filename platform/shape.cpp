/*
 * Draws one rectangle or triangle as a widget of its own. The geometry setters move and size the
 * widget to hold the shape, the fill and outline setters keep colours and width, and paintEvent
 * draws from what they left. A triangle's widget also depends on the outline width, so a new width
 * sends its points through set_triangle again.
 */
#include "shape.hpp"
#include "text_format.hpp"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <cmath>

namespace quotivo::platform {

shape::shape(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

void shape::set_rect(const QRect& r) {
    triangle_ = false;
    points_.clear();
    setGeometry(r);
    update();
}

void shape::set_triangle(QPointF a, QPointF b, QPointF c) {
    triangle_ = true;
    const QPolygonF screen{a, b, c};
    // The outline is drawn centred on the edges: leave room for its outer half.
    const double pad = std::ceil(outline_width_ / 2.0);
    const QRectF box = screen.boundingRect().adjusted(-pad, -pad, pad, pad);
    // Rounded outwards to whole pixels. For (0,0), (10,0), (0,10) and width 3 the pad is 2, the
    // corners are (-2,-2) and (12,12), and as QRect counts both corners the widget is 15 wide; the
    // first point becomes (2,2).
    const QRect whole(QPoint(int(std::floor(box.left())), int(std::floor(box.top()))),
                      QPoint(int(std::ceil(box.right())), int(std::ceil(box.bottom()))));
    points_ = screen.translated(-whole.topLeft());
    setGeometry(whole.x(), whole.y(), whole.width(), whole.height());
    update();
}

void shape::set_fill(const QString& hex, double opacity) {
    fill_ = hex;
    opacity_ = opacity;
    update();
}

void shape::set_outline(const QString& hex, int width) {
    outline_ = hex;
    outline_width_ = width < 0 ? 0 : width;
    if (triangle_ && points_.size() == 3) {
        // The room left for the outline depends on its width.
        const QPolygonF screen = points_.translated(pos());
        // Adding pos() undid the shift to local coordinates; the new width must already be stored,
        // since set_triangle pads by it.
        set_triangle(screen[0], screen[1], screen[2]);
    }
    update();
}

void shape::set_tappable(bool on) { setAttribute(Qt::WA_TransparentForMouseEvents, !on); }

void shape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const bool outlined = !outline_.isEmpty() && outline_width_ > 0;
    if (triangle_) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(fill_.isEmpty() ? QBrush(Qt::NoBrush) : QBrush(to_color(fill_, opacity_)));
        if (outlined) {
            QPen pen(to_color(outline_, opacity_), outline_width_);
            pen.setJoinStyle(Qt::MiterJoin);
            p.setPen(pen);
        } else {
            // A painter starts with a pen of its own, which would draw an edge.
            p.setPen(Qt::NoPen);
        }
        p.drawPolygon(points_);
        return;
    }
    const QRectF box = rect();
    // A frame of width w covers the outer w pixels.
    paint_box(p, box, fill_, opacity_, outline_, outline_width_, opacity_);
}

void shape::mousePressEvent(QMouseEvent* e) {
    if (testAttribute(Qt::WA_TransparentForMouseEvents)) {
        e->ignore();
        return;
    }
    e->accept();
    emit tapped();
}

}  // namespace quotivo::platform
