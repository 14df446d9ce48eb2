/*
 * Blends layered animation clips into one pose and drives that blend for a neighbour.
 * AnimationStateControllerInit turns names such as "Layer/Animation" into flags and layer fades on
 * a RigAnimator, whose advance reads the flags, numbers and weights and hands weighted clips to a
 * pose mixer. While the neighbour is dragged, a late-update subscription turns its movement into
 * two numbers that a layer can lean by. The two halves meet through strings, so layer, flag and
 * number names must match between the animation data and the animator's layers.
 */
#include "game/neighbours/rig_animator.h"

#include "core/log/log.h"
#include "core/math/random.h"
#include "core/types/type_builder.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/pose_mixer.h"
#include "engine/tween/tweens.h"
#include "game/neighbours/character.h"
#include "kit/scheduling/async.h"

namespace dv::game {

void RigAnimator::State::describe(TypeBuilder<State>& type) {
    type.field("flag", &State::flag);
    type.field("clip", &State::clip).notNull();
}

void RigAnimator::Lean::describe(TypeBuilder<Lean>& type) {
    type.field("horizontal", &Lean::horizontal);
    type.field("vertical", &Lean::vertical);
    type.field("left", &Lean::left);
    type.field("right", &Lean::right);
    type.field("up", &Lean::up);
    type.field("down", &Lean::down);
}

void RigAnimator::Layer::describe(TypeBuilder<Layer>& type) {
    type.field("name", &Layer::name);
    type.field("weight", &Layer::weight);
    type.field("idle", &Layer::idle);
    type.field("states", &Layer::states);
    type.field("lean", &Layer::lean);
}

void RigAnimator::describe(TypeBuilder<RigAnimator>& type) {
    type.base<Component>();
    type.field("layers", &RigAnimator::_layers);
    // The mixer is held by a unique_ptr, so there is no plain member-wise copy of an animator to
    // offer.
    type.copyNotImplemented();
}

RigAnimator::RigAnimator() = default;
RigAnimator::~RigAnimator() = default;

// The first layer wins if two share a name. The index is also the layer's place in the blend,
// where a higher index covers a lower one.
Option<int> RigAnimator::layerIndex(std::string_view name) const {
    for (std::size_t i = 0; i < _layers.size(); ++i) {
        if (_layers[i].name == name) {
            return Some(static_cast<int>(i));
        }
    }
    return None;
}

// An index out of range throws; a negative one turns into a huge unsigned value and throws too.
float RigAnimator::layerWeight(int index) const {
    return _layers.at(static_cast<std::size_t>(index)).weight;
}

void RigAnimator::setLayerWeight(int index, float weight) {
    // advance multiplies what is left for lower layers by 1 - weight, so a weight outside 0 to 1
    // would give negative or growing shares.
    _layers.at(static_cast<std::size_t>(index)).weight = std::clamp(weight, 0.f, 1.f);
}

bool RigAnimator::getBool(std::string_view name) const {
    const auto found = _bools.find(name);
    // A flag that was never set reads as false, so a state can name it before anyone touches it.
    return found != _bools.end() && found->second;
}

void RigAnimator::setBool(std::string_view name, bool value) {
    // try_emplace leaves an existing value alone, which lets the next test tell a repeat from a
    // change. Setting a flag that is already true keeps its start time and so does not restart its
    // clip.
    const auto [at, added] = _bools.try_emplace(std::string(name), value);
    if (!added && at->second == value) {
        return;
    }
    at->second = value;
    if (value) {
        _startedAt.insert_or_assign(std::string(name), _time);
    }
}

float RigAnimator::getFloat(std::string_view name) const {
    const auto found = _floats.find(name);
    return found == _floats.end() ? 0 : found->second;
}

void RigAnimator::setFloat(std::string_view name, float value) {
    _floats.insert_or_assign(std::string(name), value);
}

// The share is taken of the longest idle clip: 0.5 with idles of 2 and 4 seconds sets the clock to
// 2. Start times already recorded for flags are not moved, so this belongs before the first flag
// is set.
void RigAnimator::startAt(float normalizedTime) {
    float longest = 0;
    for (const Layer& layer : _layers) {
        if (layer.idle) {
            longest = std::max(longest, layer.idle->length());
        }
    }
    _time = normalizedTime * longest;
}

void RigAnimator::onEnable() {
    setDriven(true);
}

void RigAnimator::onDisable() {
    setDriven(false);
}

// Gathers idle, state and lean clips, whether or not they play now. The list can hold empty
// handles, since idle and lean clips may be left unset.
std::vector<Handle<AnimationClip>> RigAnimator::authoredClips() const {
    std::vector<Handle<AnimationClip>> clips;
    for (const Layer& layer : _layers) {
        clips.push_back(layer.idle);
        for (const State& state : layer.states) {
            clips.push_back(state.clip);
        }
        if (layer.lean) {
            clips.insert(clips.end(), {layer.lean->left, layer.lean->right, layer.lean->up, layer.lean->down});
        }
    }
    return clips;
}

void RigAnimator::advance(float seconds) {
    _time += seconds;
    if (!_mixer) {
        _mixer = std::make_unique<PoseMixer>(sceneObject(), PoseMixer::Unkeyed::ReturnsToRest);
    }
    // A fixed array avoids an allocation on each step. Layers are visited from the top, so if it
    // fills up, the shares dropped are those of the lowest layers.
    std::array<PoseShare, 64> shares;
    std::size_t count = 0;
    // The time since the start picks the moment in the clip: a flag set at 10 is at 2.5 seconds
    // when the clock reads 12.5. Empty clips and zero weights take no slot.
    const auto add = [&](const Handle<AnimationClip>& clip, double since, float weight) {
        if (clip && weight > 0 && count < shares.size()) {
            shares[count++] = {clip, clip->momentAt(_time - since), weight};
        }
    };
    // The layers above cover those below, as far as their weights go.
    float remaining = 1;
    // Weights of 1, 0.5 and 0.25 from bottom to top give the top layer 0.25, the middle 0.5 * 0.75
    // = 0.375 and the bottom the remaining 0.375. A layer at full weight ends the loop, as nothing
    // below it can show.
    for (auto layer = _layers.rbegin(); layer != _layers.rend() && remaining > 0; ++layer) {
        const float weight = layer->weight * remaining;
        remaining *= 1 - layer->weight;
        if (weight <= 0) {
            continue;
        }
        const State* playing = nullptr;
        // The order of the states is their priority: a later flag has no effect while an earlier
        // one is set.
        for (const State& state : layer->states) {
            if (getBool(state.flag)) {
                playing = &state;
                break;
            }
        }
        float own = 1;
        if (layer->lean) {
            const float h = std::clamp(getFloat(layer->lean->horizontal), -1.f, 1.f);
            const float v = std::clamp(getFloat(layer->lean->vertical), -1.f, 1.f);
            const float total = std::abs(h) + std::abs(v);
            // Keeps the two leans within the layer's weight. With 0.5 and -0.25, right gets 0.5,
            // down 0.25 and the layer's own clip the last 0.25; with 1 and 1 the scale is 0.5, so
            // each gets half and the own clip nothing.
            const float scale = total > 1 ? 1 / total : 1;
            add(h < 0 ? layer->lean->left : layer->lean->right, 0, std::abs(h) * scale * weight);
            add(v < 0 ? layer->lean->down : layer->lean->up, 0, std::abs(v) * scale * weight);
            own = std::max(0.f, 1 - total * scale);
        }
        // A state's clip runs from the moment its flag was set, so it begins at its start. The
        // idle clip runs on the animator's clock and so shows the offset from startAt.
        if (playing) {
            const auto started = _startedAt.find(playing->flag);
            add(playing->clip, started == _startedAt.end() ? 0 : started->second, own * weight);
        } else {
            add(layer->idle, 0, own * weight);
        }
    }
    _mixer->apply(std::span<const PoseShare>(shares.data(), count));
}

void AnimationBoolPair::describe(TypeBuilder<AnimationBoolPair>& type) {
    type.field("_animation", &AnimationBoolPair::_animation);
    type.field("_animationBool", &AnimationBoolPair::_animationBool);
    type.field("_layerOrderOverride", &AnimationBoolPair::_layerOrderOverride);
}

void AnimationLayer::describe(TypeBuilder<AnimationLayer>& type) {
    type.field("_layerName", &AnimationLayer::_layerName);
    type.field("_animations", &AnimationLayer::_animations);
}

void AnimationData::describe(TypeBuilder<AnimationData>& type) {
    type.field("_animationLayers", &AnimationData::_animationLayers);
}

void AnimationStateController::describe(TypeBuilder<AnimationStateController>& type) {
    type.field("_animationData", &AnimationStateController::_animationData).notNull();
    type.field("_characterAnimator", &AnimationStateController::_characterAnimator).notNull();
    type.field("_horizontal", &AnimationStateController::_horizontal);
    type.field("_vertical", &AnimationStateController::_vertical);
}

// Turns the animation data into maps for lookup by name. Layers of the same name are merged, and
// of two animations with one name in a layer the later counts. The backing is kept by pointer and
// must outlive this object.
AnimationStateControllerInit::AnimationStateControllerInit(CharacterInit& characterInit,
                                                           const AnimationStateController& backing)
    : _animator(backing.characterAnimator()), _backing(&backing), _characterInit(characterInit) {
    if (backing.animationData()) {
        for (const AnimationLayer& layer : backing.animationData()->animationLayers()) {
            LayerAnimations& animations = _layers[layer.layerName()];
            for (const AnimationBoolPair& pair : layer.animations()) {
                animations.animations.insert_or_assign(pair.animation(),
                                                       std::pair(pair.animationBool(), pair.layerOrderOverride()));
            }
        }
    }
    // The callback holds the address of the member, so this object must be alive and in the same
    // place when the tracker runs it.
    characterInit.sceneObjectTracker().Track([sampling = &_dragSampling] { sampling->Dispose(); });
    if (_animator) {
        _animator->startAt(rng().fraction());
    }
}

AnimationStateControllerInit::~AnimationStateControllerInit() {
    // The late-update callback captures this, so its subscription has to end with the object.
    _dragSampling.Dispose();
}

// Splits at the first slash: "LeftArm/Wave" looks for the animation "Wave" in the layer "LeftArm".
// Unknown names are logged, and without a slash the whole text is taken as the layer and no
// animation is found.
void AnimationStateControllerInit::SetAnimationPlayed(std::string_view layerAndName, bool isPlayed) {
    const std::size_t slash = layerAndName.find('/');
    const std::string_view layerName = layerAndName.substr(0, slash);
    const auto layer = _layers.find(layerName);
    if (layer == _layers.end()) {
        Log::Error("Couldn't find layer for \"" + std::string(layerAndName) + "\"");
        return;
    }
    // The old flag has to go first, because the animator shows the first set flag and could keep
    // the old clip. It also makes a replay of the same animation restart, since setBool ignores a
    // flag that is already true.
    if (isPlayed) {
        ClearLayer(layer->first);
    }
    const std::string_view name = slash == std::string_view::npos ? std::string_view() : layerAndName.substr(slash + 1);
    const auto animation =
        slash == std::string_view::npos ? layer->second.animations.end() : layer->second.animations.find(name);
    if (animation == layer->second.animations.end()) {
        Log::Error("Couldn't find animation for \"" + std::string(layerAndName) + "\"");
        return;
    }
    const auto& [flag, layerOrder] = animation->second;
    if (isPlayed) {
        _currentlyPlayedAnimations.insert_or_assign(layer->first, flag);
        SetLayerEnabled(layer->first, true);
    } else if (_currentlyPlayedAnimations.erase(layer->first) > 0) {
        SetLayerEnabled(layer->first, false);
    }
    if (_animator) {
        _animator->setBool(flag, isPlayed);
    }
    // Animations without an override leave the order alone. Stopping one that has it goes back to
    // BodyInFront, not to whatever order was set before.
    if (layerOrder && _characterInit) {
        _characterInit->skeleton().layerOrder = isPlayed ? *layerOrder : Skeleton::LayerOrder::BodyInFront;
        _characterInit->sortInPlace();
    }
}

// Lowers the flag only; the record and the layer's weight stay, and SetAnimationPlayed then writes
// the new flag over the record.
void AnimationStateControllerInit::ClearLayer(const std::string& layer) {
    if (const auto played = _currentlyPlayedAnimations.find(layer);
        played != _currentlyPlayedAnimations.end() && _animator) {
        _animator->setBool(played->second, false);
    }
}

void AnimationStateControllerInit::SetLayerEnabled(const std::string& layer, bool enabled) {
    if (!_animator) {
        return;
    }
    const Option<int> index = _animator->layerIndex(layer);
    if (!index) {
        return;
    }
    // Two fades on one layer would both write its weight, so the running one is ended and the new
    // one starts from the weight reached so far.
    if (const auto running = _tweens.find(*index); running != _tweens.end()) {
        running->second.kill();
    }
    const float from = _animator->layerWeight(*index);
    const float to = enabled ? 1.f : 0.f;
    const Handle<RigAnimator> animator = _animator;
    const int at = *index;
    // The time follows the distance left: from 0.4 down to 0 takes 0.4 * 0.25 = 0.1 seconds, and
    // up to 1 takes 0.15. The callbacks hold a handle and test it, as the animator may be gone
    // when they run.
    _tweens[at] = tweenValue<float>([animator, at] { return animator ? animator->layerWeight(at) : 0.f; },
                                    [animator, at](float weight) {
                                        if (animator) {
                                            animator->setLayerWeight(at, weight);
                                        }
                                    },
                                    to, std::abs(from - to) * AnimationStateController::LAYER_FADE_SECONDS)
                      .linkTo(*_animator);
}

void AnimationStateControllerInit::SetIsDragged(bool isDragged) {
    SetLayerEnabled(AnimationStateController::DRAGGING_LAYER, isDragged);
    // Dropping the old subscription first keeps a repeated call from sampling twice per update.
    _dragSampling.Dispose();
    if (isDragged) {
        sampleDrag();
        _dragSampling =
            kit::ASync::onLateUpdate().Subscribe(_characterInit->sceneObjectTracker(), [this] { sampleDrag(); });
    }
}

// Measures the movement since the last sample, not per second. With the default multiplier of 4, a
// step of 0.1 gives 0.4 and steps of 0.25 or more reach the limit of 1. The very first sample
// compares the position with itself and gives 0.
void AnimationStateControllerInit::sampleDrag() {
    if (!_animator) {
        return;
    }
    const Vector2 p = XY(_animator->sceneObject().transform().position());
    const Vector2 previous = _maybePreviousPosition.GetOrElse(p);
    const auto [mx, my] = specialDragMultiplier.GetOrElse(std::pair(_backing->horizontal(), _backing->vertical()));
    _maybePreviousPosition = p;
    AddDragSpeed({std::clamp((p.x - previous.x) * mx, -1.f, 1.f), std::clamp((p.y - previous.y) * my, -1.f, 1.f)});
}

// Averages the last seven samples, so one sample of 0.7 among six zeros swings by 0.1. Until the
// window is full the mean is over the samples there are, and the push before the division keeps
// the count above 0.
void AnimationStateControllerInit::AddDragSpeed(Vector2 value) {
    if (_previousDraggedValues.size() >= AnimationStateController::DRAG_WINDOW) {
        _previousDraggedValues.erase(_previousDraggedValues.begin());
    }
    _previousDraggedValues.push_back(value);
    Vector2 sum{};
    for (const Vector2& speed : _previousDraggedValues) {
        sum += speed;
    }
    const Vector2 mean = sum / static_cast<float>(_previousDraggedValues.size());
    ApplyDraggableParameters(mean.x, mean.y);
}

// These numbers move the pose through a layer whose lean names the same two floats.
void AnimationStateControllerInit::ApplyDraggableParameters(float x, float y) {
    if (_animator) {
        _animator->setFloat(AnimationStateController::DRAGGING_HORIZONTAL, x);
        _animator->setFloat(AnimationStateController::DRAGGING_VERTICAL, y);
    }
}

void AnimationStateControllerInit::SetLayingInBedValue(float value) {
    if (_animator) {
        _animator->setFloat(AnimationStateController::LAYING_IN_BED_FLOAT, std::clamp(value, 0.f, 1.f));
    }
}

// Raises the arm layer without setting a flag, so it shows its idle clip unless a flag is set. On
// release the layer stays up while an animation is on record for it, which would otherwise fade
// out in mid-play.
void AnimationStateControllerInit::PrepareHoldInHand(bool needToPrepare, bool isLeftHand) {
    const std::string layer =
        isLeftHand ? AnimationStateController::LEFT_ARM_LAYER : AnimationStateController::RIGHT_ARM_LAYER;
    if (needToPrepare) {
        SetLayerEnabled(layer, true);
    } else if (!_currentlyPlayedAnimations.contains(layer)) {
        SetLayerEnabled(layer, false);
    }
}

} // namespace dv::game
