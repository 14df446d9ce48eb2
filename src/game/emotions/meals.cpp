/*
 * Turns named events of an emotion's animation into eating and drinking. startMeal picks a branch
 * by the emotion's type, finds a mouth and subscribes; food vanishes, pieces leave a bag and
 * liquid drains only later, as the events arrive. Subscriptions and clean-up hang on the entry's
 * subTracker or on a shorter tracker within it, so they end with the entry at the latest. The
 * callbacks keep handles and check the item again, since it may be gone by the time an event
 * comes.
 */
#include "game/emotions/meals.h"

#include "core/collections/random_choice.h"
#include "engine/tween/tweens.h"
#include "game/characters/character.h"
#include "game/clothing/body_part.h"
#include "game/emotions/animation_entries.h"
#include "game/emotions/hand_emotions.h"
#include "game/motion/item_tweens.h"
#include "game/objects/init_parameters.h"
#include "game/particles/particles_pool.h"
#include "game/poses/character_runtime.h"
#include "game/poses/mouth_supports.h"
#include "game/saving/spawning.h"
#include "game/snapping/visit.h"
#include "kit/scheduling/async.h"

namespace dv::game {
namespace {

// Both tweens start together in swallow. The item reaches the mouth at 0.24 s, with 0.01 s of its
// shrinking left, so the shrinking ends last.
constexpr float SHRINK_SECONDS = 0.25f;
constexpr float INTO_MOUTH_SECONDS = 0.24f;

/// The support of the first body part that has one.
template <class Support>
Handle<Support> mouthOf(const SpineCharacter& character, const Handle<Support>& (BodyPart::*support)() const) {
    // `support` selects the getter, so one loop serves both eating and drinking. If the second and
    // third parts have a support, the second's is returned; if none has, the handle is empty and
    // startMeal does nothing.
    for (const Owned<BodyPart>& part : character.bodyParts()) {
        if (const Handle<Support>& found = (*part.*support)()) {
            return found;
        }
    }
    return {};
}

// The subscription lasts no longer than `tracker`, so the choice of tracker decides how long the
// event is listened for. The event and the action are held by value, because the callback outlives
// this call.
void onEvent(const TovoSpineEventName& event, const ITracker& tracker, const EntryStart& start,
             std::function<void()> action) {
    SpineEventDataBase::SubscribeToTriggerEventsOne(tracker, start.controller->animations(),
                                                    [event, action = std::move(action)](const std::string& name) {
                                                        if (name == event.name()) {
                                                            action();
                                                        }
                                                    });
}

// No tracker is passed and the task is forgotten: nothing waits for the crumbs.
void playCrumbs(const EatingSupport& mouth, Color color, const PostLoadInitCommonArgs& commonArgs) {
    constexpr ParticleType CRUMBS = ParticleType::FoodParticles;
    commonArgs.particlesPool()
        .PlayParticleAtTransform(mouth.transform(), Vector2(mouth.transform().position()), CRUMBS,
                                 ParticlesPool::GetDuration(CRUMBS), color)
        .forget();
}

/// The item and what is stacked on it, up to anything that cannot be eaten.
std::vector<Handle<IEdible>> edibleStack(InteractableObjectBaseInit& item) {
    // The stack is gathered in full before anything is swallowed, because swallow gives each
    // object a new parent and would otherwise change the chain while it is being walked.
    std::vector<Handle<IEdible>> stack;
    RunActionOnThisAndAllSnappedObjectsRecursive(item, [&](InteractableObjectBaseInit& object) {
        const Handle<IEdible> food = object.GetProperty<IEdible>();
        if (!food || food->preventFromEating()) {
            return VisitResult::Break;
        }
        stack.push_back(food);
        return VisitResult::Continue;
    });
    return stack;
}

/// It shrinks into the mouth now, but stays the hand's until the animation is over.
void swallow(IEdible& food, EatingSupport& mouth, const EntryStart& start) {
    // Dereferenced below without a check: startMeal requires that the location has loaded.
    const CommonArgs commonArgs = start.controller->commonArgsOpt();
    InteractableObjectBaseInit& object = food.GetInit();
    mouth.playActionsOnEating(InteractableObjectHolderRef::A(object.objectLocation()),
                              *start.controller->spineCharacterOpt(), *commonArgs);
    // Destruction waits for the entry's subTracker, as the hand still holds the object while the
    // animation plays. The object is held by a handle, since something else may destroy it first.
    start.subTracker.Track([eaten = Handle(object), resolver = commonArgs->resolver] {
        // Skips an object that is already gone or already marked for destruction, so that it is
        // not destroyed twice.
        if (eaten && resolver && !eaten->transform().sceneObject().isDoomed()) {
            Spawning::Destroy(*eaten, *resolver, Spawning::DeletePurpose::Destroy, 0, 0);
        }
    });

    tweenScale(object.transform(), Vector3(0), SHRINK_SECONDS);
    object.getTransform().SetParentAdvanced(&mouth.transform());
    // The target is the mouth's position at this moment. It is not read again during the tween.
    tweenWorldPosition2D(object.getTransform(), Vector2(mouth.transform().position()), INTO_MOUTH_SECONDS);
    playCrumbs(mouth, food.GetColor(), *commonArgs);
}

void startEating(const TovoSpineCharacterHandHeldEmotionFood& emotion, Handle<InteractableObjectBaseInit> item,
                 Handle<EatingSupport> mouth, const EntryStart& start) {
    onEvent(emotion.eatEvent(), start.subTracker, start, [item, mouth, start] {
        if (!item) {
            return;
        }
        // All that is stacked on the item goes at the same event, each food with its own effects
        // and crumbs in its own colour.
        for (const Handle<IEdible>& food : edibleStack(*item)) {
            if (food) {
                swallow(*food, *mouth, start);
            }
        }
    });
}

// Runs once per spawn event. Each piece gets its own tracker and its own subscription to the eat
// event, so if two pieces come out before that event, it ends both.
void takeFromBag(const TovoSpineCharacterHandHeldEmotionFoodBag& emotion, InteractableObjectBaseInit& bag,
                 Handle<EatingSupport> mouth, const PropPlace& place, const EntryStart& start) {
    const CommonArgs commonArgs = start.controller->commonArgsOpt();
    // An empty template list gives no address. That case and a failed load both end at the check
    // below, with no piece shown and no eat event awaited.
    const Option<TemplateAddress> address = RandomItemSafe(bag.GetProperty<IFoodSource>()->itemTemplates());
    const auto loaded =
        address ? PropertyBundleAssetRef<IEdible>(address->v).LoadCustomInteractableTemplate(commonArgs->bundleCache())
                : None;
    if (!loaded) {
        return;
    }

    // Shorter than the entry, so the piece can disappear when it is eaten while the animation and
    // the bag carry on.
    const DisposableTracker piece = shorterLifeWithin(start.subTracker);
    PropSpawn spawn = start.propAt(place, true, bag);
    spawn.tracker = piece;
    // Returning a scene object rather than a transform makes SpawnLogic copy it, which leaves the
    // loaded template untouched.
    spawn.existingTransformOrTemplate = [original = Handle(loaded->second->sceneObject())](const ITracker&) {
        return original;
    };
    emotion.foodItemSpawnInData().SpawnLogic(std::move(spawn));

    // The mouth is told of the template's address, since the piece is only a temporary copy of
    // that template.
    const InteractableObjectHolderRef kind(address->v, ObjectIdType::SpawnableObjectId);
    onEvent(emotion.eatEvent(), piece, start, [=, color = loaded->first->GetColor()] {
        // Removes the piece and also this subscription, which hangs on the same tracker, so one
        // piece is eaten once.
        piece.Dispose();
        mouth->playActionsOnEating(kind, *start.controller->spineCharacterOpt(), *commonArgs);
        playCrumbs(*mouth, color, *commonArgs);
    });
}

void startSnacking(Handle<const TovoSpineCharacterHandHeldEmotionFoodBag> emotion,
                   Handle<InteractableObjectBaseInit> bag, Handle<EatingSupport> mouth, const EntryStart& start) {
    // The place is found once, up front, and reused for each piece. Without it no spawn event is
    // listened for.
    const PropPlace place = emotion->foodItemSpawnInData().FindSnapTransform(*start.controller->spineCharacterOpt());
    if (!place.snapTransform) {
        return;
    }
    onEvent(emotion->spawnEvent(), start.subTracker, start, [=] {
        if (bag) {
            takeFromBag(*emotion, *bag, mouth, place, start);
        }
    });
}

/// From now until the end event, or until the cup is empty.
void drain(Handle<const TovoSpineCharacterHandHeldEmotionDrink> emotion, Handle<IHandHeld> item,
           Handle<DrinkingSupport> mouth, const EntryStart& start) {
    // The update loop and the end event share this tracker, so whichever finishes first stops
    // both.
    const DisposableTracker drinking = shorterLifeWithin(start.subTracker);
    ASync::onUpdate().Subscribe(drinking, [=] {
        // Looked up again on each update, so a cup that is destroyed midway counts as finished
        // instead of being dereferenced.
        const Handle<IDrinkable> cup = item ? item->init().GetProperty<IDrinkable>() : nullptr;
        // The amount per update is the mouth's pour speed for this cup times the emotion's
        // multiplier: a speed of 0.02 with a multiplier of 1.5 asks for 0.03. A true result keeps
        // the loop going.
        if (cup && cup->drain(mouth->GetLiquidPourSpeed(*cup) * emotion->speedMultiplier())) {
            return;
        }
        drinking.Dispose();
        // The cup may have left the hand since the controller last looked.
        const auto character = start.controller.as<SpineCharacterInit>();
        // A looping animation would go on after the drink is finished, so the hand's emotion is
        // cleared here. One without a loop is left to run out.
        if (character && item && start.entry->hasLoopAnim() && character->handsState().placeOf(*item)) {
            character->ClearHandEmotion(*item, character->handHeldSnapType());
        }
    });
    // The end event only stops the draining; unlike the branch above, it leaves the hand's emotion
    // alone.
    onEvent(emotion->drinkEndEvent(), drinking, start, [drinking] { drinking.Dispose(); });
}

void startDrinking(Handle<const TovoSpineCharacterHandHeldEmotionDrink> emotion, Handle<IHandHeld> item,
                   Handle<DrinkingSupport> mouth, const EntryStart& start) {
    // Separate from the tracker that drain makes, which hangs on the entry, so disposing this one
    // does not stop the drinking.
    const DisposableTracker waiting = shorterLifeWithin(start.subTracker);
    onEvent(emotion->drinkStartEvent(), waiting, start, [=] {
        // Stops listening before draining begins. A second start event would otherwise add another
        // update loop and empty the cup at twice the speed.
        waiting.Dispose();
        drain(emotion, item, mouth, start);
    });
}

} // namespace

bool TovoSpineCharacterHandHeldEmotionDrink::canPlayWith(const InteractableObjectBaseInit& item) const {
    // The comparison binds tighter than `&&`. A cup with liquid suits an emotion whose flag is
    // false, an empty cup suits one whose flag is true, and an item that is not drinkable suits
    // neither.
    const Handle<IDrinkable> cup = item.GetProperty<IDrinkable>();
    return cup && cup->hasAnyLiquids() != _representsEmptyState;
}

bool TovoSpineCharacterHandHeldEmotionFood::canPlayWith(const InteractableObjectBaseInit& item) const {
    return item.HasProperty<IEdible>();
}

bool TovoSpineCharacterHandHeldEmotionFoodBag::canPlayWith(const InteractableObjectBaseInit& item) const {
    return item.HasProperty<IFoodSource>();
}

void startMeal(const TovoSpineCharacterHandHeldEmotionRegularBase& emotion, IHandHeld& item, const EntryStart& start) {
    const Handle<SpineCharacter> character = start.controller->spineCharacterOpt();
    if (!character) {
        return;
    }
    // Drinks are settled here and always return, so they never reach the eating checks, which need
    // a different support.
    if (const auto* drink = dynamic_cast<const TovoSpineCharacterHandHeldEmotionDrink*>(&emotion)) {
        const Handle<DrinkingSupport> mouth = mouthOf(*character, &BodyPart::drinking);
        // The snap type is required up front because drain hands it to ClearHandEmotion. The test
        // is for IDrinkable alone, so how full the cup is plays no part here.
        if (mouth && item.init().HasProperty<IDrinkable>() && character->handHeldSnapType()) {
            startDrinking(drink, item, mouth, start);
        }
        return;
    }

    // Food and bags share this check, which is why takeFromBag can use the bag's IFoodSource
    // without testing for it.
    const Handle<EatingSupport> mouth = mouthOf(*character, &BodyPart::eating);
    if (!mouth || !emotion.canPlayWith(item.init())) {
        return;
    }
    if (const auto* food = dynamic_cast<const TovoSpineCharacterHandHeldEmotionFood*>(&emotion)) {
        startEating(*food, item.init(), mouth, start);
    } else if (const auto* bag = dynamic_cast<const TovoSpineCharacterHandHeldEmotionFoodBag*>(&emotion)) {
        startSnacking(bag, item.init(), mouth, start);
    }
}

Option<Color> colorOfContents(const InteractableObjectBaseInit& item) {
    // The drink is asked first, so an item that is both drinkable and edible gives the drink's
    // colour. One that is neither gives None.
    if (const Handle<IDrinkable> cup = item.GetProperty<IDrinkable>()) {
        return cup->color1ForShaderOrWhenEmpty();
    }
    const Handle<IEdible> food = item.GetProperty<IEdible>();
    return food ? Some(food->GetColor()) : None;
}

} // namespace dv::game
