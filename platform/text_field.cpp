#include "text_field.hpp"

#include <QMouseEvent>

namespace quotivo::platform {

text_field::text_field(QWidget* parent) : QLabel(parent) {
    setFocusPolicy(Qt::NoFocus);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setTextFormat(Qt::PlainText);
    // A label takes its parent's text role when it has none of its own; inside a
    // button that is the button's text colour, not the colour of this text.
    setForegroundRole(QPalette::WindowText);
    // Not pressable: a touch goes to whatever lies beneath (a label inside a button).
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    set_format(format_);
}

void text_field::set_format(const text_format& f) {
    format_ = f;
    setFont(f.font());
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, to_color(f.color));
    pal.setColor(QPalette::Text, to_color(f.color));
    setPalette(pal);
    setAlignment(f.align);
}

void text_field::set_font_size(int px) {
    format_.size = px;
    setFont(format_.font());
}

void text_field::set_plain(const QString& t) {
    QString kept;
    kept.reserve(t.size());
    for (const QChar c : t) {
        if (max_chars_ > 0 && kept.size() >= max_chars_) break;
        if (allowed_.isEmpty() || allowed_.contains(c)) kept.append(c);
    }
    setTextFormat(Qt::PlainText);
    setText(kept);
}

void text_field::set_html(const QString& html) {
    setTextFormat(Qt::RichText);
    setText(html);
}

void text_field::set_pressable(bool on) {
    pressable_ = on;
    setAttribute(Qt::WA_TransparentForMouseEvents, !on);
}

void text_field::mousePressEvent(QMouseEvent* e) {
    if (!pressable_ || e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    e->accept();
    emit pressed();
}

}  // namespace quotivo::platform
