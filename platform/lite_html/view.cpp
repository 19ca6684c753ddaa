#include "view.hpp"

#include <litehtml.h>

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QScroller>
#include <QScrollerProperties>
#include <cmath>

#include "container.hpp"
#include "page_text.hpp"
#include "platform/edge_cue.hpp"

namespace quotivo::platform::lite_html {

namespace {

constexpr int line_step = 40;  // device pixels per arrow key or wheel notch

}  // namespace

view::view(QWidget* parent)
    : QAbstractScrollArea(parent), container_(std::make_unique<container>()) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    horizontalScrollBar()->setSingleStep(line_step);
    verticalScrollBar()->setSingleStep(line_step);
    viewport()->setAutoFillBackground(false);
    // A finger (or the mouse) drags the page and flicks it on, as a phone's page does; Qt
    // turns touches into these presses. It stops at the page's ends, without overshoot.
    QScroller::grabGesture(viewport(), QScroller::LeftMouseButtonGesture);
    QScrollerProperties props = QScroller::scroller(viewport())->scrollerProperties();
    props.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy,
                          QScrollerProperties::OvershootAlwaysOff);
    props.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                          QScrollerProperties::OvershootAlwaysOff);
    QScroller::scroller(viewport())->setScrollerProperties(props);
}

view::~view() = default;

void view::set_document(const QString& document) {
    document_ = document;
    doc_.reset();
    if (!document_.isEmpty()) {
        const QByteArray utf8 = layout_text(document_).toUtf8();
        doc_ = litehtml::document::createFromUTF8(utf8.constData(), container_.get(),
                                                  master_context());
    }
    laid_out_width_ = -1;
    layout();
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

void view::set_zoom(double zoom) {
    if (!(zoom > 0.0) || zoom == zoom_) return;
    zoom_ = zoom;
    laid_out_width_ = -1;
    layout();
    viewport()->update();
}

void view::layout() {
    const QSize s = viewport()->size();
    // The viewport's size in CSS pixels, in layout units, rounded down: rounded up, a page
    // that fills the view's width (every band does) would reach a fraction of a pixel past
    // it, and there would be a pixel to scroll and a fade over nothing.
    const int width = int(std::floor(s.width() / zoom_ * units_per_px + 1e-9));
    const int height = int(std::floor(s.height() / zoom_ * units_per_px + 1e-9));
    container_->set_client_size(width, height);
    if (doc_ && width != laid_out_width_) {
        doc_->media_changed();
        doc_->render(width);
        laid_out_width_ = width;
    }
    update_ranges();
}

QSize view::content_size() const {
    if (!doc_) return {};
    const double f = zoom_ / units_per_px;
    // Up to the next whole pixel, but not for the last bit of a product such as 6000 x 0.05.
    const auto whole = [f](int units) { return int(std::ceil(units * f - 1e-6)); };
    return QSize(whole(doc_->width()), whole(doc_->height()));
}

void view::update_ranges() {
    const QSize c = content_size();
    const QSize s = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, c.width() - s.width()));
    verticalScrollBar()->setRange(0, std::max(0, c.height() - s.height()));
    horizontalScrollBar()->setPageStep(s.width());
    verticalScrollBar()->setPageStep(s.height());
}

QPoint view::scroll_position() const {
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void view::render_to(QPainter& p, const QRect& target) {
    p.save();
    p.setClipRect(target);
    p.fillRect(target, Qt::white);
    if (doc_) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.translate(target.topLeft() - scroll_position());
        const double f = zoom_ / units_per_px;
        p.scale(f, f);
        const QRectF shown = p.worldTransform().inverted().mapRect(QRectF(target));
        litehtml::position clip(int(std::floor(shown.x())), int(std::floor(shown.y())),
                                int(std::ceil(shown.width())) + 1,
                                int(std::ceil(shown.height())) + 1);
        doc_->draw(reinterpret_cast<litehtml::uint_ptr>(&p), 0, 0, &clip);
    }
    p.restore();
}

Qt::Edges view::more_beyond() const {
    return platform::more_beyond(scroll_position(), content_size(), viewport()->size());
}

void view::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    render_to(p, viewport()->rect());
    paint_edge_cues(p, viewport()->rect(), container_->canvas(), more_beyond());
}

void view::scrollContentsBy(int, int) {
    // The page is painted whole on each scroll (it is cheap), with the cues where they now are.
    viewport()->update();
}

void view::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    layout();
}

bool view::scroll_key(int key, Qt::KeyboardModifiers modifiers) {
    QScrollBar* v = verticalScrollBar();
    QScrollBar* h = horizontalScrollBar();
    switch (key) {
    case Qt::Key_Up:
        v->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
    case Qt::Key_Down:
        v->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    case Qt::Key_Left:
        h->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
    case Qt::Key_Right:
        h->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    case Qt::Key_PageUp:
        v->triggerAction(QAbstractSlider::SliderPageStepSub);
        break;
    case Qt::Key_PageDown:
        v->triggerAction(QAbstractSlider::SliderPageStepAdd);
        break;
    case Qt::Key_Home:
        v->setValue(0);
        break;
    case Qt::Key_End:
        v->setValue(v->maximum());
        break;
    case Qt::Key_Space:
        v->triggerAction(modifiers & Qt::ShiftModifier ? QAbstractSlider::SliderPageStepSub
                                                       : QAbstractSlider::SliderPageStepAdd);
        break;
    default:
        return false;
    }
    return true;
}

void view::keyPressEvent(QKeyEvent* e) {
    if (scroll_key(e->key(), e->modifiers())) e->accept();
    else QAbstractScrollArea::keyPressEvent(e);
}

}  // namespace quotivo::platform::lite_html
