#pragma once

#include "game/objects/interactable_object.h"
#include "game/objects/references.h"
#include "game/saving/save_data.h"

namespace dv::engine {
class TextMesh;
}

namespace dv::game {

class MathBoardInit;
class SnapperHolder;
class SnapperHolderForwarder;
class SnappedList;

/// A board with three slots: a number, a plus or a minus, and another number. Once each slot holds a token that it
/// knows, the board shows what the sum comes to; otherwise it shows its idle face. It asks no questions and knows no
/// wrong answers, and it keeps nothing of its own: the tokens stay in the slots, which remember them.
class MathBoard final : public InteractableObjectBase {
public:
    using Init = MathBoardInit;

    enum class MathSign { Add = 0, Subtract = 1 };

    static void describe(TypeBuilder<MathBoard>& type);

    Owned<InteractableObjectBaseInit> Initialize(const InteractableObjectArgs& args) override;
    std::span<const Owned<ISerializedInteractable>> properties() const override { return _properties; }

    /// Subtract gives first minus second, Add their sum.
    static int CalculateResult(int firstNumber, int secondNumber, MathSign sign);

private:
    friend class MathBoardInit;

    /// What else it is, such as the group that keeps its slots and ledges with it.
    std::vector<Owned<ISerializedInteractable>> _properties;

    Handle<SnapperHolderForwarder> _firstNumber;
    Handle<SnapperHolderForwarder> _secondNumber;
    Handle<SnapperHolderForwarder> _mathSign;
    InteractableObjectHolderRef _one;
    InteractableObjectHolderRef _two;
    InteractableObjectHolderRef _three;
    InteractableObjectHolderRef _four;
    InteractableObjectHolderRef _five;
    InteractableObjectHolderRef _six;
    InteractableObjectHolderRef _seven;
    InteractableObjectHolderRef _eight;
    InteractableObjectHolderRef _nine;
    InteractableObjectHolderRef _zero;
    InteractableObjectHolderRef _add;
    InteractableObjectHolderRef _subtract;
    Handle<TextMesh> _resultText;
    Handle<SceneObject> _idleFace;
};

class MathBoardInit final : public InteractableObjectBaseInit {
public:
    MathBoardInit(MathBoard& backing, const Args& args);

    void PostLoad(const PostLoadInitCommonArgs& commonArgs) override;
    SaveDataPtr CreateSaveData() const override;

    /// The digit of the first token in that holder; none for an empty holder or a token that is no digit.
    RxVal<Option<int>> CreateNumberObservable(const SnapperHolder& numberHolder) const;
    RxVal<Option<MathBoard::MathSign>> CreateSignObservable(const SnapperHolder& signHolder) const;
    Option<int> TryGetNumber(const InteractableObjectBaseInit& snapped) const;
    Option<MathBoard::MathSign> TryGetMathSign(const InteractableObjectBaseInit& snapped) const;

    /// What the board shows now: None while its idle face does.
    Option<int> shownResult() const { return _shown; }

private:
    void show(const Option<int>& first, const Option<MathBoard::MathSign>& sign, const Option<int>& second);

    Handle<MathBoard> _backing;
    Option<int> _shown;
};

} // namespace dv::game
