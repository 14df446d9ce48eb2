#pragma once

#include "core/async/gate.h"
#include "core/reactive/rx_ref.h"
#include "game/props/timed_entry.h"
#include "game/saving/property_save_data.h"

namespace dv::game {

/// A paging control that can choose an entry: a book's `ButtonScroll`.
class IButtonScroll {
public:
    virtual ~IButtonScroll() = default;
    virtual RxVal<int> pageIndex() const = 0;
    /// Turns to that page, which may be none: the control decides what that shows.
    virtual void setPageIndex(int page) = 0;
    virtual int pageCount() const = 0;
};

/// Shows one of several entries, chosen by the clock, by a fixed period or by the player: the dish of the day.
class TimedInteractable final : public ISerializedInteractable {
public:
    using Entry = TimedEntry;

    struct State {
        int indexAccordingToRules = 0;
        /// What the player or the rotation adds to that.
        int unlockedOffset = 0;
        int totalCount = 0;

        /// Always that of an entry, if there are any.
        int actualIdx() const;
        /// The same rules index, with the offset that makes the actual index `newIdx`.
        State WithOffsetTo(int newIdx) const;
        std::string ToString() const;
        bool operator==(const State&) const = default;
    };

    static void describe(TypeBuilder<TimedInteractable>& type);

    /// A debugging switch.
    static bool& logAnimationSteps();

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;
    PropertySaveDataPtr CreateSaveData() const override;
    void SetStateFromSave(int indexAccordingToRules, int unlockedOffset) {
        setState(indexAccordingToRules, unlockedOffset);
    }

    RxVal<Option<State>> stateRx() const { return _stateRx; }

private:
    /// Null without a state.
    TimedEntry* entryOf(const Option<State>& state);
    void setState(int indexAccordingToRules, int unlockedOffset);
    void blockGoods();
    void followRules();
    void reevaluateRules();
    void rotate();
    Task<> switchEntry(Option<State> from, Option<State> to);

    std::vector<TimedEntry> _entries;
    std::vector<Owned<SwitchAnimationStep>> _switchAnimationSteps;
    /// An object with an `IButtonScroll`.
    Handle<InteractableObjectHolder> _buttonScrollLink;
    /// In place of the rules' choice, while it is in sight.
    Option<float> _autoSwitchEveryXSeconds;

    RxRef<Option<State>> _stateRx;
    CommonArgs _commonArgs;
    Gate _oneSwitchAtATime;
};

class TimedInteractableSaveData final : public ISerializedInteractableSaveData {
public:
    TimedInteractableSaveData(int index, int offset) : indexAccordingToRules(index), unlockedOffset(offset) {}
    static PropertySaveDataPtr ReadFromJObject(const Json& obj);

    const int indexAccordingToRules;
    const int unlockedOffset;

    SerializedPropertyType GetDataType() const override { return SerializedPropertyType::TimedInteractable; }
    void WriteToJObject(Json& obj) const override;
    void restore(const PropertyRestore& restore) const override;
};

} // namespace dv::game
