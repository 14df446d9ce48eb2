/*
 * Runs a small HTTP server on a background thread that takes one connection at a time and answers
 * it with prepared bytes. The loop accepts a connection, reads the request, picks the reply for
 * its path, sends it, and then closes the connection or sets it aside if the reply stalls. The
 * test's thread and the server's share the replies and the request log under one mutex. An atomic
 * flag ends the waiting when the server is destroyed.
 */
#include "support/engine/loopback_server.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>
#include <system_error>

namespace dv::test {
namespace {

// Each wait looks at the stop flag again after this long, so the destructor is not held up by an
// idle socket.
constexpr int POLL_MILLISECONDS = 5;

// The length is passed apart from the body so that cutShort can promise more than it sends. Extra
// headers must bring their own line ends, because the blank line follows directly.
std::string head(int code, std::size_t bodySize, const std::string& moreHeaders = "") {
    return "HTTP/1.1 " + std::to_string(code) +
           " Status\r\nConnection: close\r\nContent-Length: " + std::to_string(bodySize) + "\r\n" + moreHeaders +
           "\r\n";
}

void parseHead(const std::string& text, LoopbackServer::Request& request) {
    std::istringstream lines(text);
    std::string name;
    std::string value;
    lines >> request.method >> request.path >> value;
    // A value is read up to "\r", so the "\n" is still there and std::ws skips it before the next
    // name. "Host: a\r\n" gives "host" the value "a"; after the last header no name is left and
    // the loop ends.
    while (std::getline(lines >> std::ws, name, ':') && std::getline(lines >> std::ws, value, '\r')) {
        std::ranges::transform(name, name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        request.headers[name] = value;
    }
}

} // namespace

LoopbackServer::Reply LoopbackServer::Reply::status(int code, const std::string& body) {
    return {head(code, body.size()) + body};
}

LoopbackServer::Reply LoopbackServer::Reply::redirect(const std::string& url) {
    return {head(302, 0, "Location: " + url + "\r\n")};
}

LoopbackServer::Reply LoopbackServer::Reply::cutShort(const std::string& body) {
    return {head(200, body.size()) + body.substr(0, body.size() / 2)};
}

LoopbackServer::LoopbackServer() : _listener(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    // A proxy of the machine that runs the tests could not reach this server.
    setenv("no_proxy", "127.0.0.1,localhost", 1);

    // The port stays 0, which lets the system pick a free one; getsockname then writes the chosen
    // port into this same struct.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    if (bind(_listener, generic, size) != 0 || listen(_listener, SOMAXCONN) != 0 ||
        getsockname(_listener, generic, &size) != 0) {
        throw std::system_error(errno, std::generic_category(), "LoopbackServer: cannot listen");
    }
    _port = ntohs(address.sin_port);
    _thread = std::thread([this] { run(); });
}

LoopbackServer::~LoopbackServer() {
    // The flag must come before the join, as it is what ends the loop. The listener is closed
    // last, when the thread no longer polls it.
    _isStopping = true;
    _thread.join();
    close(_listener);
}

std::string LoopbackServer::serve(const std::string& path, Reply reply) {
    return serveInTurn(path, {std::move(reply)});
}

std::string LoopbackServer::serveInTurn(const std::string& path, std::vector<Reply> replies) {
    const std::scoped_lock lock(_mutex);
    _replies[path] = std::move(replies);
    return url(path);
}

std::string LoopbackServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + path;
}

std::vector<LoopbackServer::Request> LoopbackServer::requests() const {
    const std::scoped_lock lock(_mutex);
    return _requests;
}

void LoopbackServer::run() {
    // Kept open until the loop ends, so that the client goes on waiting instead of seeing a close.
    std::vector<int> stalled;
    while (waitForInput(_listener)) {
        const int connection = accept(_listener, nullptr, nullptr);
        Request request;
        const Reply reply = read(connection, request) ? replyTo(std::move(request)) : Reply::hangUp();
        // Without MSG_NOSIGNAL, a client that has already gone would raise SIGPIPE and could end
        // the whole test process.
        send(connection, reply.bytes.data(), reply.bytes.size(), MSG_NOSIGNAL);
        if (reply.stalls) {
            stalled.push_back(connection);
        } else {
            close(connection);
        }
    }
    std::ranges::for_each(stalled, close);
}

bool LoopbackServer::waitForInput(int socket) const {
    pollfd watched{socket, POLLIN, 0};
    while (!_isStopping) {
        if (poll(&watched, 1, POLL_MILLISECONDS) > 0) {
            return true;
        }
    }
    return false;
}

bool LoopbackServer::read(int connection, Request& request) const {
    std::string received;
    const auto readMore = [&] {
        char chunk[4096];
        const ssize_t count = waitForInput(connection) ? recv(connection, chunk, sizeof chunk, 0) : 0;
        received.append(chunk, static_cast<std::size_t>(std::max<ssize_t>(count, 0)));
        return count > 0;
    };
    const std::string blankLine = "\r\n\r\n";
    while (received.find(blankLine) == std::string::npos) {
        if (!readMore()) {
            return false;
        }
    }
    const std::size_t bodyStart = received.find(blankLine) + blankLine.size();
    parseHead(received.substr(0, bodyStart), request);
    const auto length = request.headers.find("content-length");
    // Part of the body may have come in with the head, so only the bytes after the blank line
    // count towards the length.
    while (length != request.headers.end() && received.size() - bodyStart < std::stoul(length->second)) {
        if (!readMore()) {
            return false;
        }
    }
    request.body = received.substr(bodyStart);
    return true;
}

LoopbackServer::Reply LoopbackServer::replyTo(Request request) {
    const std::scoped_lock lock(_mutex);
    // An unknown path gets an empty list here, which leads to the 404. The lookup must precede the
    // move of the request below.
    std::vector<Reply>& replies = _replies[request.path];
    _requests.push_back(std::move(request));
    const Reply reply = replies.empty() ? Reply::status(404) : replies.front();
    // The last reply is never removed: with a 503 and then a 200, the first request gets the 503
    // and later ones the 200.
    if (replies.size() > 1) {
        replies.erase(replies.begin());
    }
    return reply;
}

} // namespace dv::test
