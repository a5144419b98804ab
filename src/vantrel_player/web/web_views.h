#pragma once

#include "vl_core/result.h"
#include "vl_web_view/web_view.h"

namespace vl {

// Makes web views that run our page script. The web module is loaded for the first one.
class WebViews {
public:
    explicit WebViews(QString storageFolder) : storageFolder_(std::move(storageFolder)) {}

    // A view must not outlive this object.
    Result<std::unique_ptr<WebView>> create(WebViewEvents events);

    // Stops the sound and the videos of every frame of `view`.
    static void silence(WebView& view);

private:
    Result<> loadEngine();

    QString storageFolder_;
    QString script_;
    std::unique_ptr<WebEngine> engine_;
};

}  // namespace vl
