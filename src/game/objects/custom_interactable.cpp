/*
 * Reads, writes and restores the record of an object built from an ordered list of properties, and
 * runs that object while it lives. Loading turns JSON into an immutable record, whose `restore`
 * hands it to `SetStateFromSave`; saving goes the other way, from `CreateSaveData` to
 * `WriteToJObject`. The constructor prepares two lists of updatable properties and a bit mask that
 * later calls rely on. The depth taken in `SetStateFromSave` and the position noted at the end of
 * `PostLoad` are compared with the current position when a save is made, so restoring has to come
 * before post-load, and post-load before saving.
 */
#include "game/objects/custom_interactable.h"

#include "core/json/json.h"
#include "core/types/type_builder.h"
#include "game/clickables/clickable_part.h"
#include "game/dragging/draggable_interface.h"
#include "game/objects/init_parameters.h"
#include "game/objects/properties_without_records.h"
#include "game/objects/property_restore.h"
#include "kit/transforms/hierarchy.h"

#include <bit>

namespace dv::game {
namespace {

// The reader and the writer share this key. If it changes, existing saves still yield their base
// data, but their property states are logged as lost.
constexpr auto PROPERTIES_KEY = "prs";
/// The properties after these are always asked for their records, since each has a bit of its own.
constexpr std::size_t MARKED_PROPERTIES = 64;

// The transform is tested first because these texts are also built for objects that have none.
std::string pathOf(const InteractableObjectBaseInit& init) {
    return init.getTransform() ? DebugPath(init.transform()) : "NULL";
}

AnyHandle contextOf(const InteractableObjectBaseInit& init) {
    return AnyHandle(init.getTransform() ? &init.sceneObject() : nullptr);
}

} // namespace

void CustomInteractable::describe(TypeBuilder<CustomInteractable>& type) {
    type.base<InteractableObjectBase>();
    type.field("_properties", &CustomInteractable::_properties).notNull();
}

Owned<InteractableObjectBaseInit> CustomInteractable::Initialize(const InteractableObjectArgs& args) {
    return makeOwned<CustomInteractableInit>(*this, args);
}

CustomInteractableSaveData::CustomInteractableSaveData(BaseSaveData baseSaveData, PropertyStates propertyStates)
    : baseSaveData(std::move(baseSaveData)), propertyStates(std::move(propertyStates)) {}

SaveDataPtr CustomInteractableSaveData::ReadFromJObject(const Json& obj) {
    BaseSaveData base = BaseSaveData::ReadFromJObject(obj);
    // A property's record that cannot be read costs only that property's state, and not the object or the location's
    // file: the property keeps what it has, as it would without a record.
    PropertyStates states;
    // A missing key and a value that is not an array are treated alike: the base data read above
    // is kept and the list of states stays empty.
    const Json* properties = obj.find(PROPERTIES_KEY);
    if (!properties || !properties->isArray()) {
        Log::Error(format("The records of the properties of `{}` cannot be read, and are lost.", base.objectLocation));
        return makeShared<CustomInteractableSaveData>(std::move(base), std::move(states));
    }
    for (const Json& element : properties->elements()) {
        // An empty result is dropped here, so no null gets into the list from JSON. The other
        // methods of the record dereference its entries without testing them.
        if (PropertySaveDataPtr state = SerializedInteractableConverter::ReadJsonOrLose(element, base.objectLocation)) {
            states.push_back(std::move(state));
        }
    }
    return makeShared<CustomInteractableSaveData>(std::move(base), std::move(states));
}

void CustomInteractableSaveData::WriteToJObject(Json& obj) const {
    baseSaveData.WriteToJObject(obj);
    Json states = Json::array();
    for (const PropertySaveDataPtr& state : propertyStates) {
        states.push(SerializedInteractableConverter::WriteJson(state));
    }
    obj[PROPERTIES_KEY] = std::move(states);
}

std::vector<IObjectId> CustomInteractableSaveData::GetReferencedObjectIds() const {
    std::vector<IObjectId> ids;
    for (const PropertySaveDataPtr& state : propertyStates) {
        std::ranges::move(state->GetReferencedObjectIds(), std::back_inserter(ids));
    }
    // The object's own id comes last, after those its properties refer to. Duplicates are kept.
    ids.push_back(GetLocation().GetObjectId());
    return ids;
}

// The fields of a record are const, so mapping builds a new one. The states keep their order,
// which `SetStateFromSave` needs to number them by kind.
SaveDataPtr CustomInteractableSaveData::MapReferencedObjectIds(const ObjectIdMapper& mapper) const {
    BaseSaveData base = baseSaveData.MapReferencedObjectIds(mapper);
    PropertyStates states;
    for (const PropertySaveDataPtr& state : propertyStates) {
        states.push_back(state->MapReferencedObjectIds(mapper));
    }
    return makeShared<CustomInteractableSaveData>(std::move(base), std::move(states));
}

void CustomInteractableSaveData::restore(const RestoreArgs& args) const {
    InteractableObjectBaseInit& init = args.init;
    // A record applied to an object of another type changes nothing in it and is only logged.
    if (auto* custom = dynamic_cast<CustomInteractableInit*>(&init)) {
        custom->SetStateFromSave(*this, args);
    } else {
        Log::Error(format("Error setting up save from {}. Init is not of CustomInteractable type, but: {}", ToString(),
                          shortTypeName(typeid(init))),
                   contextOf(init));
    }
}

ValidationErrors CustomInteractableSaveData::ValidateSaveFile(const std::string& context) const {
    ValidationErrors errors;
    for (std::size_t index = 0; index < propertyStates.size(); ++index) {
        const ISerializedInteractableSaveData& state = *propertyStates[index];
        // The index counts records, not authored properties, since properties without a record
        // take no place. With the context `a`, the first record is reported as `a.prop0(...)`.
        const std::string stateContext =
            format("{}.prop{}(dv::game::{})", context, index, shortTypeName(typeid(state)));
        std::ranges::move(state.ValidateSaveFile(GetLocation(), stateContext), std::back_inserter(errors));
    }
    return errors;
}

std::vector<ICustomValidationObjectProvider::Entry>
CustomInteractableSaveData::GiveObjectsToValidateForSaveFile() const {
    std::vector<ICustomValidationObjectProvider::Entry> entries = GiveObjectsToValidateForSaveFileStatic(*this);
    for (const PropertySaveDataPtr& state : propertyStates) {
        std::ranges::move(state->GiveObjectsToValidateForSaveFile(GetLocation()), std::back_inserter(entries));
    }
    return entries;
}

std::string CustomInteractableSaveData::ToString() const {
    std::string states;
    for (const PropertySaveDataPtr& state : propertyStates) {
        states += (states.empty() ? "" : ", ") + state->ToString();
    }
    return format("[baseSaveData={}, propertyStates=[{}]]", baseSaveData, states);
}

CustomInteractableInit::CustomInteractableInit(CustomInteractable& backing, const Args& args)
    : InteractableObjectBaseInit(args), _debugName(backing.debugName().empty() ? name() : backing.debugName()) {
    useProperties(backing.properties());
    for (const auto& property : backing.properties()) {
        if (!property) {
            Log::Error("Property is null in " + pathOf(*this) + "! This would throw exception here!", contextOf(*this));
            continue;
        }
        property->initializeFor(*this);
    }
    const auto all = backing.properties();
    for (std::size_t i = 0; i < std::min(all.size(), MARKED_PROPERTIES); ++i) {
        if (all[i] && PropertiesWithoutRecords::contains(*all[i])) {
            // Property 3 sets the mask to 8. The one must be 64 bits wide, as shifting a plain int
            // that far would be undefined for the higher indices. A null property gets no bit and
            // is skipped separately when saving.
            _propertiesWithoutRecords |= std::uint64_t{1} << i;
        }
    }
    // Both lists are gathered once, after the properties have been initialised, so that the update
    // calls need no search.
    _updatableProperties = HasProperties<IUpdatable>();
    _fixedUpdatableProperties = HasProperties<IFixedUpdatable>();
    SetupSimpleTriggers_FromDerivedClassConstructorEnd();
}

void CustomInteractableInit::SetStateFromSave(const CustomInteractableSaveData& saveData, const RestoreArgs& args) {
    if (!getTransform()) {
        return;
    }
    // What cannot be dragged stays where it is authored, so that a later version of the house may move it.
    if (HasProperty<IDraggable>()) {
        saveData.baseSaveData.ApplyPosition(*this, *args.commonArgs.resolver);
    }
    // The depth is noted whether or not the object can be dragged. A position that is not a
    // regular one leaves it empty, and saving then writes the current position as it is.
    _recordedDepth = saveData.baseSaveData.position.AsRegularPosition().Map([](Vector3 local) { return local.z; });
    // Without this, restoring twice would carry the foreign records of the earlier restore into
    // the next save.
    _foreignStates.clear();
    std::map<SerializedPropertyType, std::size_t> recordsOfKind;
    for (const PropertySaveDataPtr& state : saveData.propertyStates) {
        try {
            // Each record gets its number among those of its own kind: kinds A, B, A get 0, 0, 1.
            // The count goes up before `restore` runs, so a record that throws still uses its
            // number and does not shift the later ones.
            state->restore(PropertyRestore(args, saveData, recordsOfKind[state->GetDataType()]++));
        } catch (...) {
            Log::Error("Exception at `" + pathOf(*this) + "`, see next error.", contextOf(*this));
            Log::Exception(std::current_exception());
        }
    }
}

void CustomInteractableInit::PostLoad(const PostLoadInitCommonArgs& commonArgs) {
    for (const auto& property : properties()) {
        try {
            property->PostLoadInit(commonArgs);
        } catch (...) {
            Log::Error("Exception in post load for " + pathOf(*this) + "! See next exception.", contextOf(*this));
            Log::Exception(std::current_exception());
            throw;
        }
    }
    InteractableObjectBaseInit::PostLoad(commonArgs);
    // Noted last, so that any move made by the properties or the base during post-load counts as
    // part of loading.
    _positionAfterLoading = localPosition();
}

SaveDataPtr CustomInteractableInit::CreateSaveData() const {
    ItemPositionSaveData position = GetPosition();
    // If loading left the object at (2, 3, 0) and the record had depth 0.4, the save gets (2, 3,
    // 0.4). Once it has moved to (5, 3, 0), that position is written unchanged.
    if (_recordedDepth && position.AsRegularPosition() == Some(_positionAfterLoading)) {
        position = Vector3(Vector2(_positionAfterLoading), *_recordedDepth);
    }
    BaseSaveData base{objectLocation(), position};
    const auto all = properties();
    CustomInteractableSaveData::PropertyStates states;
    // An upper bound: five properties, two of them marked, and one foreign record reserve room for
    // four. Bits are set only for existing properties, so the subtraction cannot go below zero.
    states.reserve(all.size() - std::popcount(_propertiesWithoutRecords) + _foreignStates.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        // The index is tested first because shifting a 64-bit value by 64 or more is undefined.
        // With a mask of 4, only property 2 is passed over.
        if (i < MARKED_PROPERTIES && (_propertiesWithoutRecords >> i & 1) != 0) {
            continue;
        }
        // A null property and a property that returns no record both add nothing. The rest follow
        // in authored order, from which the numbers within each kind are counted on restore.
        if (PropertySaveDataPtr state = all[i] ? all[i]->CreateSaveData() : nullptr) {
            states.push_back(std::move(state));
        }
    }
    states.insert(states.end(), _foreignStates.begin(), _foreignStates.end());
    return makeShared<CustomInteractableSaveData>(std::move(base), std::move(states));
}

// Null tells the caller that no property wants updates. The answer is fixed at construction, since
// the list is not changed afterwards.
IUpdatable* CustomInteractableInit::HasUpdate() {
    return _updatableProperties.empty() ? nullptr : this;
}

IFixedUpdatable* CustomInteractableInit::HasFixedUpdate() {
    return _fixedUpdatableProperties.empty() ? nullptr : this;
}

void CustomInteractableInit::Update() {
    // One test covers all the properties: while the object is inactive in the hierarchy, or has no
    // transform, none of them is updated.
    if (!getTransform() || !sceneObject().isActiveInHierarchy()) {
        return;
    }
    for (const Handle<IUpdatable>& property : _updatableProperties) {
        property->Update();
    }
}

void CustomInteractableInit::FixedUpdate() {
    for (const Handle<IFixedUpdatable>& property : _fixedUpdatableProperties) {
        property->FixedUpdate();
    }
}

std::vector<ClickableData> CustomInteractableInit::GetActiveClickableParts(const PostLoadInitCommonArgs& commonArgs) {
    std::vector<ClickableData> parts;
    for (const auto& property : HasProperties<IClickablePartSerializedInteractable>()) {
        std::ranges::move(property->GetActiveClickableParts(commonArgs), std::back_inserter(parts));
    }
    return parts;
}

SortingData
CustomInteractableInit::CustomSortingDataForSnapping(const ISnapperSnapType* snapType,
                                                     const InteractableObjectBaseInit* snapperHolder) const {
    // The first property in authored order that gives sorting data decides, and later ones are not
    // asked. If none does, the object keeps its current sorting.
    for (const auto& property : properties()) {
        if (auto custom = property ? property->GetCustomSortingDataForSnapping(snapType, snapperHolder) : None) {
            return *custom;
        }
    }
    return currentSortingData();
}

std::string CustomInteractableInit::ToString() const {
    return "CustomInteractable(" + _debugName + ")";
}

} // namespace dv::game
