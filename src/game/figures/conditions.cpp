/*
 * Decides whether a list of authored conditions holds, and words the same list as a label. Each
 * kind answers its own raw question in `test` from the sources bundled in `Data`, and the negation
 * is laid over that answer in one place, `CheckState`. `CheckIfConditionsAreMet` joins the results
 * by "and" or "or", and a nested condition feeds its own list through the same function, so groups
 * can hold groups.
 */
#include "game/figures/conditions.h"

#include "core/collections/sequences.h"
#include "core/text/strings.h"
#include "core/types/type_builder.h"
#include "engine/skeleton/track_mixer.h"
#include "game/figures/asset_identity.h"

namespace dv::game::TovoSpineConditions {
namespace {

// The entry that is current counts as one of these, so at most 14 queued entries behind it are
// looked at on each track.
constexpr int MOST_ENTRIES_SEARCHED = 15;

class NothingPlaying final : public IContainsPlayingAnimationNames {
    bool ContainsAnimationName(const TovoSpineAnimationName&) const override { return false; }
};

class NothingWorn final : public IContainsSkinAsset {
    bool ContainsSkinAsset(const Handle<TovoSpineAnimationSkinAssetBase>&) const override { return false; }
    bool ContainsTemplateAsset(const Handle<TovoSpineAnimationSkinTemplatesAsset>&,
                               const Option<Handle<TovoSpineAnimationSkinPartsGroup>>&) const override {
        return false;
    }
};

// Both `MakeLabel` overloads end here and differ only in `textOf`. A null entry is written as
// "null" instead of being asked for its text.
std::string label(ConditionList conditions, bool useOrLogic,
                  const std::function<std::string(const ICondition&)>& textOf) {
    if (conditions.empty()) {
        return "";
    }
    const auto texts = ToVector(
        conditions, [&](const Owned<ICondition>& condition) { return condition ? textOf(*condition) : "null"; });
    return " if: " + MkStr(texts, useOrLogic ? " or " : " and ");
}

} // namespace

// The instance has no state, so one serves all callers. It is built on the first call and lasts
// until the program ends, which lets callers keep the reference.
const IContainsPlayingAnimationNames& IContainsPlayingAnimationNames::NoOp() {
    static const NothingPlaying instance;
    return instance;
}

const IContainsSkinAsset& IContainsSkinAsset::NoOp() {
    static const NothingWorn instance;
    return instance;
}

bool SampleFromAnimationState::ContainsAnimationName(const TovoSpineAnimationName& name) const {
    for (const TrackEntryRef& current : _animationState->tracks()) {
        const TrackEntry* entry = current.get();
        // A track may have no current entry, and a queue ends in null, so the pointer is tested
        // before each step as well as the count.
        for (int i = 0; entry && i < MOST_ENTRIES_SEARCHED; ++i, entry = entry->next().get()) {
            if (entry->animation().name == name.name()) {
                return true;
            }
        }
    }
    return false;
}

void ICondition::describe(TypeBuilder<ICondition>& type) {
    type.field("_negate", &ICondition::_negate);
}

std::string ICondition::AsString(const Data& data, bool isForSkin) const {
    // This evaluates the condition anew, so with `isForSkin` the making of a label counts as a
    // read of its variables too. The `dv::` is needed because the member `ToString` hides the free
    // function.
    return format("{} [{}]", ToString(), dv::ToString(CheckState(data, isForSkin)));
}

// One comparison serves both kinds of logic: "and" is settled by the first false, "or" by the
// first true. For results true, false, true, "and" returns false at the second condition, while
// "or" returns true at the first.
bool CheckIfConditionsAreMet(ConditionList conditions, const Data& data, bool isForSkin, bool useOrLogic,
                             const ResultListener& setResult) {
    for (const Owned<ICondition>& condition : conditions) {
        const bool result = condition->CheckState(data, isForSkin);
        if (setResult) {
            // The listener is told before the early return, so it hears of the deciding condition
            // too, but not of those after it.
            setResult(*condition, result);
        }
        if (result == useOrLogic) {
            return result;
        }
    }
    // Nothing has settled the matter here: with "and" all were true, with "or" all were false.
    return !useOrLogic;
}

std::string MakeLabel(ConditionList conditions, bool useOrLogic) {
    // A call through a pointer to a virtual member still reaches the override, so each kind
    // supplies its own text.
    return label(conditions, useOrLogic, &ICondition::ToString);
}

// Unlike the check itself, this evaluates every condition that is not null, even those after the
// one that decides.
std::string MakeLabel(ConditionList conditions, const Data& data, bool isForSkin, bool useOrLogic) {
    return label(conditions, useOrLogic,
                 [&](const ICondition& condition) { return condition.AsString(data, isForSkin); });
}

void Conditional::describe(TypeBuilder<Conditional>& type) {
    type.field("_conditions", &Conditional::_conditions).notNull();
    type.field("_useOrLogic", &Conditional::_useOrLogic);
}

void BoolCondition::describe(TypeBuilder<BoolCondition>& type) {
    type.base<ICondition>();
    type.field("_variable", &BoolCondition::_variable);
}

// The answer is the raw one. Negating it here as well would cancel the negation in `CheckState`.
bool BoolCondition::test(const Data& data, bool isForSkin) const {
    return data.variables.SampleBool(_variable.asset, isForSkin);
}

std::string BoolCondition::ToString() const {
    return format("{}{}", notIfNegated(), _variable);
}

void EnumCondition::describe(TypeBuilder<EnumCondition>& type) {
    type.base<ICondition>();
    type.field("_variable", &EnumCondition::_variable);
}

bool EnumCondition::test(const Data& data, bool isForSkin) const {
    return data.variables.SampleEnum(_variable.enumCase(), isForSkin);
}

std::string EnumCondition::ToString() const {
    return format("`{}` is {}`{}`", assetNameOr(_variable.enumType(), "NULL"), notIfNegated(),
                  assetNameOr(_variable.enumCase(), "NULL"));
}

void AnimationIsPlayingCondition::describe(TypeBuilder<AnimationIsPlayingCondition>& type) {
    type.base<ICondition>();
    type.field("_name", &AnimationIsPlayingCondition::_name);
}

// No variable is read, so there is nothing for `isForSkin` to act on.
bool AnimationIsPlayingCondition::test(const Data& data, bool) const {
    return data.animationNames.ContainsAnimationName(_name);
}

std::string AnimationIsPlayingCondition::ToString() const {
    return format("`{}` animation is {}present", _name.name(), notIfNegated());
}

void NestedCondition::describe(TypeBuilder<NestedCondition>& type) {
    type.base<Conditional>();
    type.base<ICondition>();
}

std::string NestedCondition::AsString(const Data& data, bool isForSkin) const {
    return format("{}({}) [{}]", notIfNegated(), conditionsLabel(data, isForSkin),
                  dv::ToString(CheckState(data, isForSkin)));
}

// The negation stands outside the brackets because it turns the joined result, not the single
// ones: a negated "or" of a and b reads "not ( if: a or b)".
std::string NestedCondition::ToString() const {
    return format("{}({})", notIfNegated(), conditionsLabel());
}

} // namespace dv::game::TovoSpineConditions
