/*
 * Runs a machine that refills itself with plants and counts them on its lamps. A delayed check
 * starts once loading is over, when a plant leaves the holder, or when a spawned plant is
 * destroyed while the machine is empty; a snap calls it off. The check spawns a plant, lists it in
 * _spawnedObjects, randomizes its looks and snaps it in, and the snap copies those looks to the
 * display. PostLoad sets _commonArgs, without which spawning, mirroring and button clicks do
 * nothing.
 */
#include "game/dna_editor/dna_editor.h"

#include "core/json/json.h"
#include "core/reactive/zip.h"
#include "core/types/type_builder.h"
#include "engine/loop/waits.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweens.h"
#include "game/clickables/clickable_part.h"
#include "game/objects/init_parameters.h"
#include "game/objects/type_assets.h"
#include "game/props/many_variants.h"
#include "game/saving/object_resolver.h"
#include "game/saving/record_json.h"
#include "game/saving/spawning.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/size_restriction.h"
#include "game/snapping/snap_types.h"
#include "game/snapping/snapper_holder.h"

namespace dv::game {

void DnaEditor::Button::describe(TypeBuilder<Button>& type) {
    type.field("_clickablePart", &Button::_clickablePart).notNull();
    type.field("_manyVariantsType", &Button::_manyVariantsType).notNull();
}

void DnaEditor::DnaEditorSpawnLimitData::describe(TypeBuilder<DnaEditorSpawnLimitData>& type) {
    type.field("_spriteRenderers", &DnaEditorSpawnLimitData::_spriteRenderers).notNull();
    type.field("_spriteOn", &DnaEditorSpawnLimitData::_spriteOn);
    type.field("_spriteOff", &DnaEditorSpawnLimitData::_spriteOff);
}

void DnaEditor::describe(TypeBuilder<DnaEditor>& type) {
    type.base<InteractableObjectBase>();
    type.field("_dnaPlant", &DnaEditor::_dnaPlant);
    type.field("_buttons", &DnaEditor::_buttons);
    type.field("_manyVariantsProperty", &DnaEditor::_manyVariantsProperty).notNull();
    type.field("_snapperHolder", &DnaEditor::_snapperHolder).notNull();
    type.field("_spawnLimitData", &DnaEditor::_spawnLimitData);
    type.field("_ease", &DnaEditor::_ease);
    type.field("_duration", &DnaEditor::_duration);
    type.field("_overshootOrAmplitude", &DnaEditor::_overshootOrAmplitude);
    type.field("_period", &DnaEditor::_period);
}

// Both parts exist from construction on, because the init's constructor and its two accessors
// dereference them without a null check.
DnaEditor::DnaEditor()
    : _manyVariantsProperty(makeOwned<ManyVariantsProperty>()), _snapperHolder(makeOwned<SnapperHolder>()) {}
DnaEditor::~DnaEditor() = default;

Owned<InteractableObjectBaseInit> DnaEditor::Initialize(const InteractableObjectArgs& args) {
    return makeOwned<DnaEditorInit>(*this, args);
}

// Buttons

DnaEditorInit::ButtonInit::ButtonInit(const DnaEditor::Button& backing, DnaEditorInit& init)
    : _backing(&backing), _clickable(makeOwned<ClickablePartInit>(*backing._clickablePart, init)), _init(init) {}

DnaEditorInit::ButtonInit::~ButtonInit() = default;

// The handler holds the machine by handle and tests it, so a click that arrives after the machine
// is gone does nothing. The button is a plain pointer into the backing's _buttons, so that vector
// must not be resized while the machine is in use.
void DnaEditorInit::ButtonInit::PostLoad() {
    const Handle<DnaEditorInit> machine = _init;
    const DnaEditor::Button* button = _backing;
    _clickable->onFinish().Subscribe(machine->sceneObjectTracker(), [machine, button] {
        if (machine) {
            machine->OnButtonClicked(*button);
        }
    });
}

// The machine

DnaEditorInit::DnaEditorInit(DnaEditor& backing, const Args& args)
    : InteractableObjectBaseInit(args), _backing(backing) {
    // The machine itself is asked first, so that whatever looks for a holder finds it and not its inner holder.
    useProperties(backing.properties(), *this);
    // A button without a clickable part is skipped, as ButtonInit dereferences the part. The list
    // here can therefore be shorter than the backing's, and the two must not be matched by index.
    for (const DnaEditor::Button& button : backing._buttons) {
        if (button._clickablePart) {
            _buttons.push_back(std::make_unique<ButtonInit>(button, *this));
        }
    }
    backing._manyVariantsProperty->initializeFor(*this);
    // properties() leaves the holder out, so the machine sets it up by name here and passes it
    // PostLoadInit by name later.
    backing._snapperHolder->initializeFor(*this);
    const Handle<DnaEditorInit> self(*this);
    // The lamps need both sizes, and either can change alone: taking a plant out shortens the
    // snapped list while the spawned list stays as it was.
    ZipSubscribe(RxVal<std::vector<Handle<InteractableObjectBaseInit>>>(_spawnedObjects),
                 snapperHolder().currentlySnapped(), sceneObjectTracker(),
                 [self](const std::vector<Handle<InteractableObjectBaseInit>>& spawned, const SnappedList& snapped) {
                     if (self) {
                         self->UpdateIndicators(spawned.size(), snapped.size());
                     }
                 });
    SetupSimpleTriggers_FromDerivedClassConstructorEnd();
}

DnaEditorInit::~DnaEditorInit() = default;

void DnaEditorInit::onExpire() {
    // The spawn check is called off first, so that it cannot go on to spawn into a machine whose
    // buttons are already expired.
    CancelSpawnCheck();
    for (const auto& button : _buttons) {
        button->clickable().expire();
    }
    InteractableObjectBaseInit::onExpire();
}

SnapperHolder& DnaEditorInit::snapperHolder() const {
    // The field is typed by its interface. A cast to a reference throws std::bad_cast when the
    // part is of another type, where a pointer cast would give null.
    return dynamic_cast<SnapperHolder&>(*_backing->_snapperHolder);
}

ManyVariantsProperty& DnaEditorInit::manyVariantsProperty() const {
    return dynamic_cast<ManyVariantsProperty&>(*_backing->_manyVariantsProperty);
}

void DnaEditorInit::UpdateIndicators(std::size_t spawned, std::size_t snapped) const {
    const DnaEditor::DnaEditorSpawnLimitData& limit = _backing->_spawnLimitData;
    const auto renderers = static_cast<std::ptrdiff_t>(limit._spriteRenderers.size());
    // The plants that are out of the machine. With 3 lamps, 2 spawned and 1 of them snapped, the
    // count is 1, so lamps 0 and 1 are on and lamp 2 is off. A foreign plant in the machine can
    // make it negative: 0 spawned and 1 snapped gives -1, and all lamps are on. Unsigned sizes
    // would wrap round there, hence the signed casts.
    const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(spawned) - static_cast<std::ptrdiff_t>(snapped);
    for (std::ptrdiff_t index = 0; index < renderers; ++index) {
        if (const Handle<SpriteRenderer>& renderer = limit._spriteRenderers[index]) {
            renderer->setSprite(index < renderers - count ? limit._spriteOn : limit._spriteOff);
        }
    }
}

void DnaEditorInit::PostLoad(const PostLoadInitCommonArgs& commonArgs) {
    // Stored before the steps below, since mirrorVariantsOf returns early without it and a
    // restored plant's looks would not reach the display.
    _commonArgs = commonArgs;
    snapperHolder().PostLoadInit(commonArgs);
    for (const auto& button : _buttons) {
        button->PostLoad();
    }
    const Handle<DnaEditorInit> self(*this);
    snapperHolder().onSnap().Subscribe(sceneObjectTracker(), [self](const SnappedState& state) {
        if (self && state.holderData.snapperObject) {
            self->mirrorVariantsOf(*state.holderData.snapperObject);
        }
    });
    // A plant restored into the machine snapped before anyone listened: the display shows it all the same.
    for (const Handle<InteractableObjectBaseInit>& held : snapperHolder().TryGetSnappedInits()) {
        if (held) {
            mirrorVariantsOf(*held);
        }
    }
    commonArgs.resolver->preObjectDestroy().Subscribe(
        sceneObjectTracker(), [self](const Handle<InteractableObjectBaseInit>& destroyed) {
            if (!self) {
                return;
            }
            // The list is copied, changed and handed back through setValue, so that its
            // subscribers, the lamps among them, learn of the loss. Objects that the machine did
            // not spawn are not in the list and are ignored.
            std::vector<Handle<InteractableObjectBaseInit>> spawned = self->_spawnedObjects.value();
            const auto found = std::ranges::find(spawned, destroyed);
            if (found == spawned.end()) {
                return;
            }
            spawned.erase(found);
            self->_spawnedObjects.setValue(std::move(spawned));
            // A lamp has come back on; an empty machine would otherwise wait for something to be taken off it.
            if (self->_commonArgs && self->snapperHolder().currentlySnapped().value().empty()) {
                self->StartSpawnCheck();
            }
        });
    InteractableObjectBaseInit::PostLoad(commonArgs);
    waitForLoadThenWatch().forget();
}

void DnaEditorInit::mirrorVariantsOf(InteractableObjectBaseInit& plant) {
    const Handle<ManyVariantsProperty> variants = plant.GetProperty<ManyVariantsProperty>();
    if (!variants || !_commonArgs) {
        return;
    }
    ManyVariantsProperty& own = manyVariantsProperty();
    // Variants are matched by their type and not by position, so the plant and the display may
    // list them in different orders. One without a type cannot be matched and is passed over.
    for (const ManyVariantsProperty::Variant& variant : variants->variants()) {
        if (variant.variantType()) {
            own.ActivateSpecificState(*variant.variantType(), variant.currentVariant().value(), true,
                                      TriggerActionsParams(_commonArgs));
        }
    }
}

// Snaps and unsnaps made while a save is loading must neither start nor cancel a check, so these
// two handlers are attached once loading is over. The check started at the end serves a machine
// that was loaded empty; if a plant was restored into it, the check finds the holder occupied and
// ends.
Task<> DnaEditorInit::waitForLoadThenWatch() {
    const CancellationToken lifetime = sceneObject().lifetime();
    while (isLoadingSave()) {
        co_await nextFrame(lifetime);
    }
    const Handle<DnaEditorInit> self(*this);
    snapperHolder().onSnap().Subscribe(sceneObjectTracker(), [self] {
        if (self) {
            self->CancelSpawnCheck();
        }
    });
    snapperHolder().onUnSnap().Subscribe(sceneObjectTracker(), [self] {
        if (self) {
            self->StartSpawnCheck();
        }
    });
    StartSpawnCheck();
}

void DnaEditorInit::StartSpawnCheck() {
    if (wasDestroyed()) {
        return;
    }
    // Checks started before a cancel share one source, so a single cancel ends them all. After a
    // cancel the member is empty and the next start makes a new source, as a cancelled one cannot
    // be used again.
    if (!_maybeCancellationTokenSource) {
        _maybeCancellationTokenSource = CancellationSource();
    }
    SpawnCheck(_maybeCancellationTokenSource->token()).forget();
}

void DnaEditorInit::CancelSpawnCheck() {
    if (_maybeCancellationTokenSource && !_maybeCancellationTokenSource->isCancelled()) {
        const CancellationSource source = *_maybeCancellationTokenSource;
        // The member is cleared before the cancel runs, so that a check started in response to it
        // gets a source of its own and not the cancelled one.
        _maybeCancellationTokenSource = None;
        source.cancel();
    }
}

Task<> DnaEditorInit::SpawnCheck(CancellationToken token) {
    // The wait ends with the machine too, so that no check outlives it.
    co_await delay(SPAWN_CHECK_DELAY_SECONDS, Clock::Game, CancellationToken::anyOf({token, sceneObject().lifetime()}));
    // Everything is tested again after the wait, because a plant may have been put in or the
    // machine destroyed during it.
    if (token.isCancelled() || wasDestroyed() || !_commonArgs || !snapperHolder().currentlySnapped().value().empty()) {
        co_return;
    }
    // Counts every listed plant, wherever it is. With 3 lamps a third plant may grow while 2
    // exist, but a fourth may not; with no lamps nothing grows. The check then simply ends, and
    // the destruction of a listed plant can start another.
    if (_spawnedObjects.value().size() >= _backing->_spawnLimitData._spriteRenderers.size()) {
        co_return;
    }
    SnapperHolder& holder = snapperHolder();
    const Handle<InteractableObjectHolderInit> spawned =
        Spawning::Spawn(holder.GetSnapParent().position(), _backing->_dnaPlant.address(), *_commonArgs);
    if (!spawned) {
        Log::Error("DNA Editor - spawning went wrong");
        co_return;
    }
    InteractableObjectBaseInit& plant = spawned->interactableInit();
    // Listed before it is snapped, so that the lamp count, spawned less snapped, does not see a
    // snapped plant that is missing from the spawned list.
    std::vector<Handle<InteractableObjectBaseInit>> list = _spawnedObjects.value();
    list.emplace_back(plant);
    _spawnedObjects.setValue(std::move(list));
    // The looks are drawn before the plant is placed, because the snap handler copies them to the
    // display. Drawn afterwards, they would leave the display showing the earlier ones.
    if (const Handle<ManyVariantsProperty> variants = plant.GetProperty<ManyVariantsProperty>()) {
        variants->RandomizeAllVariants(true, TriggerActionsParams(_commonArgs));
    }
    placeSpawned(plant);
}

// Placing needs a snapper on the plant, a matching pair of snap types and the holder's consent, in
// that order. A miss at any step leads to the fallback at the end, which lets the plant fall.
void DnaEditorInit::placeSpawned(InteractableObjectBaseInit& plant) {
    SnapperHolder& holder = snapperHolder();
    if (const Handle<ICustomSnapper> snapper = plant.GetProperty<ICustomSnapper>()) {
        if (const auto pair = SnapTypes::TryInteractSnapTypes(*this, *snapper)) {
            const CanSnapSomethingOnItResult canSnap =
                holder.CanSnapSomethingOnIt(plant, *pair, SizeRestrictionFitsNoCache::instance(), true);
            if (const auto proof = canSnap.AsCanSnap()) {
                // Goes to the inner holder directly, past the machine's own SnapSomethingOnIt, as
                // SpawnCheck has just found the holder empty and there is nothing to replace. The
                // holder data still names the machine as the holder.
                holder.SnapSomethingOnIt(HolderData::CreateAndSetState(*this, *snapper, plant, *pair, true),
                                         ActionApplyType::OverTime, *proof, KeepLocal{});
                Transform& transform = plant.transform();
                // Read after the snap call and before the shrink, so that the tween ends at the
                // plant's own scale in the holder. Only x and y start small; z keeps its value.
                const Vector3 scale = transform.localScale();
                transform.setLocalScale({0.01f, 0.01f, scale.z});
                tweenScale(transform, scale, _backing->_duration)
                    .ease(Easing(_backing->_ease, _backing->_overshootOrAmplitude, _backing->_period));
                _commonArgs->ScheduleSceneSort();
                return;
            }
        }
    }
    Log::Error("DNA Editor - no snapper or can't interact with holder");
    // The plant stays in _spawnedObjects although it was not placed, so it goes on counting
    // towards the limit until it is destroyed.
    plant.getTransform().SetPosition3D(holder.GetSnapParent().position());
    plant.TryFalling(FallOptions{.fallIfNoDraggable = true, .ignoreCharacterSelection = true});
}

// The plant and the display each move on by one state of the same kind. They stay in step because
// the snap gave them equal states beforehand; a change made to just one of them would part them
// until the next snap.
void DnaEditorInit::OnButtonClicked(const DnaEditor::Button& button) {
    const std::vector<Handle<InteractableObjectBaseInit>> held = snapperHolder().TryGetSnappedInits();
    if (held.empty() || !held[0] || !button._manyVariantsType || !_commonArgs) {
        return;
    }
    const ManyVariantsType& kind = *button._manyVariantsType;
    if (const Handle<ManyVariantsProperty> variants = held[0]->GetProperty<ManyVariantsProperty>()) {
        variants->NextState(kind, false, TriggerActionsParams(_commonArgs));
    }
    if (const Handle<ManyVariantsProperty> own = GetProperty<ManyVariantsProperty>()) {
        own->NextState(kind, false, TriggerActionsParams(_commonArgs));
    }
}

std::vector<ClickableData> DnaEditorInit::GetActiveClickableParts(const PostLoadInitCommonArgs&) {
    std::vector<ClickableData> parts;
    for (const auto& button : _buttons) {
        // A button that cannot be clicked now is still listed, with false beside it.
        parts.emplace_back(button->clickable(), button->clickable().canBeClickedAndNoActionsArePlaying());
    }
    return parts;
}

// Saving

SaveDataPtr DnaEditorInit::CreateSaveData() const {
    std::vector<IObjectId> ids;
    for (const Handle<InteractableObjectBaseInit>& plant : _spawnedObjects.value()) {
        if (plant) {
            ids.push_back(plant->objectId());
        }
    }
    return makeShared<DnaEditorSaveData>(objectLocation(), snapperHolder().CreateSaveData2(), std::move(ids));
}

void DnaEditorInit::SetStateFromSave(const SnapperHolderSaveData& holderData, std::span<const IObjectId> spawned,
                                     const RestoreArgs& args) {
    // The holder is restored first. Spawned ids that the resolver cannot find are then dropped, so
    // plants that no longer exist do not use up the limit.
    holderData.SetStateFromSave(*this, objectId().ToString(), args);
    std::vector<Handle<InteractableObjectBaseInit>> found = _spawnedObjects.value();
    for (const IObjectId& id : spawned) {
        if (const auto init = args.commonArgs.resolver->TryGetObjectById(id)) {
            found.emplace_back(init);
        }
    }
    _spawnedObjects.setValue(std::move(found));
}

SaveDataPtr DnaEditorSaveData::ReadFromJObject(const Json& obj) {
    std::vector<IObjectId> ids;
    if (const Json* spawned = optionalMember(obj, SPAWNED_OBJECTS)) {
        ids = readObjectIds(*spawned);
    }
    return makeShared<DnaEditorSaveData>(IObjectLocation::read(obj.at(OBJECT_LOCATION)),
                                         SnapperHolderSaveData::ReadFromJObject(obj), std::move(ids));
}

void DnaEditorSaveData::WriteToJObject(Json& obj) const {
    obj[SPAWNED_OBJECTS] = toJson(inits);
    obj[OBJECT_LOCATION] = _objectLocation.toJson();
    // The holder writes its fields into the same object as the machine, so its keys must differ
    // from "ids" and "loc".
    holderData.WriteToJObject(obj);
}

std::vector<IObjectId> DnaEditorSaveData::GetReferencedObjectIds() const {
    std::vector<IObjectId> ids = holderData.GetReferencedObjectIds();
    ids.push_back(_objectLocation.GetObjectId());
    return ids;
}

SaveDataPtr DnaEditorSaveData::MapReferencedObjectIds(const ObjectIdMapper& mapper) const {
    // The spawned ids are mapped too, although GetReferencedObjectIds leaves them out; unmapped,
    // they would still point at the old objects.
    return makeShared<DnaEditorSaveData>(mapper(_objectLocation.GetObjectId()).ToObjectLocation(),
                                         holderData.MapReferencedObjectIdsTyped(mapper), mapObjectIds(inits, mapper));
}

void DnaEditorSaveData::restore(const RestoreArgs& args) const {
    if (auto* machine = expect<DnaEditorInit>(args.init, "DnaEditor")) {
        machine->SetStateFromSave(holderData, inits, args);
    }
}

// The holder's questions

void DnaEditorInit::SnapSomethingOnIt(const HolderData& holderData, ActionApplyType applyType, const CanSnap& proof,
                                      KeepLocal) {
    // Before PostLoad there is no resolver to destroy with, so a snap made that early replaces
    // nothing.
    if (_commonArgs) {
        const std::vector<Handle<InteractableObjectBaseInit>> held = snapperHolder().TryGetSnappedInits();
        // The comparison keeps a plant that is snapped again onto the machine it already sits in
        // from being destroyed. Should the removal of the old plant start a spawn check, the snap
        // below calls it off.
        if (!held.empty() && held[0] && held[0] != holderData.snapperObject) {
            Spawning::Destroy(*held[0], *_commonArgs->resolver, Spawning::DeletePurpose::Destroy,
                              REPLACED_SHRINK_SECONDS, 0);
        }
    }
    snapperHolder().SnapSomethingOnIt(holderData, applyType, proof, KeepLocal{});
}

ICustomSnapperHolder& DnaEditorInit::forwardedHolder() const {
    return snapperHolder();
}

} // namespace dv::game
