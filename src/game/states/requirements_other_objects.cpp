#include "core/types/type_registry.h"
#include "game/states/conditions.h"

namespace dv::game {
namespace {

/// Tests requirements of its own on another object, as that really is. How they would apply a change does not count.
struct NestedRequirement : IRequirement {
    static void describe(TypeBuilder<NestedRequirement>& type) {
        type.field("_requirements", &NestedRequirement::requirements).notNull();
        type.field("_useOrLogic", &NestedRequirement::useOrLogic);
    }

    bool holdsFor(const OtherObjectEntry& entry) const {
        return entry.conditions->holdFor(entry.init, requirements, useOrLogic);
    }

    std::vector<Owned<IRequirement>> requirements;
    bool useOrLogic = false;
};

/// For any copy of a template, or for a scene object by its id.
struct OtherObjectRequirements final : NestedRequirement {
    static void describe(TypeBuilder<OtherObjectRequirements>& type) {
        type.base<NestedRequirement>();
        type.field("_otherObject", &OtherObjectRequirements::otherObject);
    }

    bool MeetsCondition(RequirementCheck& check) const override {
        const auto record = check.read(check.current.OtherObjectRequirements(otherObject, requirements));
        if (!record) {
            return false;
        }
        const auto holds = [this](const OtherObjectEntry& entry) { return holdsFor(entry); };
        return record->holders.Fold(holds, [&](const auto& entries) { return std::ranges::any_of(*entries, holds); });
    }

    InteractableObjectHolderRef otherObject;
};

/// For one object of the same file.
struct OtherObjectRequirements2 final : NestedRequirement {
    static void describe(TypeBuilder<OtherObjectRequirements2>& type) {
        type.base<NestedRequirement>();
        type.field("_otherObject", &OtherObjectRequirements2::otherObject).notNull();
    }

    bool MeetsCondition(RequirementCheck& check) const override {
        const auto record = check.read(check.current.OtherObjectRequirements2(otherObject, requirements));
        return record && holdsFor(record->holder);
    }

    Handle<InteractableObjectHolder> otherObject;
};

/// For the character that holds it.
struct HandHeldParentRequirements final : NestedRequirement {
    bool MeetsCondition(RequirementCheck& check) const override {
        const auto record = check.read(check.current.HandHeldParentRequirements(requirements));
        return record && holdsFor(record->holder);
    }
};

/// For the first object that is snapped into it.
struct SnappedObjectRequirements final : NestedRequirement {
    bool MeetsCondition(RequirementCheck& check) const override {
        const auto record = check.read(check.current.SnappedObjectRequirements(requirements));
        return record && record->holder && holdsFor(*record->holder);
    }
};

} // namespace

void registerOtherObjectRequirements(TypeRegistry& types) {
    types.addKind<IRequirement, OtherObjectRequirements>("OtherObjectRequirements");
    types.addKind<IRequirement, OtherObjectRequirements2>("OtherObjectRequirements2");
    types.addKind<IRequirement, HandHeldParentRequirements>("HandHeldParentRequirements");
    types.addKind<IRequirement, SnappedObjectRequirements>("SnappedObjectRequirements");
}

} // namespace dv::game
