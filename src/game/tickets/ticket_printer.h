#pragma once

#include "core/async/task.h"
#include "game/actions/triggered_action.h"
#include "game/objects/interactable_object.h"
#include "game/objects/references.h"
#include "game/saving/property_save_data.h"
#include "game/saving/save_data.h"

namespace dv::engine {
class SpriteRenderer;
class TextMesh;
} // namespace dv::engine

namespace dv::game {

class Clickable;
class ObjectPrinterInit;
class SnapperHolder;

/// What a ticket printer does with each new ticket and its number.
class IAfterPrintingAction : public Object {
public:
    virtual Task<> Invoke(Handle<InteractableObjectBaseInit> spawnedObject, int number) = 0;
};

class AfterPrintingActionEmpty final : public IAfterPrintingAction {
public:
    static void describe(TypeBuilder<AfterPrintingActionEmpty>& type);
    Task<> Invoke(Handle<InteractableObjectBaseInit>, int) override { co_return; }
};

/// Changes text to `DisplayedNumber` property on spawned object.
class AfterPrintingSetNumber final : public IAfterPrintingAction {
public:
    static void describe(TypeBuilder<AfterPrintingSetNumber>& type);
    Task<> Invoke(Handle<InteractableObjectBaseInit> spawnedObject, int number) override;
};

/// Changes text to `DisplayedNumber` property on spawned object, and writes the whole number on its own text.
class AfterPrintingSetNumberAndSetText final : public IAfterPrintingAction {
public:
    static void describe(TypeBuilder<AfterPrintingSetNumberAndSetText>& type);
    Task<> Invoke(Handle<InteractableObjectBaseInit> spawnedObject, int number) override;

private:
    Handle<engine::TextMesh> _textMesh;
};

/// Shows each of its texts in turn, and then nothing.
class AfterPrintingChangeText final : public IAfterPrintingAction {
public:
    static void describe(TypeBuilder<AfterPrintingChangeText>& type);
    Task<> Invoke(Handle<InteractableObjectBaseInit> spawnedObject, int number) override;

private:
    std::vector<std::string> _textVariations;
    Handle<engine::TextMesh> _textMesh;
    float _delay = 0.35f;
};

/// A ticket machine. A tap prints a numbered ticket into its holder, but only while the holder is empty; its display
/// shows the ticket's number until the ticket is taken. The count goes on across restarts.
class ObjectPrinter final : public InteractableObjectBase {
public:
    using Init = ObjectPrinterInit;

    static void describe(TypeBuilder<ObjectPrinter>& type);

    ObjectPrinter();

    Owned<InteractableObjectBaseInit> Initialize(const InteractableObjectArgs& args) override;
    std::span<const Owned<ISerializedInteractable>> properties() const override { return _properties; }

private:
    friend class ObjectPrinterInit;

    /// Its `Clickable`, whose own actions run at every print, its `SnapperHolder` for the ticket and its
    /// `ObjectStateController`.
    std::vector<Owned<ISerializedInteractable>> _properties;
    /// One is chosen at random for each ticket.
    std::vector<InteractableObjectHolderBundleAssetRef> _ticketTemplate;
    Option<Handle<engine::TextMesh>> _printerDisplayText;
    Option<Handle<engine::TextMesh>> _secondaryDisplayText;
    /// Shown while no number is.
    Option<Handle<engine::SpriteRenderer>> _maybeDefaultDisplay;
    Owned<IAfterPrintingAction> _actionAfterPrint;
};

class ObjectPrinterInit final : public InteractableObjectBaseInit {
public:
    ObjectPrinterInit(ObjectPrinter& backing, const Args& args);

    void PostLoad(const PostLoadInitCommonArgs& commonArgs) override;
    SaveDataPtr CreateSaveData() const override;
    /// A tap prints, through `InvokeAction`.
    Option<TouchResult> GetTouchResult(const TouchQuery& touch, bool isSpecific, bool shouldBlockClickable) override;

    /// Prints a ticket unless one is in the holder or the click block is busy. True when it printed.
    Task<bool> InvokeAction(TriggerActionsParams args);
    void SetMainNumber(Option<int> maybeNumber);
    void restore(int count, const PropertySaveDataPtr& holder, const RestoreArgs& args);

    int spawnedObjectsCount() const { return _spawnedObjectsCount; }
    std::size_t currentlySnappedCount() const;
    Clickable& clickable() const;
    SnapperHolder& snapperHolder() const;

private:
    Task<> SpawnNewObject(CommonArgs commonArgs);

    Handle<ObjectPrinter> _backing;
    CommonArgs _commonArgs;
    int _spawnedObjectsCount = 0;
};

class ObjectPrinterSaveData final : public ISaveData {
public:
    ObjectPrinterSaveData(IObjectLocation location, int count, PropertySaveDataPtr holder)
        : _objectLocation(std::move(location)), _spawnedObjectsCount(count), _holderSaveData(std::move(holder)) {}
    static SaveDataPtr ReadFromJObject(const Json& obj);

    const IObjectLocation _objectLocation;
    const int _spawnedObjectsCount;
    const PropertySaveDataPtr _holderSaveData;

    SaveDataType GetDataType() const override { return SaveDataType::ObjectPrinter; }
    const IObjectLocation& GetLocation() const override { return _objectLocation; }
    void WriteToJObject(Json& obj) const override;
    std::vector<IObjectId> GetReferencedObjectIds() const override;
    SaveDataPtr MapReferencedObjectIds(const ObjectIdMapper& mapper) const override;
    void restore(const RestoreArgs& args) const override;
};

} // namespace dv::game
