/*
 * Describes a voice asset's fields to the type system and looks up its sounds by kind.
 */
#include "game/emotions/voices.h"

#include "core/types/type_builder.h"
#include "engine/render/sprite.h"
#include "game/audio/audio_container.h"

namespace dv::game {

void SpineCharacterVoicesAsset::describe(TypeBuilder<SpineCharacterVoicesAsset>& type) {
    using Self = SpineCharacterVoicesAsset;
    type.field("_iconInUI", &Self::_iconInUI);
    type.field("_iconInUISelected", &Self::_iconInUISelected);
    type.field("_iconOverlay", &Self::_iconOverlay);
    type.field("_labelInUI", &Self::_labelInUI);
    type.field("_hideInCharacterEditor", &Self::_hideInCharacterEditor);
    type.field("_orderInCharacterEditor", &Self::_orderInCharacterEditor);
    type.field("_sounds", &Self::_sounds);
}

std::span<const Handle<AudioContainer>> SpineCharacterVoicesAsset::GetSound(SoundType type) const {
    // A missing kind gives a null pointer and so an empty span. Otherwise the span points into
    // _sounds, so it must not outlive the asset or a change to that list.
    const auto* sounds = _sounds.find(type);
    return sounds ? std::span(*sounds) : std::span<const Handle<AudioContainer>>();
}

} // namespace dv::game
