#include "game/room_editor/paintable.h"

#include "core/json/json.h"
#include "core/types/type_builder.h"
#include "game/objects/init_parameters.h"
#include "game/objects/property_restore.h"
#include "services/bundles/bundle_cache.h"

namespace dv::game {
namespace {

constexpr std::string_view DATA_KEY = "d";
constexpr std::string_view SET_KEY = "Key";
constexpr std::string_view VALUE_KEY = "Value";
constexpr std::string_view PALETTE_KEY = "p";
constexpr std::string_view ASSET_KEY = "i";

using StateMap = OrderedMap<Handle<PaintableUsingSpinePaletteAssets>, PaintableUsingSpinePaletteEntryState>;

Option<TovoAnimationColorsPaletteIndex> defaultOrRandomIndex(const PaintableUsingSpinePaletteAsset& asset) {
    if (!asset.palette()) {
        return None;
    }
    return Some(asset.palette()->randomEntryOrDefaultIdx());
}

PaintableUsingSpinePaletteEntryState plainState(Option<TovoAnimationColorsPaletteIndex> index,
                                                Handle<PaintableUsingSpinePaletteAsset> asset) {
    return {std::move(index), std::move(asset), None, {}};
}

} // namespace

void PaintableUsingSpinePaletteAssetsSingleSavableEntry::describe(
    TypeBuilder<PaintableUsingSpinePaletteAssetsSingleSavableEntry>& type) {
    type.field("assets", &PaintableUsingSpinePaletteAssetsSingleSavableEntry::assets).notNull();
    type.field("asset", &PaintableUsingSpinePaletteAssetsSingleSavableEntry::asset).notNull();
    type.field("paletteIndex", &PaintableUsingSpinePaletteAssetsSingleSavableEntry::paletteIndex);
}

// The entry

void PaintableUsingSpinePaletteEntry::describe(TypeBuilder<PaintableUsingSpinePaletteEntry>& type) {
    type.field("_assets", &PaintableUsingSpinePaletteEntry::_assets).notNull();
    type.field("_useType", &PaintableUsingSpinePaletteEntry::_useType).notNull();
}

void PaintableUsingSpinePaletteEntry::Apply(const PaintableUsingSpinePaletteEntryState& state, bool forScreenshot,
                                            const ITracker& wholeItemTracker,
                                            const MaterialReplacements* materialReplace) {
    // TODO(room editor): draw the surface's mesh with the paint's picture, palette and contours.
    _applied = state;
}

// The property

void PaintableUsingSpinePalette::describe(TypeBuilder<PaintableUsingSpinePalette>& type) {
    type.field("_entries", &PaintableUsingSpinePalette::_entries).notNull();
}

void PaintableUsingSpinePalette::PostLoadInit(const PostLoadInitCommonArgs&) {
    if (!_state) {
        SetDefaultStateAndApplyIfDifferent(owner().bundleCache(), false, owner().sceneObjectTracker());
    }
}

auto PaintableUsingSpinePalette::GetCurrentState(IBundleCache& bundleCache, bool forScreenshot,
                                                 const ITracker& wholeItemTracker) -> EntriesStatePtr {
    if (_state) {
        return _state;
    }
    return SetDefaultStateAndApplyIfDifferent(bundleCache, forScreenshot, wholeItemTracker);
}

auto PaintableUsingSpinePalette::SetDefaultStateAndApplyIfDifferent(IBundleCache& bundleCache, bool forScreenshot,
                                                                    const ITracker& wholeItemTracker)
    -> EntriesStatePtr {
    StateMap states;
    for (const Handle<PaintableUsingSpinePaletteAssets>& set : distinctSets()) {
        if (const auto asset = bundleCache.Load(set->defaultAsset())) {
            states.set(set, plainState(defaultOrRandomIndex(*asset), asset));
        }
    }
    auto state = std::make_shared<const EntriesState>(EntriesState{std::move(states)});
    SetStateAndApplyIfDifferent(state, forScreenshot, wholeItemTracker, nullptr);
    return state;
}

void PaintableUsingSpinePalette::SetStateAndApplyIfDifferent(const EntriesStatePtr& state, bool forScreenshot,
                                                             const ITracker& wholeItemTracker,
                                                             const MaterialReplacements* materialReplace) {
    if (!state || state == _state) {
        return;
    }
    _state = state;
    _onEntriesStateChanged.Push(state);
    Apply(forScreenshot, wholeItemTracker, materialReplace);
}

void PaintableUsingSpinePalette::ForceApplySameState(IBundleCache& bundleCache, bool forScreenshot,
                                                     const ITracker& wholeItemTracker) {
    if (!_state) {
        SetDefaultStateAndApplyIfDifferent(bundleCache, forScreenshot, wholeItemTracker);
        return;
    }
    Apply(forScreenshot, wholeItemTracker, nullptr);
}

void PaintableUsingSpinePalette::Apply(bool forScreenshot, const ITracker& wholeItemTracker,
                                       const MaterialReplacements* materialReplace) {
    // Keep the state alive through the entries' work, which may set another.
    const EntriesStatePtr state = _state;
    for (const Handle<PaintableUsingSpinePaletteEntry>& entry : _entries) {
        if (!entry) {
            continue;
        }
        if (const EntryState* found = state->states.find(entry->assets())) {
            entry->Apply(*found, forScreenshot, wholeItemTracker, materialReplace);
        } else {
            Log::Error("No state found for assets `" + (entry->assets() ? entry->assets()->name() : "null") +
                       "`, skipping it.");
        }
    }
}

std::vector<Handle<PaintableUsingSpinePaletteAssets>> PaintableUsingSpinePalette::distinctSets() const {
    std::vector<Handle<PaintableUsingSpinePaletteAssets>> sets;
    for (const Handle<PaintableUsingSpinePaletteEntry>& entry : _entries) {
        if (entry && entry->assets() && std::ranges::find(sets, entry->assets()) == sets.end()) {
            sets.push_back(entry->assets());
        }
    }
    return sets;
}

void PaintableUsingSpinePalette::SetStateFromSave(const SaveData& saveData, IBundleCache& bundleCache,
                                                  const ITracker& wholeItemTracker) {
    const StateMap saved = saveData.Load(bundleCache);
    StateMap states;
    for (const Handle<PaintableUsingSpinePaletteAssets>& set : distinctSets()) {
        const EntryState* record = saved.find(set);
        if (!record) {
            if (const auto asset = bundleCache.Load(set->defaultAsset())) {
                states.set(set, plainState(defaultOrRandomIndex(*asset), asset));
            }
            continue;
        }
        // The saved colour where the paint's palette still has it, else the default or a random one.
        const auto resolvePaletteIdx =
            [&](const PaintableUsingSpinePaletteAsset& asset) -> Option<TovoAnimationColorsPaletteIndex> {
            if (!asset.palette()) {
                return None;
            }
            if (!record->index) {
                Log::Error("No index found for asset " + asset.name() + " in saved data, picking random one.");
            } else if (asset.palette()->Get(*record->index)) {
                return record->index;
            } else {
                Log::Error(format("Saved index {} for asset {} is out of range, picking random one.",
                                  record->index->ToString(), asset.name()));
            }
            return Some(asset.palette()->randomEntryOrDefaultIdx());
        };
        if (record->asset->BelongsToGroup(*set)) {
            states.set(set, plainState(resolvePaletteIdx(*record->asset), record->asset));
            continue;
        }
        Log::Error("Asset with id " + record->asset->assetIdBaseGuid() + " not found in assets picking default one.");
        if (const auto asset = bundleCache.Load(set->defaultAsset())) {
            states.set(set, plainState(resolvePaletteIdx(*asset), asset));
        }
    }
    SetStateAndApplyIfDifferent(std::make_shared<const EntriesState>(EntriesState{std::move(states)}), false,
                                wholeItemTracker, nullptr);
}

void PaintableUsingSpinePalette::SetStateFromSave(const SaveData& saveData) {
    SetStateFromSave(saveData, owner().bundleCache(), owner().sceneObjectTracker());
}

PropertySaveDataPtr PaintableUsingSpinePalette::CreateSaveData() const {
    auto& self = const_cast<PaintableUsingSpinePalette&>(*this);
    if (!_state) {
        // Saving an object that was never shown gives it its first look.
        self.SetDefaultStateAndApplyIfDifferent(owner().bundleCache(), false, owner().sceneObjectTracker());
    }
    return std::make_shared<SaveData>(*_state);
}

// The record

Option<TovoAnimationColorsPaletteIndex> PaintableUsingSpinePaletteSavedEntry::paletteId() const {
    if (p.empty()) {
        return None;
    }
    return Some(TovoAnimationColorsPaletteIndex(p));
}

PaintableUsingSpinePaletteSaveData::PaintableUsingSpinePaletteSaveData(
    const PaintableUsingSpinePaletteEntriesState& state) {
    for (const auto& [set, entry] : state.states) {
        d.emplace_back(set->assetIdBaseGuid(),
                       PaintableUsingSpinePaletteSavedEntry{entry.index ? entry.index->paletteId() : std::string(),
                                                            entry.asset->assetIdBaseGuid()});
    }
}

PropertySaveDataPtr PaintableUsingSpinePaletteSaveData::ReadFromJObject(const Json& obj) {
    std::vector<Element> elements;
    if (const Json* data = obj.find(DATA_KEY); data && !data->isNull()) {
        for (const Json& element : data->elements()) {
            const Json& value = element.at(VALUE_KEY);
            const Json* palette = value.find(PALETTE_KEY);
            elements.emplace_back(
                element.at(SET_KEY).asString(),
                PaintableUsingSpinePaletteSavedEntry{palette && !palette->isNull() ? palette->asString() : "",
                                                     value.at(ASSET_KEY).asString()});
        }
    }
    return std::make_shared<PaintableUsingSpinePaletteSaveData>(std::move(elements));
}

void PaintableUsingSpinePaletteSaveData::WriteToJObject(Json& obj) const {
    Json::Array elements;
    for (const auto& [set, entry] : d) {
        Json value = Json::object();
        value[PALETTE_KEY] = entry.p;
        value[ASSET_KEY] = entry.i;
        Json element = Json::object();
        element[SET_KEY] = set;
        element[VALUE_KEY] = std::move(value);
        elements.push_back(std::move(element));
    }
    obj[DATA_KEY] = Json::array(std::move(elements));
}

void PaintableUsingSpinePaletteSaveData::restore(const PropertyRestore& restore) const {
    if (const auto paintable = restore.GetPropertyOrLog<PaintableUsingSpinePalette>()) {
        paintable->SetStateFromSave(*this);
    }
}

StateMap PaintableUsingSpinePaletteSaveData::Load(IBundleCache& bundleCache) const {
    StateMap states;
    for (const auto& [setAddress, entry] : d) {
        const auto set = bundleCache.Load(BundleAssetRef<PaintableUsingSpinePaletteAssets>(setAddress));
        if (!set) {
            Log::Error("Failed to load PaintableUsingSpinePaletteAssets with id " + setAddress);
            continue;
        }
        const BundleAssetRef<PaintableUsingSpinePaletteAsset> assetRef = entry.assetId();
        const auto asset = bundleCache.Load(assetRef);
        if (!asset) {
            Log::Error(format("Failed to load {} with id {}", "PaintableUsingSpinePaletteAsset", assetRef.ToString()));
            continue;
        }
        states.set(set, plainState(entry.paletteId(), asset));
    }
    return states;
}

} // namespace dv::game
