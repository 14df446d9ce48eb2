/*
 * Drives a character's illness from one reactive value, the current disease. Setting it, at random
 * or to empty for a cure, triggers the handler that PostLoad installs: it ends the old disease's
 * symptoms and plays healing on the dots, then starts the new symptoms and the matching dot's sick
 * animation. The symptoms are action lists held by the disease data and initialized with an audio
 * manager. Construction hides the dots until a disease starts.
 */
#include "game/health/diseases.h"

#include "core/collections/random_choice.h"
#include "core/reactive/changes.h"
#include "core/types/type_builder.h"
#include "game/audio/audio_manager.h"
#include "game/characters/character.h"
#include "game/figures/skin_assets.h"
#include "game/objects/init_parameters.h"
#include "kit/tweening/flow_tween_manager.h"
#include "services/analytics/analytics.h"

namespace dv::game {

namespace {

using TweenAction = FlowTweenManagerV2::Action;

/// The lists are shared, so one character's run must not keep another's from starting.
void runOn(SpineCharacter& character, TriggeredActionsWithSpineCharacter& actions,
           const PostLoadInitCommonArgs& commonArgs) {
    actions.InvokeAction(character, commonArgs, {.needToWaitForPreviousRunToRunAgain = false}).forget();
}

} // namespace

void DiseaseData::describe(TypeBuilder<DiseaseData>& type) {
    type.field("_xrayAssets", &DiseaseData::_xrayAssets);
    type.field("_symptomsStartActions", &DiseaseData::_symptomsStartActions);
    type.field("_symptomsEndActions", &DiseaseData::_symptomsEndActions);
    type.field("_weight", &DiseaseData::_weight);
}

bool DiseaseData::same(const Handle<DiseaseData>& a, const Handle<DiseaseData>& b) {
    // Two present handles are compared by the data they point to; two empty ones count as the
    // same, one empty and one present do not.
    return a && b ? *a == *b : !a && !b;
}

void DiseaseData::InitIfNeeded(AudioManagerInit& audio) {
    // The last manager is remembered, so repeated calls with it do nothing, while a different one
    // initializes both lists again.
    if (_initializedWith != &audio) {
        _initializedWith = audio;
        _symptomsStartActions.InitializeWithAudio(audio);
        _symptomsEndActions.InitializeWithAudio(audio);
    }
}

void DiseaseData::StartSymptoms(SpineCharacter& character, const PostLoadInitCommonArgs& commonArgs) {
    runOn(character, _symptomsStartActions, commonArgs);
}

void DiseaseData::EndSymptoms(SpineCharacter& character, const PostLoadInitCommonArgs& commonArgs) {
    runOn(character, _symptomsEndActions, commonArgs);
}

void DiseaseDot::describe(TypeBuilder<DiseaseDot>& type) {
    type.field("_sickAnimation", &DiseaseDot::_sickAnimation).notNull();
    type.field("_healingAnimation", &DiseaseDot::_healingAnimation).notNull();
}

void DiseaseDot::StopAnimations() {
    _sickAnimation->Run(TweenAction::Stop);
    _healingAnimation->Run(TweenAction::Stop);
    sceneObject().setActive(false);
}

void DiseaseDot::StartAnimation() {
    // A healing that is still under way would end by hiding the new mark.
    _healingAnimation->Run(TweenAction::StopAndResetToStart);
    sceneObject().setActive(true);
    _sickAnimation->Run(TweenAction::PlayForwards);
}

void DiseaseDot::RunHealingAnimation() {
    // The mark stays active here so that the healing can be seen.
    _sickAnimation->Run(TweenAction::Stop);
    _healingAnimation->Run(TweenAction::PlayForwards);
}

void DiseasesController::SpecialObjectsForDisease::describe(TypeBuilder<SpecialObjectsForDisease>& type) {
    type.field("_toggleableActions", &SpecialObjectsForDisease::toggleableActions);
}

void DiseasesController::describe(TypeBuilder<DiseasesController>& type) {
    type.field("_diseaseDots", &DiseasesController::_diseaseDots);
}

std::vector<Handle<DiseaseData>> DiseasesController::diseases() const {
    return ToVector(_diseaseDots, [](const auto& entry) { return Handle<DiseaseData>(entry.first); });
}

DiseasesControllerInit::DiseasesControllerInit(const DiseasesController& backing, SpineCharacter& character)
    : _backing(backing), _characterInit(character) {
    for (const auto& [disease, dot] : backing.diseaseDots()) {
        // Without an interactable object there is no audio manager to take, but the dot is still
        // hidden.
        if (const auto object = character.interactableObjectInit()) {
            disease->InitIfNeeded(object->audio());
        }
        dot->StopAnimations();
    }
}

void DiseasesControllerInit::PostLoad(const PostLoadInitCommonArgs& commonArgs) {
    // Stored before subscribing, because heal and fallIll dereference it when a change arrives.
    _commonArgs = commonArgs;
    ChangesOpt(_currentDiseaseData)
        .Subscribe(_characterInit->init().sceneObjectTracker(),
                   [this](const std::pair<Option<Handle<DiseaseData>>, Handle<DiseaseData>>& change) {
                       // Going from A to B heals A first, then starts B; the other way round,
                       // healing would also run over B's new mark. A first value has no
                       // predecessor to heal.
                       if (change.first && *change.first) {
                           heal(**change.first);
                       }
                       if (change.second) {
                           fallIll(*change.second);
                       }
                   });
}

void DiseasesControllerInit::heal(DiseaseData& disease) {
    Analytics::instance().LogEvent("illness_healed",
                                   {{"item", disease.name()}, {"character", _characterInit->init().GetObjectName()}});
    // A disease that is not in the dots table was not reached by the constructor.
    disease.InitIfNeeded(_commonArgs->audioManager());
    disease.EndSymptoms(*_characterInit, *_commonArgs);
    for (const auto& [each, dot] : _backing->diseaseDots()) {
        dot->RunHealingAnimation();
    }
}

void DiseasesControllerInit::fallIll(DiseaseData& disease) {
    // A disease without a dot here starts neither symptoms nor a mark.
    if (const Handle<DiseaseDot>* dot = _backing->diseaseDots().find(disease)) {
        disease.StartSymptoms(*_characterInit, *_commonArgs);
        (*dot)->StartAnimation();
    }
}

void DiseasesControllerInit::StartRandomDisease() {
    // The draw covers the keys of the dots table, including the current disease. If it yields
    // nothing, an empty handle is set, as for a cure.
    SetDiseaseData(RandomWeightedSafe(_backing->diseases(), [](const Handle<DiseaseData>& disease) {
                       return disease->weight();
                   }).GetOrElse(Handle<DiseaseData>()));
}

void DiseasesControllerInit::ForceCureCurrent(Handle<DiseaseData> specificDisease) {
    // An empty argument cures whatever is current; a given disease must be the current one, so
    // asking for B during A changes nothing.
    if (specificDisease.isEmpty() || specificDisease == _currentDiseaseData.value()) {
        SetDiseaseData({});
    }
}

void CharacterDiseasesCatalog::describe(TypeBuilder<CharacterDiseasesCatalog>& type) {
    type.field("_diseaseData", &CharacterDiseasesCatalog::_diseaseData).notNull();
}

void CharacterDiseasesCatalog::InitIfNeeded(AudioManagerInit& audio) {
    for (const Handle<DiseaseData>& disease : _diseaseData) {
        disease->InitIfNeeded(audio);
    }
}

} // namespace dv::game
