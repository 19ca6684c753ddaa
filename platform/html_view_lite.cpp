// The HTML view's inside on litehtml: the page laid out and painted in the process by
// lite_html::view. No second process, no network and no scripts: litehtml has neither.
#include <QAction>
#include <QKeySequence>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include "html_view.hpp"
#include "lite_html/view.hpp"

namespace quotivo::platform {

namespace {

// The same bound as the web engine's data URL, so both insides take the same documents.
constexpr qsizetype max_document = 2 * 1024 * 1024;

lite_html::view* lite(QWidget* v) { return static_cast<lite_html::view*>(v); }

// As with the web engine, the view outlives its owner: hidden, on the display it was last
// shown on, it goes to the next html_view, which need not parse its page again when it is
// the same (a turn of the device), and keeps the place scrolled to.
QPointer<lite_html::view>& spare() {
    static QPointer<lite_html::view> v;
    return v;
}

// The view never takes the focus (the app's keyboard keeps it); while it is shown the
// reader's keys scroll it, as they do the web engine's.
void add_scroll_keys(lite_html::view* v) {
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

}  // namespace

html_view::html_view(QObject* parent) : QObject(parent) {
    connect(this, &QObject::objectNameChanged, this, [this](const QString& name) {
        if (view_) view_->setObjectName(name);
    });
}

html_view::~html_view() { dispose(); }

void html_view::warm_up(QWidget*, std::function<QString()>) {}

void html_view::show_document() {
    if (lite(view_)->document() != document_) lite(view_)->set_document(document_);
    finished_ = true;
    // Announced after the caller's turn, as the web engine's load is.
    QMetaObject::invokeMethod(
        this, [this] { emit loaded(true); }, Qt::QueuedConnection);
}

void html_view::load(const QString& document) {
    if (document.toUtf8().size() > max_document) {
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
    if (view_) lite(view_)->set_zoom(zoom_);
}

void html_view::adopt(QWidget* v) {
    view_ = v;
    v->setObjectName(objectName().isEmpty() ? QStringLiteral("result_webview") : objectName());
    // The display may take the view down with it before this object goes.
    connect(v, &QObject::destroyed, this, [this] { view_ = nullptr; });
    lite(v)->set_zoom(zoom_);
    v->setGeometry(rect_);
    if (!document_.isEmpty()) show_document();
}

void html_view::attach(QWidget* display) {
    if (!display) return;
    if (!view_) {
        lite_html::view* v = spare();
        spare() = nullptr;
        if (!v) {
            v = new lite_html::view(display);
            v->hide();
            v->setFocusPolicy(Qt::NoFocus);
            v->setContextMenuPolicy(Qt::NoContextMenu);
            add_scroll_keys(v);
        } else if (v->parentWidget() != display) {
            v->setParent(display);
        }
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
    v->hide();
    if (!spare() && v->parentWidget()) {
        // Kept for the next owner, hidden and nameless until then.
        v->setObjectName(QString());
        spare() = lite(v);
        return;
    }
    // Deferred: the view may be inside one of its own events.
    v->deleteLater();
}

bool html_view::attached() const { return view_ && !view_->isHidden(); }

QWidget* html_view::widget() const { return view_; }

bool html_view::is_view(const QObject* o) {
    return qobject_cast<const lite_html::view*>(o) != nullptr;
}

int html_view::views_in(const QObject* root) {
    return root ? int(root->findChildren<lite_html::view*>().size()) : 0;
}

}  // namespace quotivo::platform
