/*
 * Keeps what a figure wears and turns it into one skin on its skeleton. The setters only store the
 * choice and raise `_skinsDirty`, so several changes in a row cost one dressing. `UpdateSkins`
 * lowers the flag and calls `ApplySkin`, which refills `_collectedSkin` from nothing and hands it
 * to the skeleton. The materials of each dressing belong to a tracker of their own, the look,
 * which replaces the former look one frame later, so both exist for a while.
 */
#include "core/collections/dictionaries.h"
#include "core/collections/sequences.h"
#include "core/text/strings.h"
#include "engine/scene/transform.h"
#include "engine/skeleton/skeleton_player.h"
#include "game/figures/figure_runtime.h"
#include "game/figures/skin_presence.h"
#include "kit/scheduling/async.h"
#include "kit/scheduling/scene_object_tracker.h"
#include "kit/transforms/placement.h"

namespace dv::game {
namespace {

template <class Assets>
std::string nameLines(const Assets& assets) {
    return MkStr(ToVector(assets, [](const AnyHandle& asset) { return assetNameOr(asset, "null"); }), "\n");
}

std::string entryLine(const Skin::Entry& entry) {
    return format("{}, {}, s={}", entry.name, entry.attachment->name(), entry.slot);
}

} // namespace

void TovoSpineAnimationInit::SetSkin(const Handle<TovoSpineAnimationSkinPartsGroup>& group,
                                     const Handle<TovoSpineAnimationSkinAssetBase>& asset,
                                     PaletteChoices thisSlotPalettes) {
    _activeSkins.set(group, {asset, std::move(thisSlotPalettes)});
    _skinsDirty.setValue(true);
}

void TovoSpineAnimationInit::RemoveSkin(const Handle<TovoSpineAnimationSkinPartsGroup>& group) {
    _activeSkins.erase(group);
    _skinsDirty.setValue(true);
}

void TovoSpineAnimationInit::ClearSkins() {
    _activeSkins.clear();
    _skinsDirty.setValue(true);
}

// The first list of a name stays: a second one with the same name does not replace it. An entry
// whose handle is empty is filled again.
void TovoSpineAnimationInit::AddAdditionalSkinToAppend(const TovoSpineAnimationSkins& skins) {
    if (Handle<const TovoSpineAnimationSkins>& appended = _additionalSkinsToAppend[skins.name()]; !appended) {
        appended = skins;
    }
    _skinsDirty.setValue(true);
}

void TovoSpineAnimationInit::RemoveAdditionalSkinToAppend(const TovoSpineAnimationSkins& skins) {
    _additionalSkinsToAppend.erase(skins.name());
    _skinsDirty.setValue(true);
}

void TovoSpineAnimationInit::SetSharedColorPalette(const Handle<TovoAnimationColorsPalette>& palette,
                                                   const TovoAnimationColorsPaletteIndex& index) {
    _activeSharedColorPalettes.set(palette, index);
    _skinsDirty.setValue(true);
}

void TovoSpineAnimationInit::RemoveSharedColorPalette(const Handle<TovoAnimationColorsPalette>& palette) {
    // Asks for a new dressing only if the palette was really there.
    if (_activeSharedColorPalettes.erase(palette)) {
        _skinsDirty.setValue(true);
    }
}

void TovoSpineAnimationInit::ClearSharedColorPalettes() {
    _activeSharedColorPalettes.clear();
    _skinsDirty.setValue(true);
}

Option<TovoAnimationColorsPaletteIndex>
TovoSpineAnimationInit::GetSharedColorPalette(const Handle<TovoAnimationColorsPalette>& palette) const {
    return Get(_activeSharedColorPalettes, palette);
}

void TovoSpineAnimationInit::UpdateSkins(bool force, const ITracker& mainTracker, const SkinUpdateOptions& options) {
    if (!force && !_skinsDirty.value()) {
        return;
    }
    // Lowered before the dressing, so that a change made while the skins are applied, or by a
    // listener of `_skinChanged`, raises it again and is dealt with by the next call.
    _skinsDirty.setValue(false);
    ApplySkin(force, mainTracker, options);
    // A lossy scale depends on the scales of the parents, which the skins may just have changed,
    // so these are set after the dressing.
    for (const TovoSpineAnimation::ApplyLossyScale& scaled : _backing->_applyLossyScales) {
        SetLossyScale(*scaled.transform, scaled.lossyScale);
    }
    // Comes last, so that listeners find the finished look.
    _skinChanged.Push();
}

void TovoSpineAnimationInit::UpdateSkinsForEditorAndLog() {
    UpdateSkins(true, AsDisposableTracker(_backing->sceneObject()), {.logState = true});
}

// Until the next frame the look hangs on `mainTracker`, so it ends with it if that ends first. The
// callback then moves it over to the figure. The number grows with each dressing and lets
// `installLook` tell a newer look from an older one.
DisposableTracker TovoSpineAnimationInit::startLook(const ITracker& mainTracker) {
    const DisposableTracker look;
    mainTracker.Track(look);
    look.Track(ASync::NextFrame([self = Handle(this), number = ++_looksStarted, look, mainTracker] {
        // Without this, the end of `mainTracker` would later take away materials that the figure
        // is still wearing.
        mainTracker.Untrack(look);
        // If the figure has gone in the meantime, nobody else would end the look.
        self ? self->installLook(number, look) : look.Dispose();
    }));
    return look;
}

void TovoSpineAnimationInit::installLook(int number, const DisposableTracker& look) {
    // Two looks of one frame may arrive in either order.
    if (number < _lookInstalled) {
        // Say looks 4 and 5 were started and 5 arrives first: `_lookInstalled` is 5, so 4 ends
        // here and does not push out the newer one.
        look.Dispose();
        return;
    }
    // A figure that was dressed between two of its updates would otherwise still draw with what is about to end.
    if (_player) {
        _player->rebuildMesh();
    }
    _lookInstalled = number;
    // The new look is in place before the former one is disposed.
    std::exchange(_tracker, look).Dispose();
}

void TovoSpineAnimationInit::ApplySkin(bool forceImmediate, const ITracker& mainTracker,
                                       const SkinUpdateOptions& options) {
    // Every dressing gets a fresh look, so its materials can end apart from those of the dressing
    // before.
    const DisposableTracker look = startLook(mainTracker);
    // The same `Skin` object is used for each dressing. Anything left in it, or in the transform
    // overrides, would carry over from the former look.
    _collectedSkin->clear();
    _transformOverrideStates.Reset();

    // Filled before the first skin is applied, so that a condition can also see skins that come
    // later in the order. The appended lists are not entered here, so conditions do not see them
    // by this set.
    TovoSpineConditions::HashSet skinsPresent;
    skinsPresent.AddRange(_backing->skinsToApplyByDefault());
    for (const auto& [group, entry] : _activeSkins) {
        skinsPresent.Add(entry.asset);
    }
    SkinArgs args{{_variables, skinsPresent, _animationNames, _animationsController.get(), _templatesCache},
                  *_collectedSkin,
                  skeletonData(),
                  _activeSharedColorPalettes,
                  _materialsCache,
                  *_backing,
                  _hideSkinWithNoPalette,
                  _transformOverrideStates,
                  options.logState,
                  forceImmediate,
                  options.locatorsWhitelist,
                  look};

    SkinDebugPath debugId;
    const SkinOverrides overrides{.sourceMaterialOverridesByLocator = options.sourceMaterialOverridesByLocator};
    // Only the skins of the groups bring palettes of their own. The default and the appended ones
    // pass none.
    for (const Handle<TovoSpineAnimationSkinAssetBase>& skin : _backing->skinsToApplyByDefault()) {
        skin->ApplyToSkin(args, debugId, overrides, {});
    }
    for (const auto& [group, entry] : _activeSkins) {
        entry.asset->ApplyToSkin(args, debugId, overrides, entry.thisSlotPalettes);
    }
    for (const auto& [name, appended] : _additionalSkinsToAppend) {
        if (appended) {
            appended->ApplyToSkin(args, debugId, overrides, {});
        }
    }
    // Runs once, after the last skin has added its part. The batching setting of the options wins
    // over that of the figure.
    args.Finish(options.materialsBatchingOverride.GetOrElse(_backing->_batchMaterials));

    Skeleton& skeleton = _player->skeleton();
    skeleton.setSkin(_collectedSkin);
    // Must follow `setSkin`, so that the slots are reset with the new skin in place.
    skeleton.resetSlots();
    // The links that override bones carry what the skins did to the transforms, such as a grown-up's size.
    _player->refreshPose();
    if (options.logState) {
        logLook(options);
    }
}

// Compares `_collectedSkin` with what the skeleton shows, so it is of use only after the skin has
// been set and the slots reset.
void TovoSpineAnimationInit::logLook(const SkinUpdateOptions& options) const {
    const std::span<const Skin::Entry> entries = _collectedSkin->entries();
    Log::Error("Final attachments:\n" + MkStr(ToVector(entries, entryLine), "\n"));
    Log::Error("Bools:\n" + nameLines(*getBools()));
    Log::Error("Enums:\n" + nameLines(getEnums()));
    Log::Error("locatorsWhitelist:\n" + (options.locatorsWhitelist ? MkStr(*options.locatorsWhitelist, "\n") : "none"));

    const Skeleton& skeleton = _player->skeleton();
    std::vector<std::string> missing;
    for (const Skin::Entry& entry : entries) {
        // Slots count from 0: with 40 slots in the draw order, an entry for slot 40 has no place
        // to go.
        if (entry.slot >= std::ssize(skeleton.drawOrder())) {
            missing.push_back("Extra entry: " + entryLine(entry));
        }
    }
    for (const Rig::Slot& slot : skeleton.drawOrder()) {
        const AttachmentRef& shown = skeleton.attachment(slot.index);
        // The slot shows something that no collected entry accounts for, so it did not come from
        // this dressing.
        if (shown && std::ranges::count(entries, slot.index, &Skin::Entry::slot) == 0) {
            missing.push_back(format("Attachment not replaced: {}, s={}", shown->name(), slot.index));
        }
    }
    Log::Error("Missing attachments:\n" + MkStr(missing, "\n"));
}

} // namespace dv::game
