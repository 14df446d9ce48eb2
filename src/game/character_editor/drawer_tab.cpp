/*
 * Turns the slots' state into the strip of views that the drawer shows. A new state reaches
 * syncPictures, which keeps, makes or disposes pictures, and recomputeViews then rebuilds the
 * views and tells the listeners; a change of visibility goes straight to recomputeViews. A touch
 * on a picture spawns the slot's real character and passes the finger on to it. Pictures can be
 * made only after PostPostLoad has stored the common arguments. The objects of a picture are
 * destroyed through its own tracker, which is tied to the tab's tracker, so a picture can go alone
 * or along with the tab.
 */
#include "game/character_editor/drawer_tab.h"

#include "engine/assets/instantiate.h"
#include "engine/collision/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/skeleton/world_skeleton.h"
#include "engine/ui/ui_rect.h"
#include "game/camera/camera_controller.h"
#include "game/camera/full_screen_world_canvas.h"
#include "game/character_editor/screen.h"
#include "game/characters/body_part_save_data.h"
#include "game/characters/character.h"
#include "game/characters/character_save_data.h"
#include "game/characters/variables_change.h"
#include "game/drawer/drawer_parts.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object_holder.h"
#include "game/objects/layers.h"
#include "game/objects/touch_result.h"
#include "game/saving/object_resolver.h"
#include "game/triggers/trigger_forwarder.h"
#include "kit/buttons/ui_button.h"
#include "services/bundles/bundle_cache.h"

namespace dv::game {
namespace {

using Result = ICharacterSlotResult;

/// Something is drawn just in front of a view.
constexpr float SEPARATOR_DEPTH = 0.1f;

TemplateAddress templateOf(const CharacterEditorSaveDataResolved& saveData) {
    return saveData.template_.address();
}

// Inactive children count too, so a forwarder on a part that is switched off is also found when a
// picture claims its forwarders or a placed character loses them.
std::vector<TriggerForwarder*> forwardersUnder(const Transform& root) {
    return root.sceneObject().componentsInChildren<TriggerForwarder>(Inactive::Include);
}

// The caller owns the result and must keep it for as long as a view lists its raw pointer among
// the things to sort.
std::unique_ptr<SortableThing> separatorAt(Transform& transform) {
    return std::make_unique<SortableThing>(MovableAbstraction(transform),
                                           SortingData(Vector3(0, 0, SEPARATOR_DEPTH), Vector3(0)));
}

/// The views are authored with the HUD, but are drawn by the camera that shows the strip.
void takeLayerOf(SceneObject& object, int layer) {
    // The whole subtree changes, but only as it is now: children attached after the call keep the
    // layer they came with.
    object.setLayer(layer);
    for (SceneObject* child : object.children()) {
        takeLayerOf(*child, layer);
    }
}

} // namespace

// The picture

CharacterEditorTabInstance::CharacterEditorTabInstance(const Args& args, Handle<SpineCharacter> sc, int saveIndex,
                                                       Handle<CharacterEditorDrawerTab> tab,
                                                       CharacterEditorSaveDataResolved saveData)
    : InteractableObjectBaseInit(args),
      _sc(std::move(sc)),
      _saveIndex(saveIndex),
      _tab(std::move(tab)),
      _saveData(std::move(saveData)) {
    // The touch of a finger reaches it through the forwarders of its template, which it takes over from whatever
    // claimed them.
    for (TriggerForwarder* forwarder : forwardersUnder(transform())) {
        forwarder->Init(*this, true);
        forwarder->setLayer(Layers::NO_INTERACTION);
    }
}

// Ends in one of three ways: Consumed with nothing changed, None when the spawn fails, or whatever
// the freshly spawned character answers to the same touch.
Option<TouchResult> CharacterEditorTabInstance::TryHandleClickInternal(const TouchQuery& touch) {
    // A lifted finger only asks whether its tap still lands here: nothing may come of that.
    if (!touch.doSideEffects) {
        return TouchResult(TouchResult::Consumed{this});
    }
    // The id is made of the slot index and the template address, just as makePicture does for the
    // picture's location. The check for a duplicate below relies on this: a second touch on the
    // same slot asks for the same id.
    const TemplateAddress address = templateOf(_saveData);
    const SpawnableObjectId id = CharacterEditorSaveFile::CharacterId(_saveIndex, address);
    // Two fingers that land on it in one frame find the picture still there: the second gets nothing.
    if (touch.commonArgs.resolver->TryGetObjectById(id)) {
        return TouchResult(TouchResult::Consumed{this});
    }
    const Handle<SpineCharacter> spawned =
        _saveData.template_.Spawn(touch.ray.origin, touch.commonArgs, SpawnableLocation{id});
    // The failure is answered with None, so the picture does not claim a touch for which no
    // character came out.
    if (!spawned) {
        Log::Error(format("Failed spawning prefab: {}", address.v), this);
        return None;
    }
    // A made character stands alone: what its record refers to is no record of this location, and what it held or
    // stood on is of the place where it was (a slot written before kept those).
    const SaveDataLookup noRecords = [](const IObjectId&) -> SaveDataPtr {
        // Reached only if the record still asks for another one in spite of standingAlone(). The
        // request is logged and answered with null.
        Log::Error("GetSaveData is not implemented for gameplay.");
        return nullptr;
    };
    // The arguments need a result to refer to; nothing in this method reads it afterwards.
    SetStateFromSaveResult ignored;
    // Passed on by address below, so it has to be a named local that lives until SetStateFromSave
    // returns.
    const SaveDataArgsForGameplay gameplayArgs{{spawned->init(), touch.commonArgs, noRecords, ignored}};
    spawned->SetStateFromSave(_saveData.data->standingAlone(), {.gameplayArgs = &gameplayArgs,
                                                                .applyJustAppearanceProperties = true,
                                                                .addCustomizableEnums = true,
                                                                .setPregnancy = true});
    // Set after the look has been written, so that the mark covers the skins that the record has
    // just changed.
    spawned->skinsAreDirty = true;

    InteractableObjectBaseInit& init = spawned->init();
    // The finger goes on with the part of it that is dragged, or else with any.
    TriggerForwarder* forwarder = &touch.forwarder;
    TriggerForwarder* first = nullptr;
    TriggerForwarder* drags = nullptr;
    // One pass finds both the first live forwarder and the first one with the Drag role. With A
    // (no Drag), B (Drag) and C (Drag), `first` is A and `drags` is B, so B is used. With A alone
    // it is A, and with no live forwarder the one that was touched stays.
    for (const auto& [candidate, roles] : init.triggerForwarders()) {
        if (!candidate) {
            continue;
        }
        first = first ? first : candidate.get();
        if (!drags && hasRole(roles, TriggerForwarderType::Drag)) {
            drags = candidate.get();
        }
    }
    if (drags || first) {
        forwarder = drags ? drags : first;
    }
    // The finger, ray and hits stay those of the original touch; only the forwarder is swapped, so
    // the character answers as if the finger had landed on it.
    return init.GetTouchResult({touch.raycastHits, touch.commonArgs, touch.ray, *forwarder, touch.fingerId,
                                touch.inputManager, touch.doSideEffects},
                               true, false);
}

// The tab

CharacterEditorDrawerTab::CharacterEditorDrawerTab(Args args, const ITracker& mainTracker,
                                                   std::shared_ptr<const CharacterSelectionData> ced)
    : _args(std::move(args)), _mainTracker(mainTracker), _ced(std::move(ced)), _slots(_tracker, _ced) {
    // Ties the tab's subscriptions to the outer tracker. The destructor undoes this when the tab
    // goes first.
    _mainTracker.Track(_tracker);
    if (EnterCharacterEditorButtonUI* button = _args.openEditorButton.get()) {
        // The authored one is only copied.
        button->sceneObject().setActive(false);
    }
    // This one is a template as well: makePicture copies it for each placed character and switches
    // the copy on.
    if (auto* button = _args.returnCharacterToEditorButtonTemplate.get()) {
        button->sceneObject().setActive(false);
    }
    // The callbacks hold a handle rather than `this`, and check it on each call, because they may
    // be called when the tab is gone.
    const Handle<CharacterEditorDrawerTab> self = this;
    _slots.stateRx().Subscribe(_tracker, [self](const Option<CharactersState>& state) {
        if (self) {
            self->syncPictures(state);
        }
    });
    // Only later changes matter here, as recomputeViews reads the current visibility itself
    // whenever it runs.
    _args.tabIsVisibleRx.SubscribeWithoutEmit(_tracker, [self](bool) {
        if (self) {
            self->recomputeViews();
        }
    });
}

// The pictures are taken down first, while the tab's tracker still stands. That tracker is then
// taken out of the outer one before it is disposed, so the outer one does not keep a tracker whose
// tab is gone.
CharacterEditorDrawerTab::~CharacterEditorDrawerTab() {
    for (Picture& picture : _pictures) {
        picture.tracker.Dispose();
    }
    _mainTracker.Untrack(_tracker);
    _tracker.Dispose();
}

// Only the first call has an effect; the stored arguments double as the mark that it has run.
void CharacterEditorDrawerTab::PostPostLoad(const PostLoadInitCommonArgs& commonArgs) {
    if (_commonArgs) {
        return;
    }
    // Stored before the slots are loaded: a state that they publish during that call reaches
    // makePicture, which gives up while this is empty.
    _commonArgs = commonArgs;
    FullScreenWorldCanvasInit& canvas = commonArgs.cameraController().fullScreenWorldCanvasInit();
    _slots.PostPostLoad(_commonArgs, canvas.rt(), commonArgs.cameraController().MainCamera(), canvas.rectSizeRx());
    // Asked only after the slots have been loaded. TryComplete is used so that a promise that is
    // already completed is left alone.
    if (const Option<ShowWindowArgs> args = _slots.ShowPopupArgs()) {
        _showPopupArgs.TryComplete(*args);
    }
}

// An object without a spawnable id is turned down before the slots are asked.
bool CharacterEditorDrawerTab::IsPartOfCharacterEditor(const InteractableObjectBaseInit& init) const {
    const Option<SpawnableObjectId> id = init.objectId().AsSpawnableObjectId();
    return id && _slots.IsPartOfCharacterEditor(*id);
}

bool CharacterEditorDrawerTab::HandleItemDropIntoThisTab(InteractableObjectBaseInit& droppedItem) {
    return _slots.HandleItemDropIntoThisTab(droppedItem);
}

// The sort looks only at the slot index, so the handles need no order of their own. Slots without
// a picture leave no gap: pictures for slots 0 and 3 come back as two elements, so a position in
// the result is no slot index.
std::vector<Handle<CharacterEditorTabInstance>> CharacterEditorDrawerTab::pictures() const {
    std::vector<std::pair<int, Handle<CharacterEditorTabInstance>>> bySlot;
    for (const Picture& picture : _pictures) {
        bySlot.emplace_back(picture.entry.idx, picture.instance.handle());
    }
    std::ranges::sort(bySlot, {}, &std::pair<int, Handle<CharacterEditorTabInstance>>::first);
    return ToVector(bySlot, [](const auto& pair) { return pair.second; });
}

// An unknown slot and a picture without a button give the same answer, an empty handle.
Handle<CharacterSelectionLimitedCharactersEditorUI> CharacterEditorDrawerTab::returnButtonOf(int idx) const {
    const auto found =
        std::ranges::find_if(_pictures, [idx](const Picture& picture) { return picture.entry.idx == idx; });
    return found == _pictures.end() ? Handle<CharacterSelectionLimitedCharactersEditorUI>() : found->button;
}

// Compares the wanted entries with the pictures at hand. With slots [A, empty, B] the entries are
// (A, 0) and (B, 2); if B's result then changes, A's picture is kept while B's is disposed and
// made anew. Without a state there are no entries, so all pictures go.
void CharacterEditorDrawerTab::syncPictures(const Option<CharactersState>& state) {
    std::vector<ListControllerEntry> entries;
    if (state) {
        for (int idx = 0; idx < static_cast<int>(state->characters.size()); idx++) {
            if (const Option<ICharacterSlotResultNonEmpty> slot = state->characters[idx].asNonEmpty()) {
                // The slot index is stored with the entry because empty slots are skipped, so the
                // position in `entries` does not tell it.
                entries.push_back({*slot, idx});
            }
        }
    }
    // A picture whose entry is gone goes first, so that the new ones never meet the old.
    std::vector<Picture> kept;
    for (Picture& picture : _pictures) {
        // Entries are equal only if both result and index match, so the same character in another
        // slot gets a new picture.
        if (std::ranges::find(entries, picture.entry) != entries.end()) {
            kept.push_back(std::move(picture));
        } else {
            // Runs the clean-up that makePicture registered, which destroys the character's copy
            // and its button.
            picture.tracker.Dispose();
        }
    }
    // What is left here has been moved from or disposed; the list is refilled in slot order below.
    _pictures.clear();
    for (const ListControllerEntry& entry : entries) {
        const auto found = std::ranges::find_if(kept, [&](const Picture& picture) { return picture.entry == entry; });
        if (found != kept.end()) {
            // Even an unchanged entry is dressed again, on the objects it already has.
            updatePicture(*found, entry);
            _pictures.push_back(std::move(*found));
            kept.erase(found);
        } else if (Option<Picture> made = makePicture(entry)) {
            // A slot whose picture could not be made is left out. As it has no picture to keep,
            // the next state tries it again.
            _pictures.push_back(std::move(*made));
        }
    }
    recomputeViews();
}

// Gives None before PostPostLoad and when the template cannot be loaded, has no holder or has no
// SpineCharacter. The order matters: the button comes first because it becomes the parent of the
// copy, the character is initialized before it is dressed, and the instance is made last, on the
// finished copy.
Option<CharacterEditorDrawerTab::Picture> CharacterEditorDrawerTab::makePicture(const ListControllerEntry& entry) {
    if (!_commonArgs) {
        return None;
    }
    const PostLoadInitCommonArgs& commonArgs = *_commonArgs;
    const CharacterEditorSaveDataResolved saveData = entry.data.entry();
    const TemplateAddress address = templateOf(saveData);
    Handle<InteractableObjectHolder> templateHolder;
    bool found = false;
    // Loading the Transform first tells a missing prefab from one that merely lacks the holder, so
    // each gets its own message. If the first load throws, `found` stays false; if only the second
    // does, the missing holder is reported.
    try {
        found = !commonArgs.bundleCache().Load<Transform>(address).isEmpty();
        templateHolder = found ? commonArgs.bundleCache().Load<InteractableObjectHolder>(address) : nullptr;
    } catch (...) {
        Log::Exception(std::current_exception());
    }
    if (!found) {
        Log::Error(format("Failed loading prefab: {}", address.v));
        return None;
    }
    if (!templateHolder) {
        Log::Error(format("Prefab {} does not have InteractableObjectHolder component.", address.v));
        return None;
    }

    Picture picture{entry, {}, {}, {}, {}};
    // Tied to the tab's tracker before anything is created, so the tab's end also takes down what
    // is made below.
    _tracker.Track(picture.tracker);
    // Standing in this location or in another one counts as placed, and only placed characters get
    // a button to send them back.
    const bool placed = entry.data.asSpawned() || entry.data.result().as<Result::InOtherScene>();
    // Chooses nothing and only checks the kind: syncPictures lists filled slots only, so Empty
    // here means a broken caller.
    switch (entry.data.result().kind()) {
    case Result::Case::InObjectResolver:
    case Result::Case::InOtherScene:
    case Result::Case::InCharacterEditorMenuNotSpawned:
    case Result::Case::NotSpawned:
    case Result::Case::InTransporterNotSpawned:
        break;
    case Result::Case::Empty:
        throw UnmatchedCase(entry.data.result().kind());
    }
    // The strip itself, or the return button for a placed character, so that the button and the
    // copy move as one.
    Transform* parent = _args.charactersParent.get();
    if (placed) {
        CharacterSelectionLimitedCharactersEditorUI& button =
            instantiate(*_args.returnCharacterToEditorButtonTemplate, {.parent = &parent->sceneObject()});
        // Done before the character's copy is hung below the button, so the copy keeps its own
        // layers.
        takeLayerOf(button.sceneObject(), parent->sceneObject().layer());
        button.sceneObject().setActive(true);
        button.transform().setLocalScale(Vector3(1));
        picture.button = button;
        parent = &button.transform();
        if (button.objectInFront()) {
            picture.separator = separatorAt(*button.objectInFront());
        }
        const Handle<CharacterEditorDrawerTab> self = this;
        const int idx = entry.idx;
        // Empty for a character in another location. It also turns empty once the standing
        // character is gone, and a click then resets the slot instead of destroying anything.
        const Handle<InteractableObjectBaseInit> standing =
            entry.data.asSpawned() ? entry.data.asSpawned()->init() : Handle<InteractableObjectBaseInit>();
        button.button().onClick().Subscribe(picture.tracker, [self, idx, standing, saveData] {
            if (!self || !self->_commonArgs) {
                return;
            }
            if (standing) {
                // The next look at the registry finds it gone, and its slot offers it again.
                CharacterEditorTabData::Instance::UnsnapAndDestroy(*standing, *self->_commonArgs,
                                                                   Spawning::DeletePurpose::ForceDestroy);
            } else {
                // What is left of it in the other location goes when that is next set up.
                self->_slots.SetSlot(idx, Result::NotSpawned{saveData});
            }
        });
        // Captured as a handle, since the button may have been destroyed with its parent before
        // the tracker is disposed.
        const Handle<SceneObject> buttonObject(&button.sceneObject());
        picture.tracker.Track([buttonObject] {
            if (buttonObject) {
                buttonObject->destroy();
            }
        });
    }

    InteractableObjectHolder& holder = instantiate(*templateHolder, {.parent = &parent->sceneObject()});
    // Named by its slot, so that it can be told from the real character.
    holder.sceneObject().setName(format("EditedCharacter{}", entry.idx));
    holder.sceneObject().setActive(true);
    // The return button has a local scale of 1, so a character below it is drawn as large as one
    // that hangs directly from the strip.
    holder.transform().setLocalScale(Vector3(_args.charactersScale));
    holder.transform().setLocalPosition(Vector3(0));
    const Handle<SceneObject> pictureObject(&holder.sceneObject());
    // The copy of a placed character hangs below its button and may already be gone with it, hence
    // the check.
    picture.tracker.Track([pictureObject] {
        if (pictureObject) {
            pictureObject->destroy();
        }
    });

    const Handle<SpineCharacter> sc = holder.hasInteractableObject()
                                          ? GetProperty<SpineCharacter>(holder.interactableObject().properties())
                                          : Handle<SpineCharacter>();
    // The copy, and perhaps a button, exist by now; disposing the tracker removes them before the
    // method gives up.
    if (!sc) {
        Log::Error(format("Prefab {} does not have a SpineCharacter.", address.v));
        picture.tracker.Dispose();
        return None;
    }
    // The same choice as the root of the view in recomputeViews: the button if there is one, else
    // the copy itself.
    Transform& root = picture.button ? picture.button->transform() : holder.transform();
    sc->Initialize({.materialsCache = _ced->spineMaterialsCache,
                    .rootTransform = MovableAbstraction(root),
                    .tracker = picture.tracker,
                    .setupEyeFollowTarget = true,
                    .audioManager = _ced->audio,
                    .clothesSettings = _ced->clothesSettings,
                    .bundleCache = commonArgs.initParameters->cache,
                    .templatesCache = _ced->templatesCache});
    if (picture.button) {
        // Faded and tinted, for as long as it is shown.
        const Color shade = picture.button->overlayColor();
        for (WorldSkeleton* skeleton : holder.sceneObject().componentsInChildren<WorldSkeleton>(Inactive::Include)) {
            skeleton->setShade(shade);
        }
    }
    if (_args.spineVariablesForBeingInsideCharacterMenu) {
        _args.spineVariablesForBeingInsideCharacterMenu->Invoke(*sc, true, false);
    }
    // This has to come before the instance is made, because its constructor claims the forwarders
    // that it finds below its transform.
    if (entry.data.asSpawned()) {
        // Only the button answers a finger.
        for (Collider* collider : holder.sceneObject().componentsInChildren<Collider>(Inactive::Include)) {
            collider->setEnabled(false);
        }
        for (TriggerForwarder* forwarder : forwardersUnder(holder.transform())) {
            forwarder->destroy();
        }
    }
    // Copied into locals because the callback outlives this call and captures them by value.
    const int idx = entry.idx;
    const Handle<SpineCharacter> character = sc;
    const CommonArgs common = _commonArgs;
    TriggeredActionsWithSpineCharacter* justCreated = _args.spineActionsForJustCreatedCharacter;
    _args.tabBecameVisibleObs.Subscribe(picture.tracker, [idx, character, common, justCreated] {
        // A copy of the stored set, changed and written back below, so the action runs once per
        // new character. With {1, 3} stored, the picture of slot 3 starts its action and leaves
        // {1}; the picture of slot 0 does nothing.
        OrderedSet<int> created = CharacterEditorPrefs::newlyCreatedCharacterIds();
        if (!created.contains(idx) || !character) {
            return;
        }
        if (justCreated) {
            justCreated
                ->InvokeAction(character, TriggerActionsParams(common),
                               {.isImmediate = false, .needToWaitForPreviousRunToRunAgain = false})
                .forget();
        }
        // Taken off the list even if no action is set, so the slot does not count as new the next
        // time the tab is shown.
        created.erase(idx);
        CharacterEditorPrefs::setNewlyCreatedCharacterIds(created);
    });
    // Dresses the plain copy of the template with the slot's record. This needs the character to
    // be initialized, which was done above.
    CharacterEditorTabData::Instance::UpdateCharacterInSceneOrCharSelectMenu(
        *sc, *saveData.data, SpawnableLocation{CharacterEditorSaveFile::CharacterId(idx, address)},
        commonArgs.clothesSettings(), &holder, commonArgs.templatesCache(), true);

    picture.instance = makeOwned<CharacterEditorTabInstance>(
        InteractableObjectArgs{holder, SpawnableLocation{CharacterEditorSaveFile::CharacterId(idx, address)},
                               *commonArgs.initParameters, None, picture.tracker},
        sc, idx, Handle<CharacterEditorDrawerTab>(this), saveData);
    // The picture's updates are left to be called from outside; its view names the character as
    // the thing to update.
    picture.instance->setManualUpdateCalling(true);
    return Some(std::move(picture));
}

// Keeps the objects and their subscriptions and renews only the look and the stored data.
void CharacterEditorDrawerTab::updatePicture(Picture& picture, const ListControllerEntry& entry) const {
    const CharacterEditorSaveDataResolved saveData = entry.data.entry();
    if (picture.instance && _commonArgs) {
        CharacterEditorTabData::Instance::UpdateCharacterInSceneOrCharSelectMenu(
            picture.instance->character(), *saveData.data, picture.instance->objectLocation(),
            _commonArgs->clothesSettings(), &picture.instance->sceneObject(), _commonArgs->templatesCache(), true);
        // A later touch spawns from this record, and recomputeViews sorts by its modification
        // time, so it must not lag behind the look.
        picture.instance->setSaveData(saveData);
    }
    picture.entry = entry;
}

// To be called once per button, since each call adds another click subscription. The callers see
// to this with _openEditorButtonBound and by binding the copy for the empty slot only when it is
// made.
void CharacterEditorDrawerTab::bindButton(EnterCharacterEditorButtonUI& button) {
    const Handle<CharacterEditorDrawerTab> self = this;
    button.button().onClick().Subscribe(_tracker, [self] {
        if (self) {
            self->_slots.OpenEditor();
        }
    });
    // The world pose is kept while the parent changes; then the scale is set to 1 and the depth
    // flattened. A local position of (3, 2, 5) after the move becomes (3, 2, 0).
    button.transform().setParent(_args.charactersParent.get(), Keep::World);
    takeLayerOf(button.sceneObject(), _args.charactersParent->sceneObject().layer());
    button.transform().setLocalScale(Vector3(1));
    button.transform().setLocalPosition(WithZ(button.transform().localPosition(), 0));
}

// The view holds raw pointers into _buttonSortables. The things sit on the heap, so they stay put
// when the vector grows, and they live until recomputeViews clears it.
CharacterEditorDrawerTab::View CharacterEditorDrawerTab::buttonView(EnterCharacterEditorButtonUI& button) {
    View view{.root = button.transform(), .width = button.width()};
    _buttonSortables.push_back(
        std::make_unique<SortableThing>(MovableAbstraction(button.sortingTransform()), button.sortingData()));
    view.thingsToSort.push_back(_buttonSortables.back().get());
    if (button.objectInFront()) {
        _buttonSortables.push_back(separatorAt(*button.objectInFront()));
        view.thingsToSort.push_back(_buttonSortables.back().get());
    }
    return view;
}

// Rebuilds everything from scratch in a fixed order: the button that opens the editor, the
// pictures from newest to oldest, then the button for a free slot.
void CharacterEditorDrawerTab::recomputeViews() {
    const bool visible = _args.tabIsVisibleRx.value();
    // Both are hidden first, so a button that is not offered again below stays hidden, also on the
    // early return.
    for (const Handle<EnterCharacterEditorButtonUI>& button : {_args.openEditorButton2, _emptySlotButton}) {
        if (button) {
            button->sceneObject().setActive(false);
        }
    }
    // The views go before the sortables that they point to.
    _views.clear();
    _buttonSortables.clear();
    const Option<CharactersState> state = _slots.stateRx().value();
    if (!state) {
        // Listeners are told of the empty list too, so that they drop the views they had.
        _onItemsChanged.Push();
        return;
    }

    if (EnterCharacterEditorButtonUI* openEditor = _args.openEditorButton2.get()) {
        // The exchange returns the old flag: false the first time, which binds the button, and
        // true on each later run.
        if (!std::exchange(_openEditorButtonBound, true)) {
            bindButton(*openEditor);
        }
        // Visibility only switches the object on or off; its view is listed either way.
        openEditor->sceneObject().setActive(visible);
        _views.push_back(buttonView(*openEditor));
    }

    // Pointers are sorted instead of the pictures, so _pictures keeps its slot order. They are
    // valid only while that vector stays unchanged, as it does here.
    std::vector<Picture*> newestFirst = ToVector(_pictures, [](Picture& picture) { return &picture; });
    // Being stable, the sort leaves equal times in slot order: times 50, 90 and 50 for slots 0, 1
    // and 2 give the order 1, 0, 2.
    std::ranges::stable_sort(newestFirst, std::greater<>(),
                             [](const Picture* picture) { return picture->instance->lastModificationAt(); });
    for (Picture* picture : newestFirst) {
        CharacterEditorTabInstance& instance = *picture->instance;
        View view{.root = picture->button ? picture->button->transform() : instance.transform(),
                  .width = instance.GetWidthForCharacterSelection(),
                  .thingsToSort = {&instance},
                  .updatable = &instance.character()};
        if (picture->separator) {
            view.thingsToSort.push_back(picture->separator.get());
        }
        _views.push_back(std::move(view));
    }

    // An empty slot that somebody elsewhere may have is none to offer: what was made in it could not be kept.
    if (_slots.CanKeepANewCharacter() && _args.openEditorButton) {
        // Copied when a slot is first free and reused from then on; between uses it is merely
        // hidden.
        if (!_emptySlotButton) {
            EnterCharacterEditorButtonUI& copy =
                instantiate(*_args.openEditorButton, {.parent = &_args.charactersParent->sceneObject()});
            copy.sceneObject().setName("EmptySlotButton");
            _emptySlotButton = copy;
            bindButton(copy);
            const Handle<SceneObject> object(&copy.sceneObject());
            _tracker.Track([object] {
                if (object) {
                    object->destroy();
                }
            });
        }
        // Needed for a new copy as well, since it comes from a template that the constructor
        // switched off.
        _emptySlotButton->sceneObject().setActive(visible);
        _views.push_back(buttonView(*_emptySlotButton));
    }
    // Pushed last, when the list is complete. The span from views() refers to _views, so listeners
    // have to fetch it again after each push.
    _onItemsChanged.Push();
}

} // namespace dv::game
