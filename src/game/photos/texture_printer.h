#pragma once

#include "core/async/task.h"
#include "game/actions/triggered_actions.h"
#include "game/clickables/clickable_interface.h"
#include "game/objects/interactable_object.h"
#include "game/objects/property.h"
#include "game/objects/references.h"
#include "game/saving/property_save_data.h"
#include "game/saving/save_data.h"

namespace dv::engine {
class MeshRenderer;
class Texture;
} // namespace dv::engine

namespace dv::game {

class Clickable;
class TexturePrinterInit;
class TexturePrinterPhotoSaveData;

/// The part of a printed object that shows the print, and keeps it in the save.
class TexturePrinterPhoto final : public ISerializedInteractable {
public:
    using SaveData = TexturePrinterPhotoSaveData;

    static void describe(TypeBuilder<TexturePrinterPhoto>& type);

    /// Shows it as the main texture of the renderer's own material, and keeps it. Nothing changes without one.
    void SetPhotoTexture(Owned<engine::Texture> texture);
    PropertySaveDataPtr CreateSaveData() const override;
    void SetStateFromSave(std::shared_ptr<const TexturePrinterPhotoSaveData> saveData);

    const engine::Texture* texture() const { return _maybeTexture.get(); }

private:
    Handle<engine::MeshRenderer> _sprite;
    Owned<engine::Texture> _maybeTexture;
    /// The record it was restored from, which it writes back as it was.
    std::shared_ptr<const TexturePrinterPhotoSaveData> _maybePreviousSave;
};

class TexturePrinterPhotoSaveData final : public ISerializedInteractableSaveData {
public:
    TexturePrinterPhotoSaveData(std::string textureString, int textureWidth, int textureHeight)
        : textureString(std::move(textureString)), textureWidth(textureWidth), textureHeight(textureHeight) {}
    static PropertySaveDataPtr ReadFromJObject(const Json& obj);

    const std::string textureString;
    const int textureWidth;
    const int textureHeight;

    SerializedPropertyType GetDataType() const override { return SerializedPropertyType::TexturePrinterPhoto; }
    void WriteToJObject(Json& obj) const override;
    void restore(const PropertyRestore& restore) const override;
};

/// Prints what another renderer of the room shows, when that shows a live picture: a tap makes a printed object with a
/// copy of the picture, as the printer in the playroom copies the drawing board. Only the newest `_cameraLimit` prints
/// are kept. A new print sticks out of `_spawnTransform` until a finger takes it, and is there again after a load.
class TexturePrinter final : public InteractableObjectBase {
public:
    using Init = TexturePrinterInit;

    static void describe(TypeBuilder<TexturePrinter>& type);

    TexturePrinter();

    Owned<InteractableObjectBaseInit> Initialize(const InteractableObjectArgs& args) override;

private:
    friend class TexturePrinterInit;

    /// Its own actions run at every print.
    Owned<Clickable> _clickable;
    Handle<Transform> _spawnTransform;
    /// Its material's main texture must be a live picture.
    Handle<engine::MeshRenderer> _textureToPrint;
    /// Should have a `TexturePrinterPhoto`.
    InteractableObjectHolderBundleAssetRef _photoTemplate;
    TriggeredActions _beforePrintActions;
    /// Run while the print cannot be touched.
    TriggeredActions _afterPrintActions;
    int _cameraLimit = 5;
};

class TexturePrinterInit final : public InteractableObjectBaseInit, public IClickable {
public:
    TexturePrinterInit(TexturePrinter& backing, const Args& args);

    void PostLoad(const PostLoadInitCommonArgs& commonArgs) override;
    SaveDataPtr CreateSaveData() const override;
    /// Its prints from the save, oldest first, and which of them stuck out of its slot.
    void restorePrints(std::span<const IObjectId> ids, std::span<const IObjectId> inSlot, ObjectResolver& resolver);

    // As a click block, it is its `_clickable`, but that a click prints.
    bool AreTriggerActionsRunning() const override;
    void SetBlockedState(const std::string& objectId, bool blocked) override;
    const std::set<std::string>& blockers() const override;
    /// Prints, unless a print is in progress or the printed renderer is hidden. True when it printed.
    Task<bool> InvokeAction(TriggerActionsParams args, ClickOptions options = {}) override;
    void SetToStateWithoutBeingInitialized(bool isOpened, const PostLoadInitCommonArgs& commonArgs) override;
    bool allowClickingThroughWhenDragging() const override;

    const std::vector<Handle<InteractableObjectBaseInit>>& spawnedObjects() const { return _spawnedObjects; }
    bool isPhotoInProgress() const { return _isPhotoInProgress; }

private:
    Task<> TakePrint(CommonArgs commonArgs);
    /// Stands the print upright in the slot, where it sticks out of the printer's top.
    void holdInSlot(InteractableObjectBaseInit& print) const;
    bool isInSlot(const InteractableObjectBaseInit& print) const;

    Handle<TexturePrinter> _backing;
    CommonArgs _commonArgs;
    std::vector<Handle<InteractableObjectBaseInit>> _spawnedObjects;
    /// The print coming out now, which joins `_spawnedObjects` once it may be touched.
    Handle<InteractableObjectBaseInit> _printing;
    /// The prints that the save found in the slot, which go back there once every record is restored.
    std::vector<Handle<InteractableObjectBaseInit>> _slotAfterLoad;
    bool _isPhotoInProgress = false;
};

class TexturePrinterSaveData final : public ISaveData {
public:
    TexturePrinterSaveData(BaseSaveData base, std::vector<IObjectId> inits, std::vector<IObjectId> inSlot = {})
        : baseSaveData(std::move(base)), inits(std::move(inits)), inSlot(std::move(inSlot)) {}
    static SaveDataPtr ReadFromJObject(const Json& obj);

    const BaseSaveData baseSaveData;
    /// Its prints, oldest first.
    const std::vector<IObjectId> inits;
    /// Those of `inits` that stuck out of its slot. A save that has none leaves the key out, as older saves do.
    const std::vector<IObjectId> inSlot;

    SaveDataType GetDataType() const override { return SaveDataType::TexturePrinter; }
    const IObjectLocation& GetLocation() const override { return baseSaveData.objectLocation; }
    void WriteToJObject(Json& obj) const override;
    std::vector<IObjectId> GetReferencedObjectIds() const override;
    SaveDataPtr MapReferencedObjectIds(const ObjectIdMapper& mapper) const override;
    Option<ItemPositionSaveData> GetObjectWorldPosition() const override { return Some(baseSaveData.position); }
    void restore(const RestoreArgs& args) const override;
};

} // namespace dv::game
