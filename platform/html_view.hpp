#pragma once
#include <QObject>
#include <QRect>
#include <QString>
#include <functional>

class QWidget;

namespace quotivo::platform {

// The embedded HTML view. Its interface is kept narrow (load a document given as
// text, place, attach, detach, dispose) so the inside can be swapped for the
// system web view on mobile platforms.
//
// Two insides, chosen when building (QUOTIVO_HTML_ENGINE): Qt WebEngine
// (html_view.cpp, the engine itself in a module loaded once the first frame is
// painted, web_engine/) or litehtml painting in the process (html_view_lite.cpp).
// With the web engine, one web view (one page, one renderer process) outlives the
// html_view objects: dispose hides it and keeps it for the next html_view attached
// to the same display, which reloads its own document into it. A rebuild of the
// screen therefore starts no web engine process.
class html_view : public QObject {
    Q_OBJECT
public:
    explicit html_view(QObject* parent = nullptr);
    ~html_view() override;

    void load(const QString& document);  // refused above 2 MB
    void place(const QRect& r);
    void attach(QWidget* display);  // shown on the display
    void detach();                  // off the display, kept
    void dispose();                 // gone; the object may be deleted after
    bool attached() const;
    QRect rect() const { return rect_; }
    QString document() const { return document_; }  // the last document loaded
    QWidget* widget() const;                        // the view widget, nullptr when none
    bool load_finished() const { return finished_; }

    // Page zoom: the factor that scales the design screen to this one, so the
    // page's text keeps its proportion to the widgets. Kept within readable bounds.
    void set_zoom(double factor);
    double zoom() const { return zoom_; }
    static constexpr double min_zoom = 0.75, max_zoom = 4.0;

    // Makes the web view (and starts its renderer) once the display has painted its
    // first frame and the event loop is idle, so the first page shown does not pay
    // for the engine's cold start. The view is warmed where the display's html_view
    // was last placed, at its zoom, with sample_page() (a page made as the real ones
    // are) when given. Safe to call again: it arms once per display.
    // litehtml has no cold start: nothing to do.
    static void warm_up(QWidget* display, std::function<QString()> sample_page = {});

    // Whether o is the widget a view shows its pages in, and how many live under root
    // (shown or kept), whichever engine is built in.
    static bool is_view(const QObject* o);
    static int views_in(const QObject* root);

signals:
    void loaded(bool ok);

private:
    void adopt(QWidget* v);
    void show_document();

    QWidget* view_ = nullptr;  // the engine's view widget
    QRect rect_;
    QString document_;
    double zoom_ = 1.0;
    bool finished_ = false;
    QMetaObject::Connection page_loads_;  // the view's page's loads, while it is this one's
};

}  // namespace quotivo::platform
