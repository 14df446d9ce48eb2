#pragma once

// What a figure's animations and skins can be made to depend on.

#include "game/figures/forward.h"
#include "game/figures/variables.h"

namespace dv::game::TovoSpineConditions {

class IContainsPlayingAnimationNames {
public:
    virtual ~IContainsPlayingAnimationNames() = default;
    /// Nothing plays.
    static const IContainsPlayingAnimationNames& NoOp();

    virtual bool ContainsAnimationName(const TovoSpineAnimationName& name) const = 0;
};

/// Looks at what is current or queued on any track.
class SampleFromAnimationState final : public IContainsPlayingAnimationNames {
public:
    explicit SampleFromAnimationState(Handle<const TrackMixer> animationState) : _animationState(animationState) {}

    bool ContainsAnimationName(const TovoSpineAnimationName& name) const override;

private:
    Handle<const TrackMixer> _animationState;
};

/// What a figure wears. The two that answer for real figures are in skin_presence.h.
class IContainsSkinAsset {
public:
    virtual ~IContainsSkinAsset() = default;
    /// Nothing is worn.
    static const IContainsSkinAsset& NoOp();

    virtual bool ContainsSkinAsset(const Handle<TovoSpineAnimationSkinAssetBase>& asset) const = 0;
    virtual bool ContainsTemplateAsset(const Handle<TovoSpineAnimationSkinTemplatesAsset>& asset,
                                       const Option<Handle<TovoSpineAnimationSkinPartsGroup>>& maybeGroup) const = 0;
};

/// All that a condition may ask. It lasts for one call.
struct ICheckIfConditionsAreMetData {
    VariablesStorage& variables;
    const IContainsSkinAsset& skinsPresent;
    const IContainsPlayingAnimationNames& animationNames;
    /// Null where there is no figure.
    TovoSpineAnimationControllerInitBase* animationController = nullptr;
    /// Only skin operations need it.
    Handle<ITemplatesCache> templatesCache;
};
using Data = ICheckIfConditionsAreMetData;

/// A new kind overrides `test` and `ToString`, and is registered with `addKind<ICondition, T>`.
class ICondition : public Object {
public:
    static void describe(TypeBuilder<ICondition>& type);

    /// With `isForSkin`, the variables that it reads will make the figure dress again when they change.
    bool CheckState(const Data& data, bool isForSkin) const { return test(data, isForSkin) != _negate; }
    /// The text with the present result.
    virtual std::string AsString(const Data& data, bool isForSkin) const;
    virtual std::string ToString() const = 0;

protected:
    virtual bool test(const Data& data, bool isForSkin) const = 0;
    bool isNegated() const { return _negate; }
    std::string_view notIfNegated() const { return _negate ? "not " : ""; }

private:
    bool _negate = false;
};

using ConditionList = std::span<const Owned<ICondition>>;
using ResultListener = std::function<void(const ICondition& condition, bool result)>;

/// Stops at the condition that decides. An empty list passes, but fails with `useOrLogic`.
bool CheckIfConditionsAreMet(ConditionList conditions, const Data& data, bool isForSkin, bool useOrLogic,
                             const ResultListener& setResult = {});
/// " if: a and b", or nothing for an empty list.
std::string MakeLabel(ConditionList conditions, bool useOrLogic);
/// The same with each condition's present result.
std::string MakeLabel(ConditionList conditions, const Data& data, bool isForSkin, bool useOrLogic);

/// The base of whatever is authored with `conditions` and `useOrLogic`.
class Conditional {
public:
    static void describe(TypeBuilder<Conditional>& type);

    ConditionList conditions() const { return _conditions; }
    bool useOrLogic() const { return _useOrLogic; }
    bool hasConditions() const { return !_conditions.empty(); }

    bool conditionsAreMet(const Data& data, bool isForSkin) const {
        return CheckIfConditionsAreMet(_conditions, data, isForSkin, _useOrLogic);
    }
    std::string conditionsLabel() const { return MakeLabel(_conditions, _useOrLogic); }
    std::string conditionsLabel(const Data& data, bool isForSkin) const {
        return MakeLabel(_conditions, data, isForSkin, _useOrLogic);
    }

private:
    std::vector<Owned<ICondition>> _conditions;
    bool _useOrLogic = false;
};

class BoolCondition final : public ICondition {
public:
    static void describe(TypeBuilder<BoolCondition>& type);

    const TovoSpineBoolSerialized& variable() const { return _variable; }
    std::string ToString() const override;

private:
    bool test(const Data& data, bool isForSkin) const override;

    TovoSpineBoolSerialized _variable;
};

class EnumCondition final : public ICondition {
public:
    static void describe(TypeBuilder<EnumCondition>& type);

    const TovoSpineEnumCase& variable() const { return _variable; }
    std::string ToString() const override;

private:
    bool test(const Data& data, bool isForSkin) const override;

    TovoSpineEnumCase _variable;
};

class AnimationIsPlayingCondition final : public ICondition {
public:
    static void describe(TypeBuilder<AnimationIsPlayingCondition>& type);

    std::string ToString() const override;

private:
    bool test(const Data& data, bool isForSkin) const override;

    TovoSpineAnimationName _name;
};

class NestedCondition final : public ICondition, public Conditional {
public:
    static void describe(TypeBuilder<NestedCondition>& type);

    std::string AsString(const Data& data, bool isForSkin) const override;
    std::string ToString() const override;

private:
    bool test(const Data& data, bool isForSkin) const override { return conditionsAreMet(data, isForSkin); }
};

} // namespace dv::game::TovoSpineConditions
