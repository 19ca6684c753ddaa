#include "engine.hpp"

#include <QAction>
#include <QKeySequence>
#include <QMetaObject>
#include <QWidget>

#include "view.hpp"

namespace quotivo::platform::lite_html {

namespace {

// The same bound as the web engine's data URL, so both engines take the same documents.
constexpr qsizetype max_document = 2 * 1024 * 1024;

// Null for a widget this engine did not make: each caller then does nothing.
view* lite(QWidget* v) { return qobject_cast<view*>(v); }
const view* lite(const QWidget* v) { return qobject_cast<const view*>(v); }

// The view never takes the focus (the app's keyboard keeps it); while it is shown the
// reader's keys scroll it.
void add_scroll_keys(view* v) {
    for (const int key :
         {int(Qt::Key_Up), int(Qt::Key_Down), int(Qt::Key_Left), int(Qt::Key_Right),
          int(Qt::Key_PageUp), int(Qt::Key_PageDown), int(Qt::Key_Home), int(Qt::Key_End)}) {
        auto* a = new QAction(v);
        a->setShortcut(QKeySequence(key));
        a->setShortcutContext(Qt::WindowShortcut);  // only while the view is visible
        QObject::connect(a, &QAction::triggered, v, [v, key] { v->scroll_key(key); });
        v->addAction(a);
    }
}

class engine final : public html_view_engine {
public:
    QString name() const override { return QStringLiteral("litehtml"); }

    QWidget* make_view(QWidget* display) override {
        auto* v = new view(display);
        v->hide();
        v->setFocusPolicy(Qt::NoFocus);
        v->setContextMenuPolicy(Qt::NoContextMenu);
        add_scroll_keys(v);
        return v;
    }

    bool is_view(const QObject* o) const override { return qobject_cast<const view*>(o); }

    bool fits(const QString& document) const override {
        return document.size() <= max_document && document.toUtf8().size() <= max_document;
    }

    void set_html(QWidget* v, const QString& document) override {
        view* l = lite(v);
        if (!l) return;
        l->set_document(document);
        // Announced after the caller's turn, as the web engine's load is.
        QMetaObject::invokeMethod(
            l, [l] { emit l->loaded(); }, Qt::QueuedConnection);
    }

    void set_zoom(QWidget* v, double factor) override {
        if (view* l = lite(v)) l->set_zoom(factor);
    }
    double zoom(const QWidget* v) const override {
        const view* l = lite(v);
        return l ? l->zoom() : 0.0;
    }
    void stop(QWidget*) override {}

    QMetaObject::Connection on_load_end(QWidget* v, QObject* context,
                                        std::function<void(bool)> done) override {
        view* l = lite(v);
        if (!l) return {};
        return QObject::connect(l, &view::loaded, context,
                                [done = std::move(done)] { done(true); });
    }

    QSize content_size(const QWidget* v) const override {
        const view* l = lite(v);
        return l ? l->content_size() : QSize();
    }
    QPoint scroll_position(const QWidget* v) const override {
        const view* l = lite(v);
        return l ? l->scroll_position() : QPoint();
    }
    bool needs_warm_up() const override { return false; }
    bool loads_at_once() const override { return true; }
};

}  // namespace

html_view_engine& light_engine() {
    static engine e;
    return e;
}

}  // namespace quotivo::platform::lite_html
