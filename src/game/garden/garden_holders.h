#pragma once

#include "game/snapping/object_in_front.h"
#include "game/snapping/snapper_holder_base.h"

namespace dv::game {

/// What the bed and the plant hold with: nothing can be snapped onto either by hand, and what they hold is sorted
/// behind them by its height. Their own objects place what arrives.
class GardenHolderCore : public SnapperHolderBase {
public:
    static void describe(TypeBuilder<GardenHolderCore>& type);

    Transform& GetSnapParent(const InteractableObjectBaseInit* = nullptr) const override;
    void setSnapParent(Handle<Transform> parent) { _snapParent = parent; }
    bool excludeFromBagValidation() const override { return true; }
    bool placesWhatItHolds() const override { return true; }
    Option<ObjectInFront> objectInFront() const override { return _objectInFront; }
    void setObjectInFront(Option<ObjectInFront> front) { _objectInFront = std::move(front); }
    float SortItself(int recursionDepth, float zSoFar) override;

    CanSnapSomethingOnItResult CanSnapSomethingOnIt(InteractableObjectBaseInit&, const IResolvedSnapTypePair&,
                                                    ISizeRestrictionFitsCache&, bool) override {
        return CanSnapCase::Disabled;
    }

    /// Enters an object that its owner has placed.
    void listPlaced(const SnappedState& state, const CanSnap& proof, bool isImmediately) {
        list(state, proof, isImmediately);
    }
    void relistPlaced(const SnappedState& state, const CanSnap& proof, bool isImmediately) {
        relist(state, proof, isImmediately);
    }
    void unlistKeeping(ICustomSnapper& snapper, KeepLocal keep) { unlist(snapper, keep); }

private:
    Handle<Transform> _snapParent;
    Option<ObjectInFront> _objectInFront;
};

} // namespace dv::game
