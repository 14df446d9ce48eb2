/*
 * Downloads a body over the web, optionally with a credential, and builds file names for caches.
 * Both `Get` variants hand their arguments by value to one retry loop, whose coroutine then owns
 * them. Failures are logged and come back as None.
 */
#include "services/downloads/web_request_helpers.h"

#include "engine/web/web_transfer.h"
#include "services/settings/settings.h"

namespace dv::services::WebRequestHelpers {
namespace {

Task<Option<std::string>> download(WebRequest request, unsigned retries, CancellationToken token) {
    // The test for zero comes before the decrement, so the unsigned count never wraps. With
    // `retries` at 2 there are three attempts, one straight after the other.
    for (;; --retries) {
        WebResponse response = co_await sendWebRequest(request, token);
        if (response.succeeded()) {
            co_return Some(std::move(response.body));
        }
        if (retries == 0) {
            Log::Error("Could not download " + request.url + ". Error: " + response.error + ".");
            co_return None;
        }
    }
}

bool mayCarryCredential(std::string_view url) {
    constexpr std::string_view PLAIN = "http://";
    if (!url.starts_with(PLAIN)) {
        return url.starts_with("https://");
    }
    url.remove_prefix(PLAIN.size());
    const std::string_view authority = url.substr(0, url.find_first_of("/?#"));
    // A bracketed IPv6 address without a port is kept whole, since its last colon belongs to the
    // address.
    const std::string_view host = authority.substr(0, authority.ends_with(']') ? authority.npos : authority.rfind(':'));
    return authority.find('@') == authority.npos && (host == "localhost" || host == "127.0.0.1" || host == "[::1]");
}

} // namespace

Task<Option<std::string>> Get(std::string url, unsigned retries, CancellationToken token) {
    return download({std::move(url)}, retries, std::move(token));
}

Task<Option<std::string>> GetWithCredential(std::string url) {
    const std::string credential = settings().text("DownloadCredential");
    // Worked out before `url` is moved from below. When the answer is no, the request still goes
    // out, but without the credential.
    const bool isSent = !credential.empty() && mayCarryCredential(url);
    return download({std::move(url), isSent ? "Basic " + credential : ""}, 0, {});
}

Option<std::string> cacheFileName(std::string_view folder, std::string_view name, std::string_view extension) {
    // The length of 3 is given so that the null character counts as one of the forbidden ones; a
    // plain literal would end before it.
    if (name.empty() || name == ".." || name.find_first_of(std::string_view("/\\\0", 3)) != name.npos) {
        Log::Error(format("`{}` cannot be the name of a cached file.", name));
        return None;
    }
    return Some(format("{}/{}{}", folder, name, extension));
}

} // namespace dv::services::WebRequestHelpers
