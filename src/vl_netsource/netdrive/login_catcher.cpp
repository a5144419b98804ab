/*
 * Runs one browser login's return trip on this machine. catchAuthorizationCode starts a loopback
 * server whose handler, answerCallback, checks the path and then the state, and passes the code
 * back through a promise that the two share. The server lives in the coroutine's frame, so it
 * lasts just as long as the wait.
 */
#include "vl_netsource/netdrive/login_catcher.h"

#include "vl_async/waiting.h"
#include "vl_core/url.h"
#include "vl_http/loopback_server.h"

namespace vl {
namespace {

constexpr Duration kPatience = 300s;

QByteArray resultPage(bool succeeded)
{
    return QString(
               R"(<!doctype html><meta charset="utf-8"><title>Vantrel Player</title>)"
               R"(<body style="font-family:sans-serif;text-align:center;margin-top:20vh"><h2>%1</h2><p>请回到 Vantrel Player。</p>)")
        .arg(succeeded ? "已收到授权" : "登录没有完成")
        .toUtf8();
}

// Only a callback that carries our `state` ends the wait: any web page or local program can send
// the others, and they must not end a login that the browser is still doing.
Task<> answerCallback(HttpExchange* exchange, QString state, Promise<QString> received)
{
    const QString& target = exchange->request().target;
    if (pathOf(target) != "/callback")
        co_return exchange->respond(404);
    if (queryValueOf(target, "state") != state)
        co_return exchange->respond(400, "not the login that is waiting\n");
    // An empty code still resolves the wait, so a refused login fails at once instead of after the
    // 300 seconds of kPatience.
    const QString code = queryValueOf(target, "code");
    exchange->respond(200, resultPage(!code.isEmpty()),
                      {{"Content-Type", "text/html; charset=utf-8"}});
    // Resolved last: it lets catchAuthorizationCode return and destroy the server, so the page has
    // to be handed over before.
    received.resolve(code);
}

}  // namespace

Task<Result<QString>> catchAuthorizationCode(quint16 port, QString state)
{
    const Promise<QString> received;
    LoopbackServer server([received, state](HttpExchange* exchange) {
        return answerCallback(exchange, state, received);
    });
    if (const auto listening = server.listen(port); !listening)
        co_return Err(
            NetworkFailure(QString("无法在本机 %1 端口等待授权回调（可能已被占用）").arg(port),
                           listening.error().cause));

    // Holds nothing when the time ran out, which is a different failure from a callback with an
    // empty code.
    const auto code = co_await waitAtMost(received.future(), kPatience);
    if (!code)
        co_return Err(PermissionFailure("等不到授权回调，可能浏览器没有完成登录"));
    if (code->isEmpty())
        co_return Err(PermissionFailure("对方没有返回授权码"));
    co_return *code;
}

QString loginCallbackUri(quint16 port)
{
    // The path must stay the one that answerCallback accepts, or the browser gets a 404 and the
    // login times out.
    return QString("http://127.0.0.1:%1/callback").arg(port);
}

}  // namespace vl
