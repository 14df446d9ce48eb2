/*
 * Implements the value types behind the room editor's selection: how a key of remembered colours
 * is compared and hashed, when two colourable things count as the same, and how a new state is
 * made from an old one. The `With...` methods all go through `Copy`, which builds a fresh object
 * and leaves the old one as it was. Equality and hashing of a key must change together, since
 * `std::hash` for the key relies on `GetHashCode`.
 */
#include "game/room_editor/selection_state.h"

#include "core/values/unmatched_case.h"
#include "game/room_editor/paintable.h"

namespace dv::game {

// The static is built at the first call and shared after that. The reducer still recognises the
// case by `dynamic_cast`, not by this pointer.
const std::shared_ptr<const IPackSelection::AllAssets>& IPackSelection::AllAssets::instance() {
    static const std::shared_ptr<const AllAssets> shared = std::make_shared<const AllAssets>();
    return shared;
}

namespace {

// A null asset gives an empty id, so two null handles compare equal in a key and hash alike.
std::string assetId(const Handle<Asset>& asset) {
    return asset ? asset->address() : std::string();
}

} // namespace

bool SelectedPalettesKey::operator==(const SelectedPalettesKey& other) const {
    if (const auto* templateRef = _value.ifLeft()) {
        const auto* otherRef = other._value.ifLeft();
        return otherRef && *templateRef == *otherRef;
    }
    const auto* otherPaint = other._value.ifRight();
    if (!otherPaint) {
        return false;
    }
    const PaintAssetPair& paint = *_value.ifRight();
    return assetId(paint.first) == assetId(otherPaint->first) && assetId(paint.second) == assetId(otherPaint->second);
}

// Hashes just what `==` compares, with 0 or 1 in front to set a template apart from a paint.
std::int32_t SelectedPalettesKey::GetHashCode() const {
    if (const auto* templateRef = _value.ifLeft()) {
        return HashFields(0, *templateRef);
    }
    const PaintAssetPair& paint = *_value.ifRight();
    return HashFields(1, assetId(paint.first), assetId(paint.second));
}

std::string SelectedPalettesKey::ToString() const {
    if (const auto* templateRef = _value.ifLeft()) {
        return "SelectedPalettesKey(" + templateRef->addressStr() + ")";
    }
    const PaintAssetPair& paint = *_value.ifRight();
    return "SelectedPalettesKey(" + assetId(paint.first) + ", " + assetId(paint.second) + ")";
}

bool SameSelectable(const Option<SelectableItemDataPtr>& a, const Option<SelectableItemDataPtr>& b) {
    if (!a || !b) {
        return a.isSome() == b.isSome();
    }
    // The pointer test comes first and also covers two null pointers; `Equals` is reached only
    // when neither is null.
    return *a == *b || (*a && *b && (*a)->Equals(**b));
}

RoomEditorSelectionState::RoomEditorSelectionState(ExpandState expanded, Option<float> lastItemWasDroppedAtTime,
                                                   RoomEditorMode mode, PackSelectionPtr pack,
                                                   Option<SelectableItemDataPtr> selectedColorableThing,
                                                   Option<SelectedCategory> selectedCategory,
                                                   Option<SelectedAssetInScene> maybeSelectedAssetInScene)
    : expanded(expanded),
      lastItemWasDroppedAtTime(lastItemWasDroppedAtTime),
      mode(mode),
      pack(pack ? std::move(pack) : IPackSelection::AllAssets::instance()),
      selectedColorableThing(std::move(selectedColorableThing)),
      selectedCategory(std::move(selectedCategory)),
      maybeSelectedAssetInScene(std::move(maybeSelectedAssetInScene)) {}

// An outer none keeps a field, while `Some` of an inner none clears it: `Some(None)` for
// `selectedCategory` drops the category, and leaving it out keeps it. A null pack keeps the
// filter, so lifting it takes `AllAssets::instance()`.
SelectionStatePtr RoomEditorSelectionState::Copy(const Changes& changes) const {
    return std::make_shared<const RoomEditorSelectionState>(
        changes.expanded.GetOrElse(expanded), changes.lastItemWasDroppedAtTime.GetOrElse(lastItemWasDroppedAtTime),
        changes.mode.GetOrElse(mode), changes.pack ? changes.pack : pack,
        changes.selectedColorableThing.GetOrElse(selectedColorableThing),
        changes.selectedCategory.GetOrElse(selectedCategory),
        changes.maybeSelectedAssetInScene.GetOrElse(maybeSelectedAssetInScene));
}

SelectionStatePtr RoomEditorSelectionState::WithExpanded(ExpandState value) const {
    return Copy({.expanded = value});
}

// The outer `Some` makes even a none count as given, so passing none marks the state as dragging.
SelectionStatePtr RoomEditorSelectionState::WithLastItemWasDroppedAtTime(Option<float> value) const {
    return Copy({.lastItemWasDroppedAtTime = Some(value)});
}

SelectionStatePtr RoomEditorSelectionState::WithMode(RoomEditorMode value) const {
    return Copy({.mode = value});
}

SelectionStatePtr RoomEditorSelectionState::WithPack(PackSelectionPtr value) const {
    return Copy({.pack = std::move(value)});
}

SelectionStatePtr RoomEditorSelectionState::WithSelectedColorableThing(Option<SelectableItemDataPtr> value) const {
    return Copy({.selectedColorableThing = Some(std::move(value))});
}

SelectionStatePtr RoomEditorSelectionState::WithSelectedCategory(Option<SelectedCategory> value) const {
    return Copy({.selectedCategory = Some(std::move(value))});
}

SelectionStatePtr RoomEditorSelectionState::WithMaybeSelectedAssetInScene(Option<SelectedAssetInScene> value) const {
    return Copy({.maybeSelectedAssetInScene = Some(std::move(value))});
}

} // namespace dv::game
