#pragma once

#include "game/figures/skin_operation.h"

namespace dv::game {

/// What a figure's transforms were like before its skins changed them.
class TransformOverrideState {
public:
    void SetOverridenPosition(Transform& transform, Vector2 position);
    void SetOverridenScale(Transform& transform, Vector2 scale);
    void SetOverridenRotation(Transform& transform, float rotation);
    /// Puts everything back as it was before its first change.
    void Reset();

private:
    OrderedMap<Handle<Transform>, Vector2> _defaultPositions;
    OrderedMap<Handle<Transform>, Vector2> _defaultScales;
    OrderedMap<Handle<Transform>, float> _defaultRotations;
};

/// Changes one of the figure's `overriddenTransforms` until it is next dressed.
class OverrideTransformBase : public ConditionalSkinOperation {
public:
    static void describe(TypeBuilder<OverrideTransformBase>& type);

    using State = TransformOverrideState;

    std::string labelText() const final;

protected:
    /// Each kind lists it before its own field, so that `[name, value]` is a short form.
    std::string _entryName;

private:
    void apply(SkinArgs& args, const SkinDebugPath& debugId) const final;
    virtual void Apply(Transform& transform, State& state) const = 0;
    virtual std::string_view GetLabel() const = 0;
};

class OverrideTransformPosition final : public OverrideTransformBase {
public:
    static void describe(TypeBuilder<OverrideTransformPosition>& type);

private:
    void Apply(Transform& transform, State& state) const override { state.SetOverridenPosition(transform, _position); }
    std::string_view GetLabel() const override { return "Position"; }

    Vector2 _position{0, 0};
};

class OverrideTransformRotation final : public OverrideTransformBase {
public:
    static void describe(TypeBuilder<OverrideTransformRotation>& type);

private:
    void Apply(Transform& transform, State& state) const override { state.SetOverridenRotation(transform, _rotation); }
    std::string_view GetLabel() const override { return "Rotation"; }

    float _rotation = 0;
};

class OverrideTransformScale final : public OverrideTransformBase {
public:
    static void describe(TypeBuilder<OverrideTransformScale>& type);

private:
    void Apply(Transform& transform, State& state) const override { state.SetOverridenScale(transform, _scale); }
    std::string_view GetLabel() const override { return "Scale"; }

    Vector2 _scale{0, 0};
};

} // namespace dv::game
