#pragma once
// A read-only text for screen readers, laid over what it speaks for: lines a reader
// walks by character, word and line with a caret of its own (arrows, Home, End, Page
// keys). It draws nothing and lets every touch through to what lies below.
#include <QStringList>
#include <QWidget>

namespace quotivo::platform {

class reading_text : public QWidget {
    Q_OBJECT
public:
    explicit reading_text(QWidget* parent);

    // The title a reader says with the text (its name), and the lines. A change is
    // sent to screen readers as the text it replaces and the text it inserts; the
    // caret goes back to the start.
    void set_content(const QString& title, const QStringList& lines);
    const QStringList& lines() const { return lines_; }
    QString text() const { return lines_.join(QLatin1Char('\n')); }

    int caret() const { return caret_; }
    void set_caret(int offset);

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QStringList lines_;
    int caret_ = 0;
};

// Installs the accessible interface of reading_text, once.
void install_reading_text_interface();

}  // namespace quotivo::platform
