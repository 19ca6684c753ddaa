// The Qt WebEngine side of the HTML view, a plugin the app loads on first use. The
// engine's command-line flags are the QApplication's (platform/application.cpp): none is
// written to the environment, which the programs the app starts would inherit.
#include <QAction>
#include <QChildEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLoggingCategory>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QUrl>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>
#include <QWidget>

#include "platform/edge_cue.hpp"
#include "platform/html_view_engine.hpp"

namespace quotivo::platform {

namespace {

// The pages are static and local: nothing they hold may reach out.
class local_only : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        const QString scheme = info.requestUrl().scheme();
        if (scheme != QLatin1String("data") && scheme != QLatin1String("about")) info.block(true);
    }
};

// The engine describes its set-up on standard error at every start (its switches and GL
// surface), and offscreen, where no GL exists and it draws in software, says so twice more.
// None of it is news to the user; rules the user sets (QT_LOGGING_RULES) still win.
QtMessageHandler next_handler = nullptr;

void quiet_start(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    static const QLatin1String offscreen_notes[] = {
        QLatin1String("WebEngineContext used before QtWebEngineCore::initialize() or OpenGL "
                      "context creation failed."),
        QLatin1String("No suitable graphics backend found"),
    };
    if (type == QtWarningMsg && QGuiApplication::platformName() == QLatin1String("offscreen"))
        for (const QLatin1String& note : offscreen_notes)
            if (message == note) return;
    if (next_handler) next_handler(type, context, message);
}

void quiet_engine_start() {
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    next_handler = qInstallMessageHandler(quiet_start);
}

QWebEngineProfile* profile() {
    static QWebEngineProfile* p = [] {
        // Off the record: nothing is written to disk. Owned by the application,
        // which outlives every page.
        auto* prof = new QWebEngineProfile(QCoreApplication::instance());
        prof->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        prof->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        prof->setUrlRequestInterceptor(new local_only(prof));
        QWebEngineSettings* s = prof->settings();
        s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        s->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
        s->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
        // Touch platforms show no classic scrollbars; wheel, drag and keys still scroll.
        s->setAttribute(QWebEngineSettings::ShowScrollBars, false);
        return prof;
    }();
    return p;
}

// Without scrollbars and without the focus (the app's keyboard keeps it), the page
// still scrolls by the keys a reader expects, while it is shown.
void add_scroll_keys(QWebEngineView* v) {
    struct key_scroll {
        QKeySequence key;
        const char* script;
    };
    static const key_scroll keys[] = {
        {QKeySequence(Qt::Key_Up), "window.scrollBy(0, -40)"},
        {QKeySequence(Qt::Key_Down), "window.scrollBy(0, 40)"},
        {QKeySequence(Qt::Key_Left), "window.scrollBy(-40, 0)"},
        {QKeySequence(Qt::Key_Right), "window.scrollBy(40, 0)"},
        {QKeySequence(Qt::Key_PageUp), "window.scrollBy(0, -0.9 * window.innerHeight)"},
        {QKeySequence(Qt::Key_PageDown), "window.scrollBy(0, 0.9 * window.innerHeight)"},
        {QKeySequence(Qt::Key_Home), "window.scrollTo(0, 0)"},
        {QKeySequence(Qt::Key_End), "window.scrollTo(0, document.body.scrollHeight)"},
    };
    for (const key_scroll& k : keys) {
        auto* a = new QAction(v);
        a->setShortcut(k.key);
        a->setShortcutContext(Qt::WindowShortcut);  // only while the view is visible
        const QString script = QString::fromLatin1(k.script);
        QObject::connect(a, &QAction::triggered, v, [v, script] {
            // The pages run no scripts of their own; this runs beside them, in its own world.
            v->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld);
        });
        v->addAction(a);
    }
}

// The fade at each edge the page goes on past, as the light view paints it: a widget over
// the view that takes no input, so the page and its markup stay as they are.
class edge_cues : public QWidget {
public:
    explicit edge_cues(QWebEngineView* v) : QWidget(v), view_(v) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(v->rect());
        QWebEnginePage* page = v->page();
        connect(page, &QWebEnginePage::scrollPositionChanged, this, [this] { update(); });
        connect(page, &QWebEnginePage::contentsSizeChanged, this, [this] { update(); });
        connect(page, &QWebEnginePage::loadFinished, this, &edge_cues::read_canvas);
        v->installEventFilter(this);
        raise();
    }

    Qt::Edges edges() const {
        const QWebEnginePage* page = view_->page();
        return more_beyond(page->scrollPosition(), page->contentsSize(), QSizeF(view_->size()));
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == view_) {
            if (e->type() == QEvent::Resize) setGeometry(view_->rect());
            // The engine adds the widget it draws into when it needs one: stay above it.
            else if (e->type() == QEvent::ChildAdded &&
                     static_cast<QChildEvent*>(e)->child() != this)
                QMetaObject::invokeMethod(this, &QWidget::raise, Qt::QueuedConnection);
        }
        return false;
    }

    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        paint_edge_cues(p, rect(), canvas_, edges());
    }

private:
    // The canvas's colour is the root's background, else the body's (the app's pages set it
    // there); read beside the page's own world, which runs no scripts.
    void read_canvas() {
        static const QString script = QStringLiteral(
            "(function() { var c = getComputedStyle(document.documentElement).backgroundColor;"
            " if (c === 'rgba(0, 0, 0, 0)' && document.body)"
            " c = getComputedStyle(document.body).backgroundColor; return c; })()");
        view_->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                                     [self = QPointer(this)](const QVariant& c) {
                                         if (self) self->set_canvas(c.toString());
                                     });
    }

    // "rgb(r, g, b)" or "rgba(r, g, b, a)"; a clear one leaves the engine's white.
    void set_canvas(const QString& css) {
        static const QRegularExpression number(QStringLiteral("[0-9.]+"));
        QList<double> n;
        for (auto it = number.globalMatch(css); it.hasNext();)
            n.append(it.next().captured().toDouble());
        QColor c = Qt::white;
        if (n.size() >= 3 && (n.size() < 4 || n[3] > 0))
            c = QColor(int(n[0]), int(n[1]), int(n[2]));
        if (c != canvas_) {
            canvas_ = c;
            update();
        }
    }

    QWebEngineView* view_;
    QColor canvas_ = Qt::white;
};

QWebEngineView* web(QWidget* v) { return qobject_cast<QWebEngineView*>(v); }
const QWebEngineView* web(const QWidget* v) { return qobject_cast<const QWebEngineView*>(v); }

}  // namespace

// The plugin: QPluginLoader finds it by its metadata, checked against this Qt.
class qt_web_engine final : public QObject, public html_view_engine {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QUOTIVO_HTML_VIEW_ENGINE_IID)
    Q_INTERFACES(quotivo::platform::html_view_engine)

public:
    QString name() const override { return QStringLiteral("webengine"); }

    QWidget* make_view(QWidget* display) override {
        static const bool quiet = (quiet_engine_start(), true);
        Q_UNUSED(quiet);
        auto* v = new QWebEngineView(display);
        v->hide();
        v->setFocusPolicy(Qt::NoFocus);
        v->setContextMenuPolicy(Qt::NoContextMenu);
        // The page is the view's child, so deleting the view takes the page with it.
        v->setPage(new QWebEnginePage(profile(), v));
        add_scroll_keys(v);
        new edge_cues(v);
        return v;
    }

    bool is_view(const QObject* o) const override {
        return qobject_cast<const QWebEngineView*>(o) != nullptr;
    }

    // setHtml travels as a percent-encoded data URL, and Chromium drops URLs
    // longer than 2 MB without a word.
    bool fits(const QString& document) const override {
        constexpr qsizetype max_url = 2 * 1024 * 1024;
        const qsizetype prefix = qsizetype(sizeof("data:text/html;charset=UTF-8,") - 1);
        const QByteArray utf8 = document.toUtf8();
        if (utf8.size() + prefix > max_url) return false;
        return utf8.toPercentEncoding().size() + prefix <= max_url;
    }

    void set_html(QWidget* view, const QString& document) override { web(view)->setHtml(document); }

    void set_zoom(QWidget* view, double factor) override { web(view)->setZoomFactor(factor); }
    double zoom(const QWidget* view) const override { return web(view)->zoomFactor(); }

    void stop(QWidget* view) override { web(view)->stop(); }

    QMetaObject::Connection on_load_end(QWidget* view, QObject* context,
                                        std::function<void(bool)> done) override {
        return QObject::connect(
            web(view)->page(), &QWebEnginePage::loadingChanged, context,
            [done = std::move(done)](const QWebEngineLoadingInfo& info) {
                if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus) done(true);
                else if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus) done(false);
            });
    }

    QSize content_size(const QWidget* view) const override {
        // Chromium reports it laid out at the zoom already.
        return web(view)->page()->contentsSize().toSize();
    }

    QPoint scroll_position(const QWidget* view) const override {
        // Device pixels already, as the contents size (not CSS pixels to be zoomed).
        return web(view)->page()->scrollPosition().toPoint();
    }

    bool needs_warm_up() const override { return true; }
    bool loads_at_once() const override { return false; }
};

}  // namespace quotivo::platform

#include "engine.moc"
