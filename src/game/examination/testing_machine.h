#pragma once

#include "core/reactive/subscription.h"
#include "game/actions/triggered_actions.h"
#include "game/examination/holder_machine.h"
#include "game/liquids/liquid_state.h"

namespace dv::engine {
class SpriteRenderer;
}

namespace dv::game {

class TestingMachineInit;

/// What the testing machine does with the sample in its holder.
class ITestingProcess : public Object {
public:
    virtual void Initialize(AudioManagerInit& audio) = 0;
    /// None when there is no sample, or it is not a liquid container.
    virtual void SetTestingEnabled(const Option<LiquidContainerState>& maybeState,
                                   const PostLoadInitCommonArgs& commonArgs) = 0;
};

/// Shows the germs in a sample: while it holds anything, the machine plays its enable actions and tints its germ
/// pictures after the sample's top colour, each group turned round the colour wheel by its own amount.
class TestingProcessVirus final : public ITestingProcess {
public:
    struct SpriteColorPreset {
        static void describe(TypeBuilder<SpriteColorPreset>& type);

        /// A turn round the colour wheel, where 1 is a whole turn.
        float _hueDifference = 0;
        std::vector<Handle<SpriteRenderer>> _spriteRenderers;
    };

    static void describe(TypeBuilder<TestingProcessVirus>& type);

    void Initialize(AudioManagerInit& audio) override;
    void SetTestingEnabled(const Option<LiquidContainerState>& maybeState,
                           const PostLoadInitCommonArgs& commonArgs) override;

    /// The colour of that hue that keeps the saturation and value of `own`, with alpha 1.
    static Color WithHueOf(const Color& sample, float hueDifference, const Color& own);

private:
    TriggeredActions _actionsEnable;
    TriggeredActions _actionsDisable;
    std::vector<SpriteColorPreset> _spriteColorPresets;
};

/// A holder for a sample, whose testing follows what is in the sample. Its record keeps what the holder holds. A
/// template may give it properties of its own after the holder, such as a `Clickable` that beeps when it is tapped.
class TestingMachine final : public InteractableObjectBase {
public:
    using Init = TestingMachineInit;

    static void describe(TypeBuilder<TestingMachine>& type);

    TestingMachine();
    ~TestingMachine() override;

    Owned<InteractableObjectBaseInit> Initialize(const InteractableObjectArgs& args) override;
    std::span<const Owned<ISerializedInteractable>> properties() const override { return {&_snapperHolder, 1}; }

private:
    friend class TestingMachineInit;

    /// A `SnapperHolder`.
    Owned<ISerializedInteractable> _snapperHolder;
    Owned<ITestingProcess> _testActions;
    /// Asked after the holder. They keep nothing in the record.
    std::vector<Owned<ISerializedInteractable>> _properties;
};

class TestingMachineInit final : public HolderMachineInit {
public:
    TestingMachineInit(TestingMachine& backing, const Args& args);

    void PostLoad(const PostLoadInitCommonArgs& commonArgs) override;
    SnapperHolder& snapperHolder() const override;

private:
    void updateSample(const SnappedList& snapped, const PostLoadInitCommonArgs& commonArgs);

    Handle<TestingMachine> _backing;
    /// Follows what is in the sample now in the holder.
    Option<Subscription> _testingPlateSubscription;
};

} // namespace dv::game
