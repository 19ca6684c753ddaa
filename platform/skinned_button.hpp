#pragma once
#include <QAbstractButton>
class QPainter;
#include "text_format.hpp"

namespace quotivo::platform {

// A push button drawn from looks per state, with a caption in a text format.
class skinned_button : public QAbstractButton {
    Q_OBJECT
public:
    enum class state { up, over, down, disabled };
    struct look {
        QString fill = QStringLiteral("0xffffff");
        double opacity = 1.0;
        QString border;  // empty: no border
        int border_width = 0;
    };

    explicit skinned_button(QWidget* parent = nullptr);

    void set_look(state s, const look& l);
    void set_all_looks(const look& l);
    void set_caption(const QString& text, const text_format& enabled_format);
    void set_disabled_format(const text_format& f);  // caption when disabled
    QString caption() const { return text(); }
    look current_look() const;
    text_format current_format() const;
    // The caption's font as drawn: a caption taller than the button is scaled down to
    // its height (a glyph stays whole and centred), a word wider than it is condensed.
    QFont drawn_font() const;
    // The same for a caption in a format in a box of that size, and the caption painted
    // there as a button paints it (the box at the painter's origin).
    static QFont drawn_font(const text_format& f, const QString& caption, QSize box);
    static void paint_caption(QPainter& p, const QRect& box, const QString& caption,
                              const text_format& f);

    // Drops the pressed and hover look (a touch screen leaves no pointer behind).
    void pointer_leave();

signals:
    void touch_begin();  // the press itself, before release
    void touch_end();    // the touch ended (release), whether or not it clicked

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    look looks_[4];
    text_format format_, disabled_format_;
    bool has_disabled_format_ = false;
    bool hover_ = false;
};

}  // namespace quotivo::platform
