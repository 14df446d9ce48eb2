/*
 * Makes a bin swallow whatever is handed to Destroy, and saves and restores the bin itself.
 * ObjectConsumer holds the settings, ObjectConsumerInit reads them through _backing, and
 * ObjectConsumerPart, kept first among the properties, forwards its calls to that init. Destroy
 * starts swallow, which picks how the thing goes, plays crumbs for food, runs the active actions
 * and keeps _isBusy true until the swallow time is over. The record travels from CreateSaveData
 * through JSON and back to restore.
 */
#include "game/consumers/consumer_object.h"

#include "core/json/json.h"
#include "core/types/type_builder.h"
#include "engine/loop/application.h"
#include "engine/loop/waits.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"
#include "game/consumers/consumer_rules.h"
#include "game/dragging/draggable_interface.h"
#include "game/motion/item_animation.h"
#include "game/objects/init_parameters.h"
#include "game/particles/particles_pool.h"
#include "game/poses/food_hooks.h"
#include "game/poses/mouth_supports.h"
#include "game/props/many_variants.h"
#include "game/saving/spawning.h"
#include "game/triggers/trigger_forwarder.h"

namespace dv::game {
namespace {

// The time given to Destroy for a plain throw-away, and the least time that the bin stays busy
// unless a dispose path brings its own duration.
constexpr float SWALLOW_SECONDS = 0.25f;
// Reading and writing share this key. Were it changed, records already saved would load without
// variants, since a missing key counts as an empty list.
constexpr std::string_view VARIANT_STATES = "vrt";

} // namespace

void ObjectConsumerDisposePath::describe(TypeBuilder<ObjectConsumerDisposePath>& type) {
    type.field("_path", &ObjectConsumerDisposePath::path);
    type.field("_duration", &ObjectConsumerDisposePath::duration);
}

void ObjectConsumer::describe(TypeBuilder<ObjectConsumer>& type) {
    type.base<InteractableObjectBase>();
    type.field("_maybeSpecificDisposePath", &ObjectConsumer::_maybeSpecificDisposePath);
    type.field("_maybeDestroyAnimation", &ObjectConsumer::_maybeDestroyAnimation);
    // Must be set: swallow dereferences it unchecked when food is eaten, when crumbs play and when
    // a thing flies straight in.
    type.field("_destination", &ObjectConsumer::_destination).notNull();
    type.field("_extraOptions", &ObjectConsumer::_extraOptions);
    type.field("_properties", &ObjectConsumer::_properties).notNull();
    type.field("_typesFilter", &ObjectConsumer::_typesFilter);
    type.field("_drinkingSupport", &ObjectConsumer::_drinkingSupport);
    type.field("_canConsumeFood", &ObjectConsumer::_canConsumeFood);
    type.field("_shouldPlayParticlesAtFood", &ObjectConsumer::_shouldPlayParticlesAtFood);
    type.field("_activeActions", &ObjectConsumer::_activeActions);
    type.field("_openActions", &ObjectConsumer::_openActions);
    type.field("_closeActions", &ObjectConsumer::_closeActions);
}

ObjectConsumer::ObjectConsumer() = default;
ObjectConsumer::~ObjectConsumer() = default;

// The part goes in before the init is made, because the init's constructor walks the property list
// as it stands then. Testing the front entry keeps a second call from adding another part.
Owned<InteractableObjectBaseInit> ObjectConsumer::Initialize(const InteractableObjectArgs& args) {
    if (_properties.empty() || !dynamic_cast<ObjectConsumerPart*>(_properties.front().get())) {
        _properties.insert(_properties.begin(), makeOwned<ObjectConsumerPart>());
    }
    return makeOwned<ObjectConsumerInit>(*this, args);
}

ObjectConsumerInit::ObjectConsumerInit(ObjectConsumer& backing, const Args& args)
    : InteractableObjectBaseInit(args), _backing(backing) {
    useProperties(backing.properties());
    backing._activeActions.Initialize(*this);
    backing._openActions.Initialize(*this);
    backing._closeActions.Initialize(*this);
    if (backing._drinkingSupport) {
        backing._drinkingSupport->Initialize(audio());
    }
    // Entries may be null and are passed over, here and in PostLoad. The actions and the drinking
    // support have been initialized by now, so a property may rely on them.
    for (const auto& property : backing.properties()) {
        if (property) {
            property->initializeFor(*this);
        }
    }
    SetupSimpleTriggers_FromDerivedClassConstructorEnd();
}

void ObjectConsumerInit::PostLoad(const PostLoadInitCommonArgs& commonArgs) {
    _commonArgs = commonArgs;
    for (const auto& property : _backing->properties()) {
        if (property) {
            property->PostLoadInit(commonArgs);
        }
    }
    InteractableObjectBaseInit::PostLoad(commonArgs);
}

Option<ResolvedInteractions> ObjectConsumerInit::ResolveDrinking(const InteractionQuery& query, IPourable&) {
    if (!_backing->_drinkingSupport) {
        return None;
    }
    return _backing->_drinkingSupport->ResolveDrinking(query.mainObject().GetProperty<IDrinkable>(), Handle(*this),
                                                       query.commonArgs);
}

// Takes anything when the extra options are off or the filter is empty, and edible food whenever
// the bin eats food, whatever the filter says. Food that prevents eating gets no such pass and has
// to fit the filter like any other thing.
bool ObjectConsumerInit::CanDestroy(InteractableObjectBaseInit& init) const {
    const ObjectConsumer& bin = *_backing;
    if (!bin._extraOptions || bin._typesFilter.empty() || (bin._canConsumeFood && isEdibleFood(init))) {
        return true;
    }
    if (!_filterTables) {
        // Built on the first question that gets this far and then kept, so later changes to
        // _typesFilter are not noticed.
        _filterTables = consumerFilterTables(bin._typesFilter);
    }
    return fitsConsumerFilter(init, *_filterTables);
}

// True runs the open actions, false the close actions. Neither is waited for.
void ObjectConsumerInit::PlayOpenActions(bool isForward) {
    (isForward ? _backing->_openActions : _backing->_closeActions).InvokeAction(maybeCommonArgs()).forget();
}

void ObjectConsumerInit::Open(InteractableObjectBaseInit&) {
    PlayOpenActions(true);
}

void ObjectConsumerInit::Close(Handle<InteractableObjectBaseInit>) {
    PlayOpenActions(false);
}

// Returns without waiting for the swallowing to finish; isBusy tells when it has. CanDestroy is
// not consulted here, so that question is left to the caller.
void ObjectConsumerInit::Destroy(InteractableObjectBaseInit& init) {
    swallow(Handle(init)).forget();
}

Task<> ObjectConsumerInit::swallow(Handle<InteractableObjectBaseInit> init) {
    float swallowTime = SWALLOW_SECONDS;
    // Taken before the actions run, so that the time they need counts towards swallowTime.
    const float start = clocks().gameTime();
    _isBusy = true;
    const CommonArgs commonArgs = maybeCommonArgs();
    const ObjectConsumer& bin = *_backing;
    const Handle<IEdible> food = init ? init->GetProperty<IEdible>() : Handle<IEdible>();
    // What the crumbs look like is read before the food starts to go.
    const Option<Color> crumbs = food ? Some(food->GetColor()) : None;
    if (init && commonArgs) {
        ObjectResolver& resolver = *commonArgs->resolver;
        using Spawning::DeletePurpose;
        // Eating comes first: food in a bin that eats uses neither the dispose path nor the
        // destroy animation.
        if (food && bin._canConsumeFood) {
            const EatingSupport::Foods foods = EatingSupport::GetFoodListAndUnsnap(*init, getTransform());
            EatingSupport::DestroyFoodItems(foods, *commonArgs, *bin._destination, bin._shouldPlayParticlesAtFood);
        } else if (const auto draggable = init->GetProperty<IDraggable>()) {
            Transform& target = draggable->GetTransform();
            if (const auto& path = bin._maybeSpecificDisposePath) {
                swallowTime = path->duration;
                if (!path->path.empty()) {
                    // The legs share the duration less 0.01 s, so the flight is over just before
                    // the time given to Destroy: 1.01 s over 4 points makes 0.25 s a leg. Null
                    // points are skipped below but still counted here, so with one of the 4
                    // missing the flight takes 0.75 s.
                    const float leg = (path->duration - 0.01f) / static_cast<float>(path->path.size());
                    TweenSequence flight;
                    for (const Handle<Transform>& point : path->path) {
                        if (point) {
                            flight.append(tweenPosition(target, point->position(), leg));
                        }
                    }
                    flight.ease(EaseKind::OutCubic).linkTo(target);
                }
                Spawning::Destroy(*init, resolver, DeletePurpose::Trashcan, path->duration, 0);
            } else if (const auto& animation = bin._maybeDestroyAnimation) {
                animation->Animate(MovableAbstraction(target), false, Vector3(0), TargetData(*init));
                // The extra 0.01 s leaves the animation room to end first: one of 0.5 s gives 0.51
                // s.
                Spawning::Destroy(*init, resolver, DeletePurpose::Trashcan, animation->duration() + 0.01f, 0);
            } else {
                Spawning::Destroy(*init, resolver, DeletePurpose::Trashcan, SWALLOW_SECONDS, 0);
                // At 0.24 s, the flight stays just under the 0.25 s given to Destroy.
                tweenPosition(target, bin._destination->position(), 0.24f);
            }
        } else {
            // Without an IDraggable there is no transform to fly, so the thing is destroyed where
            // it is.
            Spawning::Destroy(*init, resolver, DeletePurpose::Trashcan, SWALLOW_SECONDS, 0);
        }
        // Depends on the thing being food, not on how it went: food thrown away by a bin that does
        // not eat leaves crumbs too.
        if (bin._shouldPlayParticlesAtFood && crumbs) {
            commonArgs->particlesPool()
                .PlayParticleAtTransform(MovableAbstraction(*bin._destination), None, ParticleType::FoodParticles, 1,
                                         crumbs)
                .forget();
        }
    }
    co_await _backing->_activeActions.InvokeAction(commonArgs);
    // Waits only for what is left: if the actions took 0.1 s of 0.25 s, another 0.15 s. Actions
    // that outlast swallowTime add no wait, and the bin stays busy until they end.
    if (const float passed = clocks().gameTime() - start; passed < swallowTime) {
        co_await delay(swallowTime - passed);
    }
    _isBusy = false;
}

SaveDataPtr ObjectConsumerInit::CreateSaveData() const {
    std::vector<std::string> variants;
    if (const auto many = GetProperty<ManyVariantsProperty>()) {
        // A record of another kind leaves the list empty, just as a bin without variants does.
        if (const auto record = std::dynamic_pointer_cast<const ManyVariantsSaveData>(many->CreateSaveData())) {
            variants = record->variantStates;
        }
    }
    return makeShared<ObjectConsumerSaveData>(BaseSaveData::of(*this), std::move(variants));
}

void ObjectConsumerPart::assignTriggerRoles(RoleRule rule, TriggerRoles& forwarders) {
    if (rule == RoleRule::Consumer) {
        // The empty last argument names no forwarder of its own, in line with the empty
        // specificTriggerForwarder.
        addToSpecificOrAll(TriggerForwarderType::ObjectConsumer, forwarders, {});
    }
}

SaveDataPtr ObjectConsumerSaveData::ReadFromJObject(const Json& obj) {
    std::vector<std::string> variants;
    if (const Json* states = obj.find(VARIANT_STATES)) {
        for (const Json& state : states->elements()) {
            variants.push_back(state.asString());
        }
    }
    return makeShared<ObjectConsumerSaveData>(BaseSaveData::ReadFromJObject(obj), std::move(variants));
}

void ObjectConsumerSaveData::WriteToJObject(Json& obj) const {
    baseSaveData.WriteToJObject(obj);
    obj[VARIANT_STATES] = Json::array(Json::Array(variantStates.begin(), variantStates.end()));
}

SaveDataPtr ObjectConsumerSaveData::MapReferencedObjectIds(const ObjectIdMapper& mapper) const {
    // Only the base record is remapped; the variant states are carried over unchanged.
    return makeShared<ObjectConsumerSaveData>(baseSaveData.MapReferencedObjectIds(mapper), variantStates);
}

void ObjectConsumerSaveData::restore(const RestoreArgs& args) const {
    auto* bin = expect<ObjectConsumerInit>(args.init, "ObjectConsumer");
    if (!bin) {
        return;
    }
    // A bin that cannot be dragged stays where it is, even though its record holds a position too.
    if (bin->HasProperty<IDraggable>()) {
        baseSaveData.ApplyPosition(*bin, *args.commonArgs.resolver);
    }
    if (const auto many = bin->GetProperty<ManyVariantsProperty>()) {
        many->SetStateFromSave(variantStates);
    }
}

} // namespace dv::game
