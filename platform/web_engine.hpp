#pragma once
#include <QMetaObject>
#include <functional>

class QObject;
class QString;
class QWidget;

namespace quotivo::platform {

// What the HTML view needs of Qt WebEngine. It is served by a module of its own,
// loaded on first use: the engine's libraries are larger than the rest of the app
// together, and loading them with the program would hold up its first frame.
class web_engine {
public:
    virtual ~web_engine() = default;

    // A hidden view on the display, its page local-only and script-free, taking no
    // focus, scrolled by the reader's keys while shown.
    virtual QWidget* make_view(QWidget* display) = 0;
    virtual void set_html(QWidget* view, const QString& document) = 0;
    virtual void set_zoom(QWidget* view, double factor) = 0;
    virtual void stop(QWidget* view) = 0;
    // done(ok) each time a load of the view's page runs to its end, not when it is
    // stopped; the connection ends with context.
    virtual QMetaObject::Connection on_load_end(QWidget* view, QObject* context,
                                                std::function<void(bool)> done) = 0;
    virtual bool is_view(const QObject* o) const = 0;
};

// The engine, loaded on the first call; nullptr, with a message on standard error,
// when its module cannot be loaded.
web_engine* web_engine_module();

// The engine when it is loaded already, else nullptr: until then no view exists.
web_engine* web_engine_if_loaded();

// The one symbol the module exports, extern "C" quotivo_web_engine(): the engine.
using web_engine_entry = web_engine* (*)();

}  // namespace quotivo::platform
