/*
 * Implements the web module's interface on Qt WebEngine. The engine owns one profile, and each
 * view has a page on it with an injected script and a request observer. Page signals, console
 * messages and observed requests all end in the view's single set of callbacks, which the page and
 * the observer hold by reference. State is read afresh from the page, apart from load progress and
 * status, which Qt only reports through signals and the view therefore stores.
 */
#include "vl_web_view/web_view.h"

#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include <unistd.h>

namespace vl {
namespace {

// The console reaches us from every frame, whatever its origin.
constexpr QLatin1StringView kMessagePrefix("vantrel-message:");

class Page : public QWebEnginePage {
public:
    Page(QWebEngineProfile* profile, const WebViewEvents& events)
        : QWebEnginePage(profile), events_(events)
    {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override
    {
        // Only the main frame is held to http and https; embedded frames may use others, such as
        // about:blank.
        return url.scheme() == "http" || url.scheme() == "https" || !isMainFrame;
    }

    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int,
                                  const QString&) override
    {
        // The console is the channel from the injected script. Messages with the prefix are passed
        // on without it, and the rest are dropped here.
        if (message.startsWith(kMessagePrefix) && events_.onMessage)
            events_.onMessage(message.mid(kMessagePrefix.size()));
    }

    // Each of these would run a nested event loop.
    void javaScriptAlert(const QUrl&, const QString&) override {}
    // Answers as if the user had cancelled.
    bool javaScriptConfirm(const QUrl&, const QString&) override { return false; }
    bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override
    {
        return false;
    }
    QStringList chooseFiles(FileSelectionMode, const QStringList&, const QStringList&) override
    {
        // An empty list means that nothing was chosen.
        return {};
    }

private:
    const WebViewEvents& events_;
};

// Watches requests without blocking or changing them. Media and script requests are reported, told
// apart by the flag; images, styles and documents are not.
class RequestObserver : public QWebEngineUrlRequestInterceptor {
public:
    explicit RequestObserver(const WebViewEvents& events) : events_(events) {}

    void interceptRequest(QWebEngineUrlRequestInfo& request) override
    {
        const bool byMediaElement =
            request.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMedia;
        const bool byScript = request.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeXhr;
        if ((byMediaElement || byScript) && events_.onRequest)
            events_.onRequest(request.requestUrl().toString(QUrl::FullyEncoded), byMediaElement);
    }

private:
    const WebViewEvents& events_;
};

QWebEngineScript injected(const QString& source)
{
    QWebEngineScript script;
    // The helper takes one line of its own before the source, so line numbers in script errors are
    // one higher than in `source`.
    script.setSourceCode("const vlPost = text => console.log('" + kMessagePrefix + "' + text);\n"
                         + source);
    // A world apart from the page's own scripts: they share the document but cannot see vlPost.
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(true);
    return script;
}

// Joins page, observer and optional widget under one lifetime. Callbacks are looked up when an
// event arrives, so clearing events_ silences all of them at once.
class QtWebView final : public WebView {
public:
    QtWebView(QWebEngineProfile* profile, const QString& script, WebViewEvents events)
        : events_(std::move(events)), observer_(events_), page_(profile, events_)
    {
        page_.setUrlRequestInterceptor(&observer_);
        page_.scripts().insert(injected(script));
        page_.setVisible(true);  // a page in the background puts its media off

        const auto changed = [this] {
            if (events_.onChanged)
                events_.onChanged();
        };
        QObject::connect(&page_, &Page::urlChanged, changed);
        QObject::connect(&page_, &Page::titleChanged, changed);
        QObject::connect(&page_, &Page::loadProgress, [this, changed](int percent) {
            // Stored before the callback, so that a listener calling state() sees the new value.
            loadPercent_ = percent;
            changed();
        });
        QObject::connect(&page_, &Page::loadingChanged,
                         [this, changed](const QWebEngineLoadingInfo& info) {
                             loadStatus_ = info.status();
                             changed();
                         });
        QObject::connect(
            &page_, &Page::newWindowRequested, [this](QWebEngineNewWindowRequest& request) {
                // Windows that a script opens unasked are ignored. For the others only the address
                // is passed on; the request is given no page, so no window opens by itself.
                if (request.isUserInitiated() && events_.onNewWindow)
                    events_.onNewWindow(request.requestedUrl().toString(QUrl::FullyEncoded));
            });
    }

    ~QtWebView() override
    {
        // Taking the page down can still emit signals; with the callbacks emptied, none reaches
        // the owner.
        events_ = {};
        // The widget goes while page_, which it shows but does not own, still exists. If a parent
        // widget has already deleted it, the QPointer is null and this does nothing.
        delete widget_;
    }

    QWidget* widget() override
    {
        if (!widget_) {
            widget_ = new QWebEngineView(&page_);
            widget_->setContextMenuPolicy(Qt::NoContextMenu);
        }
        return widget_;
    }

    WebViewState state() const override
    {
        // Until a first page is committed url() is empty, so the requested address stands in for
        // it.
        return {.url = (page_.url().isEmpty() ? page_.requestedUrl() : page_.url())
                           .toString(QUrl::FullyEncoded),
                .title = page_.title(),
                .loading = loadStatus_ == QWebEngineLoadingInfo::LoadStartedStatus,
                .progress = loadPercent_ / 100.0,
                .failed = loadStatus_ == QWebEngineLoadingInfo::LoadFailedStatus,
                .canGoBack = page_.history()->canGoBack(),
                .canGoForward = page_.history()->canGoForward()};
    }

    QString userAgent() const override { return page_.profile()->httpUserAgent(); }
    void load(const QString& url) override { page_.load(QUrl(url)); }
    void goBack() override { page_.triggerAction(Page::Back); }
    void goForward() override { page_.triggerAction(Page::Forward); }

    void setMuted(bool muted) override { page_.setAudioMuted(muted); }
    void runScript(const QString& source) override
    {
        // The world of the injected script, so `source` can use what that script defined.
        page_.runJavaScript(source, QWebEngineScript::ApplicationWorld);
    }

private:
    // Must stay above observer_ and page_, which refer to it: members are destroyed in reverse, so
    // the page goes first, then the observer, then the callbacks.
    WebViewEvents events_;
    int loadPercent_ = 0;
    RequestObserver observer_;
    Page page_;
    QPointer<QWebEngineView> widget_;
    // Starts as loading, so a view that has not loaded yet is reported neither as finished nor as
    // failed.
    QWebEngineLoadingInfo::LoadStatus loadStatus_ = QWebEngineLoadingInfo::LoadStartedStatus;
};

// Holds the profile whose address every view's page keeps, so views have to be destroyed before
// the engine.
class QtWebEngine final : public WebEngine {
public:
    explicit QtWebEngine(const QString& storageFolder)
    {
        profile_.setPersistentStoragePath(storageFolder);
        profile_.setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        profile_.setHttpAcceptLanguage("zh-CN,zh;q=0.9,en;q=0.8");
        // Lets media start without a click in the page.
        profile_.settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
        profile_.settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
        // Links to schemes the engine does not know are refused rather than handed to the system.
        profile_.settings()->setUnknownUrlSchemePolicy(
            QWebEngineSettings::DisallowUnknownUrlSchemes);
    }

    std::unique_ptr<WebView> createView(const QString& script, WebViewEvents events) override
    {
        return std::make_unique<QtWebView>(&profile_, script, std::move(events));
    }

private:
    // The name makes the profile persistent; an unnamed one would keep its data in memory and
    // forget logins.
    QWebEngineProfile profile_{"web"};
};

}  // namespace
}  // namespace vl

// Plain C linkage keeps the symbol findable by name. The caller owns the engine returned.
extern "C" Q_DECL_EXPORT vl::WebEngine* vl_create_web_engine(const QString& storageFolder)
{
    // Has to be set before the constructor below creates the profile, as the engine reads its
    // environment when it starts.
    if (geteuid() == 0)  // the engine's sandbox refuses to run as root
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return new vl::QtWebEngine(storageFolder);
}
