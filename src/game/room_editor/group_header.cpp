/*
 * Draws the header behind one pack's entries in the list. Apply fills in the name and colour and
 * subscribes to updates, and from then on place() recomputes the union of the entries' rectangles
 * and moves the header over it. Separately, AppearStep runs on enable, start and update, and
 * drives the appear tween from the shared appear state.
 */
#include "game/room_editor/group_header.h"

#include "core/types/type_builder.h"
#include "engine/loop/clocks.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "game/house/room_editor_assets.h"
#include "kit/scheduling/async.h"
#include "kit/toggles/state_toggle.h"
#include "kit/tweening/flow_tween_manager.h"
#include "kit/tweening/tween_timeline.h"

namespace dv::game {

void RoomEditorLayoutGroupUI::describe(TypeBuilder<RoomEditorLayoutGroupUI>& type) {
    type.field("_rt", &RoomEditorLayoutGroupUI::_rt);
    type.field("_bg", &RoomEditorLayoutGroupUI::_bg);
    type.field("_spaceBefore", &RoomEditorLayoutGroupUI::_spaceBefore);
    type.field("_spaceAfter", &RoomEditorLayoutGroupUI::_spaceAfter);
    type.field("_title", &RoomEditorLayoutGroupUI::_title);
    type.field("_appearTween", &RoomEditorLayoutGroupUI::_appearTween);
    type.field("_showBg", &RoomEditorLayoutGroupUI::_showBg);
}

// Without a tween the header has nothing to play, so the duration is 0.
float RoomEditorLayoutGroupUI::appearDuration() const {
    return _appearTween ? _appearTween->timeline()->duration() : 0;
}

void RoomEditorLayoutGroupUI::SetVisibilityInstant(bool visible) {
    if (!_appearTween) {
        return;
    }
    // The end of the tween is the fully shown state and its start the hidden one.
    if (visible) {
        _appearTween->manager().stopAndResetToEnd();
    } else {
        _appearTween->manager().stopAndResetToStart();
    }
}

void RoomEditorLayoutGroupUI::StartVisibility(bool visible) {
    if (_appearTween) {
        _appearTween->manager().resume(visible);
    }
}

void RoomEditorLayoutGroupUI::AppearStep() {
    // The previous state is kept per header, so each header notices changes by itself; the two
    // callbacks let the step either jump to a state or play towards it.
    StepAppearState(
        appearStateRef, _prevAppearState, stateChangeTime, clocks().gameTime(),
        [this](bool visible) { SetVisibilityInstant(visible); }, [this](bool visible) { StartVisibility(visible); });
}

void RoomEditorLayoutGroupUI::onEnable() {
    if (appearStateRef) {
        AppearStep();
    } else {
        // With no appear state assigned yet, the header stays hidden instead of flashing up at
        // full visibility.
        SetVisibilityInstant(false);
    }
}

Rect RoomEditorLayoutGroupUI::UnionOf(std::span<const std::shared_ptr<const kit::DynamicLayoutEntry>> entries) {
    Rect result;
    for (const auto& entry : entries) {
        const Rect& rect = entry->rect;
        // A zero width marks a result that holds nothing yet, so the first rectangle is taken
        // whole instead of being merged with the origin. {20, 10, 100, 50} and {140, 10, 60, 80}
        // give {20, 10, 180, 80}; no entries give the default rectangle.
        if (result.width == 0) {
            result = rect;
            continue;
        }
        const float xMin = std::min(result.xMin(), rect.xMin());
        const float yMin = std::min(result.y, rect.y);
        const float xMax = std::max(result.xMax(), rect.xMax());
        const float yMax = std::max(result.y + result.height, rect.y + rect.height);
        result = Rect{xMin, yMin, xMax - xMin, yMax - yMin};
    }
    return result;
}

void RoomEditorLayoutGroupUI::place() {
    currentRect = UnionOf(_entries);
    float x = currentRect.x + currentRect.width * 0.5f;
    // The header keeps its own width, that of a full row, so about a group of a few things at the start of a row it
    // would hang out of the list on the left, with its title cut; it stays within the list's content instead.
    if (const UiRect* content = _rt ? _rt->parentRect() : nullptr) {
        const float half = _rt->width() * 0.5f;
        x = Clamp(x, half, content->width() - half);
    }
    // Entry rectangles grow downwards while local y grows upwards, hence the minus: y 100 with
    // height 200 puts the centre at -200.
    transform().setLocalPosition({x, -(currentRect.y + currentRect.height * 0.5f), 0});
    if (_rt) {
        _rt->setSize(AXIS_Y, currentRect.height);
    }
}

void RoomEditorLayoutGroupUI::Apply(const ITracker& tracker, const RoomEditorPack& pack,
                                    std::vector<std::shared_ptr<const kit::DynamicLayoutEntry>> entries) {
    if (_title) {
        _title->setText(pack.displayName().GetOrElse(std::string()));
    }
    if (_bg) {
        _bg->setColor(pack.headerColor());
    }
    if (_showBg) {
        _showBg->SetInstant(false);
    }
    // Parks the header far outside the list until the first update places it, so it is not seen at
    // an old position.
    transform().setLocalPosition({-9999, 9999, 0});
    _entries = std::move(entries);
    kit::ASync::onUpdate().Subscribe(tracker, [self = Handle<RoomEditorLayoutGroupUI>(this)] {
        if (self) {
            self->place();
        }
    });
}

} // namespace dv::game
