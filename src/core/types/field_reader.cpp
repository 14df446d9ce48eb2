/*
 * Drives the reading of JSON into described values and collects what goes wrong. Reading turns a
 * JsonError into a report and goes on, while after-load hooks wait in a list. finish() then runs
 * the hooks and throws the first problem, so it must be called after the last read.
 */
#include "core/types/field_reader.h"

#include "core/types/type_registry.h"

namespace dv {
namespace {

const TypeRegistry& noTypes() {
    // Static, because readers keep only a reference to their registry.
    static const TypeRegistry types;
    return types;
}

} // namespace

FieldReader::FieldReader() : FieldReader(noTypes()) {}

// The length is taken before anything is added, so the destructor can cut the path back. Steps
// must therefore end in reverse order. Key "items" and index 2 under "config" give
// "config.items[2]".
FieldReader::Step::Step(FieldReader& reader, std::string_view key) : _path(reader._path), _length(_path.size()) {
    if (!_path.empty()) {
        _path += '.';
    }
    _path += key;
}

FieldReader::Step::Step(FieldReader& reader, std::size_t index) : _path(reader._path), _length(_path.size()) {
    _path += '[' + std::to_string(index) + ']';
}

bool FieldReader::read(ValueRef value, const Json& json) {
    try {
        // Parts written before the error stay written.
        value.type->read(value.data, json, *this);
        return true;
    } catch (const JsonError& error) {
        report(error.what());
        return false;
    }
}

bool FieldReader::readKey(ValueRef value, const std::string& key) {
    const bool isNumber = !key.empty() && key.find_first_not_of("-.0123456789") == std::string::npos;
    const bool isLiteral = isNumber || key == "true" || key == "false";
    if (!isLiteral || value.type->shape() != ValueShape::Number) {
        return read(value, key);
    }
    // For a number type the key "12" is parsed into a number, while a text type keeps it as text.
    // Parsing happens inside attempt, so its JsonError is reported too.
    return attempt([&] { value.type->read(value.data, Json::parse(key), *this); });
}

bool FieldReader::attempt(const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const JsonError& error) {
        report(error.what());
        return false;
    }
}

void FieldReader::finish() {
    // The list is emptied first, so a second finish() does not repeat the hooks. Each path was
    // saved with its record, because the current path has moved on since.
    for (const auto& [record, path] : std::exchange(_hooked, {})) {
        try {
            static_cast<const TypeInfo&>(*record.type).runAfterLoadHooks(record.data);
        } catch (const std::exception& error) {
            reportAt(path, error.what());
        }
    }
    if (!_firstProblem.empty()) {
        // Taking the problem out leaves the reader ready for further use.
        throw JsonError(std::exchange(_firstProblem, {}));
    }
}

void FieldReader::resolveLater(const ReferenceType&, void*, const std::string&) {
    throw JsonError("a reference can only be read from a content file");
}

void FieldReader::completeAddresses(ValueRef value) {
    value = value.unwrapped();
    if (!value) {
        return;
    }
    // Empty texts stay empty instead of being completed.
    if (auto* address = value.as<std::string>(); address && !address->empty()) {
        *address = completeAddress(*address);
    }
    for (std::size_t i = 0; i < value.type->partCount(value.data); ++i) {
        completeAddresses(value.type->part(value.data, i));
    }
}

void FieldReader::reportAt(const std::string& path, const std::string& problem) {
    // Later problems are dropped; only the first is thrown.
    if (_firstProblem.empty()) {
        _firstProblem = path.empty() ? problem : path + ": " + problem;
    }
}

void detail::readArgument(ValueRef argument, const Json& json) {
    FieldReader reader;
    // The result can be ignored, since finish() throws the reported problem.
    reader.read(argument, json);
    reader.finish();
}

} // namespace dv
