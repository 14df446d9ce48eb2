#pragma once

#include "core/async/cancellation.h"
#include "core/async/task.h"
#include "core/reactive/rx_ref.h"
#include "engine/tween/easing.h"
#include "game/objects/interactable_object.h"
#include "game/objects/references.h"
#include "game/saving/save_data.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/snapping/forwarding_snapper_holder.h"
#include "game/snapping/snapper_holder_save_data.h"

namespace dv::engine {
class Sprite;
class SpriteRenderer;
} // namespace dv::engine

namespace dv::game {

class ClickablePart;
class ClickablePartInit;
class DnaEditorInit;
class ManyVariantsProperty;
class ManyVariantsType;
class SnapperHolder;

/// A machine that holds one plant at a time and changes its looks. Whenever it has stood empty for a second, it grows a
/// fresh plant with random looks; each of its buttons moves one kind of look of the plant in it to the next, and its
/// display shows the plant's looks. It keeps no more of its plants about than it has lamps, and the lamps show how many
/// more can be taken. A plant put onto a machine that holds one already takes its place, and the old one goes.
class DnaEditor final : public InteractableObjectBase {
public:
    using Init = DnaEditorInit;

    struct Button {
        static void describe(TypeBuilder<Button>& type);
        const Handle<ManyVariantsType>& manyVariantsType() const { return _manyVariantsType; }

        Handle<ClickablePart> _clickablePart;
        Handle<ManyVariantsType> _manyVariantsType;
    };

    /// The lamps. Their number is the most plants that may be about at once.
    struct DnaEditorSpawnLimitData {
        static void describe(TypeBuilder<DnaEditorSpawnLimitData>& type);

        std::vector<Handle<SpriteRenderer>> _spriteRenderers;
        Handle<Sprite> _spriteOn;
        Handle<Sprite> _spriteOff;
    };

    static void describe(TypeBuilder<DnaEditor>& type);

    DnaEditor();
    ~DnaEditor() override;

    Owned<InteractableObjectBaseInit> Initialize(const InteractableObjectArgs& args) override;
    /// Its own looks, which the display shows. The holder is not among them: the machine itself stands for it.
    std::span<const Owned<ISerializedInteractable>> properties() const override { return {&_manyVariantsProperty, 1}; }

private:
    friend class DnaEditorInit;

    InteractableObjectHolderBundleAssetRef _dnaPlant;
    std::vector<Button> _buttons;
    /// A `ManyVariantsProperty`.
    Owned<ISerializedInteractable> _manyVariantsProperty;
    /// A `SnapperHolder`.
    Owned<ISerializedInteractable> _snapperHolder;
    DnaEditorSpawnLimitData _spawnLimitData;
    EaseKind _ease = EaseKind::OutElastic;
    float _duration = 1;
    float _overshootOrAmplitude = 1;
    float _period = 0.3f;
};

class DnaEditorInit final : public InteractableObjectBaseInit, public ForwardingSnapperHolder {
public:
    static constexpr float SPAWN_CHECK_DELAY_SECONDS = 1;
    static constexpr float REPLACED_SHRINK_SECONDS = 0.25f;

    class ButtonInit {
    public:
        ButtonInit(const DnaEditor::Button& backing, DnaEditorInit& init);
        ~ButtonInit();

        const DnaEditor::Button& backing() const { return *_backing; }
        ClickablePartInit& clickable() const { return *_clickable; }
        void PostLoad();

    private:
        const DnaEditor::Button* _backing;
        Owned<ClickablePartInit> _clickable;
        Handle<DnaEditorInit> _init;
    };

    DnaEditorInit(DnaEditor& backing, const Args& args);
    ~DnaEditorInit() override;

    void PostLoad(const PostLoadInitCommonArgs& commonArgs) override;
    SaveDataPtr CreateSaveData() const override;
    std::vector<ClickableData> GetActiveClickableParts(const PostLoadInitCommonArgs& commonArgs) override;
    /// The holder's own record first, then the plants it spawned that still exist.
    void SetStateFromSave(const SnapperHolderSaveData& holderData, std::span<const IObjectId> spawned,
                          const RestoreArgs& args);

    DnaEditor& backing() const { return *_backing; }
    SnapperHolder& snapperHolder() const;
    ManyVariantsProperty& manyVariantsProperty() const;
    /// The plants that it spawned and that still exist, oldest first.
    RxVal<std::vector<Handle<InteractableObjectBaseInit>>> spawnedObjects() const { return _spawnedObjects; }
    std::span<const std::unique_ptr<ButtonInit>> buttons() const { return _buttons; }
    /// While a spawn check may still run.
    bool isSpawnCheckPending() const { return _maybeCancellationTokenSource.isSome(); }

    void OnButtonClicked(const DnaEditor::Button& button);

    using InteractableObjectBaseInit::getTransform;
    using InteractableObjectBaseInit::SetInteractionsBlockState;

    // The holder's questions, which all go to the machine's holder but for what happens to an occupied one.

    /// The object already in it is destroyed first, once the location is loaded.
    void SnapSomethingOnIt(const HolderData& holderData, ActionApplyType applyType, const CanSnap& proof,
                           KeepLocal keep = {}) override;

protected:
    void onExpire() override;

protected:
    ICustomSnapperHolder& forwardedHolder() const override;

private:
    void UpdateIndicators(std::size_t spawned, std::size_t snapped) const;
    /// The screen takes the looks of that plant at once.
    void mirrorVariantsOf(InteractableObjectBaseInit& plant);
    Task<> waitForLoadThenWatch();
    void StartSpawnCheck();
    void CancelSpawnCheck();
    Task<> SpawnCheck(CancellationToken token);
    void placeSpawned(InteractableObjectBaseInit& plant);

    Handle<DnaEditor> _backing;
    CommonArgs _commonArgs;
    std::vector<std::unique_ptr<ButtonInit>> _buttons;
    Option<CancellationSource> _maybeCancellationTokenSource;
    RxRef<std::vector<Handle<InteractableObjectBaseInit>>> _spawnedObjects;
};

/// The machine's record: the plants it spawned, its location and what its holder holds.
class DnaEditorSaveData final : public ISaveData {
public:
    static constexpr std::string_view SPAWNED_OBJECTS = "ids";
    static constexpr std::string_view OBJECT_LOCATION = "loc";

    DnaEditorSaveData(IObjectLocation location, SnapperHolderSaveData holderData, std::vector<IObjectId> inits)
        : holderData(std::move(holderData)), inits(std::move(inits)), _objectLocation(std::move(location)) {}
    /// A record without "ids" spawned nothing that is still about.
    static SaveDataPtr ReadFromJObject(const Json& obj);

    const SnapperHolderSaveData holderData;
    const std::vector<IObjectId> inits;

    SaveDataType GetDataType() const override { return SaveDataType::DnaEditor; }
    const IObjectLocation& GetLocation() const override { return _objectLocation; }
    void WriteToJObject(Json& obj) const override;
    /// What it holds, and itself: the plants it spawned may be gone without harm.
    std::vector<IObjectId> GetReferencedObjectIds() const override;
    SaveDataPtr MapReferencedObjectIds(const ObjectIdMapper& mapper) const override;
    void restore(const RestoreArgs& args) const override;

private:
    IObjectLocation _objectLocation;
};

} // namespace dv::game
