#pragma once

// What the patients file does to a visitor's character by the means the characters made in the editor use too: taking
// it out of the world, into the drawer or into the scene, and giving it the look of its record. The character editor,
// which this folder does not see, registers them when the game starts.

#include "game/saving/spawning.h"

namespace dv::game {

struct CharacterSaveDataResolved;
class ClothesSettingsInit;
class IObjectLocation;
class ITemplatesCache;
class SpineCharacter;

/// A character just made in the scene.
struct PatientCharacterSpawned {
    Handle<InteractableObjectBaseInit> init;
    Handle<SpineCharacter> sc;
};

class PatientCharacterHandling {
public:
    virtual ~PatientCharacterHandling() = default;
    virtual void UnsnapAndDestroy(InteractableObjectBaseInit& init, const PostLoadInitCommonArgs& commonArgs,
                                  Spawning::DeletePurpose purpose) const = 0;
    /// The drawer takes it in as if it had been dropped there.
    virtual void MoveToCharSelectionMenu(InteractableObjectBaseInit& init,
                                         const PostLoadInitCommonArgs& commonArgs) const = 0;
    /// At the world's origin, under the id, without falling. None unless a character came of it.
    virtual Option<PatientCharacterSpawned> SpawnInScene(const TemplateAddress& templateAddress,
                                                         const SpawnableObjectId& id,
                                                         const PostLoadInitCommonArgs& commonArgs) const = 0;
    /// Gives it the look of the record, and only its look.
    virtual void UpdateCharacterInSceneOrCharSelectMenu(SpineCharacter& sc, const CharacterSaveDataResolved& data,
                                                        const IObjectLocation& characterIdForDebug,
                                                        const ClothesSettingsInit& clothesSettings,
                                                        const Object* logContext, ITemplatesCache& templatesCache,
                                                        bool setPregnancy) const = 0;
};

void RegisterPatientCharacterHandling(std::shared_ptr<const PatientCharacterHandling> handling);
/// Throws when nothing is registered: a game without the characters' editor has no visitors either.
const PatientCharacterHandling& PatientCharacters();

} // namespace dv::game
