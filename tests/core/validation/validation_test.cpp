/*
 * Checks the texts of validation errors, the sorting of error categories and the comparison of
 * entries. An error refers to its object and builds its text on demand, so the text follows the
 * object's state. Categories are judged in two ways: by yes-or-no functions given raw numbers, and
 * by flag groups held against the members' names.
 */
#include "core/validation/validation.h"

#include "core/types/enum_values.h"
#include "core/types/type_builder.h"
#include "core/validation/error_category_flags.h"
#include "core/values/unmatched_case.h"

namespace dv {
namespace {

struct Cup : Object {
    // Only the part after the slash shows in the expected texts.
    std::string debugName() const override { return "Table/Cup"; }
};

TEST(Validation, AnErrorPrintsItsPlaceAndAPrefixKeepsIt) {
    Cup cup;
    const CustomError error =
        CustomErrorWithRef("No handle.", SceneObjectErrorRef{cup, "_handle"}, ErrorCategory::Critical_NullReference);
    EXPECT_EQ(Prefix(error, "Tea").AsString(), "Error in [ObjectName=Cup, path=_handle]: [Tea] No handle.");
    EXPECT_EQ(Prefix(error, "Tea").category, ErrorCategory::Critical_NullReference);
    EXPECT_EQ(ErrorRef(TemplateErrorRef{cup, cup, "x"}).AsString(), "[TemplateName=Cup, ObjectName=Cup, path=x]");
    EXPECT_FALSE(ErrorRef(FieldBelowRef()).GetContext());

    // The error was made while the cup was alive, yet its text now says null: the name is not
    // stored with the error.
    cup.expire();
    EXPECT_EQ(error.AsString(), "Error in [ObjectName=null, path=_handle]: No handle.");
}

TEST(Validation, CategoriesDecideWhatStopsARelease) {
    // Raw numbers pin the values of the members as well: 18 stops a release build and 19 does not.
    // 25 must be rejected rather than given a default answer.
    EXPECT_TRUE(NeedsToBeFixedForReleaseBuild(static_cast<ErrorCategory>(18)));
    EXPECT_FALSE(NeedsToBeFixedForReleaseBuild(static_cast<ErrorCategory>(19)));
    EXPECT_TRUE(ValidationFailedItIsImpossibleToMakeBuild(static_cast<ErrorCategory>(12)));
    EXPECT_THROW(NeedsToBeFixedForReleaseBuild(static_cast<ErrorCategory>(25)), UnmatchedCase);
}

TEST(Validation, EachGroupHoldsTheCategoriesThatBearItsName) {
    using enum ErrorCategoryFlags;
    for (const ErrorCategory category : enumValues<ErrorCategory>()) {
        const std::string name = enumName(category);
        // Only the first pair names its type; the element type is deduced from it, with the prefix
        // as a const char*.
        for (const auto& [group, prefix] : {std::pair(Critical, "Critical_"),
                                            {TodoForRelease, "TodoForRelease_"},
                                            {Warning, "Warning_"},
                                            {Suggestion, "Suggestion_"},
                                            {All, ""}}) {
            EXPECT_EQ(includes(group, category), name.starts_with(prefix)) << name << " in " << prefix;
        }
    }
}

TEST(Validation, EntriesCompareByValue) {
    using Entry = ICustomValidationObjectProvider::Entry;
    EXPECT_EQ(Entry::A(3, "Record"), Entry::A(3, "Record"));
    EXPECT_EQ(Entry::A(3, "Record").GetHashCode(), Entry::A(3, "Record").GetHashCode());
    // Both hold the number 3, so the difference must come from the type.
    EXPECT_NE(Entry::A(3, "Record"), Entry::A(3u, "Record"));
    EXPECT_EQ(Entry::A(3, "Record").ToString(),
              "Entry(obj: 3, type: int, context: Record, isFromBundleAssetRef: None)");
}

} // namespace
} // namespace dv
