#pragma once
#include <QComboBox>
#include <vector>
#include "text_format.hpp"

namespace quotivo::platform {

// A drop-down list of label/data entries with open, close and change notices.
class drop_list : public QComboBox {
    Q_OBJECT
public:
    struct entry {
        QString label;
        QString data;
    };
    struct look {
        QString fill = QStringLiteral("0xffffff");
        QString border;  // empty: none
        int border_width = 0;
        bool arrow = false;  // the lists of this app draw no arrow button
    };

    explicit drop_list(QWidget* parent = nullptr);

    void set_entries(const std::vector<entry>& entries);
    void set_selected(int index);  // no change notice
    int selected() const { return currentIndex(); }
    QString selected_data() const;
    void set_text_format(const text_format& f);  // field and rows alike
    void set_look(const look& l);
    void set_visible_rows(int n);
    void set_row_height(int px);
    void set_list_width(int px);
    bool is_open() const { return open_; }
    void open();        // programmatic open
    void close_list();  // programmatic close (sends closed())
    // An entry chosen as the user would in the opened list: selects it, closes the
    // list (closed()), then changed() when the selection differs from before.
    void choose(int index);
    const text_format& format() const { return format_; }
    look current_look() const { return look_; }
    int row_height() const { return row_height_; }
    int list_width() const { return list_width_; }
    // The closed field's text font as drawn (condensed when the text is wider).
    QFont drawn_font() const;
    // The opened list's width that shows every label whole.
    int popup_width_needed() const;

signals:
    void opened();
    void closed();
    void changed();  // the user chose an entry, or a close asked the handler to run
    void pressed();  // a press on the closed field

protected:
    void showPopup() override;
    void hidePopup() override;
    void mousePressEvent(QMouseEvent*) override;
    void paintEvent(QPaintEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    int index_at_open_ = -1;
    bool filter_installed_ = false;
    void user_chose(int index);
    bool open_ = false;
    int row_height_ = 0;
    int list_width_ = 0;
    text_format format_;
    look look_;
    QString sheet_;  // the popup's style sheet, applied when the list first opens
    void restyle();
};

}  // namespace quotivo::platform
