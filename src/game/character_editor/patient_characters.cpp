/*
 * Lets patient code handle a visitor's character with the static functions of the editor's slots.
 * Each override passes its arguments on unchanged to the function of the same name, and the spawn
 * alone repacks its result. The class has no fields, so the one instance handed over at
 * registration can serve every visitor.
 */
#include "game/character_editor/slots.h"
#include "game/patients/character_handling.h"

namespace dv::game {
namespace {

/// Visitors are handled as the characters of the editor's slots are.
class SlotsPatientCharacters final : public PatientCharacterHandling {
    using Tab = CharacterEditorTabData::Instance;

public:
    void UnsnapAndDestroy(InteractableObjectBaseInit& init, const PostLoadInitCommonArgs& commonArgs,
                          Spawning::DeletePurpose purpose) const override {
        Tab::UnsnapAndDestroy(init, commonArgs, purpose);
    }
    void MoveToCharSelectionMenu(InteractableObjectBaseInit& init,
                                 const PostLoadInitCommonArgs& commonArgs) const override {
        Tab::MoveToCharSelectionMenu(init, commonArgs);
    }
    Option<PatientCharacterSpawned> SpawnInScene(const TemplateAddress& templateAddress, const SpawnableObjectId& id,
                                                 const PostLoadInitCommonArgs& commonArgs) const override {
        // Map runs the lambda when something was spawned; an empty Option stays empty, so the
        // caller has to test for a failed spawn. Of the tab's result, just the init and the
        // character are passed on.
        return Tab::SpawnInScene(templateAddress, id, commonArgs).Map([](const auto& spawned) {
            return PatientCharacterSpawned{spawned.init, spawned.sc};
        });
    }
    void UpdateCharacterInSceneOrCharSelectMenu(SpineCharacter& sc, const CharacterSaveDataResolved& data,
                                                const IObjectLocation& characterIdForDebug,
                                                const ClothesSettingsInit& clothesSettings, const Object* logContext,
                                                ITemplatesCache& templatesCache, bool setPregnancy) const override {
        Tab::UpdateCharacterInSceneOrCharSelectMenu(sc, data, characterIdForDebug, clothesSettings, logContext,
                                                    templatesCache, setPregnancy);
    }
};

} // namespace

void RegisterSlotsAsPatientCharacters() {
    // The handling is held by a shared_ptr, so it lives as long as whoever keeps it.
    RegisterPatientCharacterHandling(std::make_shared<SlotsPatientCharacters>());
}

} // namespace dv::game
