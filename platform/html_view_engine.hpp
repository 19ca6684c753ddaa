#pragma once
// What html_view asks of a page engine. Two serve it: litehtml painting in the process
// (lite_html/engine.hpp, every build) and Qt WebEngine, a plugin of its own (web_engine/)
// in the build made with QUOTIVO_HTML_ENGINE=webengine.
#include <QMetaObject>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QtPlugin>
#include <functional>

class QObject;
class QWidget;

namespace quotivo::platform {

class html_view_engine {
public:
    virtual ~html_view_engine() = default;

    // For messages and tests: "litehtml", "webengine".
    virtual QString name() const = 0;

    // A hidden view on the display, its page local-only and script-free, taking no focus,
    // scrolled by the reader's keys while shown, by the wheel and by dragging.
    virtual QWidget* make_view(QWidget* display) = 0;
    virtual bool is_view(const QObject* o) const = 0;
    // Whether the engine can take the document at all (the web engine's data URL caps it).
    virtual bool fits(const QString& document) const = 0;
    virtual void set_html(QWidget* view, const QString& document) = 0;
    virtual void set_zoom(QWidget* view, double factor) = 0;
    virtual double zoom(const QWidget* view) const = 0;
    virtual void stop(QWidget* view) = 0;
    // done(ok) each time a load of the view's page runs to its end, not when it is stopped;
    // queued after the call that started it. The connection ends with context.
    virtual QMetaObject::Connection on_load_end(QWidget* view, QObject* context,
                                                std::function<void(bool)> done) = 0;
    // The page as laid out and scrolled, in device pixels; the web engine's answers follow
    // its renderer by a frame.
    virtual QSize content_size(const QWidget* view) const = 0;
    virtual QPoint scroll_position(const QWidget* view) const = 0;
    // A cold engine (its first view and page are slow) is warmed once the screen is painted.
    virtual bool needs_warm_up() const = 0;
    // Whether set_html has laid the page out by the time it returns (the light engine); its
    // load end is still announced after the caller's turn.
    virtual bool loads_at_once() const = 0;
};

}  // namespace quotivo::platform

#define QUOTIVO_HTML_VIEW_ENGINE_IID "example.quotivo.html_view_engine/1"
Q_DECLARE_INTERFACE(quotivo::platform::html_view_engine, QUOTIVO_HTML_VIEW_ENGINE_IID)
