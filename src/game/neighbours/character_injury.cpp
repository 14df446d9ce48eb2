/*
 * Makes a neighbour ill after a long enough fall and well again once the cure is found. Landed
 * tests the fall and calls FallIll, which shows the signs and builds a DiseaseHospital over live
 * views of the hands and clothes; its isCured value then leads to heal. Both FallIll and heal test
 * _isHurt before anything else, so an illness starts once and ends once, however often either is
 * called.
 */
#include "core/types/enum_values.h"
#include "core/types/type_builder.h"
#include "engine/scene/scene_object.h"
#include "game/neighbours/character.h"
#include "services/analytics/analytics.h"

namespace dv::game {

namespace {

/// One-shot faces come a moment after what they answer.
constexpr float REACTION_DELAY = 0.03f;

} // namespace

void NeighbourInjury::describe(TypeBuilder<NeighbourInjury>& type) {
    type.field("_disease", &NeighbourInjury::_disease);
    type.field("_cure", &NeighbourInjury::_cure).notNull();
    type.field("_signs", &NeighbourInjury::_signs);
    type.field("_fallDistance", &NeighbourInjury::_fallDistance).nonNegative();
}

// When canShow refuses the type, nothing is requested, so the background that was remembered
// before stays in force.
void CharacterInit::setBackgroundFace(ExpressionType type, float delay) {
    if (head().emotionsController().canShow(type)) {
        head().Emote(type, CharacterEmotionsLoop::LoopOnlyAnimation, delay);
    }
}

void CharacterInit::Landed(Vector2, float fallDistance) {
    const Option<NeighbourInjury>& injury = _backing->_injury;
    // The limit itself counts as a harmful fall: with _fallDistance at 3, a fall of 3 hurts and
    // one of 2.9 does not. A character without an injury never falls ill.
    if (injury && fallDistance >= injury->_fallDistance && !isInGravityChamber()) {
        FallIll(false);
    }
}

void CharacterInit::FallIll(bool isImmediately) {
    const Option<NeighbourInjury>& injury = _backing->_injury;
    if (!injury || _isHurt.value()) {
        return;
    }
    // Set before anything else happens, so that another landing during the illness returns above
    // and does not restart the cry or the watch.
    _isHurt.setValue(true);
    if (injury->_signs) {
        injury->_signs->setActive(true);
    }
    if (!isImmediately) {
        head().Emote(ExpressionType::Open, CharacterEmotionsLoop::NoLoop, REACTION_DELAY);
    }
    // Sad while it hurts, once the cry is over.
    setBackgroundFace(ExpressionType::SickBackground, isImmediately ? 0 : REACTION_DELAY);

    // It is watched as a hospital watches a cast: for what it holds and what it wears.
    _cureTracker.Dispose();
    // The tracker was emptied first, so the old disease goes after the subscription to it, and a
    // second illness starts with a fresh one.
    _disease.reset();
    const RxVal<DiseaseCharacterParamsHospital::HandheldData> hands =
        _handHeldDictionary.Map([](const HandHeldDictionary& dictionary) {
            DiseaseCharacterParamsHospital::HandheldData held;
            for (const auto& [place, data] : dictionary) {
                // An empty place stays in the map with an empty handle rather than being left out.
                held.emplace(place, data ? data->handHeldObject : Handle<IHandHeld>());
            }
            return held;
        });
    const RxVal<std::vector<DiseaseSymptoms::DiseaseType>> clothes =
        _appliedClothes.Map([](const std::vector<ClothingPiece>& pieces) {
            std::vector<DiseaseSymptoms::DiseaseType> healed;
            for (const ClothingPiece& piece : pieces) {
                std::ranges::copy(piece.healsSelectedDiseases, std::back_inserter(healed));
            }
            return healed;
        });
    const DiseaseCharacterParamsHospital patient{{}, hands, clothes, {}};
    _disease = std::make_unique<DiseaseHospital>(patient, injury->_cure.get(), _cureTracker);
    // The watcher lives in its own tracker, which ends before this does.
    _disease->isCured().Subscribe(_cureTracker, [this](bool isCured) {
        if (isCured) {
            heal();
        }
    });
}

void CharacterInit::heal() {
    if (!_isHurt.value()) {
        return;
    }
    _isHurt.setValue(false);
    // FallIll sets _isHurt only after it has found an injury, and the test above relies on that to
    // make this dereference valid. The watch itself is not ended here: it stays until the next
    // FallIll disposes of it.
    const NeighbourInjury& injury = *_backing->_injury;
    if (injury._signs) {
        injury._signs->setActive(false);
    }
    setBackgroundFace(ExpressionType::NeutralBackground, 0);
    head().Emote(ExpressionType::Positive, CharacterEmotionsLoop::NoLoop, REACTION_DELAY);
    Analytics::instance().LogEvent("illness_healed",
                                   {{"item", std::string(enumName(injury._disease))}, {"character", GetObjectName()}});
}

} // namespace dv::game
