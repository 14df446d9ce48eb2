#include "services/downloads/server_request.h"

#include "core/text/full_type_name.h"
#include "engine/storage/preferences.h"

namespace dv::services {

void ServerRequest::SetData(std::string bytes) {
    if (bytes.empty()) {
        throw std::runtime_error("Empty data received");
    }
    Data = std::move(bytes);
}

void ServerRequest::Reset() {
    Data.clear();
    State = ServerRequestState::Initial;
}

bool PngRequest::Run() {
    Www = {m_Url};
    return true;
}

void PngRequest::Reset() {
    ServerRequest::Reset();
    m_Texture = None;
}

AnyJsonRequest::AnyJsonRequest(const std::type_info& answer, std::string url, std::string json,
                               const std::string& version)
    : m_Url(std::move(url)), m_IniJson(std::move(json)), _cacheKey("Json_" + fullTypeName(answer) + "_" + version) {}

bool AnyJsonRequest::Run() {
    Data = preferences().getString(_cacheKey);
    if (!Data.empty()) {
        try {
            Completed();
            State = ServerRequestState::Completed;
            return false;
        } catch (const std::exception&) {
            // A kept answer that cannot be read would be read again on every run, and nothing would ever be asked of
            // the server again for this version: it is dropped, and the server is asked as though none was kept.
            Log::Exception(std::current_exception());
            preferences().remove(_cacheKey);
            Reset();
        }
    }
    Www = {.url = m_Url, .form = {{"text", m_IniJson}}};
    return true;
}

void AnyJsonRequest::Completed() {
    read(Json::parse(Data));
    m_Json = Data;
    preferences().setString(_cacheKey, m_Json);
    preferences().flush();
}

void AnyJsonRequest::Reset() {
    ServerRequest::Reset();
    m_Json.clear();
}

} // namespace dv::services
