#pragma once

#include "game/states/requirement.h"

#include <any>

namespace dv::kit {
class FlowTweenManagerV2;
class UIButton;
} // namespace dv::kit

namespace dv::game {

class DraggableTriggerCounter;
class ToggleClickableForwarder;

/// What is true about one object now. An option is empty when the object lacks the property that would know.
///
/// `Conditions` watches whatever has been asked of it, and `ConditionsSamplable` only looks. The members that are not
/// virtual find their facts in the same way for both.
class IConditions {
public:
    using InitHandle = Handle<InteractableObjectBaseInit>;
    using HoverItems = std::set<InteractableObjectHolderRef>;
    using Hovering = std::set<IObjectLocation>;

    virtual ~IConditions() = default;

    const InitHandle& interactableObject() const { return _item; }

    // The location
    bool isLoadingSave();
    GameplaySaveIsLoadingCondition isLoadingCondition();
    RoomEditorModeCondition roomEditorMode();
    SpecialLocationCondition specialLocation();

    // Dragging and holding
    Option<DraggedCondition> dragged();
    Option<HandHeldCondition> handHeld();
    virtual Option<Hovering> hoveredObjects() = 0;
    const HoverItems& itemsToCheckForHover() const { return _itemsToCheckForHover; }
    /// The test of that requirement; false without a `Distance` property.
    bool Distance(const IRequirement& req, float distanceTarget, DistanceType trueWhen);
    DraggableTriggerCountCondition HasDraggableTriggers(const Handle<DraggableTriggerCounter>& counter);

    // Snapping and surfaces
    Option<SnappedToSomethingCondition> snappedToSomething();
    Option<SnappedToCharacterCondition> snappedToCharacter();
    Option<HasSnappedObjectCondition> snappedObjects();
    Option<HasSnappedCharacterCondition> snappedCharacters();
    SnappedToSurfaceCondition snappedToSurface();
    Option<SurfaceHasSomethingSnappedToItCondition> surfaceHasSnappedToIt();
    /// These two are about the last object of the chain that it rests on.
    Option<SnappedToSomethingCondition> snapperChainIsSnappedToSomething();
    Option<SnappedToSurfaceCondition> snapperChainIsSnappedToSurface();

    // Zones
    Option<ZoneCondition> zones();
    Option<HasObjectsInZoneCondition> objectsInZone();

    // Switches and machines
    Option<IsToggleableEnabledCondition> isToggleableEnabled();
    IsOtherToggleableEnabledCondition IsOtherToggleableEnabled(const Handle<ToggleClickableForwarder>& forwarder);
    Option<DoorIsOpenCondition> doorIsOpen();
    Option<DoorIsLockedCondition> doorIsLocked();
    IsFlowTweenPlayingCondition IsFlowTweenPlaying(const Handle<FlowTweenManagerV2>& flowTweenManager);
    Option<UiButtonPressedStateCondition> UiButtonPressedState(const Handle<UIButton>& button);

    // Food and drink
    Option<FoodIsSlicedCondition> foodIsSliced();
    Option<HasLiquidCondition> hasLiquid();
    Option<IsPouringLiquidCondition> isPouringLiquid();

    // Characters
    Option<HasObjectsInZoneCharacterCondition> objectsInZoneCharacter();
    Option<SpineCharacterDiseaseCondition> spineCharacterDisease();
    Option<SpineCharacterBoolVariableCondition> spineCharacterBoolVariable();
    Option<SpineCharacterEnumVariableCondition> spineCharacterEnumVariable();
    Option<SpineCharacterEmotionCondition> spineCharacterEmotion();
    Option<SpineCharacterSkinPresentCondition> spineCharacterSkinPresent();
    Option<SpineCharacterHasSomethingSnappedCondition> spineCharacterHasSomethingSnapped();

    // Other objects. `nested` are the requirements that will be tested on them.
    virtual Option<OtherObjectRequirementsCondition> OtherObjectRequirements(const InteractableObjectHolderRef& other,
                                                                             Requirements nested) = 0;
    virtual Option<OtherObjectRequirements2Condition>
    OtherObjectRequirements2(const Handle<InteractableObjectHolder>& other, Requirements nested) = 0;
    virtual Option<HandHeldParentRequirementsCondition> HandHeldParentRequirements(Requirements nested) = 0;
    virtual Option<SnappedObjectRequirementsCondition> SnappedObjectRequirements(Requirements nested) = 0;

    /// Do the requirements hold for the object that it stands for in an entry?
    virtual bool holdFor(const InitHandle& init, Requirements requirements, bool useOrLogic);

protected:
    /// What is being watched.
    struct Sources {
        ITracker mainTracker;
        std::function<void()> onChange;
        /// By the member's name and its argument. An entry is made at the first read, and never replaced.
        std::map<std::pair<std::string_view, AnyHandle>, std::any> made = {};
    };

    /// Names one source.
    struct Key {
        std::string_view member;
        /// The property whose absence is logged; empty for none.
        std::string_view provider = {};
        AnyHandle argument = {};
        /// Tells of every new value of the provider, and not only of those that make another record.
        bool reportsEveryChange = false;
    };

    // The first two are defined in condition_sources.h.

    /// The record that `make` builds from the reactive value that `find` gives for the object, if it gives one.
    template <class Find, class Make = std::identity>
    auto read(const Key& key, Find find, Make make = {});
    /// The same from the reactive value that `get` gives for a property.
    template <class Provider, class Get, class Make = std::identity>
    auto readProperty(const Key& key, Get get, Make make = {});
    /// The record that `make` builds from the character's figure, anew after each event that `changes` gives for that.
    template <class Changes, class Make>
    auto readFigure(std::string_view member, Changes changes, Make make);

    bool isWatching() const { return _sources.isSome(); }
    void logMissing(std::string_view provider) const;

    InitHandle _item;
    /// Empty where no location is loaded.
    Handle<ObjectResolver> _resolver;
    HoverItems _itemsToCheckForHover;
    /// None in conditions that only look.
    Option<Sources> _sources;
};

/// Subscribes to each fact when it is first read, and from then on calls `onChange` inside every change of it, until
/// the tracker ends. A missing property is logged once. What has been read stays readable after the object is gone.
class Conditions final : public IConditions, public std::enable_shared_from_this<Conditions> {
public:
    Conditions(InteractableObjectBaseInit& interactableObject, std::function<void()> onChange, ITracker mainTracker,
               Handle<ObjectResolver> resolver, HoverItems itemsToCheckForHover);

    /// None until `hoveredObjectsRx` has been asked for.
    Option<Hovering> hoveredObjects() override;
    const RxRef<Hovering>& hoveredObjectsRx();
    bool hasHoverInitialized() const { return _hoveredObjects.isSome(); }

    Option<OtherObjectRequirementsCondition> OtherObjectRequirements(const InteractableObjectHolderRef& other,
                                                                     Requirements nested) override;
    Option<OtherObjectRequirements2Condition> OtherObjectRequirements2(const Handle<InteractableObjectHolder>& other,
                                                                       Requirements nested) override;
    Option<HandHeldParentRequirementsCondition> HandHeldParentRequirements(Requirements nested) override;
    Option<SnappedObjectRequirementsCondition> SnappedObjectRequirements(Requirements nested) override;

private:
    class Nesting;
    class Matches;

    Nesting nestingFor(Requirements nested) const;

    Option<RxRef<Hovering>> _hoveredObjects;
    std::map<InteractableObjectHolderRef, std::shared_ptr<Matches>> _otherObjectRequirements;
    std::map<Handle<InteractableObjectHolder>, Option<OtherObjectRequirements2Condition>> _otherObjectRequirements2;
};

/// Answers for any object from its present values, and keeps nothing of it.
///
///     ConditionsSamplable sampler(commonArgs.resolver);
///     if (sampler.holdFor(candidate, _requirements, false)) { ... }
class ConditionsSamplable final : public IConditions {
public:
    explicit ConditionsSamplable(Handle<ObjectResolver> resolver = {}) { _resolver = resolver; }

    std::shared_ptr<ConditionsSamplable> Clone() const { return std::make_shared<ConditionsSamplable>(_resolver); }
    /// The object that the members read. Reading without one throws.
    void setItem(InitHandle item) { _item = item; }

    /// Looks at that object meanwhile, and afterwards at the one before.
    bool holdFor(const InitHandle& init, Requirements requirements, bool useOrLogic) override;

    /// Logs, and gives None.
    Option<Hovering> hoveredObjects() override;
    Option<OtherObjectRequirementsCondition> OtherObjectRequirements(const InteractableObjectHolderRef& other,
                                                                     Requirements) override;
    Option<OtherObjectRequirements2Condition> OtherObjectRequirements2(const Handle<InteractableObjectHolder>& other,
                                                                       Requirements) override;
    Option<HandHeldParentRequirementsCondition> HandHeldParentRequirements(Requirements) override;
    Option<SnappedObjectRequirementsCondition> SnappedObjectRequirements(Requirements) override;

private:
    OtherObjectEntry entryFor(const InitHandle& init);

    std::shared_ptr<ConditionsSamplable> _forOtherObjectSampling;
};

/// False while the object floats in a gravity chamber, where states do not turn it.
RxVal<bool> isOutsideGravityChamberRx(const InteractableObjectBaseInit& init);

} // namespace dv::game
