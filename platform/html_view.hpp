#pragma once
#include <QObject>
#include <QRect>
#include <QString>

class QWidget;
class QWebEngineView;

namespace quotivo::platform {

// The embedded HTML view. Its interface is kept narrow (load a document given as
// text, place, attach, detach, dispose) so the inside can be swapped for the
// system web view on mobile platforms.
class html_view : public QObject {
    Q_OBJECT
public:
    explicit html_view(QObject* parent = nullptr);
    ~html_view() override;

    void load(const QString& document);   // refused above 2 MB
    void place(const QRect& r);
    void attach(QWidget* display);        // shown on the display
    void detach();                        // off the display, kept
    void dispose();                       // gone; the object may be deleted after
    bool attached() const;
    QRect rect() const { return rect_; }
    QString document() const { return document_; }   // the last document loaded
    QWidget* widget() const;              // the view widget, nullptr when none
    bool load_finished() const { return finished_; }

signals:
    void loaded(bool ok);

private:
    class QWebEngineView* view_ = nullptr;
    QRect rect_;
    QString document_;
    bool finished_ = false;
};

}  // namespace quotivo::platform
