/*
 * Decides what happens when something is dragged onto a neighbour, and carries it out: drink, food
 * and headgear go to the head, clothing to the whole figure. For drink, food and clothing, the
 * Resolve methods only choose a case and return callbacks, and the state changes when those run on
 * stay, exit or release. The callbacks hold handles and test them first, because the neighbour or
 * the item may be gone by then. Two flags, one for drinking and one for the open mouth, let
 * repeated stay calls start a face just once. What is worn is kept both in _appliedClothes and in
 * the layers of the skeleton, so a change to one needs the matching change to the other.
 */
#include "core/math/random.h"
#include "engine/scene/scene_object.h"
#include "game/motion/item_tweens.h"
#include "game/neighbours/character.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object_holder.h"
#include "game/particles/particles_pool.h"
#include "game/poses/food_hooks.h"
#include "game/saving/spawning.h"
#include "game/snapping/snapping.h"
#include "game/snapping/visit.h"
#include "game/sorting/sorting_manager.h"
#include "kit/scheduling/async.h"
#include "services/bundles/bundle_cache.h"

namespace dv::game {

namespace {

constexpr float SHRINK_SECONDS = 0.25f;
// Slightly shorter than SHRINK_SECONDS, the time handed to Destroy: the flight to the mouth takes
// 0.24 s of those 0.25 s, so the food arrives before that time is up.
constexpr float FLY_SECONDS = 0.24f;
constexpr float CRUMBS_SECONDS = 1;
constexpr float POOF_SECONDS = 0.85f;
constexpr float EAT_THEN_SMILE_SECONDS = 1.3f;
constexpr float DRINK_THEN_SMILE_SECONDS = 0.5f;
constexpr float DROPPED_CLOTHING_BELOW = 0.5f;
constexpr float DROPPED_CLOTHING_SIDEWAYS = 0.25f;

} // namespace

// The cases are tried in order and the first match settles the answer. A container that can give
// to this neighbour is therefore treated as drink even if it is edible too, and None means that
// nothing at the head wants the object.
Option<ResolvedInteractions> CharacterInit::ResolveHead(const InteractionQuery& query) {
    InteractableObjectBaseInit& dragged = query.mainObject();
    const Handle<CharacterInit> self = this;
    if (const Handle<IDrinkable> container = dragged.GetProperty<IDrinkable>();
        container && container->CanGiveTo(_backing->_selfContainerType)) {
        const Handle<TriggerForwarder> spout = container->specificGivingTriggerForwarder();
        // A container with a spout of its own pours only when that very part touches the head.
        // Contact by another part ends the search here, without trying food or headgear. A
        // container without such a part may pour by whichever part touches.
        if (spout && spout != query.triggerEvaluation.mainObject.forwarder) {
            return None;
        }
        // Shared by all three callbacks, so that release and exit end the drinking in the same
        // way. If the neighbour has gone but the container has not, the pouring still has to be
        // stopped, or it would have nobody to end it.
        const auto update = [self, container](bool shouldDrink) {
            if (self) {
                self->UpdateDrinking(container, shouldDrink);
            } else if (container) {
                container->StopPouring();
            }
        };
        return ResolvedInteractions{.type = InteractionType::LiquidPouring,
                                    .onRelease =
                                        [update] {
                                            update(false);
                                            return OnReleaseResult::ShouldDrop;
                                        },
                                    .onTriggerStay = [update] { update(true); },
                                    .onTriggerExit = [update] { update(false); }};
    }
    if (dragged.HasProperty<IEdible>()) {
        const Handle<InteractableObjectBaseInit> food = dragged;
        return ResolvedInteractions{.type = InteractionType::Eating,
                                    .onRelease =
                                        [self, food] {
                                            if (!self || !food) {
                                                return OnReleaseResult::ShouldDrop;
                                            }
                                            const bool ate = self->StartEating(*food);
                                            // Food that is not eaten falls rather than hangs at the mouth.
                                            return ate ? OnReleaseResult::Handled : OnReleaseResult::ShouldDrop;
                                        },
                                    .onTriggerStay =
                                        [self] {
                                            if (self) {
                                                self->TryOpenMouthForEating();
                                            }
                                        },
                                    .onTriggerExit =
                                        [self] {
                                            if (self) {
                                                self->CloseMouthForEating();
                                            }
                                        }};
    }
    if (auto* headgear = dynamic_cast<HeadgearInit*>(&dragged)) {
        return head().TryApplyHeadgear(*headgear, skeleton().objectInFront());
    }
    return None;
}

// Runs again and again while the container stays at the head, and each call pours once.
// _maybeStartedDrinking remembers whether the drinking face is on, so the face changes only when
// pouring begins or ends, not on each call.
void CharacterInit::UpdateDrinking(const Handle<IDrinkable>& container, bool shouldDrink) {
    const auto stop = [this] {
        head().Emote(ExpressionType::Null, CharacterEmotionsLoop::NoLoop, 0);
        head().Emote(ExpressionType::Positive, CharacterEmotionsLoop::NoLoop, DRINK_THEN_SMILE_SECONDS);
    };
    if (!shouldDrink || !container) {
        // The exchange clears the flag and tells whether it was set, so an exit after a release
        // does not smile a second time. StopPouring below does not depend on the flag, since a
        // container may be held at the head without having poured.
        if (std::exchange(_maybeStartedDrinking, false)) {
            stop();
        }
        if (container) {
            container->StopPouring();
        }
        return;
    }
    // The slower side sets the pace: with a drinking speed of 0.25, a container that allows 0.4
    // pours at 0.25, and one that allows 0.1 pours at 0.1.
    const float speed = std::min(container->GetMaxTransferSpeed(), _backing->_drinkLiquidSpeed);
    const bool poured = container->pourInto(*this, speed);
    if (poured && !_maybeStartedDrinking) {
        _maybeStartedDrinking = true;
        head().Emote(ExpressionType::Drink, CharacterEmotionsLoop::LoopIncludingSound, 0);
    } else if (!poured && _maybeStartedDrinking) {
        _maybeStartedDrinking = false;
        stop();
    }
}

void CharacterInit::TryOpenMouthForEating() {
    if (!std::exchange(_hasOpenMouthForStartingEating, true)) {
        head().Emote(ExpressionType::Open, CharacterEmotionsLoop::LoopIncludingSound, 0);
    }
}

void CharacterInit::CloseMouthForEating() {
    // Acts only while the flag is set. StartEating clears the flag itself, so an exit that follows
    // a meal does not replace the eating face with the neutral one.
    if (std::exchange(_hasOpenMouthForStartingEating, false)) {
        head().Emote(ExpressionType::Null, CharacterEmotionsLoop::NoLoop, 0);
        head().Emote(ExpressionType::NeutralBackground, CharacterEmotionsLoop::LoopOnlyAnimation, 0);
    }
}

// Works in stages: sort the dragged object and what is snapped to it into food and the rest, take
// them apart, then send each food to the mouth while it is being destroyed. The lists hold handles
// because taking things apart or destroying one may affect another.
bool CharacterInit::StartEating(InteractableObjectBaseInit& draggedFood) {
    std::vector<Handle<IEdible>> foods;
    std::vector<Handle<InteractableObjectBaseInit>> others;
    RunActionOnThisAndAllSnappedObjectsRecursive(draggedFood, [&](InteractableObjectBaseInit& object) {
        if (const auto food = object.GetProperty<IEdible>(); food && !food->preventFromEating()) {
            foods.push_back(food);
            return VisitResult::Continue;
        }
        others.emplace_back(object);
        return VisitResult::Break;
    });
    // Leaves before anything has changed. The mouth flag also stays as it was, so
    // CloseMouthForEating can still close the mouth afterwards.
    if (foods.empty() || !_commonArgs) {
        return false;
    }
    _hasOpenMouthForStartingEating = false;
    // What is not eaten comes off first, so that it does not go with the food.
    for (const Handle<IEdible>& food : foods) {
        SnappingExts::UnsnapThisFromEverything(food->GetInit(), true);
        // The food itself is detached without falling, because it is about to fly to the mouth.
        SnappingExts::UnsnapEverythingAndFall(food->GetInit(), {.immediate = true, .fall = false});
    }
    for (const auto& object : others) {
        // Something that still rests on a surface after the food let go of it stays where it is,
        // and the others drop.
        if (object && !object->IsSnappedToSurface()) {
            object->TryFalling({.fallIfNoDraggable = true, .ignoreCharacterSelection = true});
        }
    }
    // Food and crumbs hang from the object in front of the figure when there is one, otherwise
    // from the mouth. The target point is the mouth in both cases.
    const Option<ObjectInFront>& inFront = skeleton().objectInFront();
    Transform& parent = inFront && inFront->transform() ? *inFront->transform() : head().mouth();
    const Vector2 mouth = XY(head().mouth().position());
    for (const Handle<IEdible>& food : foods) {
        if (!food) {
            continue;
        }
        InteractableObjectBaseInit& object = food->GetInit();
        // Read before Destroy is called on the food, as the crumbs below still need it.
        const Color color = food->GetColor();
        // Destruction waits for the end of the frame, so the food can still fly to the mouth meanwhile.
        Spawning::Destroy(object, *_commonArgs->resolver, Spawning::DeletePurpose::Destroy, SHRINK_SECONDS);
        object.getTransform().SetParentAdvanced(&parent);
        tweenWorldPosition2D(object.getTransform(), mouth, FLY_SECONDS);
        particlePool()
            .PlayParticleAtTransform(parent, mouth, ParticleType::FoodParticles, CRUMBS_SECONDS, color)
            .forget();
    }
    head().Emote(ExpressionType::Eat, CharacterEmotionsLoop::NoLoop, 0);
    head().Emote(ExpressionType::Positive, CharacterEmotionsLoop::NoLoop, EAT_THEN_SMILE_SECONDS);
    return true;
}

Option<ResolvedInteractions> CharacterInit::ResolveWholeCharacter(const InteractionQuery& query) {
    auto* clothing = dynamic_cast<ClothingInit*>(&query.mainObject());
    if (!clothing) {
        return None;
    }
    const Handle<CharacterInit> self = this;
    const Handle<ClothingInit> piece = *clothing;
    return ResolvedInteractions{.type = InteractionType::AddClothing, .onRelease = [self, piece] {
                                    if (!self || !piece) {
                                        return OnReleaseResult::ShouldDrop;
                                    }
                                    self->AddClothing(*piece);
                                    // Handled rather than ShouldDrop, because AddClothing hides
                                    // the piece and destroys it a frame later, so there is nothing
                                    // left to drop.
                                    return OnReleaseResult::Handled;
                                }};
}

// Takes off each worn piece that shares a slot with the new one, drops it as an object again, then
// puts the new one on. The whole list is searched, since ApplyClothingTemplate adds pieces without
// removing others and several may overlap.
void CharacterInit::AddClothing(ClothingInit& clothing) {
    const ClothingSlots slots = clothing.clothing().clothingSlots();
    std::vector<ClothingPiece> worn = _appliedClothes.value();
    const std::vector<ClothingPiece> before = worn;
    // Goes from the last piece to the first over an unchanged copy, so that erasing from worn
    // never shifts the pieces still to be visited.
    for (auto old = before.rbegin(); old != before.rend(); ++old) {
        if ((old->clothingSlots & slots) == ClothingSlots::None) {
            continue;
        }
        const std::array layers{std::pair{ClothingSlots::Top, &Skeleton::topClothingLayer},
                                std::pair{ClothingSlots::Bottom, &Skeleton::bottomClothingLayer},
                                std::pair{ClothingSlots::Shoes, &Skeleton::shoesClothingLayer}};
        for (const auto& [slot, layer] : layers) {
            // Covers what the new piece leaves bare. If the old piece took Top and Bottom and the
            // new one takes only Top, Bottom gets the default undergarments, while Top is left to
            // ApplyClothing further down.
            if (hasSlot(old->clothingSlots, slot) && !hasSlot(slots, slot)) {
                (skeleton().*layer)().Apply(_backing->_defaultUndergarments);
            }
        }
        // A piece without a template address cannot be spawned again, so it only leaves the list.
        if (!old->templateAddress.v.empty() && _commonArgs) {
            const Vector2 at = position2D();
            // For a neighbour at (2, 1), the old piece appears at a height of 0.5 and somewhere
            // between 1.75 and 2.25 across, so that several pieces do not all land on one spot.
            const Vector3 where{at.x + rng().range(-DROPPED_CLOTHING_SIDEWAYS, DROPPED_CLOTHING_SIDEWAYS),
                                at.y - DROPPED_CLOTHING_BELOW, 0};
            // Spawned without falling, because the floor has to be noted before TryFalling is
            // called.
            if (const auto spawned = Spawning::Spawn(where, old->templateAddress, *_commonArgs, {.fall = false})) {
                // Made at the root of the scene, it falls onto the floor of the one who wore it, also while that is
                // hidden.
                SortingManager::NoteFloorLeft(spawned->interactableInit(), sceneObject());
                spawned->interactableInit().TryFalling({.fallIfNoDraggable = true, .ignoreCharacterSelection = true});
            }
        }
        // Turns the reverse iterator into a forward index. With three pieces of which the first
        // and last overlap, the last gives 3 - 0 - 1 = 2 and is erased, then the first gives 0 and
        // is erased, which leaves the middle one.
        const auto index = static_cast<std::size_t>(before.rend() - old - 1);
        worn.erase(worn.begin() + static_cast<std::ptrdiff_t>(std::min(index, worn.size() - 1)));
    }
    // Publishes the list without the old pieces first. The new piece follows in a second update
    // below, so observers can see the state in between.
    _appliedClothes.setValue(worn);
    // A hidden neighbour changes clothes without a face, a sound or a puff of particles.
    if (sceneObject().isActiveInHierarchy()) {
        head().Emote(ExpressionType::Positive, CharacterEmotionsLoop::NoLoop, 0.03f);
        if (const AudioTrack sound = applyClothingTrack()) {
            sound->PlayOnce().forget();
        }
        const Option<ObjectInFront>& inFront = skeleton().objectInFront();
        Transform& parent =
            inFront && inFront->transform() ? *inFront->transform() : *_backing->_stomachHoldingTransform;
        particlePool()
            .PlayParticleAtTransform(parent, skeleton().GetPositionFromClothingSlots(slots), ParticleType::PoofParticle,
                                     POOF_SECONDS)
            .forget();
    }
    if (const Option<SpawnableLocation> spawned = clothing.objectLocation().asSpawnable()) {
        worn.push_back({clothing.clothing().pantsOnTopOfShoes(), spawned->templateAddress(), slots,
                        clothing.clothing().healsSelectedDiseases()});
        _appliedClothes.setValue(worn);
        skeleton().ApplyClothing(slots, clothing.clothing().clothingLibraryAsset(), false);
    } else {
        Log::Error("This should never happen!");
    }
    // The piece is destroyed once its own release, which called this, is over.
    if (_commonArgs) {
        // Hidden at once, so that the dragged piece is not seen beside the worn one until the next
        // frame destroys it.
        clothing.sceneObject().setActive(false);
        kit::ASync::NextFrame([piece = Handle(clothing), resolver = _commonArgs->resolver] {
            // Checked again a frame later, as the piece may have been destroyed by other means or
            // the resolver may have gone.
            if (piece && !piece->wasDestroyed() && resolver) {
                Spawning::Destroy(*piece, *resolver, Spawning::DeletePurpose::ForceDestroy, 0);
            }
        });
    }
    if (_commonArgs && _commonArgs->sortingEventHandler) {
        sortInPlace();
    }
}

// Reads the clothing straight from the loaded template, so no object is spawned, and it plays no
// face, sound or particles. Nothing is taken off either: the new piece joins the end of the list
// even if it shares slots with others there.
bool CharacterInit::ApplyClothingTemplate(const TemplateAddress& address) {
    const Handle<InteractableObjectHolder> holder = bundleCache().Load<InteractableObjectHolder>(address, false);
    const auto* clothing = holder && holder->hasInteractableObject()
                               ? dynamic_cast<const Clothing*>(&holder->interactableObject())
                               : nullptr;
    // Covers a template that did not load, a holder with no object and an object that is not
    // clothing. The skeleton and the list are both untouched in these cases.
    if (!clothing) {
        return false;
    }
    skeleton().ApplyClothing(clothing->clothingSlots(), clothing->clothingLibraryAsset(), false);
    std::vector<ClothingPiece> worn = _appliedClothes.value();
    worn.push_back(
        {clothing->pantsOnTopOfShoes(), address, clothing->clothingSlots(), clothing->healsSelectedDiseases()});
    _appliedClothes.setValue(std::move(worn));
    return true;
}

} // namespace dv::game
