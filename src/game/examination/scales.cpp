/*
 * Turns what lies in a holder into a pan height and a displayed number. The constructor subscribes
 * weigh() to the holder's contents; each call sums the weights and starts a tween from what is
 * shown now to the new total. The tween's steps write _currentWeight, the text and the pan, and
 * _currentWeight is in turn where the next run starts. A second, plain type does no weighing here
 * and saves just its location.
 */
#include "game/examination/scales.h"

#include <cfenv>
#include <cmath>

#include "core/types/type_builder.h"
#include "engine/scene/transform.h"
#include "engine/text/text_mesh.h"
#include "engine/tween/tweens.h"
#include "game/snapping/snapper_holder.h"
#include "game/touch/weighable.h"

namespace dv::game {

void Scales::describe(TypeBuilder<Scales>& type) {
    type.base<InteractableObjectBase>();
    type.field("_snapperHolder", &Scales::_snapperHolder).notNull();
    type.field("_textMesh", &Scales::_textMesh);
    type.field("_movablePart", &Scales::_movablePart).notNull();
    type.field("_localMoveRange", &Scales::_localMoveRange);
    // weigh() divides by this, so it must not be zero.
    type.field("_weightForMaxMove", &Scales::_weightForMaxMove).nonZero();
    type.field("_scalesApplyingWeightDuration", &Scales::_scalesApplyingWeightDuration);
}

Scales::Scales() : _snapperHolder(makeOwned<SnapperHolder>()) {}
Scales::~Scales() = default;

Owned<InteractableObjectBaseInit> Scales::Initialize(const InteractableObjectArgs& args) {
    return makeOwned<ScalesInit>(*this, args);
}

ScalesInit::ScalesInit(Scales& backing, const Args& args)
    : HolderMachineInit(args, SaveDataType::Scale), _scales(backing) {
    useProperties(backing.properties());
    snapperHolder().initializeFor(*this);
    // At once with what it holds now, usually nothing, and again whenever that changes, also while restoring.
    snapperHolder().currentlySnapped().Subscribe(sceneObjectTracker(),
                                                 [this](const SnappedList& snapped) { weigh(snapped); });
    SetupSimpleTriggers_FromDerivedClassConstructorEnd();
}

ScalesInit::~ScalesInit() {
    _scalesMoveTween.kill();
}

SnapperHolder& ScalesInit::snapperHolder() const {
    // The cast to a reference throws std::bad_cast if the field holds another kind of property.
    return dynamic_cast<SnapperHolder&>(*_scales->_snapperHolder);
}

void ScalesInit::PostLoad(const PostLoadInitCommonArgs& commonArgs) {
    InteractableObjectBaseInit::PostLoad(commonArgs);
    snapperHolder().PostLoadInit(commonArgs);
}

std::string ScalesInit::DisplayedWeight(float weight) {
    // The default rounding mode sends a half to the even integer.
    const int previous = std::fegetround();
    // nearbyint() follows the current rounding mode, so the mode is set here and put back for the
    // caller: 2.5 gives 2 and 3.5 gives 4.
    std::fesetround(FE_TONEAREST);
    const auto whole = static_cast<long long>(std::nearbyint(weight));
    std::fesetround(previous);
    return std::to_string(whole);
}

void ScalesInit::weigh(const SnappedList& snapped) {
    // Two tweens running at once would both write the weight, the text and the pan.
    _scalesMoveTween.kill();
    const Scales& scales = *_scales;

    float total = 0;
    for (const SnappedState& state : snapped) {
        if (!state.holderData.snapperObject) {
            continue;
        }
        // An object without IWeighable adds nothing to the total.
        if (const Handle<IWeighable> weighable = state.holderData.snapperObject->GetProperty<IWeighable>()) {
            total += weighable->GetWeight();
        }
    }

    const float initialWeight = _currentWeight;
    const Handle<Transform> pan = scales._movablePart;
    const float initialY = pan ? pan->localPosition().y : 0;
    const float finalY = scales._localMoveRange.Lerp(total / scales._weightForMaxMove);
    // The time grows with the share of the full weight that changes. With the default fields,
    // going from 0 to 25 gives a share of 0.5 and so 1.5 * 0.5 + 0.5 = 1.25 seconds; a change of
    // 50 or more takes the full 2.
    const float share = std::clamp(std::abs(total - _currentWeight) / scales._weightForMaxMove, 0.0f, 1.0f);
    const float duration = (scales._scalesApplyingWeightDuration - 0.5f) * share + 0.5f;

    const Handle<ScalesInit> self(this);
    const Handle<TextMesh> text = scales._textMesh;
    const auto step = [self, pan, text, initialWeight, total, initialY, finalY](float progress) {
        const float p = std::clamp(progress, 0.0f, 1.0f);
        if (!self) {
            return;
        }
        // Kept in step with the display, so that a change halfway starts from the number shown: if
        // 10 is put on and taken off when the display is at 6, it counts from 6 back to 0.
        self->_currentWeight = initialWeight + p * (total - initialWeight);
        if (text) {
            text->setText(DisplayedWeight(self->_currentWeight));
        }
        if (pan) {
            // x and z are read anew at each step, so this tween drives the height alone.
            const Vector3 local = pan->localPosition();
            pan->setLocalPosition({local.x, initialY + p * (finalY - initialY), local.z});
        }
    };
    _scalesMoveTween = tweenMotion([step] { return TweenStep(step); }, duration).ease(EaseKind::OutQuad);
    if (pan) {
        _scalesMoveTween = _scalesMoveTween.linkTo(pan->sceneObject());
    }
}

void WeighingScale::describe(TypeBuilder<WeighingScale>& type) {
    type.base<InteractableObjectBase>();
}

Owned<InteractableObjectBaseInit> WeighingScale::Initialize(const InteractableObjectArgs& args) {
    return makeOwned<WeighingScaleInit>(*this, args);
}

WeighingScaleInit::WeighingScaleInit(WeighingScale&, const Args& args) : InteractableObjectBaseInit(args) {
    SetupSimpleTriggers_FromDerivedClassConstructorEnd();
}

SaveDataPtr WeighingScaleInit::CreateSaveData() const {
    return makeShared<EmptySceneObjectSaveData>(objectLocation());
}

} // namespace dv::game
