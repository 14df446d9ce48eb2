#include "engine/storage/preferences.h"

namespace dv::engine {

Preferences::Preferences(Application& application) : _folder(application.local<DataFolder>()) {
    load();
    _pauseWatch = application.addHook(Phase::Input, [this, &application] {
        if (!std::exchange(_wasPaused, application.isPaused()) && application.isPaused()) {
            flush();
        }
    });
}

Preferences::~Preferences() {
    flush();
}

void Preferences::load() {
    try {
        if (const Option<std::string> text = _folder.read(FILE_NAME)) {
            _values = Json::object(Json::parse(*text).members());
        }
    } catch (const std::exception& error) {
        Log::Error(format("Preferences: `{}` is damaged and is kept aside: {}", FILE_NAME, error.what()));
        _mustMoveAside = true;
        flush();
    }
}

int Preferences::getInt(std::string_view key, int fallback) const {
    const Json* value = _values.find(key);
    return value && value->isInteger() && std::in_range<int>(value->asInt64()) ? value->asInt() : fallback;
}

float Preferences::getFloat(std::string_view key, float fallback) const {
    const Json* value = _values.find(key);
    return value && value->kind() == Json::Kind::Real ? value->asFloat() : fallback;
}

std::string Preferences::getString(std::string_view key, std::string fallback) const {
    const Json* value = _values.find(key);
    return value && value->isString() ? value->asString() : std::move(fallback);
}

void Preferences::set(std::string_view key, Json value) {
    Json& stored = _values[key];
    _hasChanges |= stored.kind() != value.kind() || stored != value;
    stored = std::move(value);
}

void Preferences::remove(std::string_view key) {
    _hasChanges |= _values.erase(key);
}

void Preferences::clear() {
    _hasChanges |= _values.size() > 0;
    _values = Json::object();
}

bool Preferences::flush() {
    try {
        if (_mustMoveAside && _folder.exists(FILE_NAME)) {
            _folder.moveAside(FILE_NAME);
        }
        _mustMoveAside = false;
        if (_hasChanges) {
            _folder.write(FILE_NAME, _values.write(JsonLayout::Indented));
        }
        _hasChanges = false;
        return true;
    } catch (const std::exception& error) {
        Log::Error(format("Preferences: saving failed: {}", error.what()));
        return false;
    }
}

Preferences& preferences() {
    return app().local<Preferences>();
}

} // namespace dv::engine
