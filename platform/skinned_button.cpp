#include "skinned_button.hpp"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <algorithm>

namespace quotivo::platform {

skinned_button::skinned_button(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
}

void skinned_button::set_look(state s, const look& l) {
    looks_[int(s)] = l;
    update();
}

void skinned_button::set_all_looks(const look& l) {
    for (auto& x : looks_) x = l;
    update();
}

void skinned_button::set_caption(const QString& text, const text_format& enabled_format) {
    format_ = enabled_format;
    setText(text);
    setFont(format_.font());
    update();
}

void skinned_button::set_disabled_format(const text_format& f) {
    disabled_format_ = f;
    has_disabled_format_ = true;
    update();
}

skinned_button::look skinned_button::current_look() const {
    if (!isEnabled()) return looks_[int(state::disabled)];
    if (isDown()) return looks_[int(state::down)];
    if (hover_) return looks_[int(state::over)];
    return looks_[int(state::up)];
}

text_format skinned_button::current_format() const {
    return !isEnabled() && has_disabled_format_ ? disabled_format_ : format_;
}

QFont skinned_button::drawn_font() const { return drawn_font(current_format(), text(), size()); }

QFont skinned_button::drawn_font(const text_format& f, const QString& caption, QSize box) {
    QFont font = f.font();
    if (caption.isEmpty() || box.height() <= 0 || box.width() <= 0) return font;
    const int line = QFontMetrics(font).height();
    if (line > box.height()) font.setPixelSize(std::max(1, f.size * box.height() / line));
    return condensed(font, widest_word(font, caption), box.width());
}

void skinned_button::paint_caption(QPainter& p, const QRect& box, const QString& caption,
                                   const text_format& f) {
    if (caption.isEmpty()) return;
    const QFont font = drawn_font(f, caption, box.size());
    p.setFont(font);
    p.setPen(to_color(f.color));
    // A centred caption on one line has its ink centred, not its advance and line: a
    // glyph made smaller to fit stays in the middle, a caption ending in blanks is not
    // pushed aside by them, and a CJK caption does not sit low on a taller line.
    const QString shown = caption.trimmed();
    const bool centred = (f.align & Qt::AlignHCenter) && (f.align & Qt::AlignVCenter);
    if (centred && !shown.isEmpty() && QFontMetrics(font).horizontalAdvance(shown) <= box.width()) {
        p.drawText(ink_centred_origin(font, shown, QRectF(box)), shown);
    } else {
        p.drawText(box, int(f.align) | Qt::TextWordWrap, caption);
    }
}

void skinned_button::pointer_leave() {
    hover_ = false;
    if (isDown()) setDown(false);
    update();
}

void skinned_button::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const look l = current_look();
    const QRectF box = rect();
    paint_box(p, box, l.fill, l.opacity, l.border, l.border_width);
    paint_caption(p, rect(), text(), current_format());
}

void skinned_button::enterEvent(QEnterEvent* e) {
    hover_ = true;
    update();
    QAbstractButton::enterEvent(e);
}

void skinned_button::leaveEvent(QEvent* e) {
    hover_ = false;
    update();
    QAbstractButton::leaveEvent(e);
}

void skinned_button::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) {
        QAbstractButton::mousePressEvent(e);
        return;
    }
    QPointer<skinned_button> self(this);
    emit touch_begin();
    // A touch-begin handler may have rebuilt the screen and taken this button away.
    if (!self || !isVisible() || !isEnabled()) {
        e->accept();
        return;
    }
    QAbstractButton::mousePressEvent(e);  // emits pressed()
}

void skinned_button::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) {
        QAbstractButton::mouseReleaseEvent(e);
        return;
    }
    QPointer<skinned_button> self(this);
    // The press handler usually dropped the pressed look already, and then the
    // base class ignores the release; the touch has ended all the same.
    QAbstractButton::mouseReleaseEvent(e);
    if (self) emit touch_end();
    e->accept();
}

}  // namespace quotivo::platform
