/*
 * Holds the authored data of a step as members with defaults, which the describe functions expose
 * by name, along with the calls that act on it. A location keeps a field for each of its cases,
 * and _case tells which one counts. The entries for holes, arrows, followers and spawned copies
 * build on these locations, and each has a const setup call that takes a tracker for what must be
 * undone. TutorialState gathers the entries but starts none of them: apart from describe, its
 * methods only answer questions.
 */
#pragma once

// One step of a tutorial: its conditions, and what it shows, blocks and runs while it is the active one.

#include "core/values/serialized.h"
#include "game/actions/triggered_actions.h"
#include "game/tutorials/conditions.h"
#include "game/tutorials/overlays.h"
#include "kit/toggles/state_toggle.h"

namespace dv::kit {
class FlowTweenManagerV2;
}

namespace dv::game::tutorials {

/// Where a hole, a spawned object or a followed element goes.
class CutoutPointLocation {
public:
    // The numbers index a list of field names and are stepped through modulo 4, so they must stay
    // 0 to 3 in the order of the fields below.
    enum class Case { ObjectIdentifier = 0, WorldSpacePoint = 1, ScreenSpaceRect = 2, ItemFilter = 3 };
    static void describe(TypeBuilder<CutoutPointLocation>& type);

    // These two cases stand for game objects. The other two hold their place themselves and can be
    // resolved outside a game.
    bool requiresToBeInGame() const { return _case == Case::ObjectIdentifier || _case == Case::ItemFilter; }
    // Moves only the choice. The fields of the former case keep their values, so four calls lead
    // back to the same state.
    void ChangeVariant();
    std::vector<std::string> BlacklistedValidationFields() const;
    /// The points that it stands for now. Objects that are gone are left out.
    std::vector<std::shared_ptr<CutoutPoint>> Resolve(const LocationState& location,
                                                      const LocationsStorage& storage) const;

    CutoutObjectIdentifierData _objectIdentifier;
    CutoutWorldSpacePointData _worldSpacePoint;
    CutoutScreenSpaceRectData _screenSpaceRect;
    ItemFilter _itemFilter;
    // Resolve reads just the field that this names; the other three may hold leftovers and have no
    // effect.
    Case _case = Case::WorldSpacePoint;
};

// Where one end of an arrow goes. It shares its case helpers with CutoutPointLocation, so the
// cases and member names of the two must stay alike.
class ArrowPointLocation {
public:
    enum class Case { ObjectIdentifier = 0, WorldSpacePoint = 1, ScreenSpaceRect = 2, ItemFilter = 3 };
    // Puts the offsets beside the filter, since the objects that pass it have no authored data of
    // their own to carry them.
    struct ItemFilterData {
        static void describe(TypeBuilder<ItemFilterData>& type);
        ItemFilter _itemFilter;
        Vector3 _offset{};
        float _offsetTowardsOtherPoint = 0;
    };
    static void describe(TypeBuilder<ArrowPointLocation>& type);

    bool requiresToBeInGame() const { return _case == Case::ObjectIdentifier || _case == Case::ItemFilter; }
    void ChangeVariant();
    std::vector<std::string> BlacklistedValidationFields() const;
    std::vector<std::shared_ptr<ArrowPoint>> Resolve(const LocationState& location,
                                                     const LocationsStorage& storage) const;

    ArrowObjectIdentifierData _objectIdentifier;
    ArrowWorldSpacePointData _worldSpacePoint;
    ArrowScreenSpaceRectData _screenSpaceRect;
    ItemFilterData _itemFilter;
    Case _case = Case::WorldSpacePoint;
};

// Makes one hole for each point of the first location. The second location, if set, supplies the
// other ends, used in turn when there are fewer.
struct OverlayCutoutsData {
    static void describe(TypeBuilder<OverlayCutoutsData>& type);
    bool requiresToBeInGame() const;
    Handle<RayCaster> raycaster() const;
    void SetupOverlay(const LocationState& location, const ITracker& tracker, const LocationsStorage& storage) const;

    Handle<OverlayCutouts> _cutouts;
    float _size = 100;
    CutoutPointLocation _firstPoint;
    // When this is unset, each first point is paired with itself. When it is set but yields no
    // points, no hole is made.
    SerializedOption<CutoutPointLocation> _maybeSecondPoint;
};

// Unlike a hole, an arrow needs both locations. If either yields no points, nothing is drawn.
struct OverlayArrowData {
    static void describe(TypeBuilder<OverlayArrowData>& type);
    bool requiresToBeInGame() const { return _firstPoint.requiresToBeInGame() || _secondPoint.requiresToBeInGame(); }
    void SetupArrow(const LocationState& location, const ITracker& tracker, const LocationsStorage& storage) const;

    Handle<OverlayArrows> _arrows;
    ArrowPointLocation _firstPoint;
    ArrowPointLocation _secondPoint;
};

/// Elements of the interface that follow points or objects every frame.
struct MimicPositionsConfig {
    static void describe(TypeBuilder<MimicPositionsConfig>& type);
    void Setup(const ITracker& tracker, const LocationsStorage& storage, const Option<InGameInits>& inits) const;

    // In the object and filter cases the elements of an entry are dealt out to the objects in
    // turn; in the fixed cases all of them go to one spot. Entries are worked through in order, so
    // an element placed by two of them ends up where the later one puts it.
    std::vector<std::pair<CutoutPointLocation, std::vector<Handle<UiRect>>>> _mimicPositions;
    Handle<Canvas> _canvas;
    /// The main camera stands in for none.
    Handle<Camera> _camera;
};

/// Where tutorial objects attach to the object that carries it.
class TutorialBehaviorInstantiateObjectTarget final : public Component {
public:
    static void describe(TypeBuilder<TutorialBehaviorInstantiateObjectTarget>& type);
    // May be empty, in which case the copy is attached to the carrying object itself.
    const Handle<Transform>& target() const { return _target; }

private:
    Handle<Transform> _target;
};

/// A helper object, such as a pointing hand, shown while the step is active.
struct InstantiateObjectData {
    static void describe(TypeBuilder<InstantiateObjectData>& type);
    void Setup(const LocationState& location, const ITracker& tracker, const LocationsStorage& storage) const;

    // Setup works on a copy of this. Its tween serves both ends of the copy's life: it is played
    // on appearing and, with the opposite flag, before the copy is destroyed.
    Handle<kit::FlowTweenManagerV2> _templateWithAppearAnimation;
    CutoutPointLocation _targetPoint;
    Vector3 _scale{1, 1, 1};
    Vector3 _rotation{};
    bool _useLossyScale = false;
    bool _useWorldRotation = false;
    // Repeats position, scale and rotation in each frame, until the copy has finished its exit or
    // is gone.
    bool _updateEveryFrame = false;
};

/// One item of a whitelist: the objects of a slot, or those that pass a filter.
class DraggableItem {
public:
    enum class Case { ObjectIdentifier = 0, ItemFilter = 1 };
    static void describe(TypeBuilder<DraggableItem>& type);

    bool Check(const InteractableObjectBaseInit& init, const LocationsStorage& storage,
               ConditionsSamplable& conditions) const;
    // There are two cases, so the change is a plain switch between them. The values of both fields
    // are kept.
    void ChangeVariant() { _case = _case == Case::ObjectIdentifier ? Case::ItemFilter : Case::ObjectIdentifier; }
    std::vector<std::string> BlacklistedValidationFields() const {
        // Names the one field that the chosen case does not use, so an unset filter is no
        // complaint while a slot is chosen.
        return {_case == Case::ObjectIdentifier ? "_itemFilter" : "_objectIdentifier"};
    }

    ObjectIdentifier _objectIdentifier = ObjectIdentifier::Object1;
    ItemFilter _itemFilter;
    Case _case = Case::ObjectIdentifier;
};

using ObjectActions = std::vector<std::pair<ObjectIdentifier, TriggeredActionsWithInteractableObjectBaseInit>>;

// Each kind of event must be asked about through its own method. In the others, a condition that
// waits for that event falls back to CheckWithSampling.
class TutorialState {
public:
    static void describe(TypeBuilder<TutorialState>& type);

    bool willRunInGame() const;
    std::vector<Handle<RayCaster>> raycasters() const;
    bool hasUiButtonCondition() const;

    // Like the event checks below, this passes the storage on as non-const, so asking may change
    // it.
    bool SampleConditionsAreMet(const LocationState& location, LocationsStorage& storage) const;
    bool ConditionsAreMetItemClick(const InGameInits& inits, const InteractableObjectBaseInit& clickedOn,
                                   LocationsStorage& storage) const;
    bool ConditionsAreMetSimpleEvent(SimpleGameEvent evt, const InGameInits& inits, LocationsStorage& storage) const;
    bool ConditionsAreMetItemSnap(const InGameInits& inits, const ICustomSnapper& snapper,
                                  const ICustomSnapperHolder& holder, LocationsStorage& storage) const;
    bool ConditionsAreMetItemDestroy(const InGameInits& inits, const InteractableObjectBaseInit& item,
                                     LocationsStorage& storage) const;
    bool ConditionsAreMetUiButtonClick(const Handle<kit::UIButton>& button, const LocationState& location,
                                       LocationsStorage& storage) const;

    std::string _title;
    // Asked in this order up to the first that fails. No entry may be null, and an empty list
    // counts as met.
    std::vector<Owned<ITutorialCondition>> _conditions;
    kit::StateToggleBool _statesWhenActive;
    bool _exitStateIfConditionsNotMet = true;
    std::vector<OverlayCutoutsData> _overlayCutouts;
    std::vector<OverlayArrowData> _overlayArrows;
    std::vector<InstantiateObjectData> _instantiateObjects;
    bool _finishThisTutorial = false;
    SerializedOption<MimicPositionsConfig> _mimicPositions;
    bool _disableCameraScroll = false;
    bool _disableFloorChange = false;
    bool _disableCharacterSelectionTab = false;
    bool _scrollToMiddleOfObjects = false;
    TriggeredActions _onStart;
    TriggeredActions _onEnd;
    ObjectActions _onStartForObject;
    ObjectActions _onEndForObject;
    SerializedOption<std::vector<DraggableItem>> _draggableWhitelist;
    SerializedOption<std::vector<DraggableItem>> _interactableWhitelist;

private:
    /// Walks the conditions in order and stops at the first that fails; `event` answers for the kind being fed.
    template <class Event>
    bool check(const LocationState& location, Event event, LocationsStorage& storage) const;
};

} // namespace dv::game::tutorials
