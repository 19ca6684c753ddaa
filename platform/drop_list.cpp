#include "drop_list.hpp"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace quotivo::platform {

namespace {
QString css(const QString& hex) { return QLatin1Char('#') + to_color(hex).name().mid(1); }

// The rows of the opened list draw their text with its ink centred, as every centred
// caption is: a CJK row then sits at the same height in its row as a Latin one, though its
// face's line is taller.
class row_delegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem o = option;
        initStyleOption(&o, index);
        const QString text = o.text.trimmed();
        if (!(o.displayAlignment & Qt::AlignHCenter) || text.isEmpty()) {
            QStyledItemDelegate::paint(p, option, index);
            return;
        }
        o.text.clear();
        const QWidget* w = o.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &o, p, w);
        const QRect room = o.rect.adjusted(2, 0, -2, 0);
        const QFont font = condensed(o.font, text, room.width());
        p->save();
        p->setFont(font);
        p->setPen(o.palette.color(o.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                   : QPalette::Text));
        const QVariant fg = index.data(Qt::ForegroundRole);
        if (fg.canConvert<QBrush>()) p->setPen(fg.value<QBrush>().color());
        p->drawText(ink_centred_origin(font, text, QRectF(room)), text);
        p->restore();
    }
};
}  // namespace

drop_list::drop_list(QWidget* parent) : QComboBox(parent) {
    setFocusPolicy(Qt::NoFocus);
    setEditable(false);
    // The plain delegate honours the size, font and colour the rows are given.
    setItemDelegate(new row_delegate(this));
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        // Choices made with the keyboard in the opened list arrive here.
        if (index != index_at_open_) {
            index_at_open_ = index;
            emit changed();
        }
    });
    restyle();
}

void drop_list::set_entries(const std::vector<entry>& entries) {
    clear();
    for (const entry& e : entries) addItem(e.label, e.data);
    restyle();
}

void drop_list::set_selected(int index) {
    if (index < -1 || index >= count()) return;
    setCurrentIndex(index);
}

QString drop_list::selected_data() const { return currentData().toString(); }

void drop_list::set_text_format(const text_format& f) {
    format_ = f;
    setFont(f.font());
    restyle();
}

void drop_list::set_look(const look& l) {
    look_ = l;
    restyle();
}

void drop_list::set_visible_rows(int n) { setMaxVisibleItems(n < 1 ? 1 : n); }

void drop_list::set_row_height(int px) {
    row_height_ = px < 0 ? 0 : px;
    restyle();
}

void drop_list::set_list_width(int px) { list_width_ = px < 0 ? 0 : px; }

void drop_list::open() {
    if (!open_) showPopup();
}

void drop_list::close_list() {
    if (open_) hidePopup();
}

void drop_list::choose(int index) {
    if (index < 0 || index >= count()) return;
    user_chose(index);
}

void drop_list::user_chose(int index) {
    QPointer<drop_list> self(this);
    const int before = open_ ? index_at_open_ : currentIndex();
    setCurrentIndex(index);
    if (open_) hidePopup();  // closed(): its handler sees the new selection
    if (!self) return;
    index_at_open_ = index;
    if (index != before) emit changed();
}

void drop_list::showPopup() {
    if (open_) return;
    if (styleSheet() != sheet_) setStyleSheet(sheet_);
    if (!filter_installed_) {
        view()->viewport()->installEventFilter(this);
        if (QWidget* frame = view()->parentWidget()) frame->installEventFilter(this);
        filter_installed_ = true;
    }
    index_at_open_ = currentIndex();
    QComboBox::showPopup();
    if (QWidget* frame = view()->parentWidget()) {
        // At least as wide as its widest label, so no row is cut to "…"; a list wider
        // than its field keeps within the window.
        const int width =
            std::max(list_width_ > 0 ? list_width_ : frame->width(), popup_width_needed());
        if (width != frame->width()) {
            QRect r = frame->geometry();
            r.setWidth(width);
            if (const QWidget* top = window(); top && top != frame) {
                const QRect inside(top->mapToGlobal(QPoint(0, 0)), top->size());
                if (r.right() > inside.right()) r.moveRight(inside.right());
                if (r.left() < inside.left()) r.moveLeft(inside.left());
            }
            frame->setGeometry(r);
        }
    }
    view()->setProperty("quotivo_press_seen", false);
    open_ = true;
    emit opened();
}

int drop_list::popup_width_needed() const {
    const QFontMetricsF m(format_.font());
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, int(std::ceil(m.horizontalAdvance(itemText(i)))));
    // A row's text keeps the item view's margin on each side; the popup's frame and
    // border take theirs, and a scroll bar takes its width when not every row shows.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const int border = look_.border.isEmpty() ? 0 : look_.border_width;
    int width = widest + 2 * margin + 2 * border + 4;
    if (count() > maxVisibleItems())
        width += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return width;
}

void drop_list::hidePopup() {
    QComboBox::hidePopup();
    if (open_) {
        open_ = false;
        emit closed();
    }
}

bool drop_list::eventFilter(QObject* watched, QEvent* e) {
    if (watched == view()->parentWidget() && e->type() == QEvent::Hide) {
        // However the popup goes (a chosen row, a tap outside, Escape), its frame hides.
        if (open_) {
            open_ = false;
            emit closed();
        }
        return false;
    }
    if (watched == view()->viewport()) {
        if (e->type() == QEvent::MouseButtonPress) {
            view()->setProperty("quotivo_press_seen", true);
        } else if (e->type() == QEvent::MouseButtonRelease) {
            auto* me = static_cast<QMouseEvent*>(e);
            // Only a touch that began in the list chooses: the release of the press
            // that opened it does not.
            if (me->button() == Qt::LeftButton && view()->property("quotivo_press_seen").toBool()) {
                const QModelIndex idx = view()->indexAt(me->position().toPoint());
                if (idx.isValid() && (idx.flags() & Qt::ItemIsEnabled)) {
                    user_chose(idx.row());
                    return true;
                }
            }
        }
    }
    return QComboBox::eventFilter(watched, e);
}

void drop_list::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && !open_) {
        QPointer<drop_list> self(this);
        emit pressed();
        // The press handler may have rebuilt the screen without this list.
        if (!self || !isVisible() || !isEnabled()) {
            e->accept();
            return;
        }
    }
    QComboBox::mousePressEvent(e);
}

void drop_list::wheelEvent(QWheelEvent* e) {
    // A touch screen has no wheel; it must not change the choice behind the handlers.
    e->ignore();
}

void drop_list::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRectF box = rect();
    paint_box(p, box, look_.fill, 1.0, look_.border, look_.border_width);
    p.setPen(to_color(format_.color));
    // The text keeps a pixel clear of the border on every side, condensed if too wide.
    const int inset = (look_.border.isEmpty() ? 0 : look_.border_width) + 1;
    const QRect room = rect().adjusted(inset, inset, -inset, -inset);
    const QFont font = drawn_font();
    p.setFont(font);
    const QString text = currentText().trimmed();
    if ((format_.align & Qt::AlignHCenter) && !text.isEmpty() &&
        QFontMetrics(font).horizontalAdvance(text) <= room.width())
        p.drawText(ink_centred_origin(font, text, QRectF(room)), text);
    else p.drawText(room, int(format_.align), currentText());
}

QFont drop_list::drawn_font() const {
    const int inset = (look_.border.isEmpty() ? 0 : look_.border_width) + 1;
    return condensed(format_.font(), currentText(), width() - 2 * inset);
}

void drop_list::restyle() {
    const QString fill = look_.fill.isEmpty() ? QStringLiteral("#ffffff") : css(look_.fill);
    const QString border =
        look_.border.isEmpty() || look_.border_width <= 0
            ? QStringLiteral("none")
            : QStringLiteral("%1px solid %2").arg(look_.border_width).arg(css(look_.border));
    // combobox-popup: 0 keeps the plain list popup, which honours the visible rows.
    // The sheet only styles the popup, and setting one re-polishes the widget (most of a
    // row rebuild's time), so it is kept here and applied when the list opens.
    sheet_ = (QStringLiteral("QComboBox { combobox-popup: 0; }"
                             "QComboBox QAbstractItemView { background: %1; color: %2; border: %3;"
                             " outline: 0; padding: 0; margin: 0;"
                             " selection-background-color: #d3d3cb; selection-color: %2; }")
                  .arg(fill, css(format_.color), border));
    auto* m = qobject_cast<QStandardItemModel*>(model());
    if (!m) return;
    const QFont f = format_.font();
    const QBrush fg(to_color(format_.color));
    for (int i = 0; i < m->rowCount(); ++i) {
        QStandardItem* it = m->item(i);
        if (!it) continue;
        it->setData(f, Qt::FontRole);
        it->setData(fg, Qt::ForegroundRole);
        it->setData(QVariant::fromValue(int(format_.align)), Qt::TextAlignmentRole);
        it->setData(row_height_ > 0 ? QVariant(QSize(0, row_height_)) : QVariant(),
                    Qt::SizeHintRole);
    }
}

}  // namespace quotivo::platform
