/*
 * Plays the browser's part in a login: catchAuthorizationCode listens on a local port for the
 * callback that carries the expected state, while an HTTP client sends it requests. Each test
 * starts the wait in its scope without awaiting it, so that the requests can reach it, and then
 * checks both the status the browser gets and what the wait returns.
 */
#include "vl_netsource/netdrive/login_catcher.h"

#include "support/nginx.h"
#include "support/test.h"
#include "vl_http/http_client.h"

namespace vl::test {
namespace {

struct LoginCatcher : testing::Test {
    int statusOf(const QString& query)
    {
        return must(await(client.fetch(loginCallbackUri(port) + query))).status;
    }

    // Picked once for each test, so the listener and the requests use the same port.
    quint16 port = freePort();
    VlHttpClient client;
    Scope scope;
};

TEST_F(LoginCatcher, OnlyTheCallbackOfThePendingLoginEndsTheWait)
{
    auto code = scope.start(catchAuthorizationCode(port, "ours"));
    // From a web page's picture, or another program of this machine.
    EXPECT_EQ(statusOf("?state=theirs&code=forged"), 400);
    // A missing state is refused like a wrong one.
    EXPECT_EQ(statusOf("?code=forged"), 400);
    EXPECT_EQ(must(await(client.fetch(QString("http://127.0.0.1:%1/other").arg(port)))).status,
              404);
    // Lets work already under way finish first, so that a wait wrongly ended by one of these
    // requests would show as done.
    settle();
    EXPECT_FALSE(code.isDone());

    EXPECT_EQ(statusOf("?state=ours&code=granted"), 200);
    EXPECT_EQ(must(await(code)), "granted");
}

TEST_F(LoginCatcher, ADeniedLoginEndsItWithoutACode)
{
    auto code = scope.start(catchAuthorizationCode(port, "ours"));
    // The browser still gets 200, as the state is right; only the waiting side learns of the
    // refusal, as a failure.
    EXPECT_EQ(statusOf("?state=ours&error=access_denied"), 200);
    EXPECT_THAT(await(code), FailsWith("对方没有返回授权码"));
}

}  // namespace
}  // namespace vl::test
