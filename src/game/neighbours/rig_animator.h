#pragma once

#include "core/types/type_fwd.h"
// The poses of a neighbour: named layers of clips, each with a weight, chosen by flags and blended by numbers.

#include "engine/animation/animation_driver.h"
#include "engine/tween/tween.h"
#include "game/forward.h"
#include "game/neighbours/skeleton.h"

#include <map>
#include <memory>

namespace dv::engine {
class AnimationClip;
class PoseMixer;
} // namespace dv::engine

namespace dv::game {

class CharacterInit;

/// Plays layers of clips on its object. A layer shows the clip of the first of its flags that is set, or else its idle
/// clip, and covers the layers below it as far as its weight goes. A layer can also lean its pose to the sides by two
/// numbers, as a dragged figure swings.
class RigAnimator final : public AnimationDriver {
public:
    struct State {
        static void describe(TypeBuilder<State>& type);
        std::string flag;
        Handle<AnimationClip> clip;
    };

    /// Four clips that a layer leans towards, by how far two numbers are from 0.
    struct Lean {
        static void describe(TypeBuilder<Lean>& type);
        std::string horizontal;
        std::string vertical;
        Handle<AnimationClip> left;
        Handle<AnimationClip> right;
        Handle<AnimationClip> up;
        Handle<AnimationClip> down;
    };

    struct Layer {
        static void describe(TypeBuilder<Layer>& type);
        std::string name;
        float weight = 0;
        Handle<AnimationClip> idle;
        std::vector<State> states;
        Option<Lean> lean;
    };

    static void describe(TypeBuilder<RigAnimator>& type);
    RigAnimator();
    ~RigAnimator() override;

    /// Its place among the layers; none for a name that it lacks.
    Option<int> layerIndex(std::string_view name) const;
    float layerWeight(int index) const;
    void setLayerWeight(int index, float weight);
    bool getBool(std::string_view name) const;
    void setBool(std::string_view name, bool value);
    float getFloat(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    /// Moves every clip that loops to that share of its length, so that figures do not move in step.
    void startAt(float normalizedTime);

    void advance(float seconds) override;

private:
    void onEnable() override;
    void onDisable() override;
    std::vector<Handle<AnimationClip>> authoredClips() const override;

    std::vector<Layer> _layers;
    std::map<std::string, bool, std::less<>> _bools;
    std::map<std::string, float, std::less<>> _floats;
    /// When each flag was last set, in the animator's time.
    std::map<std::string, double, std::less<>> _startedAt;
    double _time = 0;
    std::unique_ptr<PoseMixer> _mixer;
};

/// The layers of an animator, each with its animations and the flags that play them.
class AnimationBoolPair {
public:
    static void describe(TypeBuilder<AnimationBoolPair>& type);

    const std::string& animation() const { return _animation; }
    const std::string& animationBool() const { return _animationBool; }
    const Option<Skeleton::LayerOrder>& layerOrderOverride() const { return _layerOrderOverride; }

private:
    std::string _animation;
    std::string _animationBool;
    Option<Skeleton::LayerOrder> _layerOrderOverride;
};

class AnimationLayer {
public:
    static void describe(TypeBuilder<AnimationLayer>& type);

    const std::string& layerName() const { return _layerName; }
    std::span<const AnimationBoolPair> animations() const { return _animations; }

private:
    std::string _layerName;
    std::vector<AnimationBoolPair> _animations;
};

class AnimationData final : public Asset {
public:
    static void describe(TypeBuilder<AnimationData>& type);
    std::span<const AnimationLayer> animationLayers() const { return _animationLayers; }

private:
    std::vector<AnimationLayer> _animationLayers;
};

/// How a neighbour's animator is driven: animations named "Layer/Animation" turn its flags on and off, layers fade
/// in and out, and while dragged its limbs swing by how fast it moves.
class AnimationStateController {
public:
    static constexpr const char* DRAGGING_LAYER = "Dragging";
    static constexpr const char* DRAGGING_HORIZONTAL = "DragHorizontal";
    static constexpr const char* DRAGGING_VERTICAL = "DragVertical";
    static constexpr const char* DRAG = "Drag Multipliers";
    static constexpr const char* LAYING_IN_BED_FLOAT = "LayMovingBedFloat";
    static constexpr const char* LEFT_ARM_LAYER = "LeftArm";
    static constexpr const char* RIGHT_ARM_LAYER = "RightArm";
    /// The drag speeds averaged.
    static constexpr std::size_t DRAG_WINDOW = 7;
    /// A full fade of a layer.
    static constexpr float LAYER_FADE_SECONDS = 0.25f;

    static void describe(TypeBuilder<AnimationStateController>& type);

    const Handle<AnimationData>& animationData() const { return _animationData; }
    const Handle<RigAnimator>& characterAnimator() const { return _characterAnimator; }
    float horizontal() const { return _horizontal; }
    float vertical() const { return _vertical; }

private:
    Handle<AnimationData> _animationData;
    Handle<RigAnimator> _characterAnimator;
    float _horizontal = 4;
    float _vertical = 4;
};

class AnimationStateControllerInit final : public Object {
public:
    AnimationStateControllerInit(CharacterInit& characterInit, const AnimationStateController& backing);
    ~AnimationStateControllerInit();

    void PlayAnimation(std::string_view layerAndName) { SetAnimationPlayed(layerAndName, true); }
    void StopAnimation(std::string_view layerAndName) { SetAnimationPlayed(layerAndName, false); }
    void SetAnimationPlayed(std::string_view layerAndName, bool isPlayed);
    void ClearLayer(const std::string& layer);
    void SetLayerEnabled(const std::string& layer, bool enabled);
    void SetIsDragged(bool isDragged);
    void AddDragSpeed(Vector2 value);
    void ApplyDraggableParameters(float x, float y);
    void SetLayingInBedValue(float value);
    void PrepareHoldInHand(bool needToPrepare, bool isLeftHand);

    Option<std::pair<float, float>> specialDragMultiplier;
    /// The animation flag that each layer plays now.
    const std::map<std::string, std::string, std::less<>>& currentlyPlayedAnimations() const {
        return _currentlyPlayedAnimations;
    }
    RigAnimator* animator() const { return _animator.get(); }

private:
    struct LayerAnimations {
        std::map<std::string, std::pair<std::string, Option<Skeleton::LayerOrder>>, std::less<>> animations;
    };

    void sampleDrag();

    Handle<RigAnimator> _animator;
    std::map<std::string, LayerAnimations, std::less<>> _layers;
    const AnimationStateController* _backing;
    Handle<CharacterInit> _characterInit;
    std::map<std::string, std::string, std::less<>> _currentlyPlayedAnimations;
    std::map<int, Tween> _tweens;
    std::vector<Vector2> _previousDraggedValues;
    Option<Vector2> _maybePreviousPosition;
    Disposable _dragSampling;
};

} // namespace dv::game
