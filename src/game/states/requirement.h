#pragma once

#include "core/types/type_fwd.h"
#include "game/objects/references.h"
#include "game/states/condition_records.h"

#include <algorithm>
#include <ranges>
#include <span>

namespace dv::game {

/// Asks what would hold if the object were snapped as this type. The pointer may be null.
using SnapperOverride = Option<const ISnapperSnapType*>;

/// One evaluation of a list of requirements.
struct RequirementCheck {
    IConditions& current;
    SnapperOverride tempSnapperOverride;
    bool isInitialized = true;
    /// The most immediate among the records read so far.
    ActionApplyType actionApplyType = ActionApplyType::OverTime;

    /// Takes in the record's apply type, whatever the test then makes of it.
    template <Condition Record>
    Record read(Record record) {
        actionApplyType = std::max(actionApplyType, record.actionApplyType);
        return record;
    }
    template <Condition Record>
    Option<Record> read(const Option<Record>& record) {
        return record ? Some(read(*record)) : None;
    }
};

/// One authored test of what is true about an object. The kinds are in the requirements_*.cpp files.
class IRequirement : public Object {
public:
    /// False also when the object lacks the property that it asks about.
    virtual bool MeetsCondition(RequirementCheck& check) const = 0;

    /// The objects whose hovering it asks about.
    virtual std::span<const InteractableObjectHolderRef> hoverItems() const { return {}; }
    virtual bool asksAboutHover() const { return false; }
    /// The part of the interface that it needs fingers to reach, if any.
    virtual Handle<Transform> touchedUi() const { return {}; }

    Owned<IRequirement> DeepCopy() const;
};

using Requirements = std::span<const Owned<IRequirement>>;

namespace RequirementsUtils {

/// Whether anything that is present is also listed: how a requirement, or a filter, matches kinds and types.
template <std::ranges::forward_range Present, std::ranges::forward_range Listed>
bool sharesAny(const Present& present, const Listed& listed) {
    return std::ranges::find_first_of(present, listed) != std::ranges::end(present);
}

/// How the change is to be applied, if the list holds. An empty list holds unless `useOrLogic` is set, and nothing
/// after the deciding requirement is read. Throws for a null requirement.
Option<ActionApplyType> CompareConditionsAndRequirementsStatic(IConditions& current, Requirements stateRequirements,
                                                               bool useOrLogic,
                                                               const SnapperOverride& tempSnapperOverride = None,
                                                               bool isInitialized = true);

} // namespace RequirementsUtils
} // namespace dv::game
