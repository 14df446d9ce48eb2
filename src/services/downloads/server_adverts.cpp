/*
 * Runs downloads with retries, and on top of that a two-stage update: a JSON description first,
 * then the pictures it names. Requests report only through their `State`, which `onFixedStep`
 * polls and `advance` turns into the next stage. Files are written once every picture has
 * completed, and the description is stored after them. An error in either stage, or an exception
 * on the way, ends in `Stop`, which drops both stages.
 */
#include "services/downloads/server_adverts.h"

#include "core/text/base64.h"
#include "engine/loop/application.h"
#include "engine/loop/waits.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/files.h"
#include "engine/storage/preferences.h"
#include "engine/web/web_transfer.h"

#include <filesystem>

namespace dv::services {
namespace {

/// The name of the file `path + name` within `path`. Throws unless it lies there.
std::string nameInside(const std::string& path, const std::string& name) {
    // Compares normalised paths as text, without looking at the disk. With `/data` as path,
    // `/a/../b.png` gives `b.png`, while `/../b.png` gives `../b.png` and throws. So does
    // `2/b.png`, which has no leading separator and becomes `/data2/b.png`.
    const auto relative = std::filesystem::path(path + name)
                              .lexically_normal()
                              .lexically_relative(std::filesystem::path(path).lexically_normal());
    if (relative.empty() || *relative.begin() == ".." || name.find('\0') != name.npos) {
        throw std::invalid_argument(format("The picture `{}` would lie outside the data folder.", name));
    }
    return relative.generic_string();
}

} // namespace

void UniversalServerNegotiator::Request(const std::shared_ptr<ServerRequest>& request) {
    request->Reset();
    // False means that the request has already completed by itself, as a JSON request does from a
    // kept answer, so nothing is sent.
    if (request->Run()) {
        send(request).forget();
    }
}

// The coroutine holds its own `shared_ptr`, so the request outlives a `Stop` that drops the others
// during the transfer.
Task<> UniversalServerNegotiator::send(std::shared_ptr<ServerRequest> request) {
    WebResponse response = co_await sendWebRequest(request->Www, lifetime());
    try {
        if (!response.succeeded() && !request->HandleError()) {
            throw std::runtime_error("Receive error : " + response.error);
        }
        request->SetData(std::move(response.body));
        request->Completed();
        request->State = ServerRequestState::Completed;
        // Still inside the `try`: a hook that throws turns the completed request into a failed
        // one, which is then retried.
        CompletionSuccessfull(*request);
    } catch (const std::exception&) {
        request->State = ServerRequestState::Error;
    }
    if (request->State == ServerRequestState::Error) {
        Retry(request);
    }
}

// With `Tries` at 4, a request is sent at most five times: failures take it to 3, 2, 1 and 0, and
// the fifth calls `CompletionFailed`. `Reset` does not restore `Tries`, so a request started again
// goes on with what is left.
void UniversalServerNegotiator::Retry(const std::shared_ptr<ServerRequest>& request) {
    if (request->Tries < 1) {
        return CompletionFailed(*request);
    }
    --request->Tries;
    // Puts the state back to `Initial` before the wait, so `advance` sees a request awaiting its
    // retry as pending and not as failed.
    request->Reset();
    requestLater(request).forget();
}

Task<> UniversalServerNegotiator::requestLater(std::shared_ptr<ServerRequest> request) {
    co_await delay(static_cast<float>(request->RetryWait), lifetime());
    Request(request);
}

void AnyServerAdverts::AddPngRequest(std::string url, std::string name) {
    const auto request = std::make_shared<PngRequest>(std::move(url), std::move(name));
    Request(request);
    m_PngRequests->push_back(request);
}

// Cancels no transfer. Those under way run to their end, but their results are no longer looked
// at.
void AnyServerAdverts::Stop() {
    m_JsonRequest = nullptr;
    m_PngRequests = None;
}

void AnyServerAdverts::requestNoPngs() {
    Log::Info("Json no requests for pngs" + debugName());
    // Ends the polling. `m_PngRequests` may still be None here, and `advance` would otherwise ask
    // for the pictures again on each step.
    m_JsonRequest = nullptr;
}

void AnyServerAdverts::onFixedStep() {
    try {
        if (m_JsonRequest && m_JsonRequest->State != ServerRequestState::Initial) {
            advance();
        }
    } catch (const std::exception&) {
        Log::Exception(std::current_exception());
        // Without this, the same exception could come back on each fixed step.
        Stop();
    }
}

// Takes at most one branch per step. Of three pictures, two `Completed` and one `Initial` means
// waiting; once the third completes, all are saved. A single `Error` abandons the whole set. An
// empty list has nothing pending, so the description is stored at once.
void AnyServerAdverts::advance() {
    // Dereferences `m_PngRequests`, so it may be called only after the branch that tests for None.
    const auto count = [this](ServerRequestState state) {
        return std::ranges::count(*m_PngRequests, state, &ServerRequest::State);
    };
    if (m_JsonRequest->State == ServerRequestState::Error) {
        Log::Error("Cant download json request so abort update " + debugName());
        Stop();
    } else if (!m_PngRequests) {
        Log::Debug("PNGS " + debugName());
        requestPngsOfAnswer();
    } else if (count(ServerRequestState::Error) > 0) {
        Log::Error("Textures download has errors " + debugName());
        Stop();
    } else if (count(ServerRequestState::Initial) == 0) {
        saveAll();
        DownloadedSuccessfull();
        Stop();
    }
}

void AnyServerAdverts::saveAll() {
    const std::string folder = GetPersistentPath();
    // The names come from the server, so all are checked before any is written.
    for (const auto& picture : *m_PngRequests) {
        nameInside(folder, picture->GetName() + ".png");
    }
    Log::Info("FULL OK " + debugName());
    for (const auto& picture : *m_PngRequests) {
        SaveFile(folder, picture->GetData(), picture->GetName() + ".png");
    }
    // Stored last: if a file cannot be written, the exception leaves before this line and the
    // previous description stays.
    preferences().setString(m_PrefsKey, m_JsonRequest->GetJson());
    preferences().flush();
    Log::Info("FINISHED " + debugName() + " " + m_PrefsKey);
}

std::string AnyServerAdverts::GetPersistentPath() const {
    return app().dataFolder().string();
}

void AnyServerAdverts::SaveFile(const std::string& path, std::string_view bytes, const std::string& name) {
    const std::string inside = nameInside(path, name);
    // A second `DataFolder` on the game's own would clear out the temporary files of a save that is under way.
    (path == app().dataFolder().string() ? dataFolder() : DataFolder(path)).write(inside, bytes);
}

void AnyServerAdverts::SaveFileFrom64(const std::string& path, std::string_view s, const std::string& name) {
    // The decoded bytes go through the virtual `SaveFile`, so its path check and any override
    // apply here too.
    const std::vector<unsigned char> bytes = decodeBase64(std::string(s));
    SaveFile(path, std::string(bytes.begin(), bytes.end()), name);
}

Option<SharedTexture> AnyServerAdverts::LoadPersistentImage(const std::filesystem::path& path) {
    try {
        if (std::filesystem::exists(path)) {
            return Some(SharedTexture::decode(readFile(path), path.string()));
        }
    } catch (const std::exception&) {
        Log::Exception(std::current_exception());
    }
    return None;
}

} // namespace dv::services
