/*
 * Keeps the look of a rectangle or triangle in fields that the setters change and paintEvent
 * reads; its place is the widget's own geometry.
 */
#pragma once
#include <QPolygonF>
#include <QWidget>

namespace quotivo::platform {

// A filled and/or outlined rectangle or triangle. Mouse-transparent unless tappable.
class shape : public QWidget {
    Q_OBJECT
public:
    explicit shape(QWidget* parent = nullptr);

    void set_rect(const QRect& r);
    // Replaces a rectangle set before, as set_rect replaces a triangle; fill and outline stay.
    void set_triangle(QPointF a, QPointF b, QPointF c);       // screen coordinates
    void set_fill(const QString& hex, double opacity = 1.0);  // empty: no fill
    void set_outline(const QString& hex, int width);          // width 0: none
    void set_tappable(bool on);
    QString fill() const { return fill_; }
    QString outline() const { return outline_; }
    int outline_width() const { return outline_width_; }
    bool is_triangle() const { return triangle_; }
    double opacity() const { return opacity_; }
    bool tappable() const { return !testAttribute(Qt::WA_TransparentForMouseEvents); }

signals:
    void tapped();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;

private:
    QString fill_, outline_;
    double opacity_ = 1.0;
    int outline_width_ = 0;
    bool triangle_ = false;
    // Relative to the widget's top left corner; empty for a rectangle, which is drawn from rect().
    QPolygonF points_;  // local coordinates
};

}  // namespace quotivo::platform
