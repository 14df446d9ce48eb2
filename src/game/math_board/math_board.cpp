/*
 * Turns the tokens held by three snapper holders into a number on a text mesh. The constructor
 * maps each holder's snapped list to an optional digit or sign, zips the three values and passes
 * each combination to show, which switches between the result text and the idle face. A token is
 * recognised by comparing the snapped object with the references set on the board, so its meaning
 * comes from the board's fields and not from the token itself. The result is not saved, since it
 * follows again from what the holders report.
 */
#include "game/math_board/math_board.h"

#include "core/reactive/zip.h"
#include "core/types/type_builder.h"
#include "core/values/unmatched_case.h"
#include "engine/scene/scene_object.h"
#include "engine/text/text_mesh.h"
#include "game/objects/property.h"
#include "game/snapping/snap_references.h"
#include "game/snapping/snapper_holder.h"

namespace dv::game {

void MathBoard::describe(TypeBuilder<MathBoard>& type) {
    type.base<InteractableObjectBase>();
    type.field("_properties", &MathBoard::_properties);
    type.field("_firstNumber", &MathBoard::_firstNumber).notNull();
    type.field("_secondNumber", &MathBoard::_secondNumber).notNull();
    type.field("_mathSign", &MathBoard::_mathSign).notNull();
    type.field("_one", &MathBoard::_one);
    type.field("_two", &MathBoard::_two);
    type.field("_three", &MathBoard::_three);
    type.field("_four", &MathBoard::_four);
    type.field("_five", &MathBoard::_five);
    type.field("_six", &MathBoard::_six);
    type.field("_seven", &MathBoard::_seven);
    type.field("_eight", &MathBoard::_eight);
    type.field("_nine", &MathBoard::_nine);
    type.field("_zero", &MathBoard::_zero);
    type.field("_add", &MathBoard::_add);
    type.field("_subtract", &MathBoard::_subtract);
    type.field("_resultText", &MathBoard::_resultText).notNull();
    type.field("_idleFace", &MathBoard::_idleFace).notNull();
}

Owned<InteractableObjectBaseInit> MathBoard::Initialize(const InteractableObjectArgs& args) {
    return makeOwned<MathBoardInit>(*this, args);
}

// Operand order matters for Subtract: 3 and 5 give -2, and a negative result is passed on as it
// is. With the digits that TryGetNumber yields, results run from -9 to 18.
int MathBoard::CalculateResult(int firstNumber, int secondNumber, MathSign sign) {
    switch (sign) {
    case MathSign::Subtract:
        return firstNumber - secondNumber;
    case MathSign::Add:
        return firstNumber + secondNumber;
    }
    // Reached only by a value outside the two enumerators; a new sign needs its own case above, or
    // it throws here.
    throw UnmatchedCase(static_cast<int>(sign));
}

MathBoardInit::MathBoardInit(MathBoard& backing, const Args& args)
    : InteractableObjectBaseInit(args), _backing(backing) {
    useProperties(backing.properties());
    for (const auto& property : backing.properties()) {
        property->initializeFor(*this);
    }
    // An unset forwarder becomes an empty handle instead of being dereferenced, so the one check
    // below covers both a missing forwarder and a missing holder.
    const auto holderOf = [](const Handle<SnapperHolderForwarder>& forwarder) -> Handle<SnapperHolder> {
        return forwarder ? forwarder->GetProperty() : Handle<SnapperHolder>();
    };
    const Handle<SnapperHolder> first = holderOf(backing._firstNumber);
    const Handle<SnapperHolder> second = holderOf(backing._secondNumber);
    const Handle<SnapperHolder> sign = holderOf(backing._mathSign);
    if (first && second && sign) {
        // The zip takes its sources in reading order, number, sign, number, and the lambda's
        // parameters must keep that order. The lambda uses a bare this, so the subscription is
        // bound to the scene object's tracker.
        ZipSubscribe(CreateNumberObservable(*first), CreateSignObservable(*sign), CreateNumberObservable(*second),
                     sceneObjectTracker(),
                     [this](const Option<int>& firstNumber, const Option<MathBoard::MathSign>& mathSign,
                            const Option<int>& secondNumber) { show(firstNumber, mathSign, secondNumber); });
    } else {
        show(None, None, None);
    }
    SetupSimpleTriggers_FromDerivedClassConstructorEnd();
}

void MathBoardInit::PostLoad(const PostLoadInitCommonArgs& commonArgs) {
    for (const auto& property : _backing->properties()) {
        property->PostLoadInit(commonArgs);
    }
    InteractableObjectBaseInit::PostLoad(commonArgs);
}

RxVal<Option<int>> MathBoardInit::CreateNumberObservable(const SnapperHolder& numberHolder) const {
    // The handle is to a non-const type, hence the cast; only the const TryGetNumber is called
    // through it.
    const Handle<MathBoardInit> self(*const_cast<MathBoardInit*>(this));
    return numberHolder.currentlySnapped().Map([self](const SnappedList& list) -> Option<int> {
        // The order of the tests matters: list[0] may be read only once the list is known not to
        // be empty.
        if (list.empty() || !self || !list[0].holderData.snapperObject) {
            return None;
        }
        return self->TryGetNumber(*list[0].holderData.snapperObject);
    });
}

RxVal<Option<MathBoard::MathSign>> MathBoardInit::CreateSignObservable(const SnapperHolder& signHolder) const {
    const Handle<MathBoardInit> self(*const_cast<MathBoardInit*>(this));
    return signHolder.currentlySnapped().Map([self](const SnappedList& list) -> Option<MathBoard::MathSign> {
        if (list.empty() || !self || !list[0].holderData.snapperObject) {
            return None;
        }
        return self->TryGetMathSign(*list[0].holderData.snapperObject);
    });
}

Option<int> MathBoardInit::TryGetNumber(const InteractableObjectBaseInit& snapped) const {
    const MathBoard& board = *_backing;
    // The pairs point at the board's own fields, so no reference is copied. Their order counts
    // only if two references name the same object, when the earlier one wins.
    const std::pair<const InteractableObjectHolderRef*, int> digits[] = {
        {&board._one, 1}, {&board._two, 2},   {&board._three, 3}, {&board._four, 4}, {&board._five, 5},
        {&board._six, 6}, {&board._seven, 7}, {&board._eight, 8}, {&board._nine, 9}, {&board._zero, 0},
    };
    for (const auto& [token, digit] : digits) {
        // A reference without an address is passed over, so a board can leave out digits that it
        // has no token for.
        if (!token->address().empty() && token->names(snapped)) {
            return digit;
        }
    }
    return None;
}

// A digit token in the sign holder ends as None here, just as a sign token does in TryGetNumber,
// so a token in the wrong slot leaves the board idle.
Option<MathBoard::MathSign> MathBoardInit::TryGetMathSign(const InteractableObjectBaseInit& snapped) const {
    const MathBoard& board = *_backing;
    if (!board._add.address().empty() && board._add.names(snapped)) {
        return MathBoard::MathSign::Add;
    }
    if (!board._subtract.address().empty() && board._subtract.names(snapped)) {
        return MathBoard::MathSign::Subtract;
    }
    return None;
}

void MathBoardInit::show(const Option<int>& first, const Option<MathBoard::MathSign>& sign, const Option<int>& second) {
    const MathBoard& board = *_backing;
    // Without both displays nothing changes, _shown included, so shownResult() keeps its last
    // value.
    if (!board._resultText || !board._idleFace) {
        return;
    }
    // This asks whether each option is filled, not what it holds, so the digit 0 counts: 0, Add, 0
    // shows "0", and 4, Subtract, 9 shows "-5".
    if (first && sign && second) {
        const int result = MathBoard::CalculateResult(*first, *second, *sign);
        _shown = result;
        board._idleFace->setActive(false);
        board._resultText->sceneObject().setActive(true);
        board._resultText->setText(std::to_string(result));
    } else {
        _shown = None;
        board._resultText->sceneObject().setActive(false);
        board._idleFace->setActive(true);
    }
}

SaveDataPtr MathBoardInit::CreateSaveData() const {
    return makeShared<EmptySceneObjectSaveData>(objectLocation());
}

} // namespace dv::game
