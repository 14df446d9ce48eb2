#pragma once

// The colours that the editor offers for the selected item, and the row of colour buttons that shows them.

#include "core/math/rect.h"
#include "game/character_editor/editing_data.h"
#include "game/character_editor/item_id.h"

namespace dv::game {

/// The palette whose entries the colour row shows, for one item, and what a pick does.
class CharacterEditorPaletteData {
public:
    using Action = std::function<void(const TovoAnimationColorsPaletteIndex& idx)>;

    /// The current choices, which say which entry of `palette` is chosen.
    RxVal<PaletteChoices> palettes;
    Handle<TovoAnimationColorsPalette> palette;
    /// The skin, garment or multi-slot garment that the palette belongs to.
    CharacterEditorItemId itemId;
    /// Reads the character as it is at the moment of the pick.
    std::shared_ptr<const Action> action;

    std::string ToString() const;
    std::int32_t GetHashCode() const;
    /// By palette and item only: a fresh one for the same palette and item leaves the row, and its action, in place.
    bool operator==(const CharacterEditorPaletteData& other) const;
};

using MaybeCharacterEditorPaletteData = Option<std::shared_ptr<const CharacterEditorPaletteData>>;

/// Where a pick of a colour goes in the undo history.
struct CharacterEditorColorEditing {
    CharacterEditorHistory* history = nullptr;
    Handle<SpineCharacter> character;
    Handle<ITemplatesCache> templatesCache;
};

/// The palette of the selected item that has a real choice, none for a voice or while nothing is selected. A skin
/// offers its first own palette of two entries or more, else its first such shared one that the item's group does not
/// hide; a garment its first such clothing palette among the colours that it wears.
RxVal<MaybeCharacterEditorPaletteData> CreateMaybePaletteRx(const RxVal<Option<SelectedItem>>& selectedItemRx,
                                                            const CharacterEditorInstance& instance,
                                                            const CharacterEditorColorEditing& editing);

/// One button of the colour row.
struct CharacterEditorColorEntryData {
    /// Its place in the palette, from 0: the palette's own entries, then the inherited ones.
    int indexInList = 0;
    const ColorEntry* e = nullptr;
    TovoAnimationColorsPaletteIndex idx;
    Handle<TovoAnimationColorsPalette> pal;

    std::string ToString() const;
    bool operator==(const CharacterEditorColorEntryData&) const = default;
};

/// Every entry of the palette, in its serialized order; none without palette data.
std::vector<CharacterEditorColorEntryData> ColorEntriesOf(const MaybeCharacterEditorPaletteData& paletteData);

/// The bar that holds the row shows only when there is something to choose between.
inline bool ColorBarShown(std::size_t entriesCount) {
    return entriesCount > 1;
}

/// The position of the entry that is chosen now, among `entries`; none when nothing or something else is chosen.
Option<int> ChosenColorEntryPosition(const std::vector<CharacterEditorColorEntryData>& entries,
                                     const Option<TovoAnimationColorsPaletteIndex>& current);

/// The part of an entry's own texture that its button shows: from the corner, at most 256 pixels either way. None
/// when the entry has no custom material holding a "_WorldSpaceTexture".
Option<Rect> ColorButtonSpriteRect(const TovoAnimationColorsPalette& pal, const TovoAnimationColorsPaletteIndex& idx);
Rect ColorButtonSpriteRect(Vector2 textureSize);

} // namespace dv::game
