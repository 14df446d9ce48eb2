/*
 * Freezes and thaws objects, alone or in stacks, with a level from 0 to 1 where None means not
 * frozen. The lowest freezable of a stack is its root: it runs the transition and shows one ice
 * cube measured for the whole stack, while each one above links to its neighbour below and copies
 * the level. A change in snapping travels down the links to the root, which measures again. The
 * measured stack and the surroundings then form a state that chooses the next transition, and the
 * subscriptions made for one state belong to that state's tracker.
 */
#include "game/freezing/freezable.h"

#include "core/collections/sequences.h"
#include "core/json/json.h"
#include "core/math/scalar.h"
#include "core/reactive/zip.h"
#include "core/types/type_builder.h"
#include "core/values/unmatched_case.h"
#include "engine/assets/instantiate.h"
#include "engine/loop/clocks.h"
#include "engine/render/sprite_renderer.h"
#include "game/dragging/draggable_interface.h"
#include "game/food/food_settings.h"
#include "game/objects/property_restore.h"
#include "game/saving/record_json.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/surfaces/surface_interface.h"
#include "kit/scheduling/async.h"
#include "kit/transforms/hierarchy.h"

namespace dv::game {
namespace {

using Environment = Freezable::State::Environment;
using StateOrLink = Either<Handle<IFreezable>, Freezable::State>;

// Empty entries in the wanted list are skipped, so an unset slot does not match.
template <class T>
bool anyOf(const std::vector<Handle<T>>& wanted, const auto& isPresent) {
    return std::ranges::any_of(wanted, [&](const Handle<T>& type) { return type && isPresent(type); });
}

/// The environment of the place at the end of the chain that an object rests on, if that is a holder.
RxVal<Option<Environment>> chainEnvironmentOf(ICustomSnapper& snapper, Handle<FreezableSettings> settings) {
    // Follows three things that may change: the last object of the chain, what that object is
    // snapped to, and the surface under that holder. If the object, its snapper, the snap or the
    // holder is missing the answer is None, and stateStream then falls back to Regular.
    return snapper.maybeLastItemInASnapperOrObjectGroupChainInit().FlatMap(
        [settings](const Handle<InteractableObjectBaseInit>& last) -> RxVal<Option<Environment>> {
            const auto lastSnapper = last ? last->GetProperty<ICustomSnapper>() : nullptr;
            if (!lastSnapper) {
                return RxValStatic(Option<Environment>());
            }
            return lastSnapper->snapData().FlatMap([settings](const Option<SnapperData>& snap) {
                const Handle<InteractableObjectBaseInit> holder = snap ? snap->holderObject() : nullptr;
                if (!holder) {
                    return RxValStatic(Option<Environment>());
                }
                return holder->surfaceSnapData().Map([settings, snap](const Handle<ISurface>& surface) {
                    if (!settings) {
                        return Option<Environment>();
                    }
                    // A surface under the holder decides by its own types. Without one, the snap
                    // types of the holder decide.
                    return Some(surface ? Freezable::GetSurfaceEnvironment(settings->freezeData(), *surface)
                                        : Freezable::GetSnapperEnvironment(settings->freezeData(), *snap));
                });
            });
        });
}

} // namespace

void FreezeData::describe(TypeBuilder<FreezeData>& type) {
    type.field("_visualTemplate", &FreezeData::visualTemplate).notNull();
    type.field("_stainChance", &FreezeData::stainChance);
    type.field("_particlesColor", &FreezeData::particlesColor);
    type.field("_sizeMultiplier", &FreezeData::sizeMultiplier).nonZero();
    type.field("_offsetMultiplier", &FreezeData::offsetMultiplier);
    type.field("_offsetMultiplier2", &FreezeData::offsetMultiplier2).nonZero();
    type.field("_freezeSurfaceTypes", &FreezeData::freezeSurfaceTypes).notNull();
    type.field("_hotThawSurfaceTypes", &FreezeData::hotThawSurfaceTypes).notNull();
    type.field("_hotThawSnapTypes", &FreezeData::hotThawSnapTypes).notNull();
    type.field("_freezeSnapTypes", &FreezeData::freezeSnapTypes).notNull();
    type.field("_freezeSpeed", &FreezeData::freezeSpeed);
    type.field("_thawSpeed", &FreezeData::thawSpeed);
    type.field("_hotThawSpeed", &FreezeData::hotThawSpeed);
    type.field("_finalSizeOffsetTop", &FreezeData::finalSizeOffsetTop);
    type.field("_finalSizeOffsetBottom", &FreezeData::finalSizeOffsetBottom);
    type.field("_delayBeforeStartingToFreeze", &FreezeData::delayBeforeStartingToFreeze);
    type.field("_delayBeforeStartingToThaw", &FreezeData::delayBeforeStartingToThaw);
    type.field("_onFreezeStartActions", &FreezeData::onFreezeStartActions);
    type.field("_onFreezeEndActions", &FreezeData::onFreezeEndActions);
    type.field("_onThawStartActions", &FreezeData::onThawStartActions);
    type.field("_onThawEndActions", &FreezeData::onThawEndActions);
    type.field("_onThawEndActionsStainableSurface", &FreezeData::onThawEndActionsStainableSurface);
}

void FreezeData::Init(AudioManagerInit& audio) {
    for (TriggeredActionsWithTarget* actions : {&onFreezeStartActions, &onFreezeEndActions, &onThawStartActions,
                                                &onThawEndActions, &onThawEndActionsStainableSurface}) {
        // Empty actions stay uninitialized. The transitions ask hasActions before they invoke, so
        // such actions are not run later either.
        if (actions->hasActions()) {
            actions->InitializeWithAudio(audio);
        }
    }
}

void FreezableSettings::describe(TypeBuilder<FreezableSettings>& type) {
    type.field("_freezeData", &FreezableSettings::_freezeData);
}

std::string Freezable::FreezeStats::ToString() const {
    return format("FreezeStats(offsetYMin: {}, offsetYMax: {}, iceCubeSpriteSizeX: {})", offsetYMin, offsetYMax,
                  iceCubeSpriteSizeX);
}

std::string Freezable::State::ToString() const {
    return format("State(freeze: {}, timestampFreezerStateChanged: {}, environment: {})", freeze.ToString(),
                  timestampFreezerStateChanged, static_cast<int>(environment));
}

std::string Freezable::EffectsData::ToString() const {
    return format("EffectsData(delay: {}, speed: {}, target: {}, startEffects: {}, endEffects: {})",
                  delay.totalSeconds(), speed, target, static_cast<const void*>(startEffects),
                  static_cast<const void*>(endEffects));
}

void Freezable::describe(TypeBuilder<Freezable>& type) {
    type.field("_mainItemVisual", &Freezable::_mainItemVisual).notNull();
}

// Starts as a root with zero sizes, so that the state can be read before a stack has been
// measured. Initialize sets the same value again.
Freezable::Freezable() : _stateEither(Link::Right({})) {}

void Freezable::Initialize(InteractableObjectBaseInit&) {
    _stateEither.setValue(Link::Right({}));
}

// Throws if the location's settings are missing or of another type. UpdateStateAsRootElement may
// get here before PostLoadInit has made its check, and catches the exception.
FreezeData& Freezable::settings() const {
    auto* settings = dynamic_cast<FreezableSettings*>(owner().initParameters().defaultFreezeData.get());
    if (!settings) {
        throw std::runtime_error("The location has no freezable settings.");
    }
    return settings->freezeData();
}

Handle<Transform> Freezable::maybeSpawnedIceCubeVisual() const {
    return _maybeSpawnedIceCubeVisual ? Handle<Transform>(_maybeSpawnedIceCubeVisual->transform()) : nullptr;
}

void Freezable::SetStateFromSave(const FreezableSaveData& saveData) {
    // Only kept for now, and shared so that the record lives until PostLoadInit applies it.
    _maybeSaveData = Some(std::static_pointer_cast<const FreezableSaveData>(saveData.shared_from_this()));
}

PropertySaveDataPtr Freezable::CreateSaveData() const {
    // The level alone is saved. Links, sizes and surroundings are worked out again after loading.
    return makeShared<FreezableSaveData>(_freezeLevel.value());
}

// Stack links

void Freezable::SnapHierarchyChanged() {
    // Looks one step down. On another freezable this becomes a link and passes the call on;
    // otherwise it is the root and measures. With A on B on C, a call on A links A to B and B to
    // C, and C then measures all three.
    if (const auto snapper = owner().GetProperty<ICustomSnapper>()) {
        if (const Option<SnapperData> snap = snapper->IsSnapped()) {
            const Handle<InteractableObjectBaseInit> holder = snap->holderObject();
            if (const auto below = holder ? holder->GetProperty<IFreezable>() : nullptr) {
                _stateEither.setValue(Link::Left(below));
                below->SnapHierarchyChanged();
                return;
            }
        }
    }
    UpdateStateAsRootElement();
}

void Freezable::SnapperUnsnapped(const SnapperData& previousSnapData) {
    // The snap is over by now, so the former neighbour can be found only through the old data. It
    // has lost what stood on it and must measure its stack again, while this object becomes a root
    // of its own.
    const Handle<InteractableObjectBaseInit> holder = previousSnapData.holderObject();
    if (const auto below = holder ? holder->GetProperty<IFreezable>() : nullptr) {
        below->SnapHierarchyChanged();
    }
    UpdateStateAsRootElement();
}

// Walks upwards from this object, collects one entry for each freezable, and publishes the
// measured sizes. It must be called on the lowest freezable, because it does not look down.
void Freezable::UpdateStateAsRootElement() {
    try {
        std::vector<StackEntry> stack;
        Handle<IFreezable> current(*this);
        while (current) {
            const auto holder = current->init().GetProperty<ICustomSnapperHolder>();
            // The walk ends before an entry is added, so an object that cannot hold anything does
            // not count. If it is alone, the stack is empty.
            if (!holder) {
                break;
            }
            const SnappedList snapped = holder->currentlySnapped().value();
            // With two or more objects on the holder there is no single line to follow, so the
            // stack ends at this entry.
            const Handle<InteractableObjectBaseInit> single =
                snapped.size() == 1 ? snapped[0].holderData.snapperObject : nullptr;
            Vector3 offset{};
            if (single) {
                const InteractableObjectBaseInit& object = *single;
                // A negative x scale means the object is mirrored, and its local offsets have to
                // be mirrored with it.
                const Vector3 flip(object.transform().localScale().x < 0 ? -1.0f : 1.0f, 1, 1);
                switch (snapped[0].holderData.resolvedPair.snapOffset()) {
                case SnapOffset::TransformCenter:
                    break;
                case SnapOffset::BottomOffset:
                    // The offset leads from the snap point to the origin of the upper object. If
                    // its bottom is at local y -0.5, the origin sits 0.5 above the snap point.
                    offset = -(Vector3(object.currentSortingData().localBottomAreaCenterOffset2D(), 0) * flip);
                    break;
                case SnapOffset::CenterOffset:
                    offset = -(object.currentSortingData().localCollisionCenterOffset() * flip);
                    break;
                default:
                    throw UnmatchedCase(snapped[0].holderData.resolvedPair.snapOffset());
                }
            }
            // The offset stored here belongs to the object on top of this entry and not to the
            // entry itself; it stays zero when there is no single one.
            stack.push_back({current, holder, offset});
            current = single ? single->GetProperty<IFreezable>() : nullptr;
        }
        _stateEither.setValue(Link::Right(CalculateMaxSizesForWholeStack(stack)));
    } catch (...) {
        // After an error the former link or sizes stay in force, and the snapping that led here
        // goes on.
        Log::Error("Exception while calculating Freezable state for " + owner().name(), &owner().transform());
        Log::Exception(std::current_exception());
    }
}

Freezable::FreezeStats Freezable::CalculateMaxSizesForWholeStack(std::span<const StackEntry> stack) const {
    const FreezeData& data = settings();
    // Nothing to measure: the two final offsets from the settings make up the whole height, and
    // the width is zero.
    if (stack.empty()) {
        return {data.finalSizeOffsetBottom, data.finalSizeOffsetTop, 0};
    }
    // Heights are in world space. The extremes start at this object's own y, so the span includes
    // its origin whatever the visuals measure.
    const float b = owner().getTransform().position2D().y;
    float f = b;
    float top = b;
    float bottom = b;
    float width = 0;
    bool isFirst = true;
    for (auto entry = stack.rbegin(); entry != stack.rend(); ++entry) {
        const Handle<SpriteRenderer> visual = entry->freezable->mainItemVisual();
        // An entry without a visual has zero size: it adds no width, but its snap point still
        // counts towards the height.
        const Vector2 s = visual ? Vector2(visual->bounds().size()) : Vector2();
        const Vector2 down = s * data.offsetMultiplier;
        const Vector2 up = s * data.offsetMultiplier2;
        const Vector2 cube = s * data.sizeMultiplier;
        const Transform& own = entry->freezable->init().transform();
        // The height of the snap point above the origin of the entry, in the entry's own space.
        const float l = own.inverseTransformPoint(entry->holder->GetSnapParent().position()).y;
        const float g = entry->offset.y;
        top = std::max(top, g + f + l + up.y);
        if (std::exchange(isFirst, false)) {
            bottom = std::min(bottom, f + down.y);
        }
        f = g + f + l;
        width = std::max(width, cube.x);
    }
    // Taking off b makes the heights relative to this object, which is the parent of the cube.
    // Take one entry at y 3 with a visual 1 high, multipliers of -0.5 and 0.5, a snap point at 0.4
    // and no offset: bottom is 2.5 and top 3.9, so the result is -0.5 and 0.9 before the final
    // offsets are added.
    return {bottom - b + data.finalSizeOffsetBottom, top - b + data.finalSizeOffsetTop, width};
}

// Environments

Environment Freezable::GetSurfaceEnvironment(const FreezeData& settings, const ISurface& surface) {
    const auto isOfKind = [&](const Handle<SurfaceType>& type) { return surface.getSurfaceTypes().contains(type); };
    // Cold is tested first, so a surface with types from both lists freezes.
    if (anyOf(settings.freezeSurfaceTypes, isOfKind)) {
        return Environment::Cold;
    }
    return anyOf(settings.hotThawSurfaceTypes, isOfKind) ? Environment::Hot : Environment::Regular;
}

Environment Freezable::GetSnapperEnvironment(const FreezeData& settings, const SnapperData& snap) {
    if (snap.snappedTo) {
        const auto& types = snap.snappedTo->GetSnapperHolderDefaultSnapTypes_RuntimeCached();
        const auto isAmong = [&](const Handle<SnapType>& type) { return types.contains(type); };
        // For snap types the order is the other way round: hot is tested before cold. Both come
        // before the surface, so a hot holder on a freezing surface is still hot.
        if (anyOf(settings.hotThawSnapTypes, isAmong)) {
            return Environment::Hot;
        }
        if (anyOf(settings.freezeSnapTypes, isAmong)) {
            return Environment::Cold;
        }
    }
    const Handle<InteractableObjectBaseInit> holder = snap.holderObject();
    if (const Handle<ISurface> surface = holder ? holder->IsSnappedToSurface() : nullptr) {
        return GetSurfaceEnvironment(settings, *surface);
    }
    return Environment::Regular;
}

RxVal<StateOrLink> Freezable::stateStream() const {
    // The cast is dereferenced unchecked, so this may be called only after PostLoadInit has found
    // the settings to be of the right type.
    const Handle<FreezableSettings> settingsAsset(
        *dynamic_cast<FreezableSettings*>(owner().initParameters().defaultFreezeData.get()));
    const Handle<InteractableObjectBaseInit> self(owner());
    return _stateEither.FlatMap([settingsAsset, self](const Link& link) -> RxVal<StateOrLink> {
        if (const Handle<IFreezable>* below = link.ifLeft()) {
            return RxValStatic(StateOrLink::Left(*below));
        }
        const FreezeStats stats = *link.ifRight();
        // The surface that the object itself lies on wins over the one at the end of its chain.
        // With neither, the environment is Regular and the object thaws.
        const auto stateAt = [settingsAsset, stats](const Handle<ISurface>& surface, Option<Environment> chain) {
            Environment environment = Environment::Regular;
            if (surface && settingsAsset) {
                environment = GetSurfaceEnvironment(settingsAsset->freezeData(), *surface);
            } else if (chain) {
                environment = *chain;
            }
            return StateOrLink::Right(State{stats, clocks().gameTime(), environment});
        };
        const auto snapper = self ? self->GetProperty<ICustomSnapper>() : nullptr;
        if (!snapper) {
            // Without a snapper the object cannot rest on a chain, so its surface alone decides.
            return self->surfaceSnapData().Map(
                [stateAt](const Handle<ISurface>& surface) { return stateAt(surface, None); });
        }
        return Zip(self->surfaceSnapData(), chainEnvironmentOf(*snapper, settingsAsset), stateAt);
    });
}

// Post-load

void Freezable::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    _commonArgs = commonArgs;
    // Checked once, ahead of all subscriptions, because settings throws and stateStream
    // dereferences this same cast.
    if (!dynamic_cast<FreezableSettings*>(owner().initParameters().defaultFreezeData.get())) {
        Log::Error("Nothing freezes in a location without freezable settings.", &owner().transform());
        return;
    }
    const ITracker& tracker = owner().sceneObjectTracker();
    // Removes the cube when the owner's tracker ends. The handle covers the case that this object
    // has gone before that.
    tracker.Track([self = Handle(this)] {
        if (self) {
            self->destroyCube();
        }
    });
    if (_maybeSaveData) {
        // Set before the stream is subscribed, so that the first transition goes on from the saved
        // level and not from zero. On top of another freezable it is soon replaced by the level of
        // the one below.
        _freezeLevel.setValue((*_maybeSaveData)->freezeLevel);
        _maybeSaveData = None;
    }
    // What was snapped on it, or it on something, while the save was restored is linked and measured by now.
    SnapHierarchyChanged();
    // Every state gets a tracker of its own. When the next state arrives, the subscriptions and
    // the running transition of the old one must end with it, or two transitions would move the
    // same level.
    stateStream().SubscribeWithSubTracker(
        tracker, [this](const StateOrLink& state, const ITracker& inState) { ApplyStateChanges(state, inState); });
}

void Freezable::ApplyStateChanges(const StateOrLink& state, const ITracker& tracker) {
    if (const State* root = state.ifRight()) {
        applyAsRoot(*root, tracker);
    } else if (const Handle<IFreezable> below = *state.ifLeft()) {
        applyOnTopOf(*below, tracker);
    }
}

void Freezable::applyAsRoot(const State& state, const ITracker& tracker) {
    const FreezeStats stats = state.freeze;
    // One subscription of each kind for the whole state, so that the flag's flips neither double the transition nor
    // play its start effects again.
    _freezeLevel.Map([](const Option<Percentage>& level) { return level.isSome(); })
        .Subscribe(tracker, [this, stats](bool isFrozen) { showFrozen(isFrozen, stats); });
    const Environment environment = state.environment;
    // Read once for the state and used for each level in it; it decides which actions end a thaw.
    const bool stainable = standsOnStainableSurface();
    // The effects do not contain the level, so they stay equal while it moves and turn into None
    // when it reaches the target. That is what starts and ends a transition.
    _freezeLevel
        .Map([this, environment, stainable](const Option<Percentage>& level) {
            return transitionFor(settings(), environment, level, stainable);
        })
        .SubscribeWithSubTracker(tracker, [this](const Option<EffectsData>& effects, const ITracker& inTransition) {
            if (effects) {
                runTransition(*effects, inTransition);
            }
        });
    // Subscribed after showFrozen, which spawns the cube, since sizeCube does nothing while there
    // is none.
    _freezeLevel.Subscribe(tracker, [this, stats] { sizeCube(stats); });
    // A root may be dragged even when frozen. This also lifts the block that was set while it
    // stood on another freezable.
    blockDragging(false);
}

void Freezable::applyOnTopOf(IFreezable& below, const ITracker& tracker) {
    // The cube of the root covers the whole stack, so one left from being a root itself has to go.
    destroyCube();
    // Takes over each level of the neighbour below, so in a stack of three it passes from the root
    // to the middle one and on to the top. While frozen, the upper objects cannot be pulled off.
    below.freezeLevel().Subscribe(tracker, [this](const Option<Percentage>& level) {
        _freezeLevel.setValue(level);
        blockDragging(level.isSome());
    });
}

void Freezable::showFrozen(bool isFrozen, const FreezeStats& stats) {
    if (!isFrozen) {
        destroyCube();
        return;
    }
    // A cube that is already there is kept and just moved, so a new measurement of the stack does
    // not spawn a second one.
    if (!_maybeSpawnedIceCubeVisual) {
        SpriteRenderer& cube = instantiate(*settings().visualTemplate, {.parent = &owner().sceneObject()});
        _maybeSpawnedIceCubeVisual = cube;
        if (_commonArgs) {
            // The cube is a new sprite in the scene, which has to be sorted again to place it.
            _commonArgs->ScheduleSceneSort();
        }
    }
    Transform& cube = _maybeSpawnedIceCubeVisual->transform();
    // Starts at the bottom of the measured stack; z is kept as the template or the sorting left
    // it.
    cube.setLocalPosition({0, stats.offsetYMin, cube.localPosition().z});
}

void Freezable::sizeCube(const FreezeStats& stats) const {
    if (const Option<Percentage> level = _freezeLevel.value(); level && _maybeSpawnedIceCubeVisual) {
        // The width is full from the start and just the height follows the level: with offsets of
        // -0.5 and 0.9, a level of 0.5 gives 1.4 * 0.5 = 0.7.
        _maybeSpawnedIceCubeVisual->setSize(
            {stats.iceCubeSpriteSizeX, (stats.offsetYMax - stats.offsetYMin) * level->value()});
    }
}

void Freezable::destroyCube() {
    // The handle is emptied before the object is destroyed, so a second call does nothing and
    // showFrozen can spawn a new cube.
    if (const Handle<SpriteRenderer> cube = std::exchange(_maybeSpawnedIceCubeVisual, {})) {
        DestroySafeSceneObject(cube);
    }
}

void Freezable::blockDragging(bool isBlocked) const {
    if (const auto draggable = owner().GetProperty<IDraggable>()) {
        draggable->SetBlockedState(DRAG_BLOCK_KEY, isBlocked);
    }
}

bool Freezable::standsOnStainableSurface() const {
    const Handle<ISurface> surface = owner().IsSnappedToSurface();
    const Handle<SurfaceType>& filter = foodSettingsOf(owner()).stainData().surfaceTypeFilter();
    // False without a surface, and also when the settings name no surface type to filter by.
    return surface && filter && surface->getSurfaceTypes().contains(filter);
}

// Transitions

Option<Freezable::EffectsData> Freezable::transitionFor(const FreezeData& settings, Environment environment,
                                                        Option<Percentage> level, bool onStainableSurface) {
    const TriggeredActionsWithTarget* thawEnd =
        onStainableSurface ? &settings.onThawEndActionsStainableSurface : &settings.onThawEndActions;
    EffectsData effects;
    // Cold leads to level 1, the other two to 0. Regular waits for its delay first, whereas Hot
    // has no delay setting and thaws at its own speed.
    switch (environment) {
    case Environment::Cold:
        effects = {settings.delayBeforeStartingToFreeze, settings.freezeSpeed, 1, &settings.onFreezeStartActions,
                   &settings.onFreezeEndActions};
        break;
    case Environment::Regular:
        effects = {settings.delayBeforeStartingToThaw, settings.thawSpeed, 0, &settings.onThawStartActions, thawEnd};
        break;
    case Environment::Hot:
        effects = {Duration(), settings.hotThawSpeed, 0, &settings.onThawStartActions, thawEnd};
        break;
    default:
        throw UnmatchedCase(environment);
    }
    // None counts as 0, so something unfrozen in a regular or hot place has nothing to do and gets
    // no transition, and neither does something fully frozen in the cold.
    const float current = level ? level->value() : 0;
    return Approximately(current, effects.target) ? None : Some(effects);
}

void Freezable::runTransition(const EffectsData& effects, const ITracker& tracker) {
    // The wait and the steps after it use the same tracker, so a change of state stops the
    // transition in either phase. An object taken out of the cold during the delay has not begun
    // to freeze.
    ASync::WithDelayTracked(
        effects.delay.totalSeconds(),
        [this, effects, tracker] {
            // The start actions come after the delay, when the level is about to move, and not
            // when the state begins.
            if (effects.startEffects && effects.startEffects->hasActions()) {
                // EffectsData points to const actions because transitionFor reads const settings,
                // but invoking them needs mutable access.
                const_cast<TriggeredActionsWithTarget&>(*effects.startEffects)
                    .InvokeAction(owner().getTransform(), _commonArgs,
                                  {.isImmediate = owner().isLoadingSave(), .needToWaitForPreviousRunToRunAgain = false})
                    .forget();
            }
            // The update callback returns whether to go on, the opposite of what stepTransition
            // reports.
            ASync::OnUpdateTracked([this, effects] { return !stepTransition(effects); }, tracker);
        },
        tracker);
}

bool Freezable::stepTransition(const EffectsData& effects) {
    const float v = _freezeLevel.value() ? _freezeLevel.value()->value() : 0;
    // The furthest the level may move in this frame. At 0.02 seconds and a speed of 0.5 that is
    // 0.01: a level of 0.4 going to 1 becomes 0.41, and one of 0.995 lands on 1 without passing
    // it.
    const float reach = clocks().deltaTime() * effects.speed;
    const float moved =
        std::abs(effects.target - v) <= reach ? effects.target : v + (effects.target > v ? reach : -reach);
    // Once it is as good as there it is there, so that thawing ends in "not frozen" and not in a sliver of ice.
    const bool done = Approximately(moved, effects.target);
    const float next = done ? effects.target : moved;
    // The end actions run before the level is stored, because storing 0 removes the cube and
    // storing the target ends this transition.
    if (done && effects.endEffects && effects.endEffects->hasActions()) {
        const InteractableObjectBaseInit& object = owner();
        const Vector2 bottom = object.currentSortingData().localBottomAreaCenterOffset2D();
        // The actions get a fixed point at the object's bottom centre and not its transform, with
        // z replaced on the next line.
        Vector3 place = object.transform().transformPoint(Vector3(bottom, 0));
        place.z = object.FindMaxZBeforeAllObjectsInsideOfIt();
        const_cast<TriggeredActionsWithTarget&>(*effects.endEffects)
            .InvokeAction(ActionTarget::Left(place), _commonArgs, {.isImmediate = owner().isLoadingSave()})
            .forget();
    }
    // Zero is stored as None, since showFrozen, the drag block and the save record all take any
    // level that is present to mean frozen.
    _freezeLevel.setValue(next != 0 ? Some(Percentage(next)) : None);
    return done;
}

// Records

PropertySaveDataPtr FreezableSaveData::ReadFromJObject(const Json& obj) {
    // No member means not frozen, just as WriteToJObject leaves it out for None.
    const Json* level = optionalMember(obj, FREEZE_LEVEL);
    return makeShared<FreezableSaveData>(level ? Some(Percentage(level->asFloat())) : None);
}

void FreezableSaveData::WriteToJObject(Json& obj) const {
    if (freezeLevel) {
        obj[FREEZE_LEVEL] = freezeLevel->value();
    }
}

void FreezableSaveData::restore(const PropertyRestore& restore) const {
    if (const auto freezable = restore.GetPropertyOrLog<Freezable>()) {
        freezable->SetStateFromSave(*this);
    }
}

} // namespace dv::game
