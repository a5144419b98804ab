#pragma once

#include <QString>

#include <functional>
#include <memory>

class QWidget;

// The whole interface of the web module. Everything is for the UI thread.
namespace vl {

// None of these may destroy the view that calls it.
struct WebViewEvents {
    std::function<void()> onChanged;  // the address, the title, the history or the loading
    std::function<void(const QString& url, bool byMediaElement)> onRequest;
    std::function<void(const QString& text)> onMessage;  // from the injected script
    std::function<void(const QString& url)> onNewWindow;
};

struct WebViewState {
    QString url;
    QString title;
    bool loading = false;
    double progress = 0;  // of that, from 0 to 1
    bool failed = false;
    bool canGoBack = false;
    bool canGoForward = false;
};

// One web page. It shows http and https only, and is given no file, camera or download.
class WebView {
public:
    virtual ~WebView() = default;

    // Made on first use and destroyed with the view. A view that is never asked for it is hidden.
    virtual QWidget* widget() = 0;

    virtual WebViewState state() const = 0;
    virtual QString userAgent() const = 0;

    virtual void load(const QString& url) = 0;
    virtual void goBack() = 0;
    virtual void goForward() = 0;

    virtual void setMuted(bool muted) = 0;

    // In the main frame, beside the injected script.
    virtual void runScript(const QString& source) = 0;
};

// Keeps cookies and logins. It must outlive its views.
class WebEngine {
public:
    virtual ~WebEngine() = default;

    // `script` runs in every frame, out of the page's sight, and may call `vlPost(text)`.
    virtual std::unique_ptr<WebView> createView(const QString& script, WebViewEvents events) = 0;
};

using CreateWebEngine = WebEngine*(const QString& storageFolder);
inline constexpr const char* kCreateWebEngineSymbol = "vl_create_web_engine";

}  // namespace vl
