/*
 * Makes web views from an engine in a shared library, which is loaded at the first create() and
 * then reused. After a failed load engine_ stays empty, so the next create() tries again.
 */
#include "vantrel_player/web/web_views.h"

#include "vl_platform/files.h"
#include "vl_platform/folders.h"
#include "vl_platform/graphics.h"

#include <QLibrary>

namespace vl {

Result<std::unique_ptr<WebView>> WebViews::create(WebViewEvents events)
{
    if (const auto loaded = engine_ ? Ok() : loadEngine(); !loaded)
        return Err(loaded.error());
    return engine_->createView(script_, std::move(events));
}

void WebViews::silence(WebView& view)
{
    view.setMuted(true);
    // Pausing is only a message to the page, while muting does not depend on the page handling it.
    view.runScript("postMessage('vantrel-pause', '*')");
}

Result<> WebViews::loadEngine()
{
    createSharedOpenGl();
    // Destroying a QLibrary does not unload it, so the engine's code stays in memory after this
    // local is gone.
    QLibrary module(bundledLibraryPath("vl_web_view"));
    auto* createEngine = reinterpret_cast<CreateWebEngine*>(module.resolve(kCreateWebEngineSymbol));
    const auto script = readFile(assetPath("page_script.js"));
    if (!createEngine || !script)
        return Err(NetworkFailure("内置浏览器没能启动",
                                  script ? module.errorString() : script.error().cause));
    script_ = QString::fromUtf8(*script);
    engine_.reset(createEngine(storageFolder_));
    return Ok();
}

}  // namespace vl
