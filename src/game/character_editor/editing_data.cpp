/*
 * Holds the values that the character editor works on, with their comparisons, hashes and texts,
 * and carries an edited look back into a location. The action from RegularSceneEdit waits for the
 * common arguments, then either dresses the existing character again or spawns a replacement,
 * which is made to fall until it stands. CharacterEditorInstance::Create builds a view of a shown
 * character whose reactive parts are refreshed when its variables or skins change. The colour
 * memory gives a palette the same colour each time it is asked for the same asset or group, until
 * another one is set.
 */
#include "game/character_editor/editing_data.h"

#include "engine/ui/ui_rect.h"
#include "game/camera/camera_controller.h"
#include "game/camera/full_screen_world_canvas.h"
#include "game/characters/character.h"
#include "game/characters/character_save_data.h"
#include "game/clothing/body_part.h"
#include "game/clothing/clothing_assets.h"
#include "game/clothing/clothing_support.h"
#include "game/emotions/voices.h"
#include "game/figures/figure.h"
#include "game/figures/figure_runtime.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/saving/object_location.h"
#include "game/saving/object_resolver.h"
#include "kit/preferences/pref_val.h"
#include "kit/scheduling/async.h"

namespace dv::game {

// Forms and edited characters

std::string CharacterFormDataResolved::ToString() const {
    return format("CharacterFormDataResolved(formData: {}, characterTemplateMesh: {})", assetNameOr(formData, "null"),
                  characterTemplateMesh ? characterTemplateMesh->debugName() : "null");
}

// The default records are compared by content, so two separately loaded copies of the same record
// are equal. Two nulls are equal as well, while null and a record are not.
bool CharacterFormDataResolved::operator==(const CharacterFormDataResolved& other) const {
    const bool sameDefault = defaultCharacterSaveData == other.defaultCharacterSaveData ||
                             (defaultCharacterSaveData && other.defaultCharacterSaveData &&
                              *defaultCharacterSaveData == *other.defaultCharacterSaveData);
    return formData == other.formData && characterTemplateMesh == other.characterTemplateMesh && sameDefault;
}

std::string ICurrentlyEditedCharacter::CharacterEditorEntry::ToString() const {
    return format("CharacterEditorEntry(idx: {}, entry: {})", idx, entry);
}

std::string ICurrentlyEditedCharacter::InSceneRegularCharacter::ToString() const {
    return format("InSceneRegularCharacter(maybeExistingInstanceInScene: {})", maybeExistingInstanceInScene);
}

std::string ICurrentlyEditedCharacter::ToString() const {
    return std::visit([](const auto& value) { return value.ToString(); }, _value);
}

// Putting an edited character back into a location

namespace {

// Shared by both ways back into a location, dressing in place and spawning anew. Only the look is
// applied, and the skins are marked dirty after it has been written.
void restoreLook(SpineCharacter& character, const CharacterSaveDataResolved& data) {
    character.SetStateFromSave(
        data, {.applyJustAppearanceProperties = true, .addCustomizableEnums = true, .setPregnancy = true});
    character.skinsAreDirty = true;
}

// Kept as a function so that FallUntilItStands can repeat exactly the attempt that was made first.
void fall(InteractableObjectBaseInit& init) {
    init.TryFalling({.fallIfNoDraggable = true,
                     .immediately = true,
                     .includeInactiveSurfaces = true,
                     .ignoreCharacterSelection = true,
                     .isUserAction = false});
}

// The new object keeps the instance id but takes the template of the edited look: an old id of (A,
// 7) with template B becomes (B, 7). Without an old id a fresh one is generated.
void spawnEdited(const Option<SpawnableObjectId>& maybeId, const CharacterSaveDataResolved& data,
                 const TemplateAddress& templateAddress, const PostLoadInitCommonArgs& commonArgs) {
    const SpawnableObjectId id = maybeId ? SpawnableObjectId(templateAddress, maybeId->instanceId)
                                         : SpawnableObjectId::Generate(templateAddress);
    // The camera's position only serves for the spawn; the character is moved to the canvas once
    // it is dressed.
    const Handle<SpineCharacter> character =
        SpineCharacterAddressableRef(templateAddress.v)
            .Spawn(commonArgs.cameraController().positionRx.value(), commonArgs, SpawnableLocation{id});
    if (!character) {
        return;
    }
    restoreLook(*character, data);
    InteractableObjectBaseInit& init = character->init();
    // The fall starts from this place, so the move has to come before it.
    init.getTransform().SetPosition3D(
        commonArgs.cameraController().fullScreenWorldCanvasInit().rt().transform().position());
    fall(init);
    // A depth of exactly 0 is taken as a sign that the fall found nothing to stand on;
    // FallUntilItStands uses the same test to know when to stop.
    if (init.position3D().z == 0) {
        FallUntilItStands(init, commonArgs, fall);
    }
}

} // namespace

// Repeats `fall` on a timer whose callback returns true to go on and false to stop. It does not
// make an attempt itself before the timer starts, so callers make the first one.
void FallUntilItStands(Handle<InteractableObjectBaseInit> init, CommonArgs commonArgs,
                       std::function<void(InteractableObjectBaseInit&)> fall) {
    // Shared, because the callback captures by value and cannot change its captures; copies of the
    // callback also count together.
    auto tries = std::make_shared<int>(0);
    ASync::EveryXSeconds(FALL_RETRY_SECONDS, [init, commonArgs, tries, fall = std::move(fall)] {
        // The character or the location may end between two ticks; the timer then stops without an
        // error.
        if (!init || !commonArgs) {
            return false;
        }
        // The outcome of an attempt is read on the next tick, so this check stands before the
        // count and the new attempt.
        if (init->position3D().z != 0) {
            return false;
        }
        // With a limit of 3, the ticks 1 to 3 each make an attempt, and tick 4 reports the failure
        // if the depth is still 0. The last attempt thus gets its check too.
        if (++*tries > FALL_RETRIES) {
            Log::Error(format("CharacterToEditData: `{}` found nothing to stand on after {} tries.", init->debugName(),
                              FALL_RETRIES),
                       &init->sceneObject());
            return false;
        }
        fall(*init);
        return true;
    });
}

CharacterToEditData
CharacterToEditData::RegularSceneEdit(Option<std::pair<Handle<SpineCharacter>, SpawnableObjectId>> toEdit,
                                      Future<CommonArgs> commonArgsFtr) {
    const Apply apply = [commonArgsFtr](const Option<SpawnableObjectId>& maybeId, const CharacterSaveDataResolved& data,
                                        const TemplateAddress& templateAddress) {
        // Copied because the work may run long after this call, when the caller's record is gone.
        // The callbacks share the one copy.
        auto record = std::make_shared<const CharacterSaveDataResolved>(data);
        // Runs once the location's arguments are known; if they turn out empty, the edit is
        // dropped.
        commonArgsFtr.Subscribe([maybeId, record, templateAddress](const CommonArgs& commonArgs) {
            if (!commonArgs) {
                return;
            }
            if (maybeId) {
                if (const auto found = commonArgs->resolver->TryGetObjectById(*maybeId)) {
                    // With the same template a new look is enough, and the character stays where
                    // it is. With another template the object cannot be reused, so it is destroyed
                    // and spawned anew below.
                    if (maybeId->templateAddress == templateAddress) {
                        if (const auto character = found->GetProperty<SpineCharacter>()) {
                            restoreLook(*character, *record);
                        }
                        // Leaves the method for any object of the same template, so nothing is
                        // spawned beside it.
                        return;
                    }
                    // Removed before the replacement is spawned, which takes over its instance id.
                    Spawning::Destroy(*found, *commonArgs->resolver, Spawning::DeletePurpose::ForceDestroy);
                }
            }
            // Also the way for an edit without an id and for one whose object is not in the
            // location. The arguments are checked again, since the location may end during the
            // three frames.
            ASync::AfterXFrames(3, [maybeId, record, templateAddress, commonArgs] {
                if (commonArgs) {
                    spawnEdited(maybeId, *record, templateAddress, *commonArgs);
                }
            });
        });
    };
    return {apply, std::move(toEdit)};
}

// The drawer's data

Option<int> CharacterSelectionData::OpenCharacterEditorTabInCharacterSelectionMenuTarget::AsCharacterIdx() const {
    // get_if gives null for the other alternative, so an empty slot comes out as None.
    const auto* character = std::get_if<CharacterIdx>(&_value);
    return character ? Some(character->idx) : None;
}

std::string CharacterSelectionData::OpenCharacterEditorTabInCharacterSelectionMenuTarget::ToString() const {
    const Option<int> idx = AsCharacterIdx();
    return idx ? format("CharacterIdx(idx: {})", *idx) : std::string("EmptySlot");
}

// A flag in the preferences asks for the tab to be opened once: set elsewhere, it is read and
// cleared here, so it also works across locations.
void CharacterSelectionData::OpenCharacterEditorTabInCharacterSelectionMenuIfNeeded() const {
    const StoredValue<bool> newCharacterWasCreated = PrefVal::Bool(NEW_CHARACTER_WAS_CREATED_KEY, false);
    if (!newCharacterWasCreated.Get()) {
        return;
    }
    // The signal is captured by copy, so the delayed call does not depend on this object. The
    // delay runs in scaled game time.
    ASync::WithDelay(
        0.25f, [open = openCharacterEditorTabInCharacterSelectionMenu] { open.Push(); }, {}, TimeScale::ScaledGameTime);
    // Cleared right away and not when the signal fires, so a second call within the delay does not
    // schedule another opening.
    newCharacterWasCreated.Set(false);
}

// The selected item

std::string ClothesEntrySimple::ToString() const {
    return format("ClothesEntrySimple(asset: {}, entry: {})", assetNameOr(asset, "null"), entry ? "set" : "null");
}

std::string ClothesEntryMultiSlot::ToString() const {
    return format("ClothesEntryMultiSlot(asset: {}, entries: {})", assetNameOr(asset, "null"), entries.size());
}

std::int32_t ClothesEntryMultiSlot::GetHashCode() const {
    // The entries are mixed in one after another, starting from the asset's hash; without entries
    // that hash is the result.
    std::int32_t hash = HashOf(asset);
    for (const auto& entry : entries) {
        hash = MixHash(hash, HashOf(entry));
    }
    return hash;
}

// Some with a null handle means that a skin is selected but has no body part, which differs from
// None, where something else is selected. AsVoice makes the same distinction.
Option<Handle<BodyPart>> SelectedItemUnion::AsSkin() const {
    return _case == Case::Skin ? Some(_skin) : None;
}
Option<ClothesEntrySimple> SelectedItemUnion::AsSimple() const {
    return _case == Case::Simple ? _simple : None;
}
Option<ClothesEntryMultiSlot> SelectedItemUnion::AsMultiSlot() const {
    return _case == Case::MultiSlot ? _multiSlot : None;
}
Option<Handle<SpineCharacterVoicesAsset>> SelectedItemUnion::AsVoice() const {
    return _case == Case::Voice ? Some(_voice) : None;
}

std::string SelectedItemUnion::ToString() const {
    // Fold calls only the function for the current case. The 0 is handed through as its first
    // argument, which none of them uses.
    const std::string payload = Fold<std::string>(
        0, [](int, const Handle<BodyPart>& skin) { return skin ? skin->name() : std::string("null"); },
        [](int, const ClothesEntrySimple& simple) { return simple.ToString(); },
        [](int, const ClothesEntryMultiSlot& multiSlot) { return multiSlot.ToString(); },
        [](int, const Handle<SpineCharacterVoicesAsset>& voice) { return assetNameOr(voice, "null"); });
    return format("SelectedItemUnion({}, {})", enumName(_case), payload);
}

std::int32_t SelectedItemUnion::GetHashCode() const {
    const std::int32_t payload = Fold<std::int32_t>(
        0, [](int, const Handle<BodyPart>& skin) { return HashOf(skin); },
        [](int, const ClothesEntrySimple& simple) { return simple.GetHashCode(); },
        [](int, const ClothesEntryMultiSlot& multiSlot) { return multiSlot.GetHashCode(); },
        [](int, const Handle<SpineCharacterVoicesAsset>& voice) { return HashOf(voice); });
    // The case goes into the mix so that equal payload hashes, such as those of a null skin and a
    // null voice, do not enter it as the same input.
    return MixHash(payload, static_cast<std::int32_t>(_case));
}

// Only the payload of the current case counts; what the other members hold is ignored.
bool SelectedItemUnion::operator==(const SelectedItemUnion& other) const {
    if (_case != other._case) {
        return false;
    }
    switch (_case) {
    case Case::Skin:
        return _skin == other._skin;
    case Case::Simple:
        return _simple == other._simple;
    case Case::MultiSlot:
        return _multiSlot == other._multiSlot;
    case Case::Voice:
        return _voice == other._voice;
    }
    // Reached only if _case holds a value outside the four cases.
    throw UnmatchedCase(_case);
}

std::string SelectedItem::ToString() const {
    return format("SelectedItem(union: {}, sharedPaletteBlacklist: {})", union_, sharedPaletteBlacklist.size());
}

// Sliders

std::string SliderData::ToString() const {
    return format("SliderData(value: {}, action: {})", value.value(), action ? "set" : "null");
}

bool SliderData::operator==(const SliderData& other) const {
    return value.node() == other.value.node() && action == other.action;
}

std::string SliderShowData::ToString() const {
    return format("SliderShowData(min: {}, max: {}, data: {}, sliderId: {})", min, max, data, sliderId);
}

// The shown character

CharacterEditorInstance
CharacterEditorInstance::Create(Handle<SpineCharacter> instance, CharacterFormDataResolved formData,
                                const std::function<SliderData::Action(const TovoSpineFloat&)>& sliderAction,
                                const ITracker& tracker) {
    // Both the character and formData.formData have to be set, as they are used without a check
    // here.
    SpineCharacter& character = *instance;
    TovoSpineAnimationInit& animation = character.animationInit();
    CharacterEditorInstance view{
        .instance = instance, .formData = formData, .categories = formData.formData->CreateCategoriesArray()};
    // Each float variable gets its slider, with an action built for just that variable. The slider
    // holds the reactive value itself and so needs no refresh below.
    for (const auto& [variable, effects] : character.characterAnimation().floatVariables()) {
        view.sliders.set(variable, {animation.GetFloat(variable),
                                    std::make_shared<const SliderData::Action>(sliderAction(variable))});
    }
    // Every body part is entered under its slot, but only those with clothing enter the second
    // map. Both maps are snapshots: the refresh below does not touch them, so a change of clothes
    // needs a new view.
    for (const Owned<BodyPart>& bodyPart : character.bodyParts()) {
        view.activeSkins.insert(bodyPart->slot(), bodyPart.handle());
        if (bodyPart->clothing()) {
            view.activeClothing.insert(bodyPart->slot(), bodyPart->clothing());
        }
    }

    view.activeSharedColorPalettes = RxRef<PaletteChoices>(animation.activeSharedColorPalettes());
    // Reads the variables afresh on each call, for the first value and for each refresh. Once the
    // character is gone it gives an empty set.
    const auto readBools = [instance] {
        CharacterEditorBools bools;
        if (instance) {
            for (const auto& variable : instance->animationInit().getBools()) {
                bools.insert(variable);
            }
        }
        return bools;
    };
    const auto readEnums = [instance] {
        CharacterEditorEnums enums;
        if (instance) {
            for (const auto& value : instance->animationInit().getEnums()) {
                // Keyed by the enum's type, so the map holds one value per type.
                enums.set(value->enumType(), value);
            }
        }
        return enums;
    };
    const RxRef<CharacterEditorBools> bools(readBools());
    const RxRef<CharacterEditorEnums> enums(readEnums());
    // A copy that shares its node with the view's member, so what refresh writes through it is
    // seen by whoever holds the view.
    const RxRef<PaletteChoices> shared = view.activeSharedColorPalettes;
    // Captures the shared references instead of the view, which is returned by value and may be
    // copied or moved.
    const auto refresh = [instance, bools, enums, shared, readBools, readEnums] {
        if (!instance) {
            return;
        }
        bools.setValue(readBools());
        enums.setValue(readEnums());
        shared.setValue(instance->animationInit().activeSharedColorPalettes());
    };
    // Either event refreshes all three values. The tracker ends both subscriptions, so it should
    // last as long as the view is in use.
    animation.variables().variablesChanged().Subscribe(tracker, refresh);
    animation.skinChanged().Subscribe(tracker, refresh);
    view.bools = bools;
    view.enums = enums;
    return view;
}

std::string CharacterEditorInstance::ToString() const {
    return format("Instance(instance: {}, formData: {}, categories: {}, sliders: {})",
                  instance ? instance->debugName() : "null", formData, categories.size(), sliders.size());
}

// The reactive members are compared by node, so two views from separate calls of Create differ
// even if they show the same values.
bool CharacterEditorInstance::operator==(const CharacterEditorInstance& other) const {
    const auto sameSliders = [&] {
        // Equal sizes and every slider found on the other side together rule out extras in either
        // one: {a, b} against {a, b, c} already fails on the size.
        return sliders.size() == other.sliders.size() && std::ranges::all_of(sliders, [&](const auto& slider) {
                   const SliderData* found = other.sliders.find(slider.first);
                   return found && *found == slider.second;
               });
    };
    const auto sameMap = [](const auto& a, const auto& b) {
        return a.size() == b.size() && std::ranges::all_of(a, [&](const auto& entry) {
                   const auto* found = b.find(entry.first);
                   return found && *found == entry.second;
               });
    };
    return instance == other.instance && formData == other.formData && categories == other.categories &&
           sameSliders() && sameMap(activeClothing, other.activeClothing) && sameMap(activeSkins, other.activeSkins) &&
           activeSharedColorPalettes.node() == other.activeSharedColorPalettes.node() &&
           bools.node() == other.bools.node() && enums.node() == other.enums.node();
}

// The colours of one opening

namespace {

// Returns the stored choice or else makes one with `fresh` and stores it. If the first request for
// an asset and a palette draws index 4, later ones get 4 too and `fresh` is not called again.
template <class Key, class Map>
TovoAnimationColorsPaletteIndex remembered(Map& memory, const Key& key,
                                           const Handle<TovoAnimationColorsPalette>& palette,
                                           const std::function<TovoAnimationColorsPaletteIndex()>& fresh) {
    PaletteChoices& choices = memory[key];
    if (const TovoAnimationColorsPaletteIndex* stored = choices.find(palette)) {
        return *stored;
    }
    const TovoAnimationColorsPaletteIndex index = fresh();
    // Looked up by key again, so the write does not rely on the reference taken before `fresh`
    // ran.
    memory[key].set(palette, index);
    return index;
}

/// The asset's own default colour when it is of that palette, else the palette's default or a random entry.
TovoAnimationColorsPaletteIndex
firstColor(const Option<TovoAnimationColorsPaletteIndexReferenceSerialized>& defaultColor,
           const Handle<TovoAnimationColorsPalette>& palette) {
    // Palettes are matched by asset id, so two handles to the same palette asset need not be the
    // same object. A default of index 2 in palette P gives 2 when P is asked for; for palette Q it
    // is ignored.
    if (defaultColor && defaultColor->palette && palette &&
        defaultColor->palette->assetIdBaseGuid() == palette->assetIdBaseGuid()) {
        return defaultColor->index;
    }
    return palette->randomEntryOrDefaultIdx();
}

} // namespace

TovoAnimationColorsPaletteIndex CharacterEditorColorMemory::get(const Handle<TovoSpineAnimationSkinPartsGroup>& group,
                                                                const Handle<TovoAnimationColorsPalette>& palette) {
    // A group has no default colour of its own, so the palette alone decides the first one.
    return remembered(commonColorsPerGroup, group, palette, [&] { return palette->randomEntryOrDefaultIdx(); });
}

TovoAnimationColorsPaletteIndex
CharacterEditorColorMemory::get(const Handle<ClothingLibraryAssetSpineBase>& clothingAsset,
                                const Handle<TovoAnimationColorsPalette>& palette) {
    // Clothing with a single asset shares its memory with that skin asset, so a colour chosen
    // through either is found through both. The setter has to redirect in the same way, or its
    // value would land in a map that is not read here.
    if (const auto single = clothingAsset.as<ClothingLibrarySingleSpineAsset>()) {
        return get(Handle<TovoSpineAnimationSkinAssetBase>(single->asset()), palette);
    }
    return remembered(commonColorsPerClothingAsset, clothingAsset, palette,
                      [&] { return firstColor(clothingAsset->defaultColorInCharacterEditor(), palette); });
}

TovoAnimationColorsPaletteIndex
CharacterEditorColorMemory::get(const Handle<TovoSpineAnimationSkinAssetBase>& skinAsset,
                                const Handle<TovoAnimationColorsPalette>& palette) {
    // Also serves single-asset clothing, which is redirected here; its first colour therefore
    // comes from the skin asset's default.
    return remembered(commonColorsPerSkinAsset, skinAsset, palette,
                      [&] { return firstColor(skinAsset->defaultColorInCharacterEditor(), palette); });
}

void CharacterEditorColorMemory::set(const Handle<TovoSpineAnimationSkinPartsGroup>& group,
                                     const Handle<TovoAnimationColorsPalette>& palette,
                                     const TovoAnimationColorsPaletteIndex& index) {
    // Replaces an earlier choice for this palette and leaves the group's other palettes alone.
    // Choices stored for single assets are not touched.
    commonColorsPerGroup[group].set(palette, index);
}

void CharacterEditorColorMemory::set(const Handle<ClothingLibraryAssetSpineBase>& clothingAsset,
                                     const Handle<TovoAnimationColorsPalette>& palette,
                                     const TovoAnimationColorsPaletteIndex& index) {
    // Mirrors the redirect in the getter; only clothing of other kinds is stored under the
    // clothing asset itself.
    if (const auto single = clothingAsset.as<ClothingLibrarySingleSpineAsset>()) {
        return set(Handle<TovoSpineAnimationSkinAssetBase>(single->asset()), palette, index);
    }
    commonColorsPerClothingAsset[clothingAsset].set(palette, index);
}

void CharacterEditorColorMemory::set(const Handle<TovoSpineAnimationSkinAssetBase>& skinAsset,
                                     const Handle<TovoAnimationColorsPalette>& palette,
                                     const TovoAnimationColorsPaletteIndex& index) {
    commonColorsPerSkinAsset[skinAsset].set(palette, index);
}

} // namespace dv::game
