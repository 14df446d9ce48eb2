/*
 * Carries a body part's look between the live part, a resolved record that holds assets, and a
 * saved record that holds only addresses, ids and numbers. Saving goes from
 * BodyPartSaveDataResolved::of through ToSaveData to toJson; loading goes from read through
 * Resolve to applyTo. Resolve is where saved text meets the assets of the current build: what
 * cannot be found is replaced or dropped, so that one lost asset does not cost the rest of the
 * part. The short JSON keys are shared by each read and toJson pair and must change together.
 */
#include "game/characters/body_part_save_data.h"

#include "core/collections/random_choice.h"
#include "core/text/strings.h"
#include "game/characters/body_part_supports.h"
#include "game/clothing/body_part.h"
#include "game/clothing/clothing_assets.h"
#include "game/objects/interactable_object.h"
#include "game/saving/record_json.h"
#include "services/bundles/bundle_cache.h"

namespace dv::game {

namespace {

// Reduces a holder to the ids of what it holds. No holder stays None, so it does not equal a
// holder with an empty list.
Option<std::vector<IObjectId>> idsOf(const Option<SnapperHolderSaveData>& record) {
    return record.Map([](const SnapperHolderSaveData& holder) { return holder.snapperSnappers; });
}

// The order of the entries does not matter. Equal sizes and a match in b for each entry of a are
// enough, because a palette occurs once in each map.
bool sameChoices(const PaletteChoices& a, const PaletteChoices& b) {
    return a.size() == b.size() && std::ranges::all_of(a, [&](const auto& choice) {
               const auto* other = b.find(choice.first);
               return other && *other == choice.second;
           });
}

} // namespace

Json toJson(const TextMap& map) {
    Json json = Json::object();
    for (const auto& [key, value] : map) {
        json[key] = value;
    }
    return json;
}

TextMap readTextMap(const Json& obj, std::string_view key) {
    TextMap map;
    for (auto& [name, text] : readMapOrLose(obj, key, "A character's map", [](const Json& value) {
             // A null value keeps its key and gets an empty text, instead of being read as a
             // string.
             return value.isNull() ? std::string() : value.asString();
         })) {
        map.set(name, std::move(text));
    }
    return map;
}

// The reverse of resolvePalettes. It follows each palette handle, so the choices must not contain
// a null palette.
TextMap toTexts(const PaletteChoices& choices) {
    TextMap texts;
    texts.reserve(choices.size());
    for (const auto& [palette, index] : choices) {
        texts.set(palette->address(), index.paletteId());
    }
    return texts;
}

// A saved pair ends in one of three ways: palette and entry found, and the choice is kept; palette
// missing, and the pair is reported and left out; entry missing, and it is reported and replaced
// from the same palette. The callers pass the reports in because each words them for its own
// garment or character.
PaletteChoices CharacterResolveArgs::resolvePalettes(
    const TextMap& saved, const std::function<void(const std::string&)>& onMissingPalette,
    const std::function<void(const std::string&, const std::string&)>& onMissingEntry) const {
    PaletteChoices choices;
    for (const auto& [address, id] : saved) {
        const auto palette = bundlesCache.LoadDataAsset<TovoAnimationColorsPalette>({address}, false, false);
        const TovoAnimationColorsPaletteIndex index(id);
        if (!palette) {
            onMissingPalette(address);
        } else if (palette->Get(index)) {
            choices.set(palette, index);
        } else {
            onMissingEntry(address, id);
            // Stored like a found choice, so later steps see a palette with an entry and need no
            // special case.
            choices.set(palette, palette->randomEntryOrDefaultIdx());
        }
    }
    return choices;
}

// The state must have a garment, as its address is read without a test.
ClothingSaveData ClothingSaveData::of(const EquipState& state) {
    return {state.clothingAsset->address(), state.equippedSkinAssetIdx, state.palettesForSaving()};
}

ClothingSaveData ClothingSaveData::read(const Json& obj) {
    // A damaged garment or skin number reads as a missing one: the resolution then finds no such garment, and the body
    // part wears none, as for a garment that the build no longer has.
    const Json* index = optionalMember(obj, "i");
    // An absent "i" gives 0 directly, and readOrLose, with the same fallback, is used only when
    // the member is there. That keeps the lambda from following a null pointer.
    return {textOrLost(obj, "s", "A garment's"),
            index ? readOrLose("A garment's \"i\"", 0, [index] { return index->asInt(); }) : 0, readTextMap(obj, "p2")};
}

Json ClothingSaveData::toJson() const {
    // The game:: prefix is needed: inside this class the plain name finds the member function,
    // which hides the free one that takes a map.
    return Json::object({{"s", equippedSkin}, {"i", equippedSkinIndex}, {"p2", game::toJson(palettes)}});
}

// None means that the part wears nothing. No other garment is chosen in place of one that is lost
// or has no such skin number.
Option<EquipState> ClothingSaveData::Resolve(const std::string& bodyPartTag, const CharacterResolveArgs& args) const {
    const auto asset = args.bundlesCache.LoadDataAsset<ClothingLibraryAssetSpineBase>({equippedSkin}, false, false);
    if (!asset) {
        args.repaired(format("Clothing skin `{}` for `{}` not found!", equippedSkin, bodyPartTag));
        return None;
    }
    // A set is only ever worn as its pieces.
    if (asset.as<ClothingLibrarySpineComboAsset>() || !asset->GetSkinAsset(equippedSkinIndex)) {
        args.repaired(format("Clothing skin `{}` for `{}` doesn't have skin with index `{}`!", equippedSkin,
                             bodyPartTag, equippedSkinIndex));
        return None;
    }
    const PaletteChoices saved = args.resolvePalettes(
        palettes,
        [&](const std::string& palette) {
            args.repaired(format("Palette `{}` for `{}` not found!", palette, bodyPartTag));
        },
        [&](const std::string& palette, const std::string& id) {
            args.repaired(
                format("Palette `{}` for `{}` doesn't have palette with index `{}`!", palette, bodyPartTag, id));
        });
    // Gathered from the garment as it is in this build, since its palettes may differ from those
    // that were saved with it.
    Palettes needed;
    asset->AllPalettes_canHaveDuplicates(needed, args.templatesCache);
    return EquipState{asset, choosePalettes(needed, saved), equippedSkinIndex};
}

BodyPartSaveData BodyPartSaveData::read(const Json& obj) {
    // Each member that cannot be read reads as a missing one, which the resolution repairs as it does a skin, a
    // palette or a garment that the build no longer has.
    BodyPartSaveData record;
    record.skin = textOrLost(obj, "s", "A body part's");
    // An absent map stays None, and Resolve then treats it like an empty one.
    if (optionalMember(obj, "p2")) {
        record.palettes = readTextMap(obj, "p2");
    }
    // Presence matters here: Resolve picks a random state for a part without this record, but
    // leaves the part bare when the record is there and its garment cannot be used.
    if (const Json* clothing = optionalMember(obj, "c")) {
        record.clothing = ClothingSaveData::read(*clothing);
    }
    if (const Json* holder = optionalMember(obj, "h")) {
        record.snappingHolder = SnapperHolderSaveData::ReadFromJObject(*holder);
    }
    return record;
}

Json BodyPartSaveData::toJson() const {
    Json json = Json::object({{"s", skin}});
    if (palettes) {
        json["p2"] = game::toJson(*palettes);
    }
    if (clothing) {
        json["c"] = clothing->toJson();
    }
    if (snappingHolder) {
        // The converter is given a shared object, so the holder is copied for it and this record
        // keeps its own.
        json["h"] = SerializedInteractableConverter::WriteJson(makeShared<SnapperHolderSaveData>(*snappingHolder));
    }
    return json;
}

BodyPartSaveDataResolved BodyPartSaveData::Resolve(const BodyPart& bodyPart, const CharacterResolveArgs& args) const {
    Resolved resolved;
    resolved.skin = args.bundlesCache.LoadDataAsset<TovoSpineAnimationSkinAssetBase>({skin}, false, false);
    if (!resolved.skin) {
        // A lost skin is replaced by a random one of the part's defaults. If the part has no
        // defaults, the skin stays null and the palettes below stay empty.
        resolved.skin = RandomItemSafe(bodyPart.defaultSkins()).GetOrElse({});
    }

    // Put together only when a report needs it. The character's id may be absent, and its place
    // before the slash is then left blank.
    const auto place = [&] {
        return format("{}/{}", args.characterIdForDebug ? args.characterIdForDebug->ToString() : "", bodyPart.name());
    };
    // Resolved even if the skin was replaced, so saved colours are still offered to the new skin.
    const PaletteChoices saved = args.resolvePalettes(
        palettes.GetOrElse({}),
        [&](const std::string& palette) {
            args.repaired(format("Palette `{}` for Character `{}` not found!", palette, place()));
        },
        [&](const std::string& palette, const std::string& id) {
            args.repaired(
                format("Palette `{}` index `{}` for Character `{}` not found! Setting random.", palette, id, place()));
        });
    if (resolved.skin) {
        resolved.palettes = choosePalettes(thisSlotPalettesOf(*resolved.skin, args.templatesCache), saved);
    }

    if (const auto& support = bodyPart.clothing()) {
        resolved.clothingData =
            clothing ? clothing->Resolve(bodyPart.name(), args) : support->GetRandomState(args.templatesCache);
    }
    // A saved holder is dropped if the part, as it is now, has none to put it in.
    if (bodyPart.snapperHolder()) {
        resolved.snappingHolderData = snappingHolder;
    }
    return resolved;
}

BodyPartSaveDataResolved BodyPartSaveDataResolved::of(const BodyPart& bodyPart, bool saveSnapperHolder) {
    BodyPartSaveDataResolved record;
    record.skin = bodyPart.skin().value();
    record.palettes = bodyPart.palettes().value();
    // Without saveSnapperHolder the record describes the look alone, and the held objects are not
    // saved.
    if (saveSnapperHolder && bodyPart.snapperHolder()) {
        record.snappingHolderData = bodyPart.snapperHolder()->snapperHolder().CreateSaveData2();
    }
    if (bodyPart.clothing()) {
        record.clothingData = bodyPart.clothing()->equippedClothing();
    }
    return record;
}

BodyPartSaveData BodyPartSaveDataResolved::ToSaveData() const {
    // The skin may be null and is tested before its address is read. Empty palettes become None,
    // which keeps "p2" out of the JSON.
    return {skin ? skin->address() : "", palettes.empty() ? None : Some(toTexts(palettes)),
            clothingData.Map(&ClothingSaveData::of), snappingHolderData};
}

void BodyPartSaveDataResolved::applyTo(BodyPart& bodyPart, const SaveDataArgsForGameplay* gameplayArgs) const {
    bodyPart.SetStateFromSave(skin, palettes);
    if (bodyPart.clothing()) {
        // Passed on even when it is None, so that the part is also told when it should wear
        // nothing.
        bodyPart.clothing()->SetStateFromSave(clothingData);
    }
    // Held objects are restored only with gameplay arguments; a caller that passes null gets the
    // look alone. The name joins object id and part, so id 12 and a part called hand give
    // "Character-12-hand".
    if (bodyPart.snapperHolder() && gameplayArgs && snappingHolderData) {
        snappingHolderData->SetStateFromSave(bodyPart.snapperHolder()->snapperHolder(),
                                             format("Character-{}-{}", gameplayArgs->init.objectId(), bodyPart.name()),
                                             *gameplayArgs);
    }
}

std::string BodyPartSaveDataResolved::ToString() const {
    // The palettes go through the saved form, so the text shows their addresses and ids.
    return format("Resolved(skin: {}, palettes: {}, snappingHolderData: {}, clothingData: {})", skin,
                  game::toJson(toTexts(palettes)), snappingHolderData, clothingData);
}

// Holders are compared only by the ids they hold, so a change within a held object's own data does
// not make two records differ.
bool BodyPartSaveDataResolved::operator==(const BodyPartSaveDataResolved& other) const {
    return skin == other.skin && sameChoices(palettes, other.palettes) &&
           idsOf(snappingHolderData) == idsOf(other.snappingHolderData) && clothingData == other.clothingData;
}

} // namespace dv::game
