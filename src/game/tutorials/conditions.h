#pragma once

// Which objects a tutorial means (`ItemFilter`), and the conditions that enter, keep and leave a step.

#include "game/objects/references.h"
#include "game/tutorials/locations.h"

namespace dv::engine {
class Transform;
}

namespace dv::kit {
class UIButton;
}

namespace dv::game {

class IRequirement;
class SnapType;
class ZoneTypeObject;

namespace tutorials {

/// Picks objects of the location by id, snap type, zone type and state requirements. An empty list restricts nothing.
class ItemFilter {
public:
    using FindById = void (*)(const void* data, const InteractableObjectHolderRef& id, std::vector<InitHandle>& out);
    using GetAll = void (*)(const void* data, std::vector<InitHandle>& out);

    static void describe(TypeBuilder<ItemFilter>& type);

    ItemFilter();
    ItemFilter(const ItemFilter& other);
    ItemFilter& operator=(const ItemFilter& other);
    ItemFilter(ItemFilter&&) noexcept;
    ItemFilter& operator=(ItemFilter&&) noexcept;
    ~ItemFilter();

    bool CheckOne(const InteractableObjectBaseInit& item, ConditionsSamplable& conditionsSamplable) const;
    bool CheckRequirements(const InteractableObjectBaseInit& item, ConditionsSamplable& conditionsSamplable) const;
    bool CheckSnapType(const InteractableObjectBaseInit& item) const;
    bool CheckZoneTypes(const InteractableObjectBaseInit& item) const;
    /// Fills `results` with the candidates that pass. With ids, the candidates are those that `findObjectsById` gives.
    void CheckAllOptimized(const void* data, FindById findObjectsById, GetAll getAllObjects,
                           std::vector<InitHandle>& results, ConditionsSamplable& conditionsSamplable) const;

    std::vector<InteractableObjectHolderRef> _objectIds;
    std::vector<Handle<SnapType>> _snapTypes;
    std::vector<Handle<ZoneTypeObject>> _zoneEnteringTypes;
    std::vector<Owned<IRequirement>> _stateRequirements;
};

/// Candidates from the registry of the location: by id, or all of them.
void FindInRegistry(const ObjectResolver& resolver, const InteractableObjectHolderRef& id,
                    std::vector<InitHandle>& out);
void AllInRegistry(const ObjectResolver& resolver, std::vector<InitHandle>& out);

/// Any condition of a step.
class ITutorialCondition : public Object {
public:
    static void describe(TypeBuilder<ITutorialCondition>&) {}
};

/// Looks at the location or the menu as they are.
class ITutorialConditionSample : public ITutorialCondition {
public:
    static void describe(TypeBuilder<ITutorialConditionSample>& type) { type.base<ITutorialCondition>(); }
    virtual bool CheckWithInGameLogic(const InGameInits& inits, LocationsStorage& locationsStorage) const = 0;
    virtual bool CheckWithMenu(UIAnimationState menuState) const = 0;
};

/// The event kinds. Each holds only while its own kind of event is routed to the steps; `CheckWithSampling` answers
/// the rest of the time.
class ITutorialConditionEvent : public ITutorialCondition {
public:
    virtual bool CheckWithSampling() const = 0;
};

class ITutorialConditionItemAboutToBeDestroyedEvent : public ITutorialConditionEvent {
public:
    static void describe(TypeBuilder<ITutorialConditionItemAboutToBeDestroyedEvent>& type) {
        type.base<ITutorialCondition>();
    }
    virtual bool CheckWithInGameLogicItemAboutToBeDestroyed(const InGameInits& inits,
                                                            const InteractableObjectBaseInit& item,
                                                            LocationsStorage& locationsStorage) const = 0;
};

class ITutorialConditionSimpleEvent : public ITutorialConditionEvent {
public:
    static void describe(TypeBuilder<ITutorialConditionSimpleEvent>& type) { type.base<ITutorialCondition>(); }
    virtual bool CheckWithInGameLogicSimpleEvent(SimpleGameEvent e) const = 0;
};

class ITutorialConditionItemSnappedEvent : public ITutorialConditionEvent {
public:
    static void describe(TypeBuilder<ITutorialConditionItemSnappedEvent>& type) { type.base<ITutorialCondition>(); }
    virtual bool CheckWithInGameLogicItemSnapped(const InGameInits& inits, const ICustomSnapper& snapper,
                                                 const ICustomSnapperHolder& holder,
                                                 LocationsStorage& locationsStorage) const = 0;
};

class ITutorialConditionUiButtonClickEvent : public ITutorialConditionEvent {
public:
    static void describe(TypeBuilder<ITutorialConditionUiButtonClickEvent>& type) { type.base<ITutorialCondition>(); }
    virtual bool CheckWithUiButtonClick(const Handle<kit::UIButton>& clickedButton) const = 0;
};

class ITutorialConditionItemClickedEvent : public ITutorialConditionEvent {
public:
    static void describe(TypeBuilder<ITutorialConditionItemClickedEvent>& type) { type.base<ITutorialCondition>(); }
    virtual bool CheckWithInGameLogicItemClicked(const InGameInits& inits, const InteractableObjectBaseInit& item,
                                                 LocationsStorage& locationsStorage) const = 0;
};

/// Where `CheckLocation` is authored, so that steps can read it.
class CheckLocationCondition final : public ITutorialConditionSample {
public:
    static void describe(TypeBuilder<CheckLocationCondition>& type);
    bool CheckWithInGameLogic(const InGameInits&, LocationsStorage&) const override;
    bool CheckWithMenu(UIAnimationState menuState) const override;
    const LocationSerializable& location() const { return _location; }

    LocationSerializable _location;
};

/// Whether a condition of this kind is a `UiButtonClicked` or its negation.
bool isUiButtonCondition(const ITutorialCondition& condition);

void registerConditionTypes(TypeRegistry& types);

} // namespace tutorials
} // namespace dv::game
