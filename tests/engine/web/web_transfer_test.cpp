/*
 * Drives sendWebRequest against a server on the loopback interface and checks what a caller gets
 * back: exact bytes, encoded forms, error texts and the reach of credentials. The fixture's send()
 * turns the asynchronous task into a plain return value by stepping the app until the task is
 * done. The server works from both ends, since it gives scripted replies by path and records the
 * requests that reached it.
 */
#include "engine/web/web_transfer.h"

#include "support/engine/app_test.h"
#include "support/engine/loopback_server.h"

namespace dv::engine {
namespace {

using namespace std::chrono_literals;
using Reply = test::LoopbackServer::Reply;
using testing::HasSubstr;

class Web : public test::AppTest {
protected:
    WebResponse send(WebRequest request) {
        const Task<WebResponse> task = sendWebRequest(std::move(request));
        // The reply comes over a real connection, so frames are stepped in real time until the
        // task is done; result() is read after that.
        EXPECT_TRUE(stepInRealTimeUntil([&] { return task.isDone(); }));
        return task.result();
    }

    test::LoopbackServer server;
};

TEST_F(Web, GetsBytesAndPostsForms) {
    // The length is given because the text holds a zero byte: without it the string would end
    // after 4 bytes instead of 6.
    const std::string bytes("\x89PNG\0\xff", 6);
    const std::string url = server.serve("/picture", Reply::ok(bytes));
    const WebResponse response = send({url});
    EXPECT_TRUE(response.succeeded()) << response.error;
    EXPECT_EQ(response.body, bytes);

    // Having a form is what turns the request into a POST. Braces, quotes, colon and ampersand in
    // a value are escaped, a space becomes %20 rather than a plus, and an empty value keeps its
    // equals sign.
    send({.url = url, .form = {{"text", "{\"a\":1&2}"}, {"b c", ""}}});
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_FALSE(requests[0].headers.contains("authorization"));
    EXPECT_EQ(requests[1].method, "POST");
    EXPECT_EQ(requests[1].body, "text=%7B%22a%22%3A1%262%7D&b%20c=");
}

TEST_F(Web, EveryFailureHasAnErrorAndNoBody) {
    const std::string file = "file://" DV_SOURCE_DIR "/CMakeLists.txt";
    const std::string good = server.serve("/good", Reply::ok("fine"));
    const std::pair<WebRequest, const char*> cases[] = {
        {{server.serve("/broken", Reply::status(500, "sorry"))}, "500"},
        {{server.url("/unknown")}, "404"},
        {{server.serve("/mute", Reply::hangUp())}, "nothing"},
        {{server.serve("/rubbish", Reply::rubbish())}, "protocol"},
        {{server.serve("/half", Reply::cutShort("abcdef"))}, "partial"},
        {{.url = server.serve("/slow", Reply::stall()), .timeout = 50ms}, "Timeout"},
        {{.url = good, .maxBodyBytes = 3}, "larger than 3"},
        {{server.serve("/round", Reply::redirect("/round"))}, "redirects"},
        {{file}, "protocol"},
        {{server.serve("/sly", Reply::redirect(file))}, "protocol"},
        {{""}, "URL"},
        {{good, "Basic x\r\nX-Extra: 1"}, "control character"},
    };
    for (const auto& [request, error] : cases) {
        const WebResponse response = send(request);
        EXPECT_THAT(response.error, HasSubstr(error)) << request.url;
        EXPECT_EQ(response.body, "") << request.url;
    }
}

TEST_F(Web, CredentialsStayWithTheirHost) {
    test::LoopbackServer stranger;
    server.serve("/first", Reply::redirect("/second"));
    // The first redirect stays on the server and the second leaves for another, so one request
    // shows both that the header is kept and that it is dropped.
    server.serve("/second", Reply::redirect(stranger.serve("/third", Reply::ok("here"))));
    EXPECT_EQ(send({server.url("/first"), "Basic abc"}).body, "here");
    EXPECT_EQ(server.requests().at(1).headers["authorization"], "Basic abc");
    EXPECT_FALSE(stranger.requests().at(0).headers.contains("authorization"));
}

TEST_F(Web, CancellingOrQuittingDoesNotWaitForAStalledServer) {
    const std::string url = server.serve("/slow", Reply::stall());
    const CancellationSource source;
    const Task<WebResponse> cancelled = sendWebRequest({url}, source.token());
    sendWebRequest({url}).forget();
    // Both requests must have reached the server first, or there would be no stalled transfer to
    // abandon.
    ASSERT_TRUE(stepInRealTimeUntil([&] { return server.requests().size() == 2; }));

    const auto before = std::chrono::steady_clock::now();
    source.cancel();
    EXPECT_THROW(cancelled.result(), TaskCancelled);
    stop();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 10s) << "the requests time out after 30 s";
}

} // namespace
} // namespace dv::engine
