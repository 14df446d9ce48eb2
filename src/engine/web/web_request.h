#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace dv::engine {

/// What to ask of a server. Only http and https addresses are ever opened, also after a redirect.
struct WebRequest {
    std::string url;
    /// The value of the Authorization header, or empty. It does not follow a redirect to another host, port or scheme.
    std::string authorization = {};
    /// With fields the request is a POST of this form; without, a GET.
    std::vector<std::pair<std::string, std::string>> form = {};
    /// For the whole transfer, in real time.
    std::chrono::milliseconds timeout = std::chrono::seconds(30);
    std::size_t maxBodyBytes = 32 * 1024 * 1024;
};

struct WebResponse {
    /// Empty on success, else a sentence for the log. Every status outside 200 to 299 is a failure.
    std::string error;
    /// The HTTP status, or 0 when no answer came.
    int status = 0;
    /// Empty after a failure.
    std::string body;

    bool succeeded() const { return error.empty(); }
};

} // namespace dv::engine
