#pragma once

#include "core/collections/serializable_dictionary.h"
#include "core/types/type_fwd.h"
#include "game/forward.h"
#include "game/objects/sorting_data.h"

#include <span>

namespace dv::game {

struct InteractableObjectArgs;

/// Which point of an object's footprint decides its place in the draw order.
enum class SortingPivot { Bottom = 0, Top = 1 };

/// How an object is placed among the things that already stand on the surface it lands on.
enum class SurfaceCutoutsBehavior {
    RegularItem = 0,
    ItemsLikeCharacter = 1,
    ItemsLikeBigFurniture = 2,
    ItemsLikeCarpet = 3,
    ItemsLikeSmallAppliences = 4,
};

inline constexpr std::string_view SORTING_DATA_DEFAULT_TAG = "default";

/// What an interactive object is, as authored. It sits in the object's `InteractableObjectHolder` and builds the
/// runtime object, `InteractableObjectBaseInit`, that the rest of the game talks to.
class InteractableObjectBase : public Object {
public:
    using Init = InteractableObjectBaseInit;

    static void describe(TypeBuilder<InteractableObjectBase>& type);

    virtual Owned<InteractableObjectBaseInit> Initialize(const InteractableObjectArgs& args) = 0;

    /// The runtime object, from its construction until it is deleted.
    const Handle<InteractableObjectBaseInit>& init() const { return _init; }
    /// Empty for a whole object of a class of its own.
    virtual std::span<const Owned<ISerializedInteractable>> properties() const { return {}; }

    SortingData& sortingDataDefault() { return _sortingData; }
    const SortingData& sortingDataDefault() const { return _sortingData; }
    /// Other footprints by tag, such as "sliced" or "flipped".
    SerializableDictionary<std::string, SortingData>& sortingDatas() { return _sortingDatas; }
    SortingPivot sortingPivot() const { return _sortingPivot; }
    SurfaceCutoutsBehavior surfaceCutoutsBehavior() const { return _surfaceCutoutsBehavior; }
    bool allowPlacingBelowScreenEdge() const { return _allowPlacingBelowScreenEdge; }
    /// More shapes that surfaces keep other things out of.
    std::span<const Handle<Collider>> additionalCutoutColliders() const { return _additionalCutoutColliders; }

    std::string debugName() const override { return _debugName; }
    void setDebugName(std::string name) { _debugName = std::move(name); }
    /// Set while the holder is awake, to name it when a configuration turns out to have no runtime object.
    Handle<InteractableObjectHolder> holderForDetectingBrokenState;

protected:
    void onExpire() override;

private:
    friend class InteractableObjectBaseInit;

    std::string _debugName;
    Handle<InteractableObjectBaseInit> _init;
    SortingPivot _sortingPivot = SortingPivot::Bottom;
    SurfaceCutoutsBehavior _surfaceCutoutsBehavior = SurfaceCutoutsBehavior::RegularItem;
    bool _allowPlacingBelowScreenEdge = false;
    SortingData _sortingData;
    SerializableDictionary<std::string, SortingData> _sortingDatas;
    std::vector<Handle<Collider>> _additionalCutoutColliders;
};

} // namespace dv::game
