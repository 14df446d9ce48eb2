#pragma once

#include "core/objects/owned.h"
#include "core/types/value_type.h"

namespace dv {

class ReferenceType;

/// One deep copy of any number of values. When all are copied, `finish()` points every handle whose target was among
/// them at that target's copy; other handles keep pointing where they did.
class Copier {
public:
    enum class Purpose {
        /// Another of the same, as a template makes: every described field is copied.
        Clone,
        /// The copy that `DeepCopy` gives: each class by its own rule.
        DeepCopy,
    };

    explicit Copier(Purpose purpose = Purpose::Clone) : _purpose(purpose) {}

    bool followsCopyRules() const { return _purpose == Purpose::DeepCopy; }

    /// A new object of the same class, with the described fields copied. `source` comes from `describedValue`. For a
    /// deep copy, null if the class gives no copy.
    Owned<Object> copyObject(ValueRef source);

    /// Makes `copy` stand for `original`. Copying a described object does this by itself.
    void noteCopy(const Object& original, Object& copy) { _copies.push_back({original.serial(), &copy}); }

    /// The copies must stay where they are until this has run.
    void finish();

    /// After `finish()`: the copy of the object with that serial number, or null.
    Object* copyOf(std::uint64_t serial) const;

    /// For the value types.
    void remapLater(const ReferenceType& type, void* handle) { _references.push_back({&type, handle}); }
    void runHooksLater(ValueRef record) { _hooked.push_back(record); }

private:
    struct Copy {
        std::uint64_t originalSerial;
        Object* object;
    };

    struct Reference {
        const ReferenceType* type;
        void* handle;
    };

    Purpose _purpose;
    std::vector<Copy> _copies;
    std::vector<Reference> _references;
    std::vector<ValueRef> _hooked;
};

} // namespace dv
