#pragma once

#include "game/actions/triggered_actions.h"
#include "game/characters/forward.h"
#include "game/figures/names.h"

namespace dv::game {

/// How characters get wet and dry. It is a part of the game's settings.
class SpineCharacterSettings final : public Object {
public:
    static void describe(TypeBuilder<SpineCharacterSettings>& type);

    const Handle<TovoSpineBoolAsset>& isWetBoolAsset() const { return _isWetBoolAsset; }
    const Handle<ZoneTypeObject>& towelZoneType() const { return _towelZoneType; }
    TriggeredActionsWithSpineCharacter& onIsWetActions() { return _onIsWetActions; }
    /// A towel dries a character only if these finish before it is taken away.
    TriggeredActionsWithSpineCharacter& onTowelStartActions() { return _onTowelStartActions; }
    Duration secondsUntilAutomaticallyDry() const { return _secondsUntilAutomaticallyDry; }

    /// Once for each location.
    void InitIfNeeded(AudioManagerInit& audio);

private:
    Handle<TovoSpineBoolAsset> _isWetBoolAsset;
    Handle<ZoneTypeObject> _towelZoneType;
    TriggeredActionsWithSpineCharacter _onIsWetActions;
    TriggeredActionsWithSpineCharacter _onTowelStartActions;
    Duration _secondsUntilAutomaticallyDry;

    Handle<AudioManagerInit> _initializedWith;
};

} // namespace dv::game
