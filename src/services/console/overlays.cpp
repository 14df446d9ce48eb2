/*
 * Offers two text overlays, frame rate and memory use, as switches in the console. A switch only
 * writes a stored preference, and a subscription to that preference makes or destroys the overlay.
 * A live overlay builds its own canvas and label on start, and then a routine asks sample() for
 * new text at a fixed interval.
 */
#include "services/console/overlays.h"

#include "engine/loop/routine.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_rect.h"
#include "kit/preferences/pref_val.h"
#include "services/console/dev_console.h"

#include <malloc.h>

namespace dv::services {
namespace {

constexpr int OVERLAY_SORTING_ORDER = 2100;

// Being a template, it gives each overlay type a slot of its own in the application's locals.
template <class Overlay>
struct LiveOverlay {
    Handle<Overlay> instance;
};

template <class Overlay>
Overlay& instantiateOnce(const char* name) {
    Handle<Overlay>& instance = app().local<LiveOverlay<Overlay>>().instance;
    // An object that is marked for destruction can still be reached by its handle. Switching off
    // and on again quickly must make a new overlay and not return the dying one.
    if (!instance || instance->sceneObject().isDoomed()) {
        instance = SceneObject::create(name).addComponent<Overlay>();
        instance->sceneObject().keepAcrossScenes();
    }
    return *instance;
}

void offerOverlay(const char* title, const char* key, std::function<Component&()> instantiate,
                  const ITracker& tracker) {
    const StoredValue<bool> isShown = PrefVal::Bool(key, false);
    DevConsole::Instance().CreateOption(
        title, DevConsole::QUALITY_CONTROL, [isShown] { return isShown.value(); },
        [isShown](bool show) { isShown.Set(show); });
    // The handler keeps the overlay in its own mutable state. Each change first destroys the one
    // it made before, and a new one is made only if the switch is on.
    isShown.Subscribe(tracker, [instantiate, overlay = Handle<Component>()](bool show) mutable {
        if (overlay) {
            overlay->sceneObject().destroy();
        }
        overlay = show ? &instantiate() : nullptr;
    });
}

} // namespace

void DevConsoleOptions::SetupOnceQualityControls(const ITracker& tracker) {
    offerOverlay("Show FPS", "fpsCounter", FpsCounter::Instantiate, tracker);
    offerOverlay("Show Memory Usage", "memoryCounter", MemoryCounter::Instantiate, tracker);
}

MemoryUse MemoryUse::now() {
    const struct mallinfo2 memory = mallinfo2();
    // The arena is counted apart from hblkhd, the large blocks that malloc maps separately. With
    // 30 MB used of a 40 MB arena and 100 MB mapped, this gives 130 allocated, 140 reserved and 30
    // heap.
    return {memory.uordblks + memory.hblkhd, memory.arena + memory.hblkhd, memory.uordblks};
}

std::string TextOverlay::text() const {
    return _label ? _label->text() : std::string();
}

void TextOverlay::onStart() {
    auto& canvas = sceneObject().addComponent<Canvas>();
    // With the screen's own size as reference, one canvas unit is one pixel.
    canvas.setReferenceSize(Vector2(screen().width(), screen().height()));
    canvas.setSortingOrder(OVERLAY_SORTING_ORDER);

    SceneObject& line = sceneObject().createChild("Text");
    UiRect& rect = UiRect::of(line);
    // Placed by its top left corner, as its place is counted from the screen's.
    rect.setAnchors(Anchors::at({0, 1}));
    rect.setPivot({0, 1});
    rect.setSize({200, 200});
    // Anchored positions grow upwards, so y is negated: {70, 10} lands 70 right of the corner and
    // 10 below it.
    rect.setAnchoredPosition({_topLeft.x, -_topLeft.y});

    _label = line.addComponent<Label>();
    TextStyle style = _label->style();
    // A thirtieth of the height in whole numbers: 1080 gives 36, and 1000 gives 33.
    style.size = static_cast<float>(screen().height() / 30);
    style.horizontal = decltype(style.horizontal)::Left;
    style.vertical = decltype(style.vertical)::Top;
    style.wrap = false;
    _label->setStyle(style);
    _label->setColor({0, 0, 1, 1});
    startRoutine(refresh());
}

Routine TextOverlay::refresh() {
    for (;;) {
        if (const auto text = sample()) {
            _label->setText(*text);
        }
        co_yield StepWait::seconds(_updateInterval);
    }
}

FpsCounter& FpsCounter::Instantiate() {
    return instantiateOnce<FpsCounter>("FpsCounter");
}

void FpsCounter::onUpdate() {
    if (_frameTimes.size() == FRAME_COUNT_TO_AVERAGE_FROM) {
        _frameTimes.pop_front();
    }
    // Holds frames per second, not seconds. The lower bound prevents a division by zero when no
    // time has passed, and unscaled time keeps the figure independent of the game's time scale.
    _frameTimes.push_back(1 / std::max(clocks().unscaledDeltaTime(), 1e-6f));
}

Option<std::string> FpsCounter::sample() {
    // Until ten frames are in, the label stays as it is.
    if (_frameTimes.size() < FRAME_COUNT_TO_AVERAGE_FROM) {
        return None;
    }
    // This is the mean of the rates, not of the times: frames of 10 ms and 30 ms count as 100 and
    // 33, so they pull towards 67.
    const float sum = std::accumulate(_frameTimes.begin(), _frameTimes.end(), 0.f);
    return Some(std::to_string(std::lrint(sum / FRAME_COUNT_TO_AVERAGE_FROM)));
}

MemoryCounter& MemoryCounter::Instantiate() {
    return instantiateOnce<MemoryCounter>("MemoryCounter");
}

Option<std::string> MemoryCounter::sample() {
    // Each call adds a sample to the average, so it must run once per figure and refresh.
    const auto averaged = [](AverageNumber& megabytes, std::size_t bytes) {
        megabytes.Add(static_cast<float>(bytes) / (1 << 20));
        return std::lrint(megabytes.average());
    };
    const MemoryUse use = MemoryUse::now();
    // The graphics driver does not tell what it uses, and nothing counts colliders.
    return Some(format("t:{}MB r:{}MB m:{}MB v:0MB c:0/0/0 ", averaged(_total, use.allocated),
                       averaged(_reserved, use.reserved), averaged(_monoHeap, use.heap)));
}

} // namespace dv::services
