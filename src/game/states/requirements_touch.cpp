/*
 * Answers yes-or-no questions about an object's touch situation: dragging, hands, hover, distance,
 * zones and what is snapped to what. Each requirement is a struct whose fields are bound by name
 * in `describe` and whose `MeetsCondition` compares them with a record from `check.current`,
 * mostly fetched through `check.read`. Where a record is tested for being there, its absence fails
 * the requirement, even one that asks for a negative. `check.tempSnapperOverride` lets a check
 * suppose another snapper, and only the dragged and the snapped-to-something requirements look at
 * it here. `registerTouchRequirements` makes the structs known by name.
 */
#include "core/collections/sequences.h"
#include "core/types/type_registry.h"
#include "core/values/unmatched_case.h"
#include "game/objects/type_assets.h"
#include "game/snapping/draggable_trigger_counter.h"
#include "game/snapping/snap_types.h"
#include "game/states/conditions.h"
#include "game/zones/zone_type.h"

namespace dv::game {
namespace {

// The numbers are written out, so each name keeps its value if the list is reordered. A sixth
// comparison would also need its own case in `DraggableTriggerCountRequirement`, which otherwise
// throws for it.
enum class ComparisonType { MoreThan = 0, LessThan = 1, MoreThanOrEquals = 2, LessThanOrEquals = 3, Equals = 4 };

using RequirementsUtils::sharesAny;

// Base for requirements that hold a record against a list which either allows or forbids. The
// structs built on it supply `MeetsCondition` and decide themselves what a blacklist answers for
// something unsnapped; those answers differ.
template <class Type>
struct TypeListRequirement : IRequirement {
    static void describe(TypeBuilder<TypeListRequirement>& type) {
        type.field("_snapTypes", &TypeListRequirement::snapTypes).notNull();
        type.field("_isBlacklist", &TypeListRequirement::isBlacklist);
    }

    std::vector<Handle<Type>> snapTypes;
    // The match is compared with this flag by `!=`, which turns the answer round: a match holds
    // when this is false and fails when it is true.
    bool isBlacklist = false;
};

struct SurfaceRequirement : TypeListRequirement<SurfaceType> {
    /// On no surface, neither kind of list holds.
    bool accepts(const SnappedToSurfaceCondition& record) const {
        // `types` must be tested first, as it is dereferenced twice right after. If the record and
        // the list share a type, true != false lets a whitelist hold and true != true makes a
        // blacklist fail.
        return record.types && sharesAny(**record.types, snapTypes) != isBlacklist;
    }
};

struct DraggedRequirement final : IRequirement {
    static void describe(TypeBuilder<DraggedRequirement>& type) {
        type.field("_dragged", &DraggedRequirement::dragged);
    }

    bool MeetsCondition(RequirementCheck& check) const override {
        const auto record = check.read(check.current.dragged());
        // While a snapper is supposed, the object counts as not dragged. With `isDragged` true and
        // an override present, `dragged = true` fails and `dragged = false` holds. Only the
        // presence of the override matters here, so one that carries a null snapper counts too.
        return record && (record->isDragged && !check.tempSnapperOverride) == dragged;
    }

    bool dragged = true;
};

/// Both hands count as the right one.
struct HandHeldRequirement final : IRequirement {
    static void describe(TypeBuilder<HandHeldRequirement>& type) {
        type.field("_isLeftHand", &HandHeldRequirement::isLeftHand);
    }

    bool MeetsCondition(RequirementCheck& check) const override {
        const auto record = check.read(check.current.handHeld());
        // `isHandHeld()` has to come before `handType` is dereferenced. An empty `isLeftHand`
        // accepts any hand, true only `FartherHand_Left`, and false every other hand type.
        return record && record->isHandHeld() &&
               (!isLeftHand || *isLeftHand == (*record->handType == HoldingHandSpine_3::FartherHand_Left));
    }

    Option<bool> isLeftHand;
};

struct IsHoveredByRequirement final : IRequirement {
    static void describe(TypeBuilder<IsHoveredByRequirement>& type) {
        type.field("_items", &IsHoveredByRequirement::items);
    }

    bool MeetsCondition(RequirementCheck& check) const override {
        const Option<IConditions::Hovering> hovering = check.current.hoveredObjects();
        // No value at all means that hovering was not set up, which is logged. A list without
        // entries is an ordinary answer and gives false below without a log entry.
        if (!hovering) {
            Log::Error("Not initialized! c=isHoveredByRequirement");
            return false;
        }
        // One matching pair is enough: with items A and B and only B hovering, the inner search
        // finds B. Without any items the inner search finds nothing, so the requirement fails.
        return std::ranges::any_of(*hovering, [this](const IObjectLocation& dragged) {
            return std::ranges::any_of(items, [&](const auto& item) { return dragged.IsSameAs(item.GetSource()); });
        });
    }
    // With `asksAboutHover`, this tells a caller through the base interface that the answer
    // depends on hovering, and on which items, without running the check.
    std::span<const InteractableObjectHolderRef> hoverItems() const override { return items; }
    bool asksAboutHover() const override { return true; }

    std::vector<InteractableObjectHolderRef> items;
};

struct DistanceRequirement final : IRequirement {
    static void describe(TypeBuilder<DistanceRequirement>& type) {
        type.field("_distanceTarget", &DistanceRequirement::distanceTarget);
        type.field("_trueWhen", &DistanceRequirement::trueWhen);
    }

    bool MeetsCondition(RequirementCheck& check) const override {
        // The measuring and the comparison are left to `Distance`, which also gets this
        // requirement itself as an argument.
        return check.current.Distance(*this, distanceTarget, trueWhen);
    }

    float distanceTarget = 3;
    DistanceType trueWhen = DistanceType::MoreThanDistanceTarget;
};

struct DraggableTriggerCountRequirement final : IRequirement {
    static void describe(TypeBuilder<DraggableTriggerCountRequirement>& type) {
        type.field("_draggableTriggerCounter", &DraggableTriggerCountRequirement::draggableTriggerCounter).notNull();
        type.field("_triggerCount", &DraggableTriggerCountRequirement::triggerCount);
        type.field("_trueWhen", &DraggableTriggerCountRequirement::trueWhen);
    }

    bool MeetsCondition(RequirementCheck& check) const override {
        const int count = check.read(check.current.HasDraggableTriggers(draggableTriggerCounter)).count;
        // With the defaults, a count of 1 holds (1 >= 1) and a count of 0 fails. There is no
        // default case, so a value outside the enum leaves the switch and reaches the throw.
        switch (trueWhen) {
        case ComparisonType::MoreThan:
            return count > triggerCount;
        case ComparisonType::LessThan:
            return count < triggerCount;
        case ComparisonType::MoreThanOrEquals:
            return count >= triggerCount;
        case ComparisonType::LessThanOrEquals:
            return count <= triggerCount;
        case ComparisonType::Equals:
            return count == triggerCount;
        }
        throw UnmatchedCase(trueWhen);
    }

    Handle<DraggableTriggerCounter> draggableTriggerCounter;
    int triggerCount = 1;
    ComparisonType trueWhen = ComparisonType::MoreThanOrEquals;
};

/// It is in any of the zones.
struct ZoneRequirement final : IRequirement {
    static void describe(TypeBuilder<ZoneRequirement>& type) {
        type.field("_zones", &ZoneRequirement::zones).notNull();
    }

    bool MeetsCondition(RequirementCheck& check) const override {
        const auto record = check.read(check.current.zones());
        // One shared zone suffices. An empty `zones` can share nothing, so it holds nowhere.
        return record && sharesAny(*record->currentZones, zones);
    }

    std::vector<Handle<ZoneTypeObject>> zones;
};

/// Something is in its zone, for each of the types that are listed.
struct HasObjectsInZoneRequirement final : IRequirement {
    static void describe(TypeBuilder<HasObjectsInZoneRequirement>& type) {
        type.field("_filter", &HasObjectsInZoneRequirement::filter).notNull();
    }

    bool MeetsCondition(RequirementCheck& check) const override {
        const auto record = check.read(check.current.objectsInZone());
        // The record is asked for its condition before `zones` is dereferenced. With two zones in
        // the filter and something in only one of them, `all_of` fails. For an empty filter
        // `all_of` is true, so the first test decides alone.
        return record && record->hasObjectsInZoneCondition() &&
               std::ranges::all_of(filter, [&](const auto& zone) { return record->zones->contains(zone); });
    }

    std::vector<Handle<ZoneTypeObject>> filter;
};

/// It holds something of one of the types. Without types, it holds nothing.
struct SomethingSnappedRequirement final : IRequirement {
    static void describe(TypeBuilder<SomethingSnappedRequirement>& type) {
        type.field("_snapTypes", &SomethingSnappedRequirement::snapTypes).notNull();
    }

    bool MeetsCondition(RequirementCheck& check) const override {
        const auto record = check.read(check.current.snappedObjects());
        // The empty list needs its own branch: it could never share a type with the record, so the
        // requirement would fail for every object.
        return record && (snapTypes.empty() ? record->snapTypes->empty() : sharesAny(*record->snapTypes, snapTypes));
    }

    std::vector<Handle<SnapType>> snapTypes;
};

struct HasSnappedCharacterRequirement final : IRequirement {
    bool MeetsCondition(RequirementCheck& check) const override {
        const auto record = check.read(check.current.snappedCharacters());
        return record && record->hasSnappedCharacters;
    }
};

struct SnappedToCharacterRequirement final : IRequirement {
    bool MeetsCondition(RequirementCheck& check) const override {
        const auto record = check.read(check.current.snappedToCharacter());
        return record && record->isSnapped;
    }
};

/// A blacklist also holds while it is not snapped.
struct SnappedToSomethingRequirement final : TypeListRequirement<SnapType> {
    bool MeetsCondition(RequirementCheck& check) const override {
        const auto record = check.read(check.current.snappedToSomething());
        if (!record) {
            return false;
        }
        // Starts from what the record says. A supposed snapper may replace this type below, but
        // only for this check, as the record stays untouched.
        Handle<SnapType> type = record->maybeSnapType;
        if (check.tempSnapperOverride) {
            const ISnapperSnapType* supposed = *check.tempSnapperOverride;
            // An override that carries a null snapper leaves the list out of it: a whitelist then
            // holds if the record has a type, a blacklist if it has none.
            if (!supposed) {
                return static_cast<bool>(type) != isBlacklist;
            }
            // A supposed snapper without a default type leaves the recorded one in force.
            if (supposed->defaultSnapType()) {
                type = supposed->defaultSnapType();
            }
        }
        // An empty type counts as no match, so false != true lets a blacklist hold and false !=
        // false makes a whitelist fail.
        return (type && Contains(snapTypes, type)) != isBlacklist;
    }
};

struct SnapperChainIsSnappedToSomethingRequirement final : TypeListRequirement<SnapType> {
    bool MeetsCondition(RequirementCheck& check) const override {
        const auto record = check.read(check.current.snapperChainIsSnappedToSomething());
        // The type must be there before the list is asked, so an unsnapped chain fails a blacklist
        // as well, unlike in `SnappedToSomethingRequirement`.
        return record && record->maybeSnapType && Contains(snapTypes, record->maybeSnapType) != isBlacklist;
    }
};

struct SnappedToSurfaceRequirement final : SurfaceRequirement {
    bool MeetsCondition(RequirementCheck& check) const override {
        return accepts(check.read(check.current.snappedToSurface()));
    }
};

struct SnapperChainIsSnappedToSurfaceRequirement final : SurfaceRequirement {
    bool MeetsCondition(RequirementCheck& check) const override {
        const auto record = check.read(check.current.snapperChainIsSnappedToSurface());
        // This record may be missing as a whole, so it is tested before `accepts` looks at the
        // types inside it.
        return record && accepts(*record);
    }
};

struct SurfaceHasSomethingSnappedToItRequirement final : IRequirement {
    static void describe(TypeBuilder<SurfaceHasSomethingSnappedToItRequirement>& type) {
        type.field("_surfaceHasSnappedToIt", &SurfaceHasSomethingSnappedToItRequirement::surfaceHasSnappedToIt);
    }

    bool MeetsCondition(RequirementCheck& check) const override {
        const auto record = check.read(check.current.surfaceHasSnappedToIt());
        // With the default false, this holds while the surface is known to be empty; without a
        // record it fails for either setting.
        return record && record->hasSomethingSnappedToIt == surfaceHasSnappedToIt;
    }

    bool surfaceHasSnappedToIt = false;
};

} // namespace

// The structs have internal linkage, so other source files can reach them only through what is
// registered here. A new requirement needs its own line.
void registerTouchRequirements(TypeRegistry& types) {
    types.addKind<IRequirement, DraggedRequirement>("DraggedRequirement");
    types.addKind<IRequirement, HandHeldRequirement>("HandHeldRequirement");
    types.addKind<IRequirement, IsHoveredByRequirement>("IsHoveredByRequirement");
    types.addKind<IRequirement, DistanceRequirement>("DistanceRequirement");
    types.addKind<IRequirement, DraggableTriggerCountRequirement>("DraggableTriggerCountRequirement");
    types.addKind<IRequirement, ZoneRequirement>("ZoneRequirement");
    types.addKind<IRequirement, HasObjectsInZoneRequirement>("HasObjectsInZoneRequirement");
    types.addKind<IRequirement, SomethingSnappedRequirement>("SomethingSnappedRequirement");
    types.addKind<IRequirement, HasSnappedCharacterRequirement>("HasSnappedCharacterRequirement");
    types.addKind<IRequirement, SnappedToCharacterRequirement>("SnappedToCharacterRequirement");
    types.addKind<IRequirement, SnappedToSomethingRequirement>("SnappedToSomethingRequirement");
    types.addKind<IRequirement, SnapperChainIsSnappedToSomethingRequirement>(
        "SnapperChainIsSnappedToSomethingRequirement");
    types.addKind<IRequirement, SnappedToSurfaceRequirement>("SnappedToSurfaceRequirement");
    types.addKind<IRequirement, SnapperChainIsSnappedToSurfaceRequirement>("SnapperChainIsSnappedToSurfaceRequirement");
    types.addKind<IRequirement, SurfaceHasSomethingSnappedToItRequirement>("SurfaceHasSomethingSnappedToItRequirement");
}

} // namespace dv::game
