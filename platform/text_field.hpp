#pragma once
#include <QLabel>
#include "text_format.hpp"

namespace quotivo::platform {

// A display-only text: plain or HTML, in a text format, with a character limit and
// a set of allowed characters. Setting the text never notifies; editors call
// notify_changed() when they mean it.
class text_field : public QLabel {
    Q_OBJECT
public:
    explicit text_field(QWidget* parent = nullptr);

    void set_format(const text_format& f);
    text_format format() const { return format_; }
    void set_font_size(int px);
    void set_plain(const QString& t);  // cut to the limit and to allowed characters
    void set_html(const QString& html);
    QString plain() const { return text(); }
    void set_max_chars(int n) { max_chars_ = n; }
    int max_chars() const { return max_chars_; }
    void set_allowed(const QString& chars) { allowed_ = chars; }  // empty: any
    void set_pressable(bool on);
    void notify_changed() { emit changed(); }

signals:
    void pressed();
    void changed();

protected:
    void mousePressEvent(QMouseEvent*) override;

private:
    text_format format_;
    int max_chars_ = 0;  // 0: no limit
    QString allowed_;
    bool pressable_ = false;
};

}  // namespace quotivo::platform
