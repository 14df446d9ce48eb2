/*
 * Builds a clickable part and a state changer for each authored switch, kept at the same index in
 * two lists. A tap runs from the part's click signal to its changer, which changes the decoration.
 * Saving collects the changers' current numbers in switch order, and restoring hands them back by
 * position. The order of the authored switches is therefore part of the save format.
 */
#include "game/stage/stage_controller.h"

#include "core/collections/sequences.h"
#include "core/json/json.h"
#include "core/types/type_builder.h"
#include "game/clickables/clickable_part.h"
#include "game/triggers/trigger_forwarder.h"

namespace dv::game {

void StageStateData::describe(TypeBuilder<StageStateData>& type) {
    type.field("_clickablePart", &StageStateData::_clickablePart).notNull();
    type.field("_states", &StageStateData::_states);
}

void StageController::describe(TypeBuilder<StageController>& type) {
    type.base<InteractableObjectBase>();
    type.field("settings", &StageController::settings);
    type.field("_stateData", &StageController::_stateData);
    type.field("_triggerForwarder", &StageController::_triggerForwarder);
}

Owned<InteractableObjectBaseInit> StageController::Initialize(const InteractableObjectArgs& args) {
    return makeOwned<StageControllerInit>(*this, args);
}

StageControllerInit::StageControllerInit(StageController& backing, const Args& args)
    : InteractableObjectBaseInit(args), _backing(backing) {
    for (const StageStateData& data : backing._stateData) {
        // Checked before the dereference below; the throw gives up the whole stage, not just this
        // switch.
        if (!data._clickablePart) {
            throw std::runtime_error("StageController: a switch has no clickable part.");
        }
        _clickable.push_back(makeOwned<ClickablePartInit>(*data._clickablePart, *this));
        _stateChangers.push_back(std::make_unique<StateChanger>(data.States(), backing.settings, audio()));
        // Points to the heap object, not to the vector's slot, so it stays valid when later
        // switches make the vector grow.
        StateChanger* changer = _stateChangers.back().get();
        const Handle<StageControllerInit> self(*this);
        // The changer lives as long as the stage, which the guard checks.
        _clickable.back()->onClick().Subscribe(sceneObjectTracker(), [self, changer](const Handle<ClickablePartInit>&) {
            if (self) {
                changer->ChangeDecorations();
            }
        });
    }
    // Stands after the loop, so that the parts and changers of all switches exist by then.
    SetupSimpleTriggers_FromDerivedClassConstructorEnd();
}

StageControllerInit::~StageControllerInit() = default;

std::vector<ClickableData> StageControllerInit::GetActiveClickableParts(const PostLoadInitCommonArgs&) {
    std::vector<ClickableData> parts;
    for (const Owned<ClickablePartInit>& part : _clickable) {
        parts.emplace_back(*part, true);
    }
    return parts;
}

SaveDataPtr StageControllerInit::CreateSaveData() const {
    std::vector<int> numbers;
    for (const auto& changer : _stateChangers) {
        numbers.push_back(changer->currentDecoration());
    }
    return makeShared<StageControllerSaveData>(std::move(numbers), objectLocation());
}

void StageControllerInit::SetStateFromSave(std::span<const int> decorationNumbers) {
    for (std::size_t i = 0; i < decorationNumbers.size(); ++i) {
        // With two switches and saved numbers 1, 0, 3, the first two are applied, then index 2
        // logs once and ends the loop. With fewer numbers than switches, the remaining switches
        // are left as they are.
        if (i >= _stateChangers.size()) {
            Log::Error(format("StageController: `{}` saved {} decorations, but it has {} switches. The rest are "
                              "left out.",
                              name(), decorationNumbers.size(), _stateChangers.size()),
                       this);
            return;
        }
        _stateChangers[i]->SetDecorationsToSpecific(decorationNumbers[i], true);
    }
}

SaveDataPtr StageControllerSaveData::ReadFromJObject(const Json& obj) {
    IObjectLocation location = IObjectLocation::read(obj.at(LOCATION_KEY));
    const Json& saved = obj.at(DECORATIONS);
    // Only null is refused here: an empty array gives no numbers, and restoring it changes no
    // switch.
    if (saved.isNull()) {
        throw std::runtime_error("saved array is wrong");
    }
    std::vector<int> numbers;
    for (const Json& number : saved.elements()) {
        numbers.push_back(number.asInt());
    }
    return makeShared<StageControllerSaveData>(std::move(numbers), std::move(location));
}

void StageControllerSaveData::WriteToJObject(Json& obj) const {
    // Two switches that show decorations 2 and 0 are written as [2, 0].
    obj[DECORATIONS] = Json::array(ToVector(decorationNumbers, [](int number) { return Json(number); }));
    obj[LOCATION_KEY] = objectLocation.toJson();
}

SaveDataPtr StageControllerSaveData::MapReferencedObjectIds(const ObjectIdMapper& mapper) const {
    // The numbers are positions, not object ids, so only the location is mapped. The fields are
    // const, hence a new object.
    return makeShared<StageControllerSaveData>(decorationNumbers, objectLocation.MapReferencedObjectIds(mapper));
}

void StageControllerSaveData::restore(const RestoreArgs& args) const {
    if (auto* stage = expect<StageControllerInit>(args.init, "StageController")) {
        stage->SetStateFromSave(decorationNumbers);
    }
}

} // namespace dv::game
