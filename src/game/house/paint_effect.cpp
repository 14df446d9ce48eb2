/*
 * Turns the list of paints that touch surfaces into one animated circle, which the shaders draw
 * from three global properties. The first entry of the list, sampled on update, drives it: when
 * that entry changes, play builds a timeline that shrinks the old circle and then grows the new
 * one. Each tween step writes id, radius and centre together, while setRunning keeps the map of
 * surfaces that show a spread in step. The globals belong to the renderer and outlive this object,
 * so the constructor has its tracker switch them off at the end.
 */
#include "game/house/paint_effect.h"

#include "core/reactive/changes.h"
#include "core/values/hash.h"
#include "engine/render/render_system.h"
#include "game/house/room_editor_settings.h"
#include "game/room_editor/paint_assets.h"
#include "kit/scheduling/async.h"
#include "kit/tweening/tween_manager.h"
#include "kit/tweening/tweener.h"

namespace dv::game {
namespace {

constexpr engine::PropertyId PAINT_ID_GLOBAL = "_PaintIdGlobal";
constexpr engine::PropertyId PAINT_RADIUS = "_PaintRadius";
constexpr engine::PropertyId PAINT_WORLD_POS = "_PaintWorldPos";

engine::PropertyBlock& globals() {
    return engine::renderSystem().globals();
}

using FirstEntry = Option<RoomEditorPaintEffectEntry>;

} // namespace

// The sampled object is left out because operator== ignores it: two entries that differ only there
// are equal, and so must hash alike.
std::int32_t RoomEditorPaintEffectEntry::GetHashCode() const {
    return HashFields(paintId, asset.get(), maybePaletteIdx ? maybePaletteIdx->paletteId() : std::string());
}

// The globals that the paint shaders read

void RoomEditorSettings::SetGlobalPaintEffectOn(int id, float radius, Vector2 worldPos) {
    set_PaintIdGlobal(id);
    set_PaintRadius(radius);
    set_PaintWorldPos(worldPos);
}

void RoomEditorSettings::SetGlobalPaintEffectOff() {
    // The getters fall back to the same -1, 0 and (0, 0), so switched off reads the same as never
    // set.
    set_PaintIdGlobal(-1);
    set_PaintRadius(0);
    set_PaintWorldPos({0, 0});
}

int RoomEditorSettings::_PaintIdGlobal() {
    return globals().get<int>(PAINT_ID_GLOBAL).GetOrElse(-1);
}

void RoomEditorSettings::set_PaintIdGlobal(int value) {
    globals().setInt(PAINT_ID_GLOBAL, value);
}

float RoomEditorSettings::_PaintRadius() {
    return globals().get<float>(PAINT_RADIUS).GetOrElse(0.f);
}

void RoomEditorSettings::set_PaintRadius(float value) {
    globals().setFloat(PAINT_RADIUS, value);
}

Vector2 RoomEditorSettings::_PaintWorldPos() {
    const Vector4 position = globals().get<Vector4>(PAINT_WORLD_POS).GetOrElse(Vector4(0, 0, 0, 0));
    return {position.x, position.y};
}

void RoomEditorSettings::set_PaintWorldPos(Vector2 value) {
    // The property is a four-part vector. Only x and y carry the place, and _PaintWorldPos reads
    // back just those two.
    globals().setVector(PAINT_WORLD_POS, Vector4(value.x, value.y, 0, 0));
}

// The spread

RoomEditorPaintEffectInit::RoomEditorPaintEffectInit(RoomEditorSettingsInit& backing, const ITracker& tracker)
    : paintStateOverTimeRx(std::vector<RoomEditorPaintEffectEntry>()),
      currentlyRunningEntries(OrderedMap<int, RoomEditorRunningPaint>()),
      paintRadiusRx(0.f),
      _backing(backing) {
    tracker.Track([] { RoomEditorSettings::SetGlobalPaintEffectOff(); });

    // Entries that come and go within one frame make no change.
    const RxVal<std::vector<RoomEditorPaintEffectEntry>> perFrame =
        sampleOnEvent(paintStateOverTimeRx.AsVal(), tracker, kit::ASync::onUpdate());
    // Only the front entry counts. With [A, B] the spread is A's, and B gets its turn when A
    // leaves the list.
    const RxVal<FirstEntry> firstEntry = perFrame.Map([](const std::vector<RoomEditorPaintEffectEntry>& entries) {
        return entries.empty() ? FirstEntry() : Some(entries.front());
    });
    _positionRx = firstEntry.Map(
        [](const FirstEntry& entry) { return entry ? entry->sampleWorldPosition : Handle<Transform>(); });
    // Nothing needs doing on a change, since SamplePos reads the current value itself on each
    // tween step.
    _positionRx.Subscribe(tracker, [] {});

    const Handle<RoomEditorPaintEffectInit> self(*this);
    ChangesOpt(firstEntry.AsObservable())
        .SubscribeWithSubTracker(
            tracker, [self](const std::pair<Option<FirstEntry>, FirstEntry>& change, const ITracker& subTracker) {
                if (self) {
                    // The earlier value is an option within an option. The outer one is empty when
                    // there was no earlier value, and that is taken as "no entry was shown".
                    self->play(change.first.GetOrElse(FirstEntry()), change.second, subTracker);
                }
            });
}

// From A to B it shrinks A, unmarks it, marks B and grows B. From nothing to A it only grows, from
// A to nothing it shrinks and then switches off, and from nothing to nothing it switches off at
// once.
void RoomEditorPaintEffectInit::play(const FirstEntry& previous, const FirstEntry& next, const ITracker& subTracker) {
    const RoomEditorSettings& settings = _backing->backing();
    const Handle<RoomEditorPaintEffectInit> self(*this);
    auto timeline = kit::TweenTimeline::builder();
    const auto spreadOf = [self](const RoomEditorPaintEffectEntry& entry, const Curve& curve, float duration) {
        // Both directions run from 0 to 1, so the radius is the curve's own value, and whether the
        // circle grows or shrinks lies in the curve. The id is copied because the entry is a local
        // of play, which returns before the tween runs.
        return kit::Tweener::tweenFloat(
            0, 1, [curve](float progress) { return curve.evaluate(progress); }, duration,
            [self, paintId = entry.paintId](float value) {
                if (!self) {
                    return;
                }
                self->paintRadiusRx.setValue(value);
                RoomEditorSettings::SetGlobalPaintEffectOn(paintId, value, self->SamplePos());
            });
    };
    if (previous) {
        const RoomEditorPaintEffectEntry shrinking = *previous;
        // Marked again, because the last timeline may have been cut short before it came to mark
        // this entry, for example while it still shrank the one before.
        setRunning(shrinking.paintId, Some(RoomEditorRunningPaint(shrinking.asset, shrinking.maybePaletteIdx)));
        timeline.append(
            spreadOf(shrinking, settings._paintEffectCurveBackwards, settings._paintEffectDurationBackwards));
        timeline.append([self, paintId = shrinking.paintId](auto) {
            if (self) {
                self->setRunning(paintId, None);
            }
        });
        // If the next change comes during the shrinking, the step above never runs, and this
        // clears the mark instead. When both run, the second finds no entry and does nothing.
        subTracker.Track([self, paintId = shrinking.paintId] {
            if (self) {
                self->setRunning(paintId, None);
            }
        });
    }
    if (next) {
        const RoomEditorPaintEffectEntry growing = *next;
        // A step of the timeline rather than a direct call, so that the new surface is marked only
        // after the old circle has shrunk.
        timeline.append([self, growing](auto) {
            if (self) {
                self->setRunning(growing.paintId, Some(RoomEditorRunningPaint(growing.asset, growing.maybePaletteIdx)));
            }
        });
        timeline.append(spreadOf(growing, settings._paintEffectCurve, settings._paintEffectDuration));
    } else {
        const auto switchOff = [self](auto) {
            RoomEditorSettings::SetGlobalPaintEffectOff();
            if (self) {
                self->currentlyRunningEntries.setValue({});
            }
        };
        if (!previous) {
            // Nothing to shrink: a timeline of no length would never reach its end.
            switchOff(0);
            return;
        }
        timeline.append(switchOff);
    }
    const kit::TweenManager manager(timeline.build(), kit::TweenManagerLifetime::unbounded(), kit::TweenTime::OnUpdate);
    manager.play();
    // The timeline has no bound of its own, so the sub-tracker has to stop it. Otherwise the old
    // and the new timeline would both write the globals.
    subTracker.Track(manager);
}

// Changes a copy and sets it as a whole, so that the change goes through the reactive value.
// Removing an id that is not there returns before that and sets nothing.
void RoomEditorPaintEffectInit::setRunning(int paintId, const Option<RoomEditorRunningPaint>& paint) {
    OrderedMap<int, RoomEditorRunningPaint> running = currentlyRunningEntries.value();
    if (paint) {
        running.set(paintId, *paint);
    } else if (!running.contains(paintId)) {
        return;
    } else {
        running.erase(paintId);
    }
    currentlyRunningEntries.setValue(std::move(running));
}

// Follows the first entry's object while there is one. After the list empties it follows the last
// object, so a shrinking circle still moves with the drag, and once that is gone it stays at the
// last place read. From A to B, the shrinking circle of A is already centred on B's object.
Vector2 RoomEditorPaintEffectInit::SamplePos() {
    if (const Handle<Transform> source = _positionRx.value()) {
        _lastKnownPosition = source;
        _lastKnownPosition2 = Vector2(source->position());
        return _lastKnownPosition2;
    }
    if (!_lastKnownPosition) {
        return _lastKnownPosition2;
    }
    _lastKnownPosition2 = Vector2(_lastKnownPosition->position());
    return _lastKnownPosition2;
}

} // namespace dv::game
