/*
 * Works out which palette the colour row offers for the selected item and what a pick changes,
 * then lists the palette's entries as button data. `CreateMaybePaletteRx` follows the selection
 * and hands each kind of item to its own helper, which pairs a palette with an action that edits
 * the character inside one undo step. Results with the same palette and item count as equal, so
 * one action can outlive many changes of colour. For that reason the actions read the current
 * choices when they run, and `palettes` is a live value, not a snapshot.
 */
#include "game/character_editor/colour_bar.h"

#include "core/reactive/join_all.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "game/character_editor/history.h"
#include "game/characters/character.h"
#include "game/clothing/body_part.h"
#include "game/clothing/clothing_assets.h"
#include "game/clothing/clothing_support.h"
#include "game/figures/figure_runtime.h"
#include "game/figures/skin_assets.h"
#include "game/figures/skin_templates.h"

namespace dv::game {

std::string CharacterEditorPaletteData::ToString() const {
    return format("PaletteData(palettes: {}, palette: {}, itemId: {}, action: {})", palettes.value().size(),
                  assetNameOr(palette, "null"), itemId.ToString(), action ? "set" : "null");
}

// Leaving out the item id is sound, since equal values share a palette and so share a hash; the
// same palette under two items merely collides. 6749 is 0x1A5D in decimal, the result that a field
// hash of 0 would give.
std::int32_t CharacterEditorPaletteData::GetHashCode() const {
    return palette ? HashFields(palette) ^ 0x1A5D : 6749;
}

bool CharacterEditorPaletteData::operator==(const CharacterEditorPaletteData& other) const {
    return palette == other.palette && itemId == other.itemId;
}

namespace {

using Palettes = ITovoSpineAnimationSkinNonSerializeReference::Palettes;
using Action = CharacterEditorPaletteData::Action;

// A single entry leaves nothing to pick, so such a palette is passed over in the searches below,
// as is a null one.
bool hasChoice(const Handle<TovoAnimationColorsPalette>& palette) {
    return palette && palette->entriesCount() >= 2;
}

/// Records one edit of the character in the undo history around `change`.
void recorded(const CharacterEditorInstance& instance, const CharacterEditorColorEditing& editing,
              const std::function<void()>& change) {
    // The first record has to be taken before `change` runs, while the form data still describes
    // the old look. Callers test for a pick that changes nothing before they come here, if they
    // test at all.
    editing.history->RecordBeforeChange(instance.formData);
    change();
    editing.history->RecordAfterChange(instance.formData, *editing.character, None, *editing.templatesCache);
}

// The data and its action both sit behind shared pointers to const, so copies of the result share
// one action and cannot alter it.
MaybeCharacterEditorPaletteData made(RxVal<PaletteChoices> palettes, Handle<TovoAnimationColorsPalette> palette,
                                     CharacterEditorItemId itemId, Action action) {
    return Some(std::make_shared<const CharacterEditorPaletteData>(
        CharacterEditorPaletteData{std::move(palettes), std::move(palette), std::move(itemId),
                                   std::make_shared<const Action>(std::move(action))}));
}

// The palette is worked out again whenever the body part's skin changes. Own palettes are searched
// before shared ones, and the first with a choice ends the search, so duplicates in either list do
// no harm.
RxVal<MaybeCharacterEditorPaletteData> forSkin(const Handle<BodyPart>& bp, const SelectedItem& selected,
                                               const CharacterEditorInstance& instance,
                                               const CharacterEditorColorEditing& editing) {
    return bp->skin().Map([bp, blacklist = selected.sharedPaletteBlacklist, instance, editing](
                              const Handle<TovoSpineAnimationSkinAssetBase>& skin) -> MaybeCharacterEditorPaletteData {
        if (!skin) {
            return None;
        }
        Palettes own;
        skin->GetThisSlotColorPalettes_CanHaveDuplicates(own, *editing.templatesCache);
        for (const auto& palette : own) {
            if (!hasChoice(palette)) {
                continue;
            }
            return made(bp->palettes(), palette, CharacterEditorItemId(skin),
                        [bp, palette, instance, editing](const TovoAnimationColorsPaletteIndex& idx) {
                            // Read at the moment of the pick, because the choices may have changed
                            // since the action was made. Picking the colour already chosen returns
                            // before an undo step is recorded.
                            const PaletteChoices current = bp->palettes().value();
                            if (const auto* chosen = current.find(palette); chosen && *chosen == idx) {
                                return;
                            }
                            recorded(instance, editing, [&] {
                                // The whole set is copied and one entry replaced, so the skin's
                                // other palettes keep their colours when the skin is set again.
                                // The copy lives until `SetSkin` returns, which the pointer to it
                                // relies on.
                                PaletteChoices copyFrom = current;
                                copyFrom.set(palette, idx);
                                bp->SetSkin(bp->skin().value(), *editing.templatesCache,
                                            {.setupSharedPalettes = nullptr,
                                             .setupThisPalettes = true,
                                             .maybeThisPalettesToCopyFrom = &copyFrom,
                                             .maybeSharedPalettesToCopyFrom = nullptr,
                                             .overrideSamePalettes = false});
                            });
                        });
        }
        Palettes shared;
        skin->GetSharedColorPalettes_CanHaveDuplicates(shared, *editing.templatesCache);
        for (const auto& palette : shared) {
            // The blacklist applies to shared palettes alone; an own palette is offered even if it
            // is listed there.
            if (!hasChoice(palette) || std::ranges::find(blacklist, palette) != blacklist.end()) {
                continue;
            }
            // Shared choices belong to the whole figure, not to this body part, so both the live
            // value and the pick go through the character's shared palettes.
            return made(instance.activeSharedColorPalettes, palette, CharacterEditorItemId(skin),
                        [palette, instance, editing](const TovoAnimationColorsPaletteIndex& idx) {
                            auto& figure = editing.character->animationInit();
                            if (const auto* chosen = figure.activeSharedColorPalettes().find(palette);
                                chosen && *chosen == idx) {
                                return;
                            }
                            recorded(instance, editing, [&] { figure.SetSharedColorPalette(palette, idx); });
                        });
        }
        return None;
    });
}

/// The first clothing palette with a choice among the colours that are worn.
Option<Handle<TovoAnimationColorsPalette>> firstClothingPalette(const PaletteChoices& worn) {
    // When several palettes qualify, the iteration order of `worn` decides.
    for (const auto& [palette, idx] : worn) {
        if (hasChoice(palette) && palette->purpose() == TovoAnimationColorsPalette::Purpose::Clothing) {
            return Some(palette);
        }
    }
    return None;
}

RxVal<MaybeCharacterEditorPaletteData> forSimple(const ClothesEntrySimple& entry,
                                                 const CharacterEditorInstance& instance,
                                                 const CharacterEditorColorEditing& editing) {
    const Handle<ClothingSupport> cs = entry.entry;
    // Kept apart from the palette data so that the chosen mark can follow a recolouring. After a
    // pick the data compares equal to the old one and is not replaced, but this value still
    // changes. With nothing worn it is an empty set.
    const RxVal<PaletteChoices> palettes = cs->equippedClothingRx().Map(
        [](const Option<EquipState>& state) { return state ? state->thisSlotColorPalettes : PaletteChoices(); });
    // Capturing by value copies `entry`, `instance` and `editing`, which are references to the
    // caller's objects and may be gone when the mapping runs later.
    return cs->equippedClothingRx().Map([=](const Option<EquipState>& state) -> MaybeCharacterEditorPaletteData {
        if (!state) {
            return None;
        }
        const auto palette = firstClothingPalette(state->thisSlotColorPalettes);
        if (!palette) {
            return None;
        }
        return made(
            palettes, *palette, CharacterEditorItemId(entry.asset),
            [cs, palette = *palette, instance, editing](const TovoAnimationColorsPaletteIndex& idx) {
                // The garment may have been taken off since the action was made; then there is no
                // state to recolour and no undo step is made.
                const Option<EquipState> current = cs->equippedClothing();
                if (!current) {
                    return;
                }
                if (const auto* chosen = current->thisSlotColorPalettes.find(palette); chosen && *chosen == idx) {
                    return;
                }
                // Starting from the current choices keeps the garment's other palettes as they
                // are, and `WithPalettes` carries the rest of the equip state over.
                PaletteChoices choices = current->thisSlotColorPalettes;
                choices.set(palette, idx);
                recorded(instance, editing, [&] { cs->SetState(Some(current->WithPalettes(choices)), "char editor"); });
            });
    });
}

RxVal<MaybeCharacterEditorPaletteData> forMultiSlot(const ClothesEntryMultiSlot& entry,
                                                    const CharacterEditorInstance& instance,
                                                    const CharacterEditorColorEditing& editing) {
    std::vector<RxVal<Option<EquipState>>> slots;
    for (const auto& cs : entry.entries) {
        slots.push_back(cs->equippedClothingRx());
    }
    // Every slot dressed, or nothing: the later slot's choice of a palette wins.
    const RxVal<Option<PaletteChoices>> merged =
        JoinAll(slots).Map([](const std::vector<Option<EquipState>>& states) -> Option<PaletteChoices> {
            // Slots holding {A: 1} and {A: 2, B: 0} merge to {A: 2, B: 0}. One undressed slot
            // makes the whole result none, so a garment worn in part offers no colours.
            PaletteChoices all;
            for (const auto& state : states) {
                if (!state) {
                    return None;
                }
                for (const auto& [palette, idx] : state->thisSlotColorPalettes) {
                    all.set(palette, idx);
                }
            }
            return Some(all);
        });
    const RxVal<PaletteChoices> palettes =
        merged.Map([](const Option<PaletteChoices>& all) { return all ? *all : PaletteChoices(); });
    return merged.Map([=](const Option<PaletteChoices>& all) -> MaybeCharacterEditorPaletteData {
        if (!all) {
            return None;
        }
        const auto palette = firstClothingPalette(*all);
        if (!palette) {
            return None;
        }
        return made(palettes, *palette, CharacterEditorItemId(entry.asset),
                    [supports = entry.entries, palette = *palette, instance,
                     editing](const TovoAnimationColorsPaletteIndex& idx) {
                        // Even the entry that is chosen already makes an undo step here.
                        recorded(instance, editing, [&] {
                            // The loop runs inside a single record, so one undo takes back the
                            // colour in all the slots together. Each slot's choices are built from
                            // its own state, not from the merged set, which keeps differences
                            // between slots in their other palettes. A slot that has been
                            // undressed since is skipped.
                            for (const auto& cs : supports) {
                                if (const Option<EquipState> state = cs->equippedClothing()) {
                                    PaletteChoices choices = state->thisSlotColorPalettes;
                                    choices.set(palette, idx);
                                    cs->SetState(Some(state->WithPalettes(choices)), "clothing editor");
                                }
                            }
                        });
                    });
    });
}

// Compares the data behind the pointers, since a recomputed value has a new address even when
// nothing relevant changed. Two nones are equal, and a none never equals a value.
struct SamePaletteData {
    bool operator()(const MaybeCharacterEditorPaletteData& a, const MaybeCharacterEditorPaletteData& b) const {
        return a && b ? **a == **b : a.isSome() == b.isSome();
    }
};

} // namespace

RxVal<MaybeCharacterEditorPaletteData> CreateMaybePaletteRx(const RxVal<Option<SelectedItem>>& selectedItemRx,
                                                            const CharacterEditorInstance& instance,
                                                            const CharacterEditorColorEditing& editing) {
    // Each new selection replaces the followed palette with that of the new item. `instance` and
    // `editing` are captured by value because the result outlives this call; the history in
    // `editing` is a plain pointer, so it has to outlive the result.
    const auto inner = selectedItemRx.FlatMap([instance, editing](const Option<SelectedItem>& selected) {
        if (!selected) {
            return RxVal<MaybeCharacterEditorPaletteData>();
        }
        const SelectedItemUnion& item = selected->union_;
        switch (item.itemCase()) {
        case SelectedItemUnion::Case::Skin:
            // The skin helper also takes the selection itself, for the shared palette blacklist
            // that it carries.
            return forSkin(*item.AsSkin(), *selected, instance, editing);
        case SelectedItemUnion::Case::Simple:
            return forSimple(*item.AsSimple(), instance, editing);
        case SelectedItemUnion::Case::MultiSlot:
            return forMultiSlot(*item.AsMultiSlot(), instance, editing);
        case SelectedItemUnion::Case::Voice:
            return RxVal<MaybeCharacterEditorPaletteData>();
        }
        // The switch has no default, so this is reached only by a case value outside those listed
        // above.
        throw UnmatchedCase(item.itemCase());
    });
    // A fresh value for the same palette and item is no change, so the first action stays.
    return RxVal<MaybeCharacterEditorPaletteData>::FromSource(
        inner.value(), [inner] { return Some(inner.value()); },
        [inner](const Sink<MaybeCharacterEditorPaletteData>& push, const ITracker& connection) {
            inner.Subscribe(connection, [push](const MaybeCharacterEditorPaletteData& value) { push(value); });
        },
        SamePaletteData());
}

// The colour row

std::string CharacterEditorColorEntryData::ToString() const {
    return format("ColorEntryData(indexInList: {}, e: {}, idx: {}, pal: {})", indexInList, e ? "set" : "null",
                  idx.ToString(), assetNameOr(pal, "null"));
}

std::vector<CharacterEditorColorEntryData> ColorEntriesOf(const MaybeCharacterEditorPaletteData& paletteData) {
    std::vector<CharacterEditorColorEntryData> entries;
    if (!paletteData || !(*paletteData)->palette) {
        return entries;
    }
    const Handle<TovoAnimationColorsPalette>& pal = (*paletteData)->palette;
    // Counts the entries as they are listed, so the third one gets position 2 whatever its palette
    // index is.
    int position = 0;
    for (const auto& [idx, entry] : pal->entriesPairsInSerializedOrder_slow()) {
        entries.push_back({position++, entry, idx, pal});
    }
    return entries;
}

Option<int> ChosenColorEntryPosition(const std::vector<CharacterEditorColorEntryData>& entries,
                                     const Option<TovoAnimationColorsPaletteIndex>& current) {
    if (!current) {
        return None;
    }
    for (const auto& entry : entries) {
        if (entry.idx == *current) {
            // The stored position is returned, not the place in `entries`, so the answer still
            // refers to the palette's order if the caller passes a filtered list. Should two
            // entries share an index, the first wins.
            return Some(entry.indexInList);
        }
    }
    return None;
}

Rect ColorButtonSpriteRect(Vector2 textureSize) {
    // Each side is capped by itself, with no scaling: 512 by 128 gives 256 by 128, and a texture
    // smaller than the cap is shown whole.
    return Rect{0, 0, std::min(textureSize.x, 256.f), std::min(textureSize.y, 256.f)};
}

Option<Rect> ColorButtonSpriteRect(const TovoAnimationColorsPalette& pal, const TovoAnimationColorsPaletteIndex& idx) {
    static constexpr PropertyId WORLD_SPACE_TEXTURE("_WorldSpaceTexture");
    const Option<Handle<Material>> material = pal.GetMaterialOverride(idx);
    // The option can be set and still hold a null handle, so both are tested before the material
    // is used. The property is checked before its texture is asked for.
    if (!material || !*material || !(*material)->hasProperty(WORLD_SPACE_TEXTURE)) {
        return None;
    }
    const Handle<Texture> texture = (*material)->texture(WORLD_SPACE_TEXTURE);
    if (!texture) {
        return None;
    }
    return Some(ColorButtonSpriteRect(Vector2(float(texture->width()), float(texture->height()))));
}

} // namespace dv::game
