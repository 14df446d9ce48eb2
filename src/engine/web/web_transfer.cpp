/*
 * Runs one HTTP request on a worker thread and hands the result to the frame loop. The worker
 * fills its response and then raises an atomic flag, and the owner gets at the response only
 * through that flag, so no lock is needed. In the other direction, a second flag and a wake-up of
 * curl's poll tell the thread to stop, and the destructor joins it. `sendWebRequest` wraps this in
 * a task that checks once a frame.
 */
#include "engine/web/web_transfer.h"

#include "engine/loop/waits.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <thread>

namespace dv::engine {
namespace {

constexpr long MOST_REDIRECTS = 8;
constexpr int POLL_MILLISECONDS = 1000;

template <auto release>
struct Release {
    void operator()(auto* pointer) const { release(pointer); }
};
using Easy = std::unique_ptr<CURL, Release<curl_easy_cleanup>>;
using Multi = std::unique_ptr<CURLM, Release<curl_multi_cleanup>>;
using Headers = std::unique_ptr<curl_slist, Release<curl_slist_free_all>>;

Multi makeMulti() {
    // A function's static is initialised once even when threads race, so curl's global set-up runs
    // before the first handle is made and not again.
    [[maybe_unused]] static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
    return Multi(curl_multi_init());
}

std::string encodeForm(CURL* easy, const WebRequest& request) {
    const auto escape = [&](const std::string& text) {
        const std::unique_ptr<char, Release<curl_free>> escaped(
            curl_easy_escape(easy, text.c_str(), static_cast<int>(text.size())));
        return std::string(escaped ? escaped.get() : "");
    };
    std::string encoded;
    for (const auto& [name, value] : request.form) {
        encoded += (encoded.empty() ? "" : "&") + escape(name) + "=" + escape(value);
    }
    return encoded;
}

/// A line break would start a header of its own, and a zero would cut the text short.
bool hasControlCharacters(const std::string& text) {
    // Read as unsigned, since the bytes of UTF-8 text beyond ASCII would be negative in a signed
    // char and count as control characters.
    return std::ranges::any_of(text, [](unsigned char character) { return character < ' '; });
}

} // namespace

class WebTransfer::Worker {
public:
    explicit Worker(WebRequest request) : _request(std::move(request)), _thread([this] { run(); }) {}

    ~Worker() {
        // The flag is set before the wake-up, so that the woken loop sees it. The join keeps the
        // members alive until the thread has stopped using them.
        _isAbandoned = true;
        curl_multi_wakeup(_multi.get());
        _thread.join();
    }

    /// Null until the thread has finished writing it.
    const WebResponse* response() const { return _isDone ? &_response : nullptr; }

private:
    void run() {
        _response.error = transfer();
        if (!_response.succeeded()) {
            _response.body.clear();
        }
        // Set last, because from here on the owner's thread may read the response.
        _isDone = true;
    }

    /// Gives the error text.
    std::string transfer() {
        if (hasControlCharacters(_request.url) || hasControlCharacters(_request.authorization)) {
            return "The request holds a control character";
        }
        // Curl keeps a pointer to this list without copying it, so it is declared before the easy
        // handle and thereby freed after it.
        const Headers headers(_request.authorization.empty()
                                  ? nullptr
                                  : curl_slist_append(nullptr, ("Authorization: " + _request.authorization).c_str()));
        const Easy easy(curl_easy_init());
        if (!easy || !_multi) {
            return curl_easy_strerror(CURLE_FAILED_INIT);
        }
        configure(easy.get(), headers.get());
        const CURLcode result = perform(easy.get());

        long status = 0;
        curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &status);
        _response.status = static_cast<int>(status);
        // Curl reports this when `receive` takes less than it was given, which it does at the size
        // limit.
        if (result == CURLE_WRITE_ERROR) {
            return "The answer is larger than " + std::to_string(_request.maxBodyBytes) + " bytes";
        }
        if (result != CURLE_OK) {
            return curl_easy_strerror(result);
        }
        return status / 100 == 2 ? "" : "HTTP status " + std::to_string(status);
    }

    void configure(CURL* easy, curl_slist* headers) {
        curl_easy_setopt(easy, CURLOPT_URL, _request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, MOST_REDIRECTS);
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(easy, CURLOPT_UNRESTRICTED_AUTH, 0L);
        // To curl, a time-out of zero means none.
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, std::max(1L, static_cast<long>(_request.timeout.count())));
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        // Abandoning a request must not wait for a slow name look-up.
        curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Worker::receive);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        if (!_request.form.empty()) {
            // This option copies the text, which is a temporary here, and also makes the request a
            // POST.
            curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, encodeForm(easy, _request).c_str());
        }
    }

    CURLcode perform(CURL* easy) {
        curl_multi_add_handle(_multi.get(), easy);
        int running = 0;
        while (!_isAbandoned && curl_multi_perform(_multi.get(), &running) == CURLM_OK && running > 0) {
            curl_multi_poll(_multi.get(), nullptr, 0, POLL_MILLISECONDS, nullptr);
        }
        int messagesLeft = 0;
        const CURLMsg* message = curl_multi_info_read(_multi.get(), &messagesLeft);
        const CURLcode result = message ? message->data.result : CURLE_ABORTED_BY_CALLBACK;
        curl_multi_remove_handle(_multi.get(), easy);
        return result;
    }

    static std::size_t receive(char* bytes, std::size_t, std::size_t count, void* worker) {
        Worker& self = *static_cast<Worker*>(worker);
        // The body never exceeds the limit, so the subtraction cannot wrap. With a limit of 10 and
        // 8 bytes held, a chunk of 3 is more than the 2 left and is refused whole.
        if (count > self._request.maxBodyBytes - self._response.body.size()) {
            return 0;
        }
        self._response.body.append(bytes, count);
        return count;
    }

    const WebRequest _request;
    const Multi _multi = makeMulti();
    WebResponse _response;
    std::atomic<bool> _isDone = false;
    std::atomic<bool> _isAbandoned = false;
    // Declared last, since members are initialised in this order and the thread uses the others as
    // soon as it starts.
    std::thread _thread;
};

WebTransfer::WebTransfer(WebRequest request) : _worker(std::make_unique<Worker>(std::move(request))) {}

WebTransfer::~WebTransfer() = default;

bool WebTransfer::isDone() const {
    return _worker->response() != nullptr;
}

const WebResponse& WebTransfer::response() const {
    if (!isDone()) {
        throw std::logic_error("WebTransfer: the response has not arrived yet.");
    }
    return *_worker->response();
}

Task<WebResponse> sendWebRequest(WebRequest request, CancellationToken token) {
    token.throwIfCancelled();
    const WebTransfer transfer(std::move(request));
    do {
        // At least one frame passes before the first check. A cancellation throws out of the wait,
        // and the transfer's destructor then abandons the request.
        co_await nextFrame(token);
    } while (!transfer.isDone());
    co_return transfer.response();
}

} // namespace dv::engine
