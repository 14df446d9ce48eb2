#pragma once

#include "core/json/json.h"

namespace dv::game {

struct SaveVersion {
    std::uint32_t v = 0;
};

/// The base for a record whose stored form changes between versions of the game. `TDataVersion` holds the data of any
/// version; `TNewestVersion` is what the game works with, and has a member `version`.
template <class TDataVersion, class TNewestVersion>
class SaveDataSerializer {
public:
    static constexpr auto VERSION_KEY = "v";

    virtual ~SaveDataSerializer() = default;

    TNewestVersion Read(const Json& obj) const {
        const Json& version = obj.at(VERSION_KEY);
        if (!std::in_range<std::uint32_t>(version.asInt64())) {
            version.throwExpected("a version number");
        }
        return MigrateToNewestVersion(GetCurrentlySerializedData(obj, {static_cast<std::uint32_t>(version.asInt64())}));
    }

    void WriteToJObject(Json& obj, const TNewestVersion& newVersionData) const {
        obj[VERSION_KEY] = SaveVersion(newVersionData.version).v;
        Write(obj, newVersionData);
    }

protected:
    virtual void Write(Json& obj, const TNewestVersion& newVersionData) const = 0;
    virtual TDataVersion GetCurrentlySerializedData(const Json& obj, SaveVersion saveVersion) const = 0;
    virtual TNewestVersion MigrateToNewestVersion(const TDataVersion& migrateFrom) const = 0;
};

} // namespace dv::game
