/*
 * Passes a web address to the desktop's default browser, after checking that it parses and that
 * its scheme is one for the web.
 */
#include "vl_platform/external_browser.h"

#include "vl_core/url.h"

#include <QDesktopServices>
#include <QUrl>

namespace vl {

Result<> SystemExternalBrowser::open(const QString& address)
{
    const QUrl url(address);
    if (!url.isValid() || !isHttpUrl(address))
        return Err(ParseFailure("这不是一个可以在浏览器打开的地址"));
    if (!QDesktopServices::openUrl(url))
        return Err(NetworkFailure("打不开系统浏览器，请手动复制链接到浏览器打开"));
    return Ok();
}

}  // namespace vl
