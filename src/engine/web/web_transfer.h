#pragma once

#include "core/async/cancellation.h"
#include "core/async/task.h"
#include "engine/web/web_request.h"

#include <memory>

namespace dv::engine {

/// A request under way on a thread of its own. Dropping it abandons the request at once.
class WebTransfer {
public:
    explicit WebTransfer(WebRequest request);
    ~WebTransfer();

    bool isDone() const;
    /// Throws until the transfer is done.
    const WebResponse& response() const;

private:
    class Worker;

    std::unique_ptr<Worker> _worker;
};

/// Sends the request and resumes on the frame loop. A failure is a response; only cancellation throws.
Task<WebResponse> sendWebRequest(WebRequest request, CancellationToken token = {});

} // namespace dv::engine
