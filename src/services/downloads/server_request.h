#pragma once

#include "engine/storage/json_convert.h"
#include "engine/web/web_request.h"
#include "services/downloads/shared_texture.h"

namespace dv::services {

enum class ServerRequestState { Initial = 0, Completed = 1, Error = 2 };

/// One download, which a `UniversalServerNegotiator` runs and retries.
class ServerRequest {
public:
    virtual ~ServerRequest() = default;

    /// True if the failure of the transfer is no failure of the request.
    virtual bool HandleError() { return false; }
    /// Throws when there are no bytes.
    virtual void SetData(std::string bytes);
    /// Makes what it is for of the data. Throwing fails the attempt.
    virtual void Completed() {}
    /// Sets `Www`. False if it has completed without one.
    virtual bool Run() { return true; }
    virtual void Reset();
    const std::string& GetData() const { return Data; }

    WebRequest Www;
    std::string Data;
    ServerRequestState State = ServerRequestState::Initial;
    /// The retries that are left.
    int Tries = 4;
    /// In seconds of game time.
    int RetryWait = 3;
};

class PngRequest final : public ServerRequest {
public:
    PngRequest(std::string url, std::string name) : m_Url(std::move(url)), m_Name(std::move(name)) {}

    bool Run() override;
    void Completed() override { m_Texture = SharedTexture::decode(Data, m_Url); }
    void Reset() override;

    const std::string& GetName() const { return m_Name; }
    const Option<SharedTexture>& GetTexture() const { return m_Texture; }
    std::string ToString() const { return "Png file " + m_Url + " " + m_Name; }

private:
    std::string m_Url;
    std::string m_Name;
    Option<SharedTexture> m_Texture;
};

/// Posts a JSON text and gets one back. The answer is kept among the preferences: only a new version asks again.
class AnyJsonRequest : public ServerRequest {
public:
    bool Run() override;
    void Completed() override;
    void Reset() override;

    const std::string& GetJson() const { return m_Json; }

protected:
    AnyJsonRequest(const std::type_info& answer, std::string url, std::string json, const std::string& version);
    virtual void read(const Json& json) = 0;

private:
    std::string m_Url;
    std::string m_IniJson;
    std::string _cacheKey;
    std::string m_Json;
};

template <class T>
class JsonRequest final : public AnyJsonRequest {
public:
    JsonRequest(std::string url, std::string json, const std::string& version)
        : AnyJsonRequest(typeid(T), std::move(url), std::move(json), version) {}

    const T& GetObject() const { return m_T; }

    void Reset() override {
        AnyJsonRequest::Reset();
        m_T = {};
    }

private:
    void read(const Json& json) override { m_T = fromJson<T>(json); }

    T m_T{};
};

} // namespace dv::services
