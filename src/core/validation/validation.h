#pragma once

#include "core/types/value_type.h"
#include "core/validation/error_category.h"
#include "core/validation/error_ref.h"

#include <map>
#include <memory>
#include <set>
#include <span>

// How a described class takes part in `./dev validate`, beyond the rules on its fields (see `FieldOptions`).

namespace dv {

/// One problem with authored data.
struct CustomError {
    CustomError(std::string error, ErrorCategory category) : error(std::move(error)), category(category) {}

    std::string error;
    ErrorCategory category;
    Option<ErrorRef> errorRef;

    /// The text, after "Error in <place>: " if it has a place.
    std::string AsString() const;
};

using ValidationErrors = std::vector<CustomError>;

/// An error that says where it is: `CustomErrorWithRef("No sprites!", ObjectErrorRef{_renderer, ""}, category)`.
CustomError CustomErrorWithRef(std::string error, ErrorRef errorRef, ErrorCategory category);
CustomError CustomErrorWithRef(const CustomError& error, ErrorRef errorRef);

/// Puts "[prefix] " before the text; category and place stay.
CustomError Prefix(CustomError error, std::string_view prefix);
ValidationErrors Prefix(ValidationErrors errors, std::string_view prefix);

class ICustomValidation {
public:
    /// Empty when all is well. It runs on objects that have not woken.
    virtual ValidationErrors Validate() const = 0;

protected:
    ~ICustomValidation() = default;
};

/// Hands the validator values that no described field holds.
class ICustomValidationObjectProvider {
public:
    struct Entry {
        using BundleSource = Option<std::pair<std::string, std::vector<std::string>>>;

        std::shared_ptr<void> obj;
        const ValueType* type = nullptr;
        /// Where it came from, for messages.
        std::string context;
        BundleSource isFromBundleAssetRef;

        /// `T` is any field kind; pass an object as its handle. It needs core/types/type_builder.h.
        template <class T>
        static Entry A(T obj, std::string context, BundleSource isFromBundleAssetRef = None) {
            return {std::make_shared<T>(std::move(obj)), &valueTypeOf<T>(), std::move(context),
                    std::move(isFromBundleAssetRef)};
        }

        std::string ToString() const;
        std::int32_t GetHashCode() const;
        bool operator==(const Entry& other) const;
    };

    virtual std::vector<Entry> GiveObjectsToValidate() const = 0;

protected:
    ~ICustomValidationObjectProvider() = default;
};

class IValidationFieldsBlacklist {
public:
    /// The fields that the validator skips on this object, as it is configured now.
    virtual std::vector<std::string> BlacklistedValidationFields() const = 0;

protected:
    ~IValidationFieldsBlacklist() = default;
};

/// For checks across all content, made once everything else has been looked at.
class IValidationEndCallback {
public:
    /// For each template, by its name and address: the objects that name that address, each with the field that does.
    using SpawnableObjects =
        std::map<std::pair<std::string, std::string>, std::set<std::pair<Handle<Object>, std::string>>>;

    virtual ValidationErrors ValidationEndCallback(std::span<const Handle<Object>> allValidatedObjects,
                                                   bool wasEverythingValidated,
                                                   const SpawnableObjects& spawnableObjects) const = 0;

protected:
    ~IValidationEndCallback() = default;
};

} // namespace dv
