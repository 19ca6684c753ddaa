#pragma once
#include <QMetaObject>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>

class QWidget;

namespace quotivo::platform {

class html_view_engine;

// The embedded HTML view. Its interface is kept narrow (load a document given as
// text, place, attach, detach, dispose), the same over every page engine
// (html_view_engine.hpp): litehtml in the process, the product's engine everywhere,
// or Qt WebEngine, a plugin, in the build made with QUOTIVO_HTML_ENGINE=webengine.
//
// One view widget outlives the html_view objects: dispose hides it and keeps it for the
// next html_view attached to the same display, which need not load the page again when
// it is the one shown (a turn of the device), and keeps the place scrolled to. With the
// web engine a rebuild of the screen therefore starts no renderer process.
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
    QWidget* widget() const { return view_; }       // the view widget, nullptr when none
    bool load_finished() const { return finished_; }

    // Page zoom: the factor that scales the design screen to this one, so the
    // page's text keeps its proportion to the widgets. Kept within readable bounds.
    void set_zoom(double factor);
    double zoom() const { return zoom_; }
    static constexpr double min_zoom = 0.75, max_zoom = 4.0;

    // What the view widget shows, as its engine reports it (nothing without a widget).
    double view_zoom() const;
    QSize content_size() const;
    QPoint scroll_position() const;

    // Warms a cold engine once the display has painted its first frame and the event
    // loop is idle, so the first page shown does not pay for the engine's cold start:
    // the web engine's view is made where the display's html_view was last placed, at
    // its zoom, with first_page (small: it starts the renderer and loads the pages' fonts)
    // and then sample_page() (a page made as the real ones are) when given. Safe to call
    // again: it arms once per display. litehtml has no cold start: nothing to do.
    static void warm_up(QWidget* display, std::function<QString()> sample_page = {},
                        QString first_page = {});

    // Whether o is the widget a view shows its pages in, and how many live under root
    // (shown or kept), whichever engine made them.
    static bool is_view(const QObject* o);
    static int views_in(const QObject* root);

    // The engine views are made with: the build's (the web engine build's plugin, or the
    // light engine when the plugin cannot be used, said once on standard error).
    static html_view_engine& engine();
    // Tests run one suite against each engine built; nullptr goes back to the build's.
    static void use_engine(html_view_engine* e);

signals:
    void loaded(bool ok);

private:
    void adopt(QWidget* v, QString shown);
    void show_document();

    html_view_engine* engine_ = nullptr;  // the engine of view_
    QWidget* view_ = nullptr;             // the engine's view widget
    QString shown_;                       // what view_ shows, once a load ran to its end
    QString requested_;                   // what view_ was last given to load
    QRect rect_;
    QString document_;
    double zoom_ = 1.0;
    bool finished_ = false;
    QMetaObject::Connection page_loads_;  // the view's page's loads, while it is this one's
    QMetaObject::Connection view_gone_;
};

}  // namespace quotivo::platform
