#pragma once

#include "core/collections/serializable_dictionary.h"
#include "game/actions/triggered_actions.h"
#include "game/characters/variables_change.h"
#include "game/emotions/forward.h"
#include "game/figures/separators.h"
#include "game/objects/expression_type.h"
#include "game/snapping/snap_types.h"

namespace dv::game {

/// Lets a character snap to seats, beds and the like.
class CharacterSnapperType final : public ISnapperSnapType {
public:
    static void describe(TypeBuilder<CharacterSnapperType>& type);

    CharacterSnapperType() = default;
    explicit CharacterSnapperType(Handle<CharacterSnapType> specificType) : _specificType(specificType) {}

    /// When empty, it fits only the holders that take any character.
    const Handle<CharacterSnapType>& specificType() const { return _specificType; }
    std::string AsString() const override;

private:
    Handle<CharacterSnapType> _specificType;
};

/// Lets a holder take characters, and says what they do there.
class CharacterHolderType final : public IHolderSnapType {
public:
    /// A part of the holder that is drawn between the character's segments, as a blanket is.
    struct SortedPart {
        static void describe(TypeBuilder<SortedPart>& type);

        SortableObject part;
        TovoSpineSlotSeparatorTag tag;
    };

    static void describe(TypeBuilder<CharacterHolderType>& type);

    /// When empty, it takes any character.
    const Handle<CharacterSnapType>& type() const { return _snapType; }
    std::string AsString() const override;
    bool hasSameKeyAs(const IHolderSnapType& other) const override;
    bool counts(const IHolderSnapType& other) const override;

    /// The face that a sprite-rig character makes here.
    Option<ExpressionType> maybeSnapExpression() const { return _maybeSnapExpression; }
    bool leftHandBusy() const { return _leftHandBusy; }
    bool rightHandBusy() const { return _rightHandBusy; }
    /// What the character plays while it is here, if anything special.
    Option<std::string> specialAnimation() const { return _hasSpecialAnimation ? Some(_characterAnimation) : None; }
    /// The places of props, by the names that emotions know them by.
    const SerializableDictionary<std::string, Handle<Transform>>& itemTransformsForEmotions() const {
        return _itemTransformsForEmotions;
    }

    /// What a character can do here. It starts with the first.
    const Handle<TovoSpineCharacterNonHandsEmotionSnapperSet>& emotionsSet() const { return _emotionsSet; }
    /// What the holder adds to that emotion; empty for nothing.
    Handle<TovoSpineCharacterNonHandsEmotionSnapperSettings>
    GetEmotionSettings(const Handle<TovoSpineCharacterNonHandsEmotionSnapper>& emotion) const {
        const auto* settings = _emotionSettings.find(emotion);
        return settings ? settings->handle() : nullptr;
    }
    std::span<const SortedPart> sortTransformsByCharacter() const { return _sortTransformsByCharacter; }
    /// It lasts while the character is here.
    const Option<SpineCharacterVariablesChange>& spineCharacterVariablesChange() const {
        return _spineCharacterVariablesChange;
    }
    TriggeredActionsWithSpineCharacter& onSnapActions() { return _onSnapActions; }
    TriggeredActionsWithSpineCharacter& onUnsnapActions() { return _onUnsnapActions; }
    /// Whether it is a tub, which whoever is taken sinks into up to the chin behind what it draws in front: somebody
    /// let go with the face just over that, as over its rim, is taken though the body hangs in front of it.
    bool takesByTheFaceOverTheFront() const { return _takesByTheFaceOverTheFront; }

private:
    Handle<CharacterSnapType> _snapType;
    Option<ExpressionType> _maybeSnapExpression;
    bool _leftHandBusy = false;
    bool _rightHandBusy = false;
    bool _hasSpecialAnimation = false;
    std::string _characterAnimation;
    SerializableDictionary<std::string, Handle<Transform>> _itemTransformsForEmotions;
    Handle<TovoSpineCharacterNonHandsEmotionSnapperSet> _emotionsSet;
    SerializableDictionary<Handle<TovoSpineCharacterNonHandsEmotionSnapper>,
                           Owned<TovoSpineCharacterNonHandsEmotionSnapperSettings>>
        _emotionSettings;
    std::vector<SortedPart> _sortTransformsByCharacter;
    Option<SpineCharacterVariablesChange> _spineCharacterVariablesChange;
    TriggeredActionsWithSpineCharacter _onSnapActions;
    TriggeredActionsWithSpineCharacter _onUnsnapActions;
    bool _takesByTheFaceOverTheFront = false;
};

} // namespace dv::game
