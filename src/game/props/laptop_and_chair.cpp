/*
 * Drives a desk whose sitter types while the laptop is open. PostLoad joins two sources, the
 * chair's occupancy and the laptop's toggle state, and passes each result to follow, which sets
 * the sitter's pose, the animator flag and the typing sound together. The chair is a SnapperHolder
 * found among the desk's properties, and the save record is that holder's data plus the object's
 * location.
 */
#include "game/props/laptop_and_chair.h"

#include "core/json/json.h"
#include "core/reactive/zip.h"
#include "core/types/type_builder.h"
#include "game/audio/audio_container.h"
#include "game/audio/audio_manager.h"
#include "game/clickables/clickable_forwarders.h"
#include "game/props/animator_effects.h"
#include "game/snapping/snapper_holder.h"

namespace dv::game {
namespace {

// Shares one JSON object with the holder's own keys, so it must differ from all of them.
constexpr std::string_view OBJECT_LOCATION = "loc";

} // namespace

void LaptopAndChair::describe(TypeBuilder<LaptopAndChair>& type) {
    type.base<InteractableObjectBase>();
    type.field("_properties", &LaptopAndChair::_properties).notNull();
    type.field("_snapTypeIdle", &LaptopAndChair::_snapTypeIdle).notNull();
    type.field("_snapTypeActive", &LaptopAndChair::_snapTypeActive).notNull();
    type.field("_laptop", &LaptopAndChair::_laptop).notNull();
    type.field("_typingSound", &LaptopAndChair::_typingSound).notNull();
    type.field("_laptopAnimator", &LaptopAndChair::_laptopAnimator).notNull();
}

LaptopAndChair::LaptopAndChair() {
    // A newly made desk has its chair from the start; the described _properties field can still
    // replace the list, which is why Validate looks for it.
    _properties.push_back(makeOwned<SnapperHolder>());
}
LaptopAndChair::~LaptopAndChair() = default;

ValidationErrors LaptopAndChair::Validate() const {
    const auto isChair = [](const Owned<ISerializedInteractable>& property) {
        return dynamic_cast<const SnapperHolder*>(property.get()) != nullptr;
    };
    // One SnapperHolder anywhere in the list is enough. Without it chair() throws, hence the
    // critical category.
    if (std::ranges::any_of(_properties, isChair)) {
        return {};
    }
    return {{"LaptopAndChair: its properties have no SnapperHolder for the chair.", ErrorCategory::Critical_BadSetup}};
}

Owned<InteractableObjectBaseInit> LaptopAndChair::Initialize(const InteractableObjectArgs& args) {
    return makeOwned<LaptopAndChairInit>(*this, args);
}

LaptopAndChairInit::LaptopAndChairInit(LaptopAndChair& backing, const Args& args)
    : InteractableObjectBaseInit(args), _desk(backing) {
    // The whole list is handed over before the first property is initialized, since a property may
    // ask the init for another while it initializes, as Door does for its Surface.
    useProperties(backing.properties());
    for (const Owned<ISerializedInteractable>& property : backing.properties()) {
        property->initializeFor(*this);
    }
    // Stays the last step of the constructor, when every property has been initialized.
    SetupSimpleTriggers_FromDerivedClassConstructorEnd();
}

// Searches on every call and takes the first match, so the order of _properties decides if there
// are several holders.
SnapperHolder& LaptopAndChairInit::chair() const {
    for (const Owned<ISerializedInteractable>& property : _desk->_properties) {
        if (auto* holder = dynamic_cast<SnapperHolder*>(property.get())) {
            return *holder;
        }
    }
    throw std::logic_error("LaptopAndChair: a chair without its SnapperHolder. This should not happen!");
}

// Properties finish loading before the subscription reads the chair's state.
void LaptopAndChairInit::PostLoad(const PostLoadInitCommonArgs& commonArgs) {
    for (const Owned<ISerializedInteractable>& property : _desk->_properties) {
        property->PostLoadInit(commonArgs);
    }
    // Made before the subscription, because follow skips the sound while there is no track.
    _typingAudio = audio().CreateAudio(_desk->_laptop->transform(), *_desk->_typingSound);
    ZipSubscribe(chair().conditionSnappedCharacters(), _desk->_laptop->GetProperty()->maybeToggleState(),
                 sceneObjectTracker(),
                 [this](const HasSnappedCharacterCondition& seat, const Option<IsToggleableEnabledCondition>& laptop) {
                     // A laptop that has no toggle state counts as shut.
                     follow(seat.hasSnappedCharacters, laptop && laptop->enabled);
                 });
    InteractableObjectBaseInit::PostLoad(commonArgs);
}

// Sets everything from the two flags and keeps no earlier state, so repeated calls agree. Occupied
// and open gives the active pose, the flag and the loop; occupied and shut gives the idle pose and
// silence; an empty chair gives silence, whatever the laptop does.
void LaptopAndChairInit::follow(bool isOccupied, bool isOpen) {
    // The list is checked as well as the flag, as seated[0] on an empty list would be undefined.
    // Only the first sitter is reseated.
    if (const SnappedList seated = chair().currentlySnapped().value(); isOccupied && !seated.empty()) {
        chair().reseat(*seated[0].holderData.snapper, isOpen ? *_desk->_snapTypeActive : *_desk->_snapTypeIdle);
    }
    const bool isTyping = isOccupied && isOpen;
    InteractWithEnabledAnimator(*_desk->_laptopAnimator,
                                [=](Animator& animator) { animator.setBool("Play", isTyping); });
    if (_typingAudio) {
        isTyping ? _typingAudio->PlayLoop() : _typingAudio->StopAudio();
    }
}

SaveDataPtr LaptopAndChairInit::CreateSaveData() const {
    // The cast is by reference, so a record of another type would throw std::bad_cast instead of
    // saving a desk without its chair.
    return makeShared<LaptopAndChairSaveData>(objectLocation(),
                                              dynamic_cast<const SnapperHolderSaveData&>(*chair().CreateSaveData()));
}

SaveDataPtr LaptopAndChairSaveData::ReadFromJObject(const Json& obj) {
    // The holder reads from the same object as the location, not from a nested one; WriteToJObject
    // lays them out to match.
    return makeShared<LaptopAndChairSaveData>(IObjectLocation::read(obj.at(OBJECT_LOCATION)),
                                              SnapperHolderSaveData::ReadFromJObject(obj));
}

void LaptopAndChairSaveData::WriteToJObject(Json& obj) const {
    obj[OBJECT_LOCATION] = _objectLocation.toJson();
    holderData.WriteToJObject(obj);
}

// Covers the holder's ids and the location's. An id left out here would go unnoticed by whoever
// collects them, so this must list what MapReferencedObjectIds maps.
std::vector<IObjectId> LaptopAndChairSaveData::GetReferencedObjectIds() const {
    std::vector<IObjectId> ids = holderData.GetReferencedObjectIds();
    ids.push_back(_objectLocation.GetObjectId());
    return ids;
}

SaveDataPtr LaptopAndChairSaveData::MapReferencedObjectIds(const ObjectIdMapper& mapper) const {
    // The members of this record stay as they are; the mapped ids go into a new one.
    return makeShared<LaptopAndChairSaveData>(_objectLocation.MapReferencedObjectIds(mapper),
                                              holderData.MapReferencedObjectIdsTyped(mapper));
}

// Restores the sitter only, and does nothing if the init is not a desk. Pose and sound are not
// saved: follow derives them from the chair and the laptop.
void LaptopAndChairSaveData::restore(const RestoreArgs& args) const {
    if (const auto* desk = expect<LaptopAndChairInit>(args.init, "LaptopAndChair")) {
        holderData.SetStateFromSave(desk->chair(), desk->objectId().ToString(), args);
    }
}

} // namespace dv::game
