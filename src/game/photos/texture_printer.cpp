/*
 * Runs a printer that copies a live picture onto newly spawned objects, and saves both. A click
 * drops the oldest print when the limit is reached, then spawns one, holds it in the slot, gives
 * it a copy of the pixels and lists it once its after-print actions end. The printer's record
 * holds only the ids of its prints, while each print's picture is saved by its own
 * `TexturePrinterPhoto`. Loading takes two steps: `restorePrints` fills the lists, and `PostLoad`
 * later puts the prints that were in the slot back there.
 */
#include "game/photos/texture_printer.h"

#include "core/json/json.h"
#include "core/types/type_builder.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "game/clickables/clickable.h"
#include "game/objects/init_parameters.h"
#include "game/objects/property_restore.h"
#include "game/photos/photo_camera.h"
#include "game/photos/picture_text.h"
#include "game/saving/arrival_anchor.h"
#include "game/saving/record_json.h"
#include "game/saving/spawning.h"

namespace dv::game {
namespace {

/// Keeps a new print from being touched until the after-print actions are done.
constexpr auto SPAWNING_BLOCKER = "Spawning";

} // namespace

void TexturePrinterPhoto::describe(TypeBuilder<TexturePrinterPhoto>& type) {
    type.base<ISerializedInteractable>();
    type.field("_sprite", &TexturePrinterPhoto::_sprite).notNull();
}

void TexturePrinterPhoto::SetPhotoTexture(Owned<engine::Texture> texture) {
    if (!texture) {
        return;
    }
    // The material gets only a handle, while this object owns the texture. It is pointed at the
    // new one before the move below lets go of the old one.
    if (_sprite) {
        _sprite->ownMaterial().setTexture(engine::MAIN_TEXTURE, texture.handle());
    }
    _maybeTexture = std::move(texture);
}

// A restored print returns its old record, which spares it another lossy JPEG pass at every save.
// A new print encodes its texture. With neither, the record says 0 by 0, which `SetStateFromSave`
// refuses on the next load.
PropertySaveDataPtr TexturePrinterPhoto::CreateSaveData() const {
    if (_maybePreviousSave) {
        return _maybePreviousSave;
    }
    if (_maybeTexture) {
        return makeShared<TexturePrinterPhotoSaveData>(PictureText::FromTexture(*_maybeTexture), _maybeTexture->width(),
                                                       _maybeTexture->height());
    }
    Log::Error("photo texture is missing");
    return makeShared<TexturePrinterPhotoSaveData>("", 0, 0);
}

void TexturePrinterPhoto::SetStateFromSave(std::shared_ptr<const TexturePrinterPhotoSaveData> saveData) {
    // Kept before the checks, so a record whose picture is refused is still written back unchanged
    // by the next save.
    _maybePreviousSave = saveData;
    const std::string who = "TexturePrinterPhoto `" + owner().name() + "`";
    // The recorded size serves only as a check here. The texture takes its size from the decoded
    // picture.
    if (saveData->textureWidth <= 0 || saveData->textureHeight <= 0) {
        Log::Warning(
            format("{}: the saved picture is refused, since it is {} by {} pixels. It keeps the picture it has.", who,
                   saveData->textureWidth, saveData->textureHeight));
        return;
    }
    if (Option<engine::Image> picture = PictureText::Read(saveData->textureString, {1, 1}, who)) {
        Owned<engine::Texture> texture = makeOwned<engine::Texture>(std::move(*picture));
        texture->setName("TexturePrinterPhoto");
        SetPhotoTexture(std::move(texture));
    }
}

// The three keys must stay the same as in `WriteToJObject`, or existing saves can no longer be
// read.
PropertySaveDataPtr TexturePrinterPhotoSaveData::ReadFromJObject(const Json& obj) {
    std::string text = obj.at("tex").asString();
    const int width = obj.at("wdth").asInt();
    const int height = obj.at("hgt").asInt();
    return makeShared<TexturePrinterPhotoSaveData>(std::move(text), width, height);
}

void TexturePrinterPhotoSaveData::WriteToJObject(Json& obj) const {
    obj["tex"] = textureString;
    obj["wdth"] = textureWidth;
    obj["hgt"] = textureHeight;
}

void TexturePrinterPhotoSaveData::restore(const PropertyRestore& restore) const {
    if (const auto photo = restore.GetProperty<TexturePrinterPhoto>()) {
        // `shared_from_this` needs a record that is already owned by a shared pointer, as those
        // from `makeShared` are. The print then shares this record instead of copying the long
        // text.
        photo->SetStateFromSave(std::static_pointer_cast<const TexturePrinterPhotoSaveData>(shared_from_this()));
    }
}

void TexturePrinter::describe(TypeBuilder<TexturePrinter>& type) {
    type.base<InteractableObjectBase>();
    type.field("_clickable", &TexturePrinter::_clickable).notNull();
    type.field("_spawnTransform", &TexturePrinter::_spawnTransform).notNull();
    type.field("_textureToPrint", &TexturePrinter::_textureToPrint).notNull();
    type.field("_photoTemplate", &TexturePrinter::_photoTemplate);
    type.field("_beforePrintActions", &TexturePrinter::_beforePrintActions);
    type.field("_afterPrintActions", &TexturePrinter::_afterPrintActions);
    type.field("_cameraLimit", &TexturePrinter::_cameraLimit);
}

TexturePrinter::TexturePrinter() : _clickable(makeOwned<Clickable>()) {}

Owned<InteractableObjectBase::Init> TexturePrinter::Initialize(const InteractableObjectArgs& args) {
    return makeOwned<TexturePrinterInit>(*this, args);
}

TexturePrinterInit::TexturePrinterInit(TexturePrinter& backing, const Args& args)
    : InteractableObjectBaseInit(args), _backing(backing) {
    backing._clickable->initializeFor(*this);
    backing._beforePrintActions.Initialize(*this);
    backing._afterPrintActions.Initialize(*this);
    // Stays last, when the clickable and both action lists have been initialized for this object.
    SetupSimpleTriggers_FromDerivedClassConstructorEnd();
}

void TexturePrinterInit::PostLoad(const PostLoadInitCommonArgs& commonArgs) {
    _commonArgs = CommonArgs(commonArgs);
    _backing->_clickable->PostLoadInit(commonArgs);
    // The subscription captures a handle and tests it, so the callback does nothing once this
    // printer is gone.
    const Handle<TexturePrinterInit> self(*this);
    commonArgs.resolver->preObjectDestroy().Subscribe(sceneObjectTracker(),
                                                      [self](const Handle<InteractableObjectBaseInit>& gone) {
                                                          if (self) {
                                                              // Keeps destroyed prints from counting towards
                                                              // `_cameraLimit`.
                                                              std::erase(self->_spawnedObjects, gone);
                                                          }
                                                      });
    // A print from the save is a new object, put where its record says, on no surface: those that stuck out of the
    // slot go back there, or the location would drop them behind the printer.
    for (const Handle<InteractableObjectBaseInit>& print : std::exchange(_slotAfterLoad, {})) {
        if (print && !print->wasDestroyed()) {
            holdInSlot(*print);
        }
    }
    InteractableObjectBaseInit::PostLoad(commonArgs);
}

bool TexturePrinterInit::AreTriggerActionsRunning() const {
    return _backing->_clickable->AreTriggerActionsRunning();
}

void TexturePrinterInit::SetBlockedState(const std::string& objectId, bool blocked) {
    _backing->_clickable->SetBlockedState(objectId, blocked);
}

const std::set<std::string>& TexturePrinterInit::blockers() const {
    // Static, since the caller gets a reference that must outlive this call.
    static const std::set<std::string> none;
    return none;
}

void TexturePrinterInit::SetToStateWithoutBeingInitialized(bool isOpened, const PostLoadInitCommonArgs& commonArgs) {
    _backing->_clickable->SetToStateWithoutBeingInitialized(isOpened, commonArgs);
}

bool TexturePrinterInit::allowClickingThroughWhenDragging() const {
    return _backing->_clickable->allowClickingThroughWhenDragging();
}

// Refuses while a print is under way, when the printed renderer is missing or inactive, and before
// `PostLoad` has set `_commonArgs`.
Task<bool> TexturePrinterInit::InvokeAction(TriggerActionsParams args, ClickOptions options) {
    if (_isPhotoInProgress || !_backing->_textureToPrint ||
        !_backing->_textureToPrint->sceneObject().isActiveInHierarchy() || !_commonArgs) {
        co_return false;
    }
    // Not awaited: the clickable's own actions run alongside the printing.
    _backing->_clickable->InvokeAction(args, {.needToWaitForPreviousRunToRunAgain = true}).forget();
    // Makes room before the new print is added: with a limit of 5 and 5 prints, the front one
    // goes, 4 stay, and the new one makes 5 again. The test for an empty list matters at a limit
    // of 0, where 0 >= 0 holds but there is no front.
    if (std::ssize(_spawnedObjects) >= _backing->_cameraLimit && !_spawnedObjects.empty()) {
        const Handle<InteractableObjectBaseInit> oldest = _spawnedObjects.front();
        _spawnedObjects.erase(_spawnedObjects.begin());
        if (oldest) {
            Spawning::Destroy(*oldest, *_commonArgs->resolver, Spawning::DeletePurpose::Destroy, 0, 0);
        }
    }
    co_await TakePrint(_commonArgs);
    co_return true;
}

// `commonArgs` is taken by value, so the coroutine has its own copy across each wait.
// `_isPhotoInProgress` stays set through both action runs, which makes `InvokeAction` turn down
// further clicks.
Task<> TexturePrinterInit::TakePrint(CommonArgs commonArgs) {
    _isPhotoInProgress = true;
    co_await _backing->_beforePrintActions.InvokeAction(commonArgs);
    // The printer may have been destroyed while the actions ran, so this is tested before anything
    // is spawned.
    if (wasDestroyed() || !commonArgs) {
        co_return;
    }
    const auto spawned = Spawning::Spawn(_backing->_spawnTransform->position(),
                                         TemplateAddress{_backing->_photoTemplate.addressStr()}, *commonArgs);
    if (!spawned) {
        Log::Error("Photo creation failed");
        // Cleared here as well, or one failed spawn would block all later prints.
        _isPhotoInProgress = false;
        co_return;
    }
    const Handle<InteractableObjectBaseInit> print(spawned->interactableInit());
    // Set before the next wait, so that a save made during the after-print actions finds this
    // print.
    _printing = print;
    holdInSlot(*print);

    if (const auto photo = print->GetProperty<TexturePrinterPhoto>()) {
        const Handle<engine::Texture> shown = _backing->_textureToPrint->sharedMaterial().texture(engine::MAIN_TEXTURE);
        if (shown) {
            // The pixels are copied because the source is live: a shared texture would go on
            // changing after the print was made. Dropping the alpha makes the new print match what
            // a load gives, as `PictureText::Read` returns opaque pictures.
            engine::Image picture = shown->readPixels();
            picture.makeOpaque();
            Owned<engine::Texture> texture = makeOwned<engine::Texture>(std::move(picture));
            texture->setName("TexturePrinterPhoto");
            photo->SetPhotoTexture(std::move(texture));
        }
        print->DisableInteractions(SPAWNING_BLOCKER);
        co_await _backing->_afterPrintActions.InvokeAction(commonArgs);
        // The print may have been destroyed during the wait. If it still exists, it is released
        // with the same blocker name that locked it.
        if (print && !print->wasDestroyed()) {
            print->EnableInteractions(SPAWNING_BLOCKER);
            if (!wasDestroyed()) {
                _spawnedObjects.push_back(print);
            }
        }
    }
    // No wait lies between joining `_spawnedObjects` and this line, so a save cannot list the
    // print twice.
    _printing = {};
    _isPhotoInProgress = false;
}

void TexturePrinterInit::holdInSlot(InteractableObjectBaseInit& print) const {
    // A print that still sticks out of the printer is saved where it stands: under the slot its own place is the
    // slot's origin, which the next load would take for the location's and drop it there, on another floor perhaps.
    SceneObject& slot = _backing->_spawnTransform->sceneObject();
    // The slot outlives its prints, so the anchor is added by the first one and found again by
    // later ones.
    if (!slot.component<ArrivalAnchor>()) {
        slot.addComponent<ArrivalAnchor>();
    }
    Transform& placed = print.transform();
    // The parent comes first, since the local position and scale set below are measured from it.
    placed.setParent(_backing->_spawnTransform.get());
    placed.setLocalPosition({});
    placed.setRotation({});
    placed.setLocalScale(Vector3(1));
}

// The parent alone decides, with no flag to keep up to date: a print that gets another parent is
// out of the slot at once.
bool TexturePrinterInit::isInSlot(const InteractableObjectBaseInit& print) const {
    // A finger that takes the print, or a surface that it is put on, takes it out of the slot.
    return !print.wasDestroyed() && print.sceneObject().parent() == &_backing->_spawnTransform->sceneObject();
}

// The order of `ids` must be kept, as `InvokeAction` takes the front print for the oldest. With
// ids A, B, C and C in the slot, all three are listed and only C waits in `_slotAfterLoad` for
// `PostLoad`.
void TexturePrinterInit::restorePrints(std::span<const IObjectId> ids, std::span<const IObjectId> inSlot,
                                       ObjectResolver& resolver) {
    for (const Handle<InteractableObjectBaseInit>& print : ResolveSpawnedObjects(ids, resolver)) {
        _spawnedObjects.push_back(print);
        if (std::ranges::find(inSlot, print->objectId()) != inSlot.end()) {
            _slotAfterLoad.push_back(print);
        }
    }
}

SaveDataPtr TexturePrinterInit::CreateSaveData() const {
    // One that is still coming out is saved too, or the load would find it on nothing and no printer's.
    std::vector<Handle<InteractableObjectBaseInit>> prints = _spawnedObjects;
    if (_printing && !_printing->wasDestroyed()) {
        // Added at the end, where the newest belongs: A and B in the list and C coming out are
        // saved as A, B, C.
        prints.push_back(_printing);
    }
    // Picked from `prints`, so each id in the slot list is also among the printer's ids, which
    // `restorePrints` relies on.
    std::vector<Handle<InteractableObjectBaseInit>> held;
    std::ranges::copy_if(prints, std::back_inserter(held),
                         [this](const Handle<InteractableObjectBaseInit>& print) { return print && isInSlot(*print); });
    return makeShared<TexturePrinterSaveData>(BaseSaveData::of(*this), SpawnedObjectIds(prints, "TexturePrinter"),
                                              SpawnedObjectIds(held, "TexturePrinter"));
}

SaveDataPtr TexturePrinterSaveData::ReadFromJObject(const Json& obj) {
    std::vector<IObjectId> ids = readObjectIds(obj.at("spwn"));
    // Saves from before the slot was kept have none there.
    std::vector<IObjectId> inSlot = obj.contains("slot") ? readObjectIds(obj.at("slot")) : std::vector<IObjectId>{};
    return makeShared<TexturePrinterSaveData>(BaseSaveData::ReadFromJObject(obj), std::move(ids), std::move(inSlot));
}

void TexturePrinterSaveData::WriteToJObject(Json& obj) const {
    baseSaveData.WriteToJObject(obj);
    obj["spwn"] = toJson(inits);
    if (!inSlot.empty()) {
        obj["slot"] = toJson(inSlot);
    }
}

// `inSlot` adds nothing here, as its ids are already among `inits`. The object that the printer's
// location names is added.
std::vector<IObjectId> TexturePrinterSaveData::GetReferencedObjectIds() const {
    std::vector<IObjectId> ids = inits;
    ids.push_back(baseSaveData.objectLocation.GetObjectId());
    return ids;
}

// Both lists go through the same mapper, or `restorePrints` would no longer find the slot's ids
// among the prints.
SaveDataPtr TexturePrinterSaveData::MapReferencedObjectIds(const ObjectIdMapper& mapper) const {
    return makeShared<TexturePrinterSaveData>(baseSaveData.MapReferencedObjectIds(mapper), mapObjectIds(inits, mapper),
                                              mapObjectIds(inSlot, mapper));
}

// Applies the printer's position and then only lists its prints. Moving them into the slot is left
// to `PostLoad`.
void TexturePrinterSaveData::restore(const RestoreArgs& args) const {
    if (auto* printer = expect<TexturePrinterInit>(args.init, "TexturePrinter")) {
        baseSaveData.ApplyPosition(args.init, *args.commonArgs.resolver);
        printer->restorePrints(inits, inSlot, *args.commonArgs.resolver);
    }
}

} // namespace dv::game
