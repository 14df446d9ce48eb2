/*
 * Guards the developer panel with two steps: a detector that runs on each update recognises the
 * swipe and opens the keypad, and the right PIN then shows the panel. Both codes come from the
 * settings, and one of the wrong form counts as empty, which keeps its step shut. Buttons,
 * switches and messages are passed on to the panel and to a message box, both cloned from
 * resources.
 */
#include "services/console/dev_console.h"

#include "engine/assets/asset_catalogue.h"
#include "engine/assets/instantiate.h"
#include "engine/ui/ray_caster.h"
#include "kit/scheduling/scene_object_tracker.h"
#include "services/console/debug_panel.h"
#include "services/settings/settings.h"

namespace dv::services {
namespace {

// Kept apart from DevConsole, so that listeners can subscribe without going through Instance().
struct AccessEvents {
    Subject2<Unit> swipeSequenceComplete;
    Subject2<Unit> pinComplete;
};

/// Empty unless the setting is that many digits, none above `highest`.
std::string accessCode(const char* setting, std::size_t length, char highest) {
    std::string code = settings().text(setting);
    // For 10 digits up to '3', "0123012301" passes, "0123" fails by its length and "0123012304" by
    // its last digit.
    const bool isSound =
        code.size() == length && std::ranges::all_of(code, [=](char c) { return c >= '0' && c <= highest; });
    // An empty setting just means locked, so only a malformed one is logged.
    if (!isSound && !code.empty()) {
        Log::Error(format("The setting {} must be {} digits from 0 to {}.", setting, length, highest));
    }
    return isSound ? code : std::string();
}

std::vector<int> swipeSeries() {
    std::vector<int> series;
    for (const char digit : accessCode(DevConsole::SWIPE_SETTING, 10, '3')) {
        series.push_back(digit - '0');
    }
    return series;
}

} // namespace

DevConsole& DevConsole::Instance() {
    return app().local<DevConsole>();
}

const Subject2<Unit>& DevConsole::onSwipeSequenceComplete() {
    return app().local<AccessEvents>().swipeSequenceComplete;
}

const Subject2<Unit>& DevConsole::onPinComplete() {
    return app().local<AccessEvents>().pinComplete;
}

// The screen is split into 2 by 2 regions, and the series has 2 seconds. The swipe is read once,
// here, while the PIN is read again for each keypad. The hook is declared after the detector that
// it calls, so it is built later and destroyed earlier.
DevConsole::DevConsole()
    : _panel(instantiate(*assets().loadResource<DebugPanel>("DebugPanel"))),
      _detector(2, 2, swipeSeries(), 2),
      _everyFrame(app().addHook(Phase::Update, [this] { _detector.Run(); })) {
    _panel->sceneObject().keepAcrossScenes();
    _detector.swipeSequenceComplete.Subscribe(AsDisposableTracker(*_panel), [this] {
        onSwipeSequenceComplete().Push();
        ShowPinLock();
    });
}

void DevConsole::ShowPinLock() {
    std::string pin = accessCode(PIN_SETTING, 4, '9');
    if (pin.empty()) {
        return;
    }
    // The callback holds its own copies of the panel handle and the promise, not this. A wrong or
    // cancelled entry just closes the keypad.
    _panel->showKeypad(std::move(pin), "Message to user here",
                       [panel = _panel, firstOpen = _onFirstOpenPromise](bool isCorrect) {
                           panel->closeKeypad();
                           if (isCorrect) {
                               panel->Show();
                               // Later openings find the promise already completed, hence the Try.
                               firstOpen.TryComplete({});
                               onPinComplete().Push();
                           }
                       });
}

void DevConsole::CreateButton(std::string title, std::string category, std::function<void()> onClick) const {
    _panel->add({std::move(title), std::move(category), std::move(onClick)});
}

void DevConsole::CreateOption(std::string title, std::string category, std::function<bool()> getter,
                              std::function<void(bool)> setter) const {
    // A press writes the opposite of what the getter says at that moment, whatever the toggle
    // displays.
    _panel->add({std::move(title), std::move(category), [=] { setter(!getter()); }, getter});
}

void DevConsole::ShowMessage(std::string title, std::string description, PopupMessage::MessageStyle style) {
    // The box is made for the first message and reused, so a new message replaces the text of the
    // last.
    if (!_popupMessage) {
        _popupMessage = instantiate(*assets().loadResource<PopupMessage>("PopupMessage"));
    }
    _popupMessage->Show(std::move(title), std::move(description), style);
}

std::vector<Handle<RayCaster>> DevConsole::rayCasters() const {
    // Inactive casters count too, so the list is also complete when it is taken while the panel is
    // hidden.
    const auto casters = _panel->sceneObject().componentsInChildren<RayCaster>(Inactive::Include);
    return {casters.begin(), casters.end()};
}

RxVal<Option<Handle<SceneObject>>> DevConsole::isOpenRx() const {
    if (!_panel) {
        Log::Error("The debug panel's object was not found in the scene.");
        return {};
    }
    return _panel->isVisible().Map([root = Handle(_panel->sceneObject())](bool isVisible) {
        return isVisible ? Some(root) : Option<Handle<SceneObject>>();
    });
}

} // namespace dv::services
