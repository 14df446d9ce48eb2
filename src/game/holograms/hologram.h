#pragma once

#include "core/reactive/subject.h"
#include "game/black_hole/black_hole.h"
#include "game/clickables/clickable_part.h"
#include "game/saving/save_data.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/snapping/forwarding_snapper_holder.h"

namespace dv::game {

class HologramInit;
class SnapperHolder;

/// One projection of a hologram board: a scene that its switch turns on and off, with a holder of its own for what is
/// dropped on it. It may have a part of its own that answers taps while it is on, and a black hole, which that part
/// then makes spew out.
class Hologram final : public Object {
public:
    using Init = HologramInit;

    static void describe(TypeBuilder<Hologram>& type);

    Hologram();
    ~Hologram() override;

    SnapperHolder& snapperHolder() const { return *_snapperHolder; }

    /// Takes what is dropped on the projection. Its snap animation drives the black hole.
    Owned<SnapperHolder> _snapperHolder;
    /// The switch; open means on.
    Handle<ClickablePartDoor> _clickablePart;
    /// Empty when the projection takes no taps of its own.
    Handle<ClickablePart> _clickableHologram;
    /// Empty without a black hole.
    Owned<BlackHole> _blackHole;
};

/// What a hologram holds, and what its black hole's spawners have made.
class HologramSaveData {
public:
    static constexpr std::string_view OBJECT_IDS = "ids";
    static constexpr std::string_view EULER_ANGLES = "ang";
    static constexpr std::string_view SPAWNED_DATAS = "spwn";

    HologramSaveData() = default;
    HologramSaveData(std::vector<std::pair<IObjectId, Vector3>> snappedObjects,
                     std::vector<BlackHoleSpawnerSaveData> blackHoleSpawnerDatas)
        : snappedObjects(std::move(snappedObjects)), blackHoleSpawnerDatas(std::move(blackHoleSpawnerDatas)) {}

    /// The ids are one text, of the JSON of their array, and their angles pair with them in order as far as both go.
    static HologramSaveData ReadFromJObject(const Json& obj);
    Json WriteToJObject() const;
    std::vector<IObjectId> GetReferencedObjectIds() const;
    HologramSaveData MapReferencedObjectIds(const ObjectIdMapper& mapper) const;

    /// Each snapped object, oldest first, with its turn in degrees.
    std::vector<std::pair<IObjectId, Vector3>> snappedObjects;
    std::vector<BlackHoleSpawnerSaveData> blackHoleSpawnerDatas;
};

/// A hologram at play. It is the holder that the rest of the game sees: it passes every question to its own holder,
/// and takes what it holds out of the culling. A tap on its switch only reports the click; the board decides.
class HologramInit final : public ClickablePartDoorInit, public ForwardingSnapperHolder {
public:
    using SaveData = HologramSaveData;

    HologramInit(Hologram& backing, InteractableObjectBaseInit& owner);
    ~HologramInit() override;

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs);
    /// Reports the click, and opens or closes nothing.
    Task<bool> InvokeAction(CommonArgs args, bool isImmediate) override;
    /// Opens or closes the switch unless it is that way already, without waiting for its actions.
    void TryEnable(bool enable, bool isImmediate);
    bool isEnabled() const { return IsOpened().value(); }
    /// The switch, which takes taps only while it is off, and then the projection's part, only while it is on.
    std::vector<ClickableData> GetActiveClickableParts();
    Observable<Handle<HologramInit>> onClick() const { return _onClick; }

    template <class T>
    Handle<T> GetProperty() {
        auto* found = dynamic_cast<T*>(this);
        return found ? Handle<T>::within(Handle(*this), found) : Handle<T>();
    }

    SaveData CreateSaveData() const;
    /// Snaps the saved objects back in; what cannot be found is logged and passed over.
    void SetStateFromSave(const SaveData& saveData, const std::string& snapperHolderId, ObjectResolver& resolver,
                          const SaveDataLookup& getSaveData);

    Hologram& backing() const { return *_backing; }
    Handle<BlackHoleInit> blackHole() const { return _blackHoleInit.handle(); }
    Handle<ClickablePartInit> clickableHologram() const { return _clickableHologram.handle(); }

    // As a holder, and as a group, it is its own holder but for these.

    InteractableObjectBaseInit& GetInit() const override;
    /// Out of the culling first; the object always takes the holder's scale and turn.
    void SnapSomethingOnIt(const HolderData& holderData, ActionApplyType applyType, const CanSnap& proof,
                           KeepLocal keep = {}) override;
    /// Back into the culling first.
    void UnSnap_FromSnapperOnly(ICustomSnapper& snapper) override;

protected:
    ICustomSnapperHolder& forwardedHolder() const override;

private:
    Handle<Hologram> _backing;
    Owned<ClickablePartInit> _clickableHologram;
    Owned<BlackHoleInit> _blackHoleInit;
    Subject2<Handle<HologramInit>> _onClick;
    CommonArgs _commonArgs;
};

} // namespace dv::game
