#pragma once

// What the open room editor has selected, and the player's actions that change it. A state never changes: each event
// makes a new one, and two states are the same only when they are the same object.

#include "core/values/either.h"
#include "game/objects/references.h"
#include "game/room_editor/room_editor_state.h"
#include "game/states/room_editor_modes.h"

#include <memory>

namespace dv::game {

class PaintableUsingSpinePaletteAsset;
class PaintableUsingSpinePaletteAssets;
class RoomEditorCategoryUIInit;
class RoomEditorPack;
class RoomEditorSubCategoryData;

/// The catalogue panel: open, or folded for good or until the next drop.
enum class ExpandState : std::int32_t { CollapsedManual = 0, Expanded = 1, CollapsedAutoExpandLater = 2 };

/// How a category came to be chosen. There is no 2.
enum class OnCategoryClickType : std::int32_t {
    CategoryClick = 0,
    SubCategoryClick = 1,
    SavedState = 3,
    FirstTimeOpen = 4
};

/// The pack that filters the catalogue.
class IPackSelection {
public:
    virtual ~IPackSelection() = default;

    class AllAssets;
    class Pack;
    class UserIsChoosingPack;
};

using PackSelectionPtr = std::shared_ptr<const IPackSelection>;

/// No filter.
class IPackSelection::AllAssets final : public IPackSelection {
public:
    static const std::shared_ptr<const AllAssets>& instance();
};

class IPackSelection::Pack final : public IPackSelection {
public:
    explicit Pack(Handle<RoomEditorPack> pack) : pack(std::move(pack)) {}

    const Handle<RoomEditorPack> pack;
};

/// The packs menu is open. It remembers the filter from before, none for all items.
class IPackSelection::UserIsChoosingPack final : public IPackSelection {
public:
    explicit UserIsChoosingPack(Option<Handle<RoomEditorPack>> previousPack) : previousPack(std::move(previousPack)) {}

    const Option<Handle<RoomEditorPack>> previousPack;
};

/// A wall's or floor's paint: the set of paints that a surface is painted from, and the paint on it.
using PaintAssetPair = std::pair<Handle<PaintableUsingSpinePaletteAssets>, Handle<PaintableUsingSpinePaletteAsset>>;

/// Whose colours the editor remembers: a template's, or a wall's or floor's paint.
class SelectedPalettesKey {
public:
    using Value = Either<InteractableObjectHolderBundleAssetRef, PaintAssetPair>;

    SelectedPalettesKey() = default;
    explicit SelectedPalettesKey(InteractableObjectHolderBundleAssetRef templateRef)
        : _value(Value::Left(std::move(templateRef))) {}
    explicit SelectedPalettesKey(PaintAssetPair paint) : _value(Value::Right(std::move(paint))) {}

    const Either<InteractableObjectHolderBundleAssetRef, PaintAssetPair>& value() const { return _value; }

    /// Templates by their address, paints and their sets by their asset ids.
    bool operator==(const SelectedPalettesKey& other) const;
    std::int32_t GetHashCode() const;
    std::string ToString() const;

private:
    Either<InteractableObjectHolderBundleAssetRef, PaintAssetPair> _value;
};

/// Something whose colours the colour bar shows and changes.
class ISelectableItemData {
public:
    virtual ~ISelectableItemData() = default;

    virtual bool showColorPaletteOnTopOfItemOnly() const = 0;
    virtual SelectedPalettesKey selectedPalettesKey() const = 0;
    /// By the rule of each kind.
    virtual bool Equals(const ISelectableItemData& other) const = 0;
    virtual std::int32_t GetHashCode() const = 0;
};

using SelectableItemDataPtr = std::shared_ptr<const ISelectableItemData>;

/// Equal by the rule of their kind, and both none or both there.
bool SameSelectable(const Option<SelectableItemDataPtr>& a, const Option<SelectableItemDataPtr>& b);

/// A category panel and the sub-category whose page the catalogue shows, both by identity.
using SelectedCategory = std::pair<Handle<RoomEditorCategoryUIInit>, Handle<RoomEditorSubCategoryData>>;
/// A placed object, with the part of it that a touch hit, when it hit one.
using SelectedAssetInScene = std::pair<Handle<InteractableObjectBaseInit>, Option<Handle<TriggerForwarder>>>;

/// Something that the player did in the open editor.
class IStateEvent {
public:
    virtual ~IStateEvent() = default;

    class ClickedOnCategory;
    class ClickedOnItem;
    class ClickedOnPackItem;
    class ClickedOnPacksButton;
    class HasPickedUpItem;
    class HasDroppedAllItems;
    class ObjectGotDestroyed;
    class MovedOutsideOfItemLayoutDraggedItem;
    class ClickOnExpandButton;
    class TimeoutExpandButton;
};

using StateEventPtr = std::shared_ptr<const IStateEvent>;

/// A case without fields, of which there is one.
template <class Self>
class SharedStateEvent : public IStateEvent {
public:
    static const std::shared_ptr<const Self>& instance() {
        static const std::shared_ptr<const Self> shared(new Self());
        return shared;
    }
};

class IStateEvent::ClickedOnCategory final : public IStateEvent {
public:
    ClickedOnCategory(Handle<RoomEditorCategoryUIInit> category, Handle<RoomEditorSubCategoryData> subCategory,
                      OnCategoryClickType type)
        : category(std::move(category)), subCategory(std::move(subCategory)), type(type) {}

    const Handle<RoomEditorCategoryUIInit> category;
    const Handle<RoomEditorSubCategoryData> subCategory;
    const OnCategoryClickType type;
};

class IStateEvent::ClickedOnItem final : public IStateEvent {
public:
    ClickedOnItem(Handle<InteractableObjectBaseInit> item, Option<Handle<TriggerForwarder>> triggerForwarder)
        : item(std::move(item)), triggerForwarder(std::move(triggerForwarder)) {}

    const Handle<InteractableObjectBaseInit> item;
    const Option<Handle<TriggerForwarder>> triggerForwarder;
};

/// A pack, or none for all items.
class IStateEvent::ClickedOnPackItem final : public IStateEvent {
public:
    explicit ClickedOnPackItem(Option<Handle<RoomEditorPack>> pack) : pack(std::move(pack)) {}

    const Option<Handle<RoomEditorPack>> pack;
};

class IStateEvent::ClickedOnPacksButton final : public SharedStateEvent<ClickedOnPacksButton> {};

/// The first of what the player now holds.
class IStateEvent::HasPickedUpItem final : public IStateEvent {
public:
    explicit HasPickedUpItem(Handle<InteractableObjectBaseInit> item) : item(std::move(item)) {}

    const Handle<InteractableObjectBaseInit> item;
};

class IStateEvent::HasDroppedAllItems final : public SharedStateEvent<HasDroppedAllItems> {};

/// About to be destroyed.
class IStateEvent::ObjectGotDestroyed final : public IStateEvent {
public:
    explicit ObjectGotDestroyed(Handle<InteractableObjectBaseInit> item) : item(std::move(item)) {}

    const Handle<InteractableObjectBaseInit> item;
};

class IStateEvent::MovedOutsideOfItemLayoutDraggedItem final
    : public SharedStateEvent<MovedOutsideOfItemLayoutDraggedItem> {};
class IStateEvent::ClickOnExpandButton final : public SharedStateEvent<ClickOnExpandButton> {};
class IStateEvent::TimeoutExpandButton final : public SharedStateEvent<TimeoutExpandButton> {};

/// Everything that the open editor has selected.
class RoomEditorSelectionState final {
public:
    RoomEditorSelectionState(ExpandState expanded, Option<float> lastItemWasDroppedAtTime, RoomEditorMode mode,
                             PackSelectionPtr pack, Option<SelectableItemDataPtr> selectedColorableThing,
                             Option<SelectedCategory> selectedCategory,
                             Option<SelectedAssetInScene> maybeSelectedAssetInScene);

    const ExpandState expanded;
    /// Game time of the last drop; none while something is dragged.
    const Option<float> lastItemWasDroppedAtTime;
    const RoomEditorMode mode;
    /// Never null.
    const PackSelectionPtr pack;
    const Option<SelectableItemDataPtr> selectedColorableThing;
    const Option<SelectedCategory> selectedCategory;
    const Option<SelectedAssetInScene> maybeSelectedAssetInScene;

    bool isDraggingSomething() const { return !lastItemWasDroppedAtTime; }

    using Ptr = std::shared_ptr<const RoomEditorSelectionState>;

    Ptr WithExpanded(ExpandState value) const;
    Ptr WithLastItemWasDroppedAtTime(Option<float> value) const;
    Ptr WithMode(RoomEditorMode value) const;
    Ptr WithPack(PackSelectionPtr value) const;
    Ptr WithSelectedColorableThing(Option<SelectableItemDataPtr> value) const;
    Ptr WithSelectedCategory(Option<SelectedCategory> value) const;
    Ptr WithMaybeSelectedAssetInScene(Option<SelectedAssetInScene> value) const;

    /// Each field that is not given keeps its value; so does a null pack.
    struct Changes {
        Option<ExpandState> expanded;
        Option<Option<float>> lastItemWasDroppedAtTime;
        Option<RoomEditorMode> mode;
        PackSelectionPtr pack;
        Option<Option<SelectableItemDataPtr>> selectedColorableThing;
        Option<Option<SelectedCategory>> selectedCategory;
        Option<Option<SelectedAssetInScene>> maybeSelectedAssetInScene;
    };
    Ptr Copy(const Changes& changes = {}) const;
};

using SelectionStatePtr = RoomEditorSelectionState::Ptr;

} // namespace dv::game

template <>
struct std::hash<dv::game::SelectedPalettesKey> {
    std::size_t operator()(const dv::game::SelectedPalettesKey& key) const {
        return static_cast<std::size_t>(key.GetHashCode());
    }
};
