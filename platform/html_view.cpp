#include "html_view.hpp"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "platform/first_paint.hpp"
#include "platform/html_view_engine.hpp"
#include "platform/lite_html/engine.hpp"
#include "platform/lite_html/page_picture.hpp"
#if QUOTIVO_WEB_ENGINE
#include "platform/web_engine.hpp"
#endif

namespace quotivo::platform {

namespace {

// The view kept between owners: hidden, on the display it was last shown on, with what it
// shows. While it warms (a cold engine's first loads) it is shown beneath the screen.
struct kept_view {
    QPointer<QWidget> widget;
    html_view_engine* engine = nullptr;
    QString shown;
    bool warming = false;
    QMetaObject::Connection warm_loads;
};

kept_view& spare() {
    static kept_view k;
    return k;
}

html_view_engine*& chosen() {
    static html_view_engine* e = nullptr;
    return e;
}

bool has_view(const QWidget* display) {
    for (const QObject* c : display->children())
        if (html_view::is_view(c)) return true;
    return false;
}

// Shown while it warms, the view must take no keys (its scroll keys included), no
// focus and no touches from the screen above it.
void set_warming(QWidget* v, bool on) {
    v->setEnabled(!on);
    for (QAction* a : v->actions()) a->setEnabled(!on);
}

// The warm-up ends: the kept view is the next owner's, or warm.
void end_warming() {
    kept_view& k = spare();
    if (!k.warming) return;
    k.warming = false;
    QObject::disconnect(k.warm_loads);
    if (k.widget) set_warming(k.widget, false);
}

// Warms the kept view for the pages to come: loads the sample page after the first
// document and hides the view again after that, unless an owner has taken it meanwhile.
void warm_with(html_view_engine& e, QWidget* v, std::function<QString()> sample_page) {
    kept_view& k = spare();
    k.warming = true;
    set_warming(v, true);
    k.warm_loads = e.on_load_end(v, v, [&e, v, sample = std::move(sample_page)](bool) mutable {
        if (spare().widget != v || !spare().warming) return;
        if (sample) {
            // The second load, the first real-looking one, is the
            // slow one: it comes here rather than at the first "=".
            const QString page = std::exchange(sample, nullptr)();
            if (!page.isEmpty() && e.fits(page)) {
                e.set_html(v, page);
                return;
            }
        }
        // After the load's own turn, so that its frame is made first.
        QTimer::singleShot(0, v, [&e, v] {
            if (spare().widget != v || !spare().warming) return;
            v->hide();
            end_warming();
            // The engine stays warm without the sample's document, which would
            // otherwise be held beside the first real page.
            e.set_html(v, QStringLiteral("<!DOCTYPE HTML><body></body>"));
        });
    });
}

// The light engine has no cold start, but its first page still meets its fonts and
// glyphs at the page's sizes for the first time (about half of a first "=" beside a
// later one). A page like a solution laid out and painted once off the screen, where
// the result view will show it, takes that out of the first "=". The layout and the
// paint go on turns of their own, so that neither holds the screen for long.
// Not on the turns right behind the first frame, where its own work (the window's icon)
// runs: the two together would hold the screen too long.
constexpr int quiet_after_frame_ms = 30;

void paint_off_screen(QWidget* display, std::function<QString()> sample, QSize size, double zoom) {
    if (!sample) return;
    const QString page = sample();
    if (page.isEmpty()) return;
    QTimer::singleShot(quiet_after_frame_ms, display, [page, size, zoom] {
        lite_html::picture_options o;
        o.layout_width = std::max(1, int(std::lround(size.width() / zoom)));
        auto picture = std::make_shared<lite_html::page_picture>(page, o);
        QTimer::singleShot(0, qApp, [picture, size, zoom] {
            QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
            QPainter p(&canvas);
            picture->paint(p, zoom);
        });
    });
}

}  // namespace

html_view_engine& html_view::engine() {
    if (!chosen()) {
#if QUOTIVO_WEB_ENGINE
        chosen() = web_engine_module();
#endif
        if (!chosen()) chosen() = &lite_html::light_engine();
    }
    return *chosen();
}

void html_view::use_engine(html_view_engine* e) {
    // The kept view is of the engine left behind.
    if (spare().widget && spare().engine != e) {
        end_warming();
        spare().widget->deleteLater();
        spare() = kept_view();
    }
    chosen() = e;
}

html_view::html_view(QObject* parent) : QObject(parent) {
    connect(this, &QObject::objectNameChanged, this, [this](const QString& name) {
        if (view_) view_->setObjectName(name);
    });
}

html_view::~html_view() { dispose(); }

void html_view::warm_up(QWidget* display, std::function<QString()> sample_page,
                        QString first_page) {
    static std::vector<QPointer<QWidget>> armed;
    if (!display) return;
    std::erase_if(armed, [](const QPointer<QWidget>& d) { return d.isNull(); });
    if (std::find(armed.begin(), armed.end(), display) != armed.end()) return;
    armed.emplace_back(display);
    // Behind everything the first paint pass still has to do.
    if (first_page.isEmpty()) first_page = QStringLiteral("<!DOCTYPE HTML><body></body>");
    after_first_paint(
        *display, [d = display, sample = std::move(sample_page), first = std::move(first_page)] {
            // Not when a view is already there (a page was asked for first).
            if (spare().widget || has_view(d)) return;
            html_view_engine& e = engine();
            // Where the result view will be and at its zoom, so the first page finds
            // its layout and the renderer's frames at their size.
            const auto owners = d->findChildren<html_view*>(QString(), Qt::FindDirectChildrenOnly);
            const html_view* owner = owners.isEmpty() ? nullptr : owners.last();
            if (!e.needs_warm_up()) {
                if (owner && !owner->rect().isEmpty())
                    paint_off_screen(d, sample, owner->rect().size(), owner->zoom());
                return;
            }
            QWidget* v = e.make_view(d);
            spare().widget = v;
            spare().engine = &e;
            spare().shown.clear();
            // Shown beneath the display's opaque widgets while it warms, as a first show
            // costs too.
            if (owner) {
                e.set_zoom(v, owner->zoom());
                if (!owner->rect().isEmpty()) v->setGeometry(owner->rect());
            }
            // Not with a screen reader listening: a shown view is in its tree, where a
            // page nobody asked for must not be found.
            if (!QAccessible::isActive()) {
                v->lower();
                v->show();
            }
            warm_with(e, v, sample);
            // A load starts the renderer process now instead of at the first page.
            e.set_html(v, first);
        });
}

void html_view::show_document() {
    // A rebuild hands the kept view the page it already shows: nothing to load again
    // (and the reader keeps the place scrolled to). Announced as a load would be.
    if (shown_ == document_) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!view_ || finished_ || shown_ != document_) return;
                finished_ = true;
                emit loaded(true);
            },
            Qt::QueuedConnection);
        return;
    }
    // Handed again while its load is under way (hiding the keypad reloads the page just
    // before the load that brought it): that load will say so.
    if (requested_ == document_) return;
    shown_.clear();
    requested_ = document_;
    if (!engine_->fits(document_)) {
        QMetaObject::invokeMethod(
            this, [this] { emit loaded(false); }, Qt::QueuedConnection);
        return;
    }
    engine_->set_html(view_, document_);
    if (engine_->loads_at_once()) {
        shown_ = document_;
        finished_ = true;
    }
}

void html_view::load(const QString& document) {
    // Before a view exists the engine may not be loaded yet (the web engine's plugin is
    // loaded once the screen is painted): the light engine's bound, the same 2 MB.
    const html_view_engine& e = engine_ ? *engine_ : lite_html::light_engine();
    if (!e.fits(document)) {
        emit loaded(false);
        return;
    }
    document_ = document;
    finished_ = false;
    if (view_) show_document();
}

void html_view::place(const QRect& r) {
    rect_ = r;
    if (view_) view_->setGeometry(r);
}

void html_view::set_zoom(double factor) {
    zoom_ = qBound(min_zoom, factor, max_zoom);
    if (view_) engine_->set_zoom(view_, zoom_);
}

double html_view::view_zoom() const { return view_ ? engine_->zoom(view_) : 0.0; }

QSize html_view::content_size() const { return view_ ? engine_->content_size(view_) : QSize(); }

QPoint html_view::scroll_position() const {
    return view_ ? engine_->scroll_position(view_) : QPoint();
}

void html_view::adopt(QWidget* v, QString shown) {
    view_ = v;
    shown_ = std::move(shown);
    requested_ = shown_;
    v->setObjectName(objectName().isEmpty() ? QStringLiteral("result_webview") : objectName());
    // The display may take the view down with it before this object goes.
    view_gone_ = connect(v, &QObject::destroyed, this, [this] {
        view_ = nullptr;
        shown_.clear();
        requested_.clear();
    });
    // Only a load that ran to its end counts: one stopped (by a newer load, or by
    // the owner before) says nothing about the document now asked for.
    page_loads_ = engine_->on_load_end(v, this, [this](bool ok) {
        if (ok && view_) shown_ = document_;
        if (!ok) requested_.clear();  // asked again, it is loaded again
        finished_ = true;
        emit loaded(ok);
    });
    engine_->set_zoom(v, zoom_);
    v->setGeometry(rect_);
    if (!document_.isEmpty()) show_document();
}

void html_view::attach(QWidget* display) {
    if (!display) return;
    if (!view_) {
        engine_ = &engine();
        kept_view& k = spare();
        QWidget* v = k.engine == engine_ ? k.widget.data() : nullptr;
        QString shown;
        if (v) {
            // Taken while it warms: the warm-up's loads and hiding stop here.
            end_warming();
            shown = std::exchange(k.shown, QString());
            k.widget = nullptr;
            if (v->parentWidget() != display) v->setParent(display);
        } else {
            v = engine_->make_view(display);
        }
        adopt(v, std::move(shown));
    } else if (view_->parentWidget() != display) {
        view_->setParent(display);
        view_->setGeometry(rect_);
    }
    view_->show();
    view_->raise();
}

void html_view::detach() {
    if (view_) view_->hide();
}

void html_view::dispose() {
    if (!view_) return;
    QWidget* v = view_;
    view_ = nullptr;
    finished_ = false;
    requested_.clear();
    disconnect(view_gone_);
    disconnect(page_loads_);
    v->hide();
    engine_->stop(v);
    kept_view& k = spare();
    if (!k.widget && v->parentWidget()) {
        // Kept warm for the next owner, hidden and nameless until then.
        v->setObjectName(QString());
        k.widget = v;
        k.engine = engine_;
        k.shown = std::exchange(shown_, QString());
        return;
    }
    shown_.clear();
    // Deferred: the view may be inside one of its own signals. Its page goes with it.
    v->deleteLater();
}

bool html_view::attached() const { return view_ && !view_->isHidden(); }

bool html_view::is_view(const QObject* o) {
    if (!o) return false;
    if (lite_html::light_engine().is_view(o)) return true;
#if QUOTIVO_WEB_ENGINE
    // Asking must not load the plugin: until it is loaded, none of its views exists.
    if (const html_view_engine* web = web_engine_if_loaded()) return web->is_view(o);
#endif
    return false;
}

int html_view::views_in(const QObject* root) {
    if (!root) return 0;
    int n = 0;
    for (const QWidget* w : root->findChildren<QWidget*>())
        if (is_view(w)) ++n;
    return n;
}

}  // namespace quotivo::platform
