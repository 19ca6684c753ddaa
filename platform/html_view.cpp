#include "html_view.hpp"

#include <QAccessible>
#include <QAction>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <utility>

#include "platform/first_paint.hpp"
#include "platform/web_engine.hpp"

namespace quotivo::platform {

namespace {

// setHtml travels as a percent-encoded data URL, and Chromium drops URLs
// longer than 2 MB without a word.
constexpr qsizetype max_url = 2 * 1024 * 1024;
const QByteArray url_prefix = QByteArrayLiteral("data:text/html;charset=UTF-8,");

bool fits(const QString& document) {
    const QByteArray utf8 = document.toUtf8();
    if (utf8.size() + url_prefix.size() > max_url) return false;
    return utf8.toPercentEncoding().size() + url_prefix.size() <= max_url;
}

// The web view kept between owners: hidden, on the display it was last shown on.
QPointer<QWidget>& spare() {
    static QPointer<QWidget> v;
    return v;
}

bool has_view(const QWidget* display) {
    for (const QObject* c : display->children())
        if (html_view::is_view(c)) return true;
    return false;
}

// The warm-up's own part of a kept view, gone once the view is warm or taken.
const char* const warming_name = "quotivo_warming";

// Shown while it warms, the view must take no keys (its scroll keys included), no
// focus and no touches from the screen above it.
void set_warming(QWidget* v, bool on) {
    v->setEnabled(!on);
    for (QAction* a : v->actions()) a->setEnabled(!on);
}

// The warm-up ends: v is the next owner's, or warm.
void end_warming(QWidget* v) {
    QObject* warming =
        v->findChild<QObject*>(QLatin1String(warming_name), Qt::FindDirectChildrenOnly);
    if (!warming) return;
    delete warming;
    set_warming(v, false);
}

// Warms v for the pages to come: loads the sample page after the first document and
// hides v again after that, unless an owner has taken it meanwhile.
void warm_with(web_engine* engine, QWidget* v, std::function<QString()> sample_page) {
    auto* warming = new QObject(v);
    warming->setObjectName(QLatin1String(warming_name));
    set_warming(v, true);
    engine->on_load_end(v, warming, [engine, v, sample = std::move(sample_page)](bool) mutable {
        if (spare() != v) return;
        if (sample) {
            // The second load, the first real-looking one, is the
            // slow one: it comes here rather than at the first "=".
            const QString page = std::exchange(sample, nullptr)();
            if (!page.isEmpty() && fits(page)) {
                engine->set_html(v, page);
                return;
            }
        }
        // After the load's own turn, so that its frame is made first.
        QTimer::singleShot(0, v, [engine, v] {
            if (spare() != v) return;
            v->hide();
            end_warming(v);
            // The engine stays warm without the sample's document, which would
            // otherwise be held beside the first real page.
            engine->set_html(v, QStringLiteral("<!DOCTYPE HTML><body></body>"));
        });
    });
}

}  // namespace

html_view::html_view(QObject* parent) : QObject(parent) {
    connect(this, &QObject::objectNameChanged, this, [this](const QString& name) {
        if (view_) view_->setObjectName(name);
    });
}

html_view::~html_view() { dispose(); }

void html_view::warm_up(QWidget* display, std::function<QString()> sample_page) {
    if (!display || display->property("quotivo_web_warm_up").toBool()) return;
    display->setProperty("quotivo_web_warm_up", true);
    // Behind everything the first paint pass still has to do.
    after_first_paint(*display, [d = display, sample = std::move(sample_page)] {
        // Not when a view is already there (a page was asked for first).
        if (spare() || has_view(d)) return;
        web_engine* engine = web_engine_module();
        if (!engine) return;
        QWidget* v = engine->make_view(d);
        spare() = v;
        // Where the result view will be and at its zoom, so the first page finds
        // its layout and the renderer's frames at their size; shown beneath the
        // display's opaque widgets while it warms, as a first show costs too.
        const auto owners = d->findChildren<html_view*>(QString(), Qt::FindDirectChildrenOnly);
        if (!owners.isEmpty()) {
            engine->set_zoom(v, owners.last()->zoom());
            if (!owners.last()->rect().isEmpty()) v->setGeometry(owners.last()->rect());
        }
        // Not with a screen reader listening: a shown view is in its tree, where a
        // page nobody asked for must not be found.
        if (!QAccessible::isActive()) {
            v->lower();
            v->show();
        }
        warm_with(engine, v, sample);
        // A load starts the renderer process now instead of at the first page; the
        // pages' fonts and digits (in the page colour) get it to load those too.
        engine->set_html(
            v, QStringLiteral(
                   "<!DOCTYPE HTML><body style=\"color: #fbfbfb; background: #fbfbfb; "
                   "font-family: "
                   "Helvetica,Verdana,Sans-serif,Geneva,Futura,Arial; white-space: nowrap;\">"
                   "<b>0123456789</b> + &#8209; &#215; &#247; = &#8776; 1/2</body>"));
    });
}

// The document a view shows, once its load has run to its end.
const char* const shown_document = "quotivo_shown_document";

void html_view::show_document() {
    // A rebuild hands the kept view the page it already shows: nothing to load again
    // (and the reader keeps the place scrolled to). Announced as a load would be.
    if (view_->property(shown_document).toString() == document_) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!view_ || finished_ || view_->property(shown_document).toString() != document_)
                    return;
                finished_ = true;
                emit loaded(true);
            },
            Qt::QueuedConnection);
        return;
    }
    view_->setProperty(shown_document, QVariant());
    web_engine_if_loaded()->set_html(view_, document_);
}

void html_view::load(const QString& document) {
    if (!fits(document)) {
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
    if (view_) web_engine_if_loaded()->set_zoom(view_, zoom_);
}

void html_view::adopt(QWidget* v) {
    web_engine* engine = web_engine_if_loaded();
    view_ = v;
    v->setObjectName(objectName().isEmpty() ? QStringLiteral("result_webview") : objectName());
    // The display may take the view down with it before this object goes.
    connect(v, &QObject::destroyed, this, [this] { view_ = nullptr; });
    // Only a load that ran to its end counts: one stopped (by a newer load, or by
    // the owner before) says nothing about the document now asked for.
    page_loads_ = engine->on_load_end(v, this, [this](bool ok) {
        if (ok && view_) view_->setProperty(shown_document, document_);
        finished_ = true;
        emit loaded(ok);
    });
    engine->set_zoom(v, zoom_);
    v->setGeometry(rect_);
    if (!document_.isEmpty()) show_document();
}

void html_view::attach(QWidget* display) {
    if (!display) return;
    if (!view_) {
        QWidget* v = spare();
        spare() = nullptr;
        // Taken while it warms: the warm-up's loads and hiding stop here.
        if (v) end_warming(v);
        if (!v) {
            web_engine* engine = web_engine_module();
            if (!engine) {
                // Nothing can show the page; say so as a failed load would.
                if (!document_.isEmpty())
                    QMetaObject::invokeMethod(
                        this, [this] { emit loaded(false); }, Qt::QueuedConnection);
                return;
            }
            v = engine->make_view(display);
        } else if (v->parentWidget() != display) v->setParent(display);
        adopt(v);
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
    disconnect(v, nullptr, this, nullptr);
    disconnect(page_loads_);
    v->hide();
    web_engine_if_loaded()->stop(v);
    if (!spare() && v->parentWidget()) {
        // Kept warm for the next owner, hidden and nameless until then.
        v->setObjectName(QString());
        spare() = v;
        return;
    }
    // Deferred: the view may be inside one of its own signals. Its page goes with it.
    v->deleteLater();
}

bool html_view::attached() const { return view_ && !view_->isHidden(); }

QWidget* html_view::widget() const { return view_; }

bool html_view::is_view(const QObject* o) {
    const web_engine* engine = web_engine_if_loaded();
    return o && engine && engine->is_view(o);
}

int html_view::views_in(const QObject* root) {
    if (!root || !web_engine_if_loaded()) return 0;
    int n = 0;
    for (const QWidget* w : root->findChildren<QWidget*>())
        if (is_view(w)) ++n;
    return n;
}

}  // namespace quotivo::platform
