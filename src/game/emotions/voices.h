/*
 * Holds a character's voice as an asset: a table from kind of utterance to sounds, with the icons,
 * label and order for showing it in the interface. PlayVoiceEntry asks GetSound for a kind and
 * plays one of the sounds at random.
 */
#pragma once

#include "core/collections/serializable_dictionary.h"
#include "core/types/type_fwd.h"
#include "engine/assets/asset.h"
#include "game/emotions/forward.h"
#include "game/forward.h"
#include "services/bundles/addresses.h"

#include <span>

namespace dv::game {

/// A character's voice: the sounds to pick from, for each kind of utterance. Saves name it by its address.
class SpineCharacterVoicesAsset final : public Asset {
public:
    // The numbers are explicit and have gaps (8, 10, 11, 13 and 14 are unused), so a kind can be
    // added or moved in the list without changing the value of another.
    enum class SoundType {
        Positive = 1,
        Negative = 2,
        Eat = 3,
        Drink = 4,
        Open = 5,
        Sneeze = 6,
        Surprise = 7,
        TalkBackground = 9,
        BreathingBackground = 12,
        CharacterEditorTesting = 15,
    };

    static void describe(TypeBuilder<SpineCharacterVoicesAsset>& type);

    BundleAssetRef<SpineCharacterVoicesAsset> assetId() const {
        return BundleAssetRef<SpineCharacterVoicesAsset>(address());
    }
    /// Empty for a kind that it has no sounds of.
    std::span<const Handle<AudioContainer>> GetSound(SoundType type) const;

    const Handle<Sprite>& iconInUI() const { return _iconInUI; }
    const Handle<Sprite>& iconInUISelected() const { return _iconInUISelected; }
    const Handle<Sprite>& iconOverlay() const { return _iconOverlay; }
    const std::string& labelInUI() const { return _labelInUI; }
    bool hideInCharacterEditor() const { return _hideInCharacterEditor; }
    int orderInCharacterEditor() const { return _orderInCharacterEditor; }
    // Changes this asset object itself, so everyone who holds a handle to it sees the new value.
    void setHideInCharacterEditor(bool hide) { _hideInCharacterEditor = hide; }
    void setOrderInCharacterEditor(int order) { _orderInCharacterEditor = order; }

private:
    Handle<Sprite> _iconInUI;
    Handle<Sprite> _iconInUISelected;
    Handle<Sprite> _iconOverlay;
    std::string _labelInUI;
    bool _hideInCharacterEditor = false;
    int _orderInCharacterEditor = 0;
    // GetSound hands out views of these vectors, not copies.
    SerializableDictionary<SoundType, std::vector<Handle<AudioContainer>>> _sounds;
};

} // namespace dv::game
