/*
 * Hands out seeds from a bag, counts them against an optional limit, and keeps that count in the
 * save. The template completes its property list before the runtime bag is built from it, and
 * `PostLoad` then provides the resolver that the last seed needs to remove the bag. Saving stores
 * the count beside the base data, and `restore` puts both back.
 */
#include "game/garden/seed_bag.h"

#include "core/json/json.h"
#include "core/types/type_builder.h"
#include "game/objects/init_parameters.h"
#include "game/saving/object_resolver.h"
#include "game/saving/spawning.h"
#include "game/touch/weighable.h"

namespace dv::game {

void GardenSeedBag::describe(TypeBuilder<GardenSeedBag>& type) {
    type.base<InteractableObjectBase>();
    type.field("_gardenPlantBush", &GardenSeedBag::_gardenPlantBush).notNull();
    type.field("_properties", &GardenSeedBag::_properties).notNull();
    type.field("_limit", &GardenSeedBag::_limit);
}

Owned<InteractableObjectBaseInit> GardenSeedBag::Initialize(const InteractableObjectArgs& args) {
    // A bag weighs a tenth on a scale, unless its template gives it a weight of its own.
    const auto isWeighable = [](const Owned<ISerializedInteractable>& property) {
        return dynamic_cast<const IWeighable*>(property.get()) != nullptr;
    };
    // Done before the bag is made, since its constructor initialises whatever the list then holds.
    // The weight joins the template's own list.
    if (std::ranges::none_of(_properties, isWeighable)) {
        _properties.push_back(makeOwned<Weighable>(GardenSeedBagInit::WEIGHT));
    }
    return makeOwned<GardenSeedBagInit>(*this, args);
}

GardenSeedBagInit::GardenSeedBagInit(GardenSeedBag& backing, const Args& args)
    : InteractableObjectBaseInit(args), _backing(backing) {
    useProperties(backing.properties());
    for (const auto& property : backing.properties()) {
        if (property) {
            property->initializeFor(*this);
        }
    }
    SetupSimpleTriggers_FromDerivedClassConstructorEnd();
}

void GardenSeedBagInit::PostLoad(const PostLoadInitCommonArgs& commonArgs) {
    _resolver = commonArgs.resolver;
    for (const auto& property : _backing->properties()) {
        if (property) {
            property->PostLoadInit(commonArgs);
        }
    }
    InteractableObjectBaseInit::PostLoad(commonArgs);
}

Option<TemplateAddress> GardenSeedBagInit::TakeSingleSeedFromBag() {
    const TemplateAddress seed = _backing->_gardenPlantBush.address();
    // Without a limit nothing is counted, and the saved number stays as it was.
    if (!_backing->_limit) {
        return seed;
    }
    const int taken = ++_usesOfSeeds;
    const int limit = *_backing->_limit;
    // With a limit of 3, the first two calls give a seed, the third gives one and destroys the
    // bag, and a fourth gives None. With a limit of 0 the first call already gives None.
    if (taken < limit) {
        return seed;
    }
    if (taken == limit) {
        if (_resolver) {
            Spawning::Destroy(*this, *_resolver, Spawning::DeletePurpose::ForceDestroy, 0.5f, 0);
        }
        return seed;
    }
    return None;
}

SaveDataPtr GardenSeedBagInit::CreateSaveData() const {
    return makeShared<GardenSeedBagSaveData>(BaseSaveData::of(*this), _usesOfSeeds);
}

SaveDataPtr GardenSeedBagSaveData::ReadFromJObject(const Json& obj) {
    return makeShared<GardenSeedBagSaveData>(BaseSaveData::ReadFromJObject(obj), obj.at(USES).asInt());
}

void GardenSeedBagSaveData::WriteToJObject(Json& obj) const {
    baseSaveData.WriteToJObject(obj);
    obj[USES] = seedUses;
}

SaveDataPtr GardenSeedBagSaveData::MapReferencedObjectIds(const ObjectIdMapper& mapper) const {
    // The fields are const, so remapping builds a new object; the count refers to no object and is
    // carried over.
    return makeShared<GardenSeedBagSaveData>(baseSaveData.MapReferencedObjectIds(mapper), seedUses);
}

void GardenSeedBagSaveData::restore(const RestoreArgs& args) const {
    // An object of another type is left untouched. A restored count of 2 under a limit of 3 makes
    // the next seed the last.
    if (auto* bag = expect<GardenSeedBagInit>(args.init, "GardenSeedBag")) {
        baseSaveData.ApplyPosition(*bag, *args.commonArgs.resolver);
        bag->SetStateFromSave(seedUses);
    }
}

} // namespace dv::game
