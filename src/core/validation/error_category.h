#pragma once

namespace dv {

/// What kind of problem the validator found. The first word says how grave it is.
enum class ErrorCategory {
    Critical_Test,
    Critical_TranslationKeyNotFound,
    Critical_MissingComponent,
    Critical_EmptyString,
    Critical_AssetNotFound,
    Critical_NullReference,
    Critical_BadReferenceById,
    Critical_ZeroFound,
    Critical_SaveError,
    Critical_NotSupported,
    Critical_DuplicateIds,
    Critical_BadSetup,
    Critical_Exception,
    Critical_EmptyCollection,
    TodoForRelease_BadSetupMightNotFullyWork,
    TodoForRelease_NullReferenceWillNotBreak,
    TodoForRelease_MightCauseVisualBugs,
    TodoForRelease_MightNotFullyWork,
    TodoForRelease_BadSetupImpactsPerformance,
    Warning_BadReferenceByIdWillWorkButSaveWillRegenIds,
    Suggestion_BadSetupImpactsPerformance,
    Suggestion_BadSetupColliderSize,
    Suggestion_BadReferenceByIdNeedCleanup,
    Suggestion_Default,
    Suggestion_ButWeReallyNeedToFixIt,
};

// Both throw UnmatchedCase for a value outside the enumeration.
bool ValidationFailedItIsImpossibleToMakeBuild(ErrorCategory category);
/// The critical ones and those to do for a release.
bool NeedsToBeFixedForReleaseBuild(ErrorCategory category);

} // namespace dv
