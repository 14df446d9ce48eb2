/*
 * Builds, places and prints validation errors, and compares and hashes the entries that providers
 * hand over. The error helpers return a new or moved value, so calls can be chained. An entry's
 * untyped object is read through the `type` beside it.
 */
#include "core/validation/validation.h"

#include "core/values/hash.h"

namespace dv {

std::string CustomError::AsString() const {
    return errorRef ? format("Error in {}: {}", errorRef->AsString(), error) : error;
}

CustomError CustomErrorWithRef(std::string error, ErrorRef errorRef, ErrorCategory category) {
    CustomError result(std::move(error), category);
    result.errorRef.emplace(std::move(errorRef));
    return result;
}

CustomError CustomErrorWithRef(const CustomError& error, ErrorRef errorRef) {
    // An error has room for one place, so an earlier one is folded into the text: "bad" with a
    // field below becomes "Error in field below: bad" and then gets the new place.
    return CustomErrorWithRef(error.AsString(), std::move(errorRef), error.category);
}

CustomError Prefix(CustomError error, std::string_view prefix) {
    error.error = format("[{}] {}", prefix, error.error);
    return error;
}

ValidationErrors Prefix(ValidationErrors errors, std::string_view prefix) {
    for (CustomError& error : errors) {
        error = Prefix(std::move(error), prefix);
    }
    return errors;
}

std::string ICustomValidationObjectProvider::Entry::ToString() const {
    return format("Entry(obj: {}, type: {}, context: {}, isFromBundleAssetRef: {})", obj ? type->text(obj.get()) : "",
                  type ? type->name() : "", context, isFromBundleAssetRef);
}

std::int32_t ICustomValidationObjectProvider::Entry::GetHashCode() const {
    // Hashes just the first half of the bundle source; equality compares both halves, so equal
    // sources still hash alike.
    return HashFields(obj ? type->hash(obj.get()) : 0, type ? HashOf(type->name()) : 0, context,
                      isFromBundleAssetRef ? HashOf(isFromBundleAssetRef->first) : 0);
}

bool ICustomValidationObjectProvider::Entry::operator==(const Entry& other) const {
    // The types are compared first because `equals` reads both pointers as that one type. If
    // either object is missing the pointers are compared, so two empty entries can match.
    return type == other.type && (obj && other.obj ? type->equals(obj.get(), other.obj.get()) : obj == other.obj) &&
           context == other.context && isFromBundleAssetRef == other.isFromBundleAssetRef;
}

} // namespace dv
