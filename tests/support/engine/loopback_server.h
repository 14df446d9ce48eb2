#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace dv::test {

/// A web server on this machine that answers as a test tells it to, well or badly. Unknown paths get a 404.
class LoopbackServer {
public:
    struct Reply {
        std::string bytes;
        /// Leaves the connection open after the bytes instead of closing it.
        bool stalls = false;

        static Reply ok(const std::string& body) { return status(200, body); }
        static Reply status(int code, const std::string& body = "");
        static Reply redirect(const std::string& url);
        /// Never answers.
        static Reply stall() { return {"", true}; }
        /// Closes the connection without a word.
        static Reply hangUp() { return {""}; }
        /// Promises the whole body and sends half of it.
        static Reply cutShort(const std::string& body);
        /// Bytes that are not HTTP.
        static Reply rubbish() { return {"\x01\xff\xfe wibble\r\n\r\n\x80"}; }
    };

    struct Request {
        std::string method;
        std::string path;
        /// Names are in lower case.
        std::map<std::string, std::string> headers;
        std::string body;
    };

    LoopbackServer();
    ~LoopbackServer();

    /// From now on, answers every request for `path` like this. Gives the path's address.
    std::string serve(const std::string& path, Reply reply);
    /// Answers with these in turn, and then keeps to the last one.
    std::string serveInTurn(const std::string& path, std::vector<Reply> replies);

    std::string url(const std::string& path) const;
    /// What was asked so far, oldest first.
    std::vector<Request> requests() const;

private:
    void run();
    bool waitForInput(int socket) const;
    bool read(int connection, Request& request) const;
    Reply replyTo(Request request);

    int _listener = -1;
    int _port = 0;
    std::atomic<bool> _isStopping = false;
    mutable std::mutex _mutex;
    std::map<std::string, std::vector<Reply>> _replies;
    std::vector<Request> _requests;
    std::thread _thread;
};

} // namespace dv::test
