/*
 * Answers which problems stop a build and which must be gone before a release, after a range check
 * that both share.
 */
#include "core/validation/error_category.h"

#include "core/validation/error_category_flags.h"
#include "core/values/unmatched_case.h"

namespace dv {
namespace {

// `flagOf` shifts a bit by the category's value, so the range has to be known before that.
ErrorCategory checked(ErrorCategory category) {
    if (category < ErrorCategory::Critical_Test || category > ErrorCategory::Suggestion_ButWeReallyNeedToFixIt) {
        throw UnmatchedCase(category);
    }
    return category;
}

} // namespace

bool ValidationFailedItIsImpossibleToMakeBuild(ErrorCategory category) {
    return checked(category) == ErrorCategory::Critical_Exception;
}

bool NeedsToBeFixedForReleaseBuild(ErrorCategory category) {
    // The two groups together are 0x7FFFF, bits 0 to 18; `Warning` is bit 19 and falls outside.
    return includes(ErrorCategoryFlags::Critical | ErrorCategoryFlags::TodoForRelease, checked(category));
}

} // namespace dv
