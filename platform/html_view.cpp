#include "html_view.hpp"

#include <QCoreApplication>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineView>
#include <QWidget>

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
        return prof;
    }();
    return p;
}

// setHtml travels as a percent-encoded data URL, and Chromium drops URLs
// longer than 2 MB without a word.
constexpr qsizetype max_url = 2 * 1024 * 1024;
const QByteArray url_prefix = QByteArrayLiteral("data:text/html;charset=UTF-8,");

bool fits(const QString& document) {
    const QByteArray utf8 = document.toUtf8();
    if (utf8.size() + url_prefix.size() > max_url) return false;
    return utf8.toPercentEncoding().size() + url_prefix.size() <= max_url;
}

}  // namespace

html_view::html_view(QObject* parent) : QObject(parent) {
    connect(this, &QObject::objectNameChanged, this, [this](const QString& name) {
        if (view_) view_->setObjectName(name);
    });
}

html_view::~html_view() { dispose(); }

void html_view::load(const QString& document) {
    if (!fits(document)) {
        emit loaded(false);
        return;
    }
    document_ = document;
    finished_ = false;
    if (view_) view_->setHtml(document_);
}

void html_view::place(const QRect& r) {
    rect_ = r;
    if (view_) view_->setGeometry(r);
}

void html_view::attach(QWidget* display) {
    if (!display) return;
    if (!view_) {
        view_ = new QWebEngineView(display);
        view_->setObjectName(objectName().isEmpty() ? QStringLiteral("result_webview") : objectName());
        view_->setFocusPolicy(Qt::NoFocus);
        view_->setContextMenuPolicy(Qt::NoContextMenu);
        // The page is the view's child, so deleting the view takes the page with it.
        auto* page = new QWebEnginePage(profile(), view_);
        view_->setPage(page);
        // The display may take the view down with it before this object goes.
        connect(view_, &QObject::destroyed, this, [this] { view_ = nullptr; });
        connect(view_, &QWebEngineView::loadFinished, this, [this](bool ok) {
            finished_ = true;
            emit loaded(ok);
        });
        view_->setGeometry(rect_);
        if (!document_.isEmpty()) view_->setHtml(document_);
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
    QWebEngineView* v = view_;
    view_ = nullptr;
    finished_ = false;
    disconnect(v, nullptr, this, nullptr);
    v->hide();
    v->stop();
    // Deferred: the view may be inside one of its own signals. Its page goes with it.
    v->deleteLater();
}

bool html_view::attached() const { return view_ && !view_->isHidden(); }

QWidget* html_view::widget() const { return view_; }

}  // namespace quotivo::platform
