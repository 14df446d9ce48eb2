/*
 * Gives the take-off choices their names and their equality. Names are built from the worn item
 * and its slots, once, in the constructors, as name() returns a reference to the stored string.
 */
#include "game/emotions/take_off_emotions.h"

#include "core/collections/sequences.h"
#include "core/text/strings.h"
#include "core/types/enum_names.h"
#include "game/figures/asset_identity.h"

namespace dv::game {

std::string TakeOffGroup::ToString() const {
    return MkStr(ToVector(groups, [](const AnyHandle& group) { return assetNameOr(group, "???"); }), ", ");
}

std::string AllSupportedIconGroupsDorDeEquippingClothing::ToString() const {
    // A garment called cap on a group called head reads "SingleSpineAsset(itemData: cap, group:
    // head)".
    return format("{}({}: {}, group: {})", enumName(group.kind),
                  group.kind == TakeOffGroup::Kind::SingleSpineAsset ? "itemData" : "item", assetNameOr(item, "???"),
                  group);
}

// The name is formatted from this->item because the parameter has been moved from by then; item
// must stay declared before _name.
TovoSpineCharacterTakeOffClothingEmotion::TovoSpineCharacterTakeOffClothingEmotion(
    AllSupportedIconGroupsDorDeEquippingClothing item, Handle<ClothingSupport> cs, EquipState equipState)
    : item(std::move(item)), cs(cs), equipState(std::move(equipState)), _name(format("Take off {}", this->item)) {}

// Equal emotions share cs, the one field GetHashCode uses, so their hashes agree.
bool TovoSpineCharacterTakeOffClothingEmotion::Equals(const ITovoSpineCharacterEmotion& other) const {
    const auto* same = dynamic_cast<const TovoSpineCharacterTakeOffClothingEmotion*>(&other);
    return same && item == same->item && cs == same->cs && equipState == same->equipState;
}

// Here _emotions is counted after the move, so it too must stay declared before _name.
TovoSpineCharacterTakeOffClothingEmotionSet::TovoSpineCharacterTakeOffClothingEmotionSet(
    std::vector<Owned<Emotion>> emotions, Handle<Sprite> icon, IconSource iconSource)
    : iconSource(std::move(iconSource)),
      _emotions(std::move(emotions)),
      _icon(icon),
      _name(format("Take off clothing emotions set ({})", _emotions.size())) {}

bool TovoSpineCharacterTakeOffClothingEmotionSet::Equals(const ITovoSpineCharacterEmotionSet& other) const {
    const auto* same = dynamic_cast<const TovoSpineCharacterTakeOffClothingEmotionSet*>(&other);
    // Neither the icon nor iconSource is compared.
    return same && hasSameEmotionsAs(*same);
}

} // namespace dv::game
