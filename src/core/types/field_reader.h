#pragma once

#include "core/json/json.h"
#include "core/objects/handle.h"
#include "core/types/type_builder.h"

namespace dv {

/// Reads JSON into values by their descriptions. A problem is reported with the path of its field, and reading goes on.
///
/// This class knows no files, so it resolves no references, ignores unknown fields and throws from `finish()` if there
/// was a problem. The reader of content files overrides that.
class FieldReader {
public:
    /// Without a registry, no type can be named.
    FieldReader();
    explicit FieldReader(const TypeRegistry& types) : _types(types) {}
    virtual ~FieldReader() = default;

    /// Extends the path that problems are reported with, while it exists.
    class Step {
    public:
        Step(FieldReader& reader, std::string_view key);
        Step(FieldReader& reader, std::size_t index);
        Step(const Step&) = delete;
        ~Step() { _path.resize(_length); }

    private:
        std::string& _path;
        std::size_t _length;
    };

    /// False if the JSON as a whole did not fit. The value must stay where it is until `finish()`.
    bool read(ValueRef value, const Json& json);
    /// Reads the key of a JSON object, which is a text even where it stands for a number.
    bool readKey(ValueRef value, const std::string& key);
    /// Runs `action`, and reports the JsonError that it throws.
    bool attempt(const std::function<void()>& action);
    /// Fills in the references and runs the after-load hooks of everything read so far.
    virtual void finish();

    const TypeRegistry& types() const { return _types; }
    const std::string& path() const { return _path; }
    void report(const std::string& problem) { reportAt(_path, problem); }

    /// For the value types.
    virtual void reportUnknownField(const TypeInfo& type) {}
    virtual void resolveLater(const ReferenceType& type, void* handle, const std::string& target);
    void runHooksLater(ValueRef record) { _hooked.emplace_back(record, _path); }
    /// Turns every text in the value into a full address.
    void completeAddresses(ValueRef value);

protected:
    virtual void reportAt(const std::string& path, const std::string& problem);
    virtual std::string completeAddress(const std::string& address) { return address; }

private:
    const TypeRegistry& _types;
    std::string _path;
    std::string _firstProblem;
    std::vector<std::pair<ValueRef, std::string>> _hooked;
};

/// A value of any field kind from its JSON. Throws JsonError. Workers may use it for types that hold no Objects.
template <class T>
T fromJson(const Json& json) {
    if constexpr (ReadsItself<T>) {
        return T::fromJson(json);
    } else {
        T value{};
        FieldReader reader;
        reader.read(valueRef(value), json);
        reader.finish();
        return value;
    }
}

} // namespace dv
