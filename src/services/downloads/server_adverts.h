#pragma once

#include "core/async/task.h"
#include "engine/scene/component.h"
#include "services/downloads/server_request.h"

#include <filesystem>

namespace dv::services {

/// Runs requests, and retries those that fail. It logs nothing: a failure shows in the request's state.
class UniversalServerNegotiator : public Component {
public:
    /// Starts it afresh.
    void Request(const std::shared_ptr<ServerRequest>& request);

protected:
    virtual void Retry(const std::shared_ptr<ServerRequest>& request);
    /// Not called for a request that needed no server.
    virtual void CompletionSuccessfull(ServerRequest& request) {}
    virtual void CompletionFailed(ServerRequest& request) {}

private:
    Task<> send(std::shared_ptr<ServerRequest> request);
    Task<> requestLater(std::shared_ptr<ServerRequest> request);
};

/// Downloads a description of adverts and then the pictures that it names. It saves them all, or none.
///
/// A subclass starts it by setting `m_JsonRequest` and passing that to `Request`.
class AnyServerAdverts : public UniversalServerNegotiator {
public:
    virtual void DownloadMainJson(const std::string& version) {}
    void Stop();
    /// None for a missing file, and after a log for a damaged one.
    static Option<SharedTexture> LoadPersistentImage(const std::filesystem::path& path);

protected:
    /// The finished description is stored under that preference key.
    explicit AnyServerAdverts(std::string prefsKey) : m_PrefsKey(std::move(prefsKey)) {}

    /// Adds to `m_PngRequests`, which must be there.
    void AddPngRequest(std::string url, std::string name);
    virtual void DownloadedSuccessfull() {}
    virtual std::string GetPersistentPath() const;
    /// `name` brings its own separator. Both throw for one that leads out of `path`.
    virtual void SaveFile(const std::string& path, std::string_view bytes, const std::string& name);
    virtual void SaveFileFrom64(const std::string& path, std::string_view s, const std::string& name);

    void requestNoPngs();

    std::shared_ptr<AnyJsonRequest> m_JsonRequest;
    Option<std::vector<std::shared_ptr<PngRequest>>> m_PngRequests;

private:
    virtual void requestPngsOfAnswer() = 0;
    void onFixedStep() override;
    void advance();
    void saveAll();

    std::string m_PrefsKey;
};

template <class T>
class UniversalServerAdverts : public AnyServerAdverts {
protected:
    using AnyServerAdverts::AnyServerAdverts;

    /// An override makes `m_PngRequests` and calls `AddPngRequest` for each picture.
    virtual void RequestPngs(const T& objects) { requestNoPngs(); }

private:
    void requestPngsOfAnswer() final {
        const std::shared_ptr<AnyJsonRequest> request = m_JsonRequest;
        RequestPngs(dynamic_cast<JsonRequest<T>&>(*request).GetObject());
    }
};

} // namespace dv::services
