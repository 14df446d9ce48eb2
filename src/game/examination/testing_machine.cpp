/*
 * Runs a test on the first object in a holder for as long as that object is a liquid container.
 * After loading, updateSample() follows the holder and keeps a second, inner subscription to the
 * state of the container now in it. Each state goes to the testing process, which runs its enable
 * or disable actions and recolours its pictures. The colour helpers at the top serve that
 * recolouring: they swap the hue of a picture and leave its saturation and value alone.
 */
#include "game/examination/testing_machine.h"

#include <cmath>

#include "core/types/type_builder.h"
#include "engine/render/sprite_renderer.h"
#include "game/liquids/liquid_container.h"
#include "game/objects/init_parameters.h"
#include "game/snapping/snapper_holder.h"

namespace dv::game {
namespace {

// All three are fractions; h is a share of a whole turn, so 1/3 is green and 2/3 is blue.
struct Hsv {
    float h;
    float s;
    float v;
};

Hsv toHsv(const Color& c) {
    const float max = std::max({c.r, c.g, c.b});
    const float min = std::min({c.r, c.g, c.b});
    const float delta = max - min;
    float h = 0;
    // Greys have no hue: they keep h at 0, which also avoids dividing by a zero delta.
    if (delta > 0) {
        if (max == c.r) {
            h = std::fmod((c.g - c.b) / delta, 6.f);
        } else if (max == c.g) {
            h = (c.b - c.r) / delta + 2;
        } else {
            h = (c.r - c.g) / delta + 4;
        }
        h /= 6;
        // Hue is negative when red is largest and blue exceeds green. Magenta (1, 0, 1) gives (0 -
        // 1) / 1 = -1, then -1/6, and ends as 5/6.
        if (h < 0) {
            h += 1;
        }
    }
    // Black has a maximum of 0, so its saturation is set to 0 instead of being divided out.
    return {h, max > 0 ? delta / max : 0, max};
}

/// Without clamping, so a value above 1 stays bright.
Color fromHsv(const Hsv& hsv) {
    const float h = hsv.h * 6;
    const float c = hsv.v * hsv.s;
    const float x = c * (1 - std::abs(std::fmod(h, 2.f) - 1));
    // The sector below gives the colour with its smallest channel at 0; adding m to all three
    // channels lifts the largest to v.
    const float m = hsv.v - c;
    Color rgb;
    // Each sixth of the wheel has its own order of channels. The remainder sends a hue of exactly
    // 1 back to the first sector, the same as 0.
    switch (static_cast<int>(std::floor(h)) % 6) {
    case 0:
        rgb = {c, x, 0};
        break;
    case 1:
        rgb = {x, c, 0};
        break;
    case 2:
        rgb = {0, c, x};
        break;
    case 3:
        rgb = {0, x, c};
        break;
    case 4:
        rgb = {x, 0, c};
        break;
    default:
        rgb = {c, 0, x};
        break;
    }
    return {rgb.r + m, rgb.g + m, rgb.b + m, 1};
}

} // namespace

void TestingProcessVirus::SpriteColorPreset::describe(TypeBuilder<SpriteColorPreset>& type) {
    type.field("_hueDifference", &SpriteColorPreset::_hueDifference);
    type.field("_spriteRenderers", &SpriteColorPreset::_spriteRenderers).notNull();
}

void TestingProcessVirus::describe(TypeBuilder<TestingProcessVirus>& type) {
    type.field("_actionsEnable", &TestingProcessVirus::_actionsEnable);
    type.field("_actionsDisable", &TestingProcessVirus::_actionsDisable);
    type.field("_spriteColorPresets", &TestingProcessVirus::_spriteColorPresets);
}

void TestingProcessVirus::Initialize(AudioManagerInit& audio) {
    _actionsEnable.InitializeWithAudio(audio);
    _actionsDisable.InitializeWithAudio(audio);
}

Color TestingProcessVirus::WithHueOf(const Color& sample, float hueDifference, const Color& own) {
    const Hsv sampleHsv = toHsv(sample);
    const Hsv ownHsv = toHsv(own);
    // Adding 1 keeps the sum from going negative for a difference down to -1. A green sample (hue
    // 1/3) with a difference of 0.5 gives 1.833, so 0.833, and a pure red picture turns magenta. A
    // white or grey picture has no saturation and so shows no tint, while a grey sample counts as
    // hue 0, red.
    return fromHsv({std::fmod(sampleHsv.h + 1 + hueDifference, 1.f), ownHsv.s, ownHsv.v});
}

void TestingProcessVirus::SetTestingEnabled(const Option<LiquidContainerState>& maybeState,
                                            const PostLoadInitCommonArgs& commonArgs) {
    const InvokeOptions options{.needToWaitForPreviousRunToRunAgain = true};
    // The floaters decide, not the presence of a container: one whose state reports none is
    // treated like no sample. The pictures keep their last tint on this path.
    if (!maybeState || !maybeState->hasFloatersInIt()) {
        _actionsDisable.InvokeAction(CommonArgs(commonArgs), options).forget();
        return;
    }
    _actionsEnable.InvokeAction(CommonArgs(commonArgs), options).forget();
    const Color top = maybeState->liquids.topColor();
    for (const SpriteColorPreset& preset : _spriteColorPresets) {
        for (const Handle<SpriteRenderer>& renderer : preset._spriteRenderers) {
            if (renderer) {
                // The picture's present colour supplies saturation and value alone, and its old
                // hue is dropped, so repeated states do not turn the hue further and further.
                renderer->setColor(WithHueOf(top, preset._hueDifference, renderer->color()));
            }
        }
    }
}

void TestingMachine::describe(TypeBuilder<TestingMachine>& type) {
    type.base<InteractableObjectBase>();
    type.field("_snapperHolder", &TestingMachine::_snapperHolder).notNull();
    type.field("_testActions", &TestingMachine::_testActions).notNull();
    type.field("_properties", &TestingMachine::_properties).notNull();
}

TestingMachine::TestingMachine()
    : _snapperHolder(makeOwned<SnapperHolder>()), _testActions(makeOwned<TestingProcessVirus>()) {}
TestingMachine::~TestingMachine() = default;

Owned<InteractableObjectBaseInit> TestingMachine::Initialize(const InteractableObjectArgs& args) {
    return makeOwned<TestingMachineInit>(*this, args);
}

TestingMachineInit::TestingMachineInit(TestingMachine& backing, const Args& args)
    : HolderMachineInit(args, SaveDataType::TestingMachine), _backing(backing) {
    // The holder is asked first, then the machine's own properties.
    useProperties(backing._properties, *backing._snapperHolder);
    // The inner subscription is made with a tracker that does nothing, so it has to be ended here
    // along with the scene object's other subscriptions.
    sceneObjectTracker().Track([self = Handle(this)] {
        if (self && self->_testingPlateSubscription) {
            self->_testingPlateSubscription->Unsubscribe();
        }
    });
    snapperHolder().initializeFor(*this);
    for (const Owned<ISerializedInteractable>& property : backing._properties) {
        property->initializeFor(*this);
    }
    backing._testActions->Initialize(audio());
    SetupSimpleTriggers_FromDerivedClassConstructorEnd();
}

SnapperHolder& TestingMachineInit::snapperHolder() const {
    return dynamic_cast<SnapperHolder&>(*_backing->_snapperHolder);
}

void TestingMachineInit::PostLoad(const PostLoadInitCommonArgs& commonArgs) {
    InteractableObjectBaseInit::PostLoad(commonArgs);
    // The holder's own post-load finishes its snapping and unsnapping, its sound and the removal of what it replaces.
    snapperHolder().PostLoadInit(commonArgs);
    for (const Owned<ISerializedInteractable>& property : _backing->_properties) {
        property->PostLoadInit(commonArgs);
    }
    // Made here and not in the constructor because the process needs the post-load arguments to
    // run its actions. By now the holder has finished its own post-load and the process has its
    // audio.
    snapperHolder().currentlySnapped().Subscribe(
        sceneObjectTracker(),
        [this, args = CommonArgs(commonArgs)](const SnappedList& snapped) { updateSample(snapped, *args); });
}

void TestingMachineInit::updateSample(const SnappedList& snapped, const PostLoadInitCommonArgs& commonArgs) {
    // The old container must be let go before anything else; otherwise, once taken out, it would
    // go on switching the test and colouring the pictures.
    if (_testingPlateSubscription) {
        _testingPlateSubscription->Unsubscribe();
        _testingPlateSubscription = None;
    }
    ITestingProcess& process = *_backing->_testActions;
    // The first entry alone is tested, whatever else the holder has.
    const Handle<InteractableObjectBaseInit> sample =
        snapped.empty() ? Handle<InteractableObjectBaseInit>() : snapped.begin()->holderData.snapperObject;
    const Handle<LiquidContainer> container = sample ? sample->GetProperty<LiquidContainer>() : nullptr;
    // An empty holder, an entry without an object and an object that is no liquid container all
    // end here, and the test is switched off.
    if (!container) {
        process.SetTestingEnabled(None, commonArgs);
        return;
    }
    // This subscription lasts as long as the sample stays, which is shorter than the machine's
    // life, so the machine keeps it in a field and ends it by hand.
    _testingPlateSubscription = container->stateRx().Subscribe(
        NoOpDisposableTracker::instance(),
        [process = Handle(&process), args = CommonArgs(commonArgs)](const LiquidContainerState& state) {
            if (process) {
                process->SetTestingEnabled(state, *args);
            }
        });
}

} // namespace dv::game
