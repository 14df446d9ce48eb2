#pragma once

#include "core/validation/validation.h"
#include "engine/scene/component.h"
#include "game/objects/interactable_object_base.h"
#include "game/saving/item_position.h"
#include "game/saving/object_location.h"

namespace dv {
class ITracker;
}

namespace dv::game {

class AnimationEventForwarder;
class SortingPriorityAsset;

/// What becomes of the things on an object when it is destroyed.
enum class DestroyMode {
    /// Those that may be deleted go with it; the others fall.
    WithChildren = 0,
    DoNotDestroyAnyChildren = 1,
};

/// The component that makes a scene object an interactive object: it gives it its identity and owns its configuration.
///
/// Ids need not be authored. A scene object and a nested object are then known by their names, and a spawnable one by
/// the address that it was loaded from.
class InteractableObjectHolder final : public Component {
public:
    using Init = InteractableObjectHolderInit;

    static void describe(TypeBuilder<InteractableObjectHolder>& type);

    InteractableObjectHolder();

    /// Throws when there is none.
    InteractableObjectBase& interactableObject() const { return *_interactableObject; }
    bool hasInteractableObject() const { return static_cast<bool>(_interactableObject); }

    ObjectIdType addressType() const { return _addressType; }
    ObjectSource GetSource() const;
    TemplateAddress resourceAddress() const { return {_resourceAddress}; }
    SceneObjectId sceneObjectId() const;
    NestedId nestedId() const;
    /// For whoever instantiates a template, before it builds the runtime object.
    void setResourceAddress(const TemplateAddress& address) { _resourceAddress = address.v; }
    /// Makes a copy its own static object, known by `id`, before its runtime object is built.
    void setStaticSceneObjectId(std::string id) {
        _addressType = ObjectIdType::StaticObjectId;
        _sceneObjectId = std::move(id);
    }

    bool canBeThrownIntoTrashCan() const { return _canBeThrownIntoTrashCan; }
    DestroyMode destroyMode() const { return _destroyMode; }
    bool doNotSort() const { return _doNotSort; }
    int sortingPriority() const;
    bool cullObject() const { return _cullObject; }
    float roomEditorUiScaleMultiplier() const { return _roomEditorUiScaleMultiplier2; }
    /// The surface that the object is put on in place of the one below it; usually empty.
    const Handle<SurfaceForwarder>& overrideSurfaceToSnapTo() const { return _overrideSurfaceToSnapTo; }

    /// Gives the configuration a name for the log.
    void SetupDebug();
    const SortingData& GetDefaultSortingData() const { return interactableObject().sortingDataDefault(); }
    /// Logs and gives the default when the object is not registered. The registry may be null.
    const SortingData& GetDefaultSortingDataOrCurrentInitializedOne(ObjectResolver* maybeObjectResolver) const;

    /// Builds the runtime object, which this component then owns, and registers it for culling. What the
    /// configuration throws is logged and thrown on.
    InteractableObjectHolderInit& createInit(const IObjectLocation& objectLocation,
                                             const InteractableObjectInitParameters& parameters,
                                             const Option<ItemPositionRuntime>& maybeSpecialLocation,
                                             const ITracker& mainGameTracker);

private:
    void onWake() override;
    void onDestroy() override;
    void onExpire() override;
    void SetupAnimationSounds(InteractableObjectBaseInit& init);

    Owned<InteractableObjectBase> _interactableObject;
    std::string _resourceAddress;
    std::string _sceneObjectId;
    std::string _nestedId;
    ObjectIdType _addressType = ObjectIdType::StaticObjectId;
    bool _canBeThrownIntoTrashCan = true;
    DestroyMode _destroyMode = DestroyMode::WithChildren;
    bool _doNotSort = false;
    Handle<SortingPriorityAsset> _sortingPriority;
    float _roomEditorUiScaleMultiplier2 = 1;
    Handle<SurfaceForwarder> _overrideSurfaceToSnapTo;
    /// Each of its events plays one of the sounds, at random.
    Handle<AnimationEventForwarder> _maybeEventForwarder;
    std::vector<Handle<AudioContainer>> _audioContainers;
    bool _cullObject = true;

    Owned<InteractableObjectHolderInit> _init;
};

/// A holder together with the runtime object that its configuration built: what the registry keeps of an object.
class InteractableObjectHolderInit final : public Object {
public:
    InteractableObjectHolderInit(InteractableObjectHolder& backing, Owned<InteractableObjectBaseInit> interactableInit);

    InteractableObjectHolder& backing() const { return *_backing; }
    InteractableObjectBaseInit& interactableInit() const { return *_interactableInit; }
    Transform& GetTransform() const { return _backing->transform(); }
    const IObjectLocation& GetLocation() const;
    std::shared_ptr<const ISaveData> CreateSaveData() const;

private:
    void onExpire() override;

    Handle<InteractableObjectHolder> _backing;
    Owned<InteractableObjectBaseInit> _interactableInit;
};

} // namespace dv::game
