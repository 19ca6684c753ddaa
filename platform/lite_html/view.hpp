#pragma once
// A scrolling widget that shows one HTML document laid out by litehtml and painted with
// QPainter, in the process: no network, no scripts. Wheel, drag and keys scroll it; the
// scroll bars stay hidden, as in the web engine's view of the pages.
#include <QAbstractScrollArea>
#include <QPoint>
#include <QString>
#include <memory>

namespace litehtml {
class context;
class document;
}  // namespace litehtml

namespace quotivo::platform::lite_html {

class container;

class view : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit view(QWidget* parent = nullptr);
    ~view() override;

    // Parses and lays out the document; the text itself is kept as given.
    void set_document(const QString& document);
    QString document() const { return document_; }
    // CSS pixels to device pixels, as the web engine's zoom factor.
    void set_zoom(double zoom);
    double zoom() const { return zoom_; }
    // The laid-out page in device pixels.
    QSize content_size() const;
    QPoint scroll_position() const;
    // Scrolls as the key would (arrows, page keys, Home, End, Space); false for others.
    bool scroll_key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Paints the page, scrolled as shown, onto any device (tests and grabs).
    void render_to(QPainter& p, const QRect& target);

signals:
    // The document given last is laid out and shown; queued by the engine after set_document.
    void loaded();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void layout();
    void update_ranges();

    std::unique_ptr<container> container_;
    std::unique_ptr<litehtml::context> context_;
    std::shared_ptr<litehtml::document> doc_;
    QString document_;
    double zoom_ = 1.0;
    int laid_out_width_ = -1;
    bool dragging_ = false;
    QPoint drag_from_;
    QPoint drag_scroll_;
};

}  // namespace quotivo::platform::lite_html
