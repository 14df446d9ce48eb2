#include "game/room_editor/selected_item_buttons.h"

#include "game/room_editor/color_button_data.h"

#include "core/types/type_builder.h"
#include "engine/collision/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/line_layout.h"
#include "engine/ui/ray_caster.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_rect.h"
#include "game/camera/camera_controller.h"
#include "game/camera/full_screen_world_canvas.h"
#include "game/dragging/draggable_interface.h"
#include "game/house/placed_parts.h"
#include "game/house/room_editor_settings.h"
#include "game/house/room_items.h"
#include "game/house/wall.h"
#include "game/objects/game_settings.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/objects/interactable_object_holder.h"
#include "game/objects/sorting_data.h"
#include "game/room_editor/item_data.h"
#include "game/room_editor/paintable.h"
#include "game/room_editor/room_parts.h"
#include "game/room_editor/state_reducer.h"
#include "game/saving/object_id.h"
#include "game/saving/object_resolver.h"
#include "game/saving/spawning.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/visit.h"
#include "game/sorting/sorting_manager.h"
#include "game/transporter/transport_vehicle.h"
#include "game/triggers/trigger_forwarder.h"
#include "kit/buttons/ui_button.h"
#include "kit/lists/dynamic_layout.h"
#include "kit/scheduling/async.h"
#include "kit/tweening/flow_tween_manager.h"
#include "services/analytics/analytics.h"

namespace dv::game {

namespace RoomEditorSelectedButtons {

namespace {

/// The narrowest screen, width over height, that the HUD and the editor's screen are laid out on by its height: 960
/// lines to its 720.
constexpr float NARROWEST_FULL_LAYOUT_ASPECT = 960.f / 720.f;

} // namespace

RaycasterRegistration RegistrationFor(bool hasDraggable, bool isPaintedSurface) {
    if (hasDraggable) {
        return RaycasterRegistration::WhileNotDragged;
    }
    return isPaintedSurface ? RaycasterRegistration::Once : RaycasterRegistration::Never;
}

bool CanBeThrownIntoTrashCan(const DeletionFacts& facts) {
    if (!facts.mayBeDeleted || facts.isHouseOrSpot || facts.isTransportVehicle) {
        return false;
    }
    // A door or a light switch of the settings, which no page places, stays.
    return !facts.placements ||
           std::ranges::any_of(*facts.placements, [](const RoomEditorAssetPlacement& p) { return !p.hiddenMenu; });
}

/// The highest top of what lies on the object or is held by it, and of what lies on that, in the world; none when it
/// holds nothing that is shown.
Option<float> TopOfWhatItHolds(InteractableObjectBaseInit& object) {
    Option<float> top;
    RunActionOnThisAndAllSnappedObjectsRecursive(object, [&](InteractableObjectBaseInit& held) {
        if (&held != &object && held.getTransform() && held.sceneObject().isActiveInHierarchy()) {
            const SortingData& sorting = held.currentSortingData();
            const float y = held.getTransform().position2D().y +
                            (sorting.localVisualBoundsCenterOffset().y + sorting.visualBoundsSize().y / 2) *
                                held.transform().lossyScale().y;
            top = Some(top ? std::max(*top, y) : y);
        }
        return VisitResult::Continue;
    });
    return top;
}

std::pair<float, float> TargetBand(float cameraY, float canvasHeight, float rows, bool reversePlacement,
                                   float topBarHeight) {
    const float low = cameraY - canvasHeight / 2 + 0.05f + (reversePlacement ? rows : 0);
    const float high = cameraY + canvasHeight / 2 - 0.05f - (reversePlacement ? topBarHeight : topBarHeight + rows);
    return {low, high};
}

float TargetY(float objectY, float cameraY, float canvasHeight, float rows, bool reversePlacement, float topBarHeight) {
    const auto [low, high] = TargetBand(cameraY, canvasHeight, rows, reversePlacement, topBarHeight);
    if (objectY < low) {
        return low;
    }
    return objectY > high ? high : objectY;
}

Option<float> ClearOfHeads(float from, std::span<const Rect> parts, std::span<const Rect> heads, Away away,
                           std::pair<float, float> range) {
    const bool across = away == Away::Left || away == Away::Right;
    const bool back = away == Away::Down || away == Away::Left;
    const auto low = [across](const Rect& r) { return across ? r.xMin() : r.yMin(); };
    const auto high = [across](const Rect& r) { return across ? r.xMax() : r.yMax(); };
    // Gone past one head, the group may come before another farther on: it goes on, once for each head at most.
    float by = 0;
    for (std::size_t round = 0; round <= heads.size(); ++round) {
        float step = 0;
        for (const Rect& head : heads) {
            for (const Rect& part : parts) {
                const Rect moved = across ? Rect{part.x + by, part.y, part.width, part.height}
                                          : Rect{part.x, part.y + by, part.width, part.height};
                if (!moved.overlaps(head)) {
                    continue;
                }
                step = back ? std::min(step, low(head) - FACE_GAP - high(moved))
                            : std::max(step, high(head) + FACE_GAP - low(moved));
            }
        }
        if (step == 0) {
            return Some(from + by);
        }
        by += step;
        if (from + by < range.first || from + by > range.second) {
            return None;
        }
    }
    return None;
}

Option<float> RoomBesideHeads(std::span<const Rect> parts, std::span<const Rect> heads, Away away, float edge) {
    if (away != Away::Left && away != Away::Right) {
        return None;
    }
    Option<float> nearest;
    for (const Rect& head : heads) {
        if (std::ranges::none_of(parts, [&head](const Rect& part) { return part.overlaps(head); })) {
            continue;
        }
        const float side = away == Away::Left ? head.xMin() - FACE_GAP : head.xMax() + FACE_GAP;
        nearest = Some(!nearest ? side : away == Away::Left ? std::min(*nearest, side) : std::max(*nearest, side));
    }
    if (!nearest) {
        return None;
    }
    return Some(std::max(0.f, away == Away::Left ? *nearest - edge : edge - *nearest));
}

float ClampedTriggerX(float triggerX, float cameraX, float canvasWidth, bool sideBarExpanded) {
    const float lo = cameraX - canvasWidth / 2 + 1.6f;
    const float hi = cameraX + canvasWidth / 2 - 1.6f - (sideBarExpanded ? 3.5f : 0);
    if (triggerX < lo) {
        return lo;
    }
    return triggerX > hi ? hi : triggerX;
}

float KeptInViewX(float x, float cameraX, float canvasWidth, float halfWidth, float leftMargin, float rightMargin) {
    const float left = cameraX - canvasWidth / 2;
    const float lo = left + leftMargin + halfWidth;
    const float hi = cameraX + canvasWidth / 2 - rightMargin - halfWidth;
    if (lo > hi) {
        // Each side covers as little of it as the other, and the screen's edge none.
        return std::max((lo + hi) / 2, left + halfWidth);
    }
    return std::clamp(x, lo, hi);
}

namespace {

/// How much shorter than the room beside a head the colour bar is made, in the world.
constexpr float SHORTENED_BAR_SLACK = 0.01f;
/// How much more a part of a face counts than as much of the rest of somebody, where the group cannot leave her clear.
constexpr float FACE_WEIGHT = 10;

float OverlapArea(const Rect& one, const Rect& other) {
    const Vector2 from = glm::max(one.min(), other.min());
    const Vector2 until = glm::min(one.max(), other.max());
    return std::max(0.f, until.x - from.x) * std::max(0.f, until.y - from.y);
}

/// Those who are shown, besides the selected object and what it holds, in the world.
struct PeopleShown {
    /// Each face by its eyes and mouth, with half the width between the eyes around them.
    std::vector<Rect> faces;
    /// The faces, and each piece of hair by all that it draws, as its box is laid over it.
    std::vector<Rect> heads;
    /// The heads, and what each wears on her body down to her shoes, where a finger takes her as well.
    std::vector<Rect> figures;
};

PeopleShown PeopleBesideIt(const ObjectResolver& resolver, InteractableObjectBaseInit& selected) {
    std::vector<const InteractableObjectBaseInit*> own;
    RunActionOnThisAndAllSnappedObjectsRecursive(selected, [&](InteractableObjectBaseInit& held) {
        own.push_back(&held);
        return VisitResult::Continue;
    });
    PeopleShown people;
    std::vector<Rect> hair;
    std::vector<Rect> bodies;
    // Somebody without hair, or without one of its pieces, has that box switched off, and so for what she wears.
    const auto boxesOf = [](SceneObject& person, std::initializer_list<const char*> pieces, std::vector<Rect>& into) {
        for (const char* piece : pieces) {
            const SceneObject* found = person.find(piece);
            const Collider* box = found && found->isActiveInHierarchy() ? found->component<Collider>() : nullptr;
            if (box && box->isActiveAndEnabled()) {
                into.push_back(box->bounds().rect());
            }
        }
    };
    for (const auto& [object, holder] : resolver.initToHolder()) {
        if (!object || !object->isCharacter() || !object->getTransform() ||
            !object->sceneObject().isActiveInHierarchy() || std::ranges::find(own, object.get()) != own.end()) {
            continue;
        }
        SceneObject* left = object->sceneObject().find("Figure/Eyes/RestLeft");
        SceneObject* right = object->sceneObject().find("Figure/Eyes/RestRight");
        SceneObject* mouth = object->sceneObject().find("Figure/Mouth");
        if (!left || !right || !mouth || !left->isActiveInHierarchy()) {
            continue;
        }
        const Vector2 a = XY(left->transform().position());
        const Vector2 b = XY(right->transform().position());
        const Vector2 m = XY(mouth->transform().position());
        const float margin = glm::distance(a, b) / 2;
        people.faces.push_back(Rect::fromMinMax(glm::min(glm::min(a, b), m) - Vector2(margin),
                                                glm::max(glm::max(a, b), m) + Vector2(margin)));
        boxesOf(object->sceneObject(), {"Figure/Head/HairBack", "Figure/Head/HairTop", "Figure/Head/HairFront"}, hair);
        boxesOf(object->sceneObject(),
                {"Figure/Body/Top", "Figure/Body/Dress", "Figure/Body/Bottom", "Figure/Body/Shoes"}, bodies);
    }
    people.heads = people.faces;
    std::ranges::copy(hair, std::back_inserter(people.heads));
    people.figures = people.heads;
    std::ranges::copy(bodies, std::back_inserter(people.figures));
    return people;
}

} // namespace

float LayoutScale(float aspect) {
    return std::clamp(aspect / NARROWEST_FULL_LAYOUT_ASPECT, 0.f, 1.f);
}

} // namespace RoomEditorSelectedButtons

using namespace RoomEditorSelectedButtons;

struct RoomEditorSelectedItemButtons::Selected {
    Handle<InteractableObjectBaseInit> object;
    Option<Handle<TriggerForwarder>> part;
    Handle<IDraggable> draggable;
    float localZ = 0;
    bool reversePlacement = false;
    bool isColorable = false;
    bool canBeThrownIntoTrashCan = false;
    RxRef<Handle<IDraggable>> canBeFlippedRx{Handle<IDraggable>()};
};

void RoomEditorSelectedItemButtons::describe(TypeBuilder<RoomEditorSelectedItemButtons>& type) {
    type.field("_deleteButton", &RoomEditorSelectedItemButtons::_deleteButton).notNull();
    type.field("_flipButton", &RoomEditorSelectedItemButtons::_flipButton).notNull();
    type.field("_pickColorButton", &RoomEditorSelectedItemButtons::_pickColorButton);
    type.field("_graphicRaycaster", &RoomEditorSelectedItemButtons::_graphicRaycaster);
    type.field("_colorButtonTemplate", &RoomEditorSelectedItemButtons::_colorButtonTemplate);
    type.field("_tweenColorsBarAppear", &RoomEditorSelectedItemButtons::_tweenColorsBarAppear);
    type.field("_colorsLayout", &RoomEditorSelectedItemButtons::_colorsLayout);
    type.field("_reversePlacement", &RoomEditorSelectedItemButtons::_reversePlacement);
    type.field("_scrollRect", &RoomEditorSelectedItemButtons::_scrollRect);
    type.field("_heightButtons", &RoomEditorSelectedItemButtons::_heightButtons);
    type.field("_heightColorBar", &RoomEditorSelectedItemButtons::_heightColorBar);
    type.field("_topBarHeight", &RoomEditorSelectedItemButtons::_topBarHeight);
    type.field("_leftBarWidth", &RoomEditorSelectedItemButtons::_leftBarWidth);
    type.field("_leftBarHeight", &RoomEditorSelectedItemButtons::_leftBarHeight);
    type.field("_sideBarWidth", &RoomEditorSelectedItemButtons::_sideBarWidth);
    type.field("_foldedSideBarWidth", &RoomEditorSelectedItemButtons::_foldedSideBarWidth);
    type.field("_wallSnapTypes", &RoomEditorSelectedItemButtons::_wallSnapTypes);
}

namespace {

bool isPaintedSurface(const InteractableObjectBaseInit& object) {
    return object.HasProperty<RoomEditorPaintReceiver>() || object.HasProperty<RoomEditorWall>() ||
           object.HasProperty<RoomEditorFloorSeparatorVisual>();
}

/// What the colour bar offers for the selection.
Option<SelectableItemDataPtr> thingToColor(const Option<SelectedAssetInScene>& selected,
                                           const RoomEditorSelectedItemButtons::Args& args) {
    if (!selected || !selected->first) {
        return None;
    }
    InteractableObjectBaseInit& object = *selected->first;
    if (object.objectId().AsSpawnableObjectId() && object.HasProperty<IDraggable>() && args.allSpawnableItemsMemo) {
        const InteractableObjectHolderBundleAssetRef ref(object.holder().resourceAddress().v);
        if (const auto entry = (*args.allSpawnableItemsMemo)[ref]) {
            return SelectableItemDataPtr(*entry);
        }
    }
    const Handle<RoomEditorPaintReceiver> receiver = RoomEditorStateReducer::FindPaintReceiver(object);
    if (!receiver || !args.settings) {
        return None;
    }
    const auto paintable = PaintableWallOrFloor::FindPaintableUsingSpinePalette(object);
    if (!paintable || !*paintable) {
        return None;
    }
    const auto created =
        PaintableWallOrFloor::Create(*receiver, **paintable, args.settings->backing(), args.commonArgs->bundleCache(),
                                     selected->second, object.sceneObjectTracker());
    return created ? Some(SelectableItemDataPtr(*created)) : None;
}

} // namespace

RoomEditorSelectedItemButtons::ColorBar RoomEditorSelectedItemButtons::Init(const Args& args) {
    const ITracker& tracker = args.tracker;
    tracker.Track([self = Handle(this), caster = _graphicRaycaster,
                   list = args.commonArgs->initParameters->graphicRaycastersForUI] {
        if (self && caster) {
            auto casters = list.value();
            std::erase(casters, caster);
            list.setValue(std::move(casters));
        }
        if (self) {
            self->sceneObject().destroy();
        }
    });

    ColorBar bar;
    bar.expanded = args.maybeSelectedAssetInScene.FlatMap([](const Option<SelectedAssetInScene>& selected) {
        if (!selected || !selected->first) {
            return RxValStatic(false);
        }
        if (const auto draggable = selected->first->GetProperty<IDraggable>()) {
            return draggable->draggedCondition().Map([](const DraggedCondition& c) { return !c.isDragged; });
        }
        return RxValStatic(isPaintedSurface(*selected->first));
    });
    bar.thing = args.maybeSelectedAssetInScene.Map(
        [args](const Option<SelectedAssetInScene>& selected) { return thingToColor(selected, args); });

    if (_colorButtonTemplate && _colorsLayout && args.commonArgs) {
        RoomEditorUIInit::SetupColorButtons({.colorButtonTemplate = _colorButtonTemplate,
                                             .selectedColorableThingRx = bar.thing,
                                             .selectedPalettesRx = args.selectedPalettesRx,
                                             .maybeSelectedAssetInScene = args.maybeSelectedAssetInScene,
                                             .bundleCache = &args.commonArgs->bundleCache(),
                                             .tracker = tracker,
                                             .colorsLayout = _colorsLayout,
                                             .expandedRx = bar.expanded,
                                             .expandCollapseColorsTween = _tweenColorsBarAppear,
                                             .showColorPaletteOnTopOfItemOnly = true,
                                             .scrollRect = _scrollRect});
    }

    if (_pickColorButton) {
        _pickColorButton->sceneObject().setActive(false);
    }
    args.maybeSelectedAssetInScene.SubscribeWithSubTracker(
        tracker, [this, args](const Option<SelectedAssetInScene>& selected, const ITracker& selectionTracker) {
            // A thing just pulled out of the catalogue is chosen while it is still hidden over the list: it exists,
            // and its buttons follow it out.
            const bool show = selected && selected->first && Handle(&selected->first->holder()) &&
                              !selected->first->HasProperty<RoomEditorPaintTransmitter>();
            if (!show) {
                sceneObject().setActive(false);
                return;
            }
            SetupForInit(args, *selected->first, selected->second, selectionTracker);
        });
    return bar;
}

void RoomEditorSelectedItemButtons::SetupForInit(const Args& args, InteractableObjectBaseInit& object,
                                                 Option<Handle<TriggerForwarder>> part, const ITracker& tracker) {
    sceneObject().setActive(true);
    _layoutScale = LayoutScale(args.commonArgs->cameraController().MainCamera().aspect());
    transform().setLocalScale(Vector3(_layoutScale, _layoutScale, 1));
    const auto selected = std::make_shared<Selected>();
    selected->object = Handle(&object);
    selected->part = part;
    selected->draggable = object.GetProperty<IDraggable>();

    const Handle<ICustomSnapper> snapper = object.GetProperty<ICustomSnapper>();
    selected->reversePlacement = snapper && std::ranges::any_of(_wallSnapTypes, [&](const Handle<SnapType>& type) {
                                     return type && snapper->GetDefaultSnapTypes_RuntimeCached().contains(type);
                                 });
    _reversePlacement.SetInstant(selected->reversePlacement);
    selected->isColorable = object.HasProperty<PaintableUsingSpinePalette>() || isPaintedSurface(object);
    if (_pickColorButton) {
        _pickColorButton->sceneObject().setActive(false);
    }
    selected->localZ = object.FindMinZAfterAllObjectsInsideOfIt() - object.getTransform().z() - 0.001f;
    const Vector3 at = object.getTransform().position3D();
    transform().setPosition(
        Vector3(at.x + LocalX(args, *selected), at.y + LocalY(args, *selected, false), at.z + selected->localZ));

    // The canvas takes touches while the object is shown at rest; every registration has its removal.
    const CommonArgs commonArgs = args.commonArgs;
    switch (RegistrationFor(static_cast<bool>(selected->draggable), isPaintedSurface(object))) {
    case RaycasterRegistration::WhileNotDragged:
        selected->draggable->draggedCondition().SubscribeWithSubTracker(
            tracker, [this, commonArgs](const DraggedCondition& c, const ITracker& restTracker) {
                if (!c.isDragged) {
                    restTracker.Track(kit::ASync::NextFrame([this, commonArgs, restTracker] {
                        AddGraphicRaycasterForUI(*commonArgs, _graphicRaycaster, restTracker);
                    }));
                }
            });
        break;
    case RaycasterRegistration::Once:
        tracker.Track(kit::ASync::NextFrame(
            [this, commonArgs, tracker] { AddGraphicRaycasterForUI(*commonArgs, _graphicRaycaster, tracker); }));
        break;
    case RaycasterRegistration::Never:
        break;
    }

    const RoomEditorSettingsInit* settings = args.settings.get();
    const TemplateAddress address = object.holder().resourceAddress();
    const auto* placements = settings ? settings->allAssetsInside.find(address) : nullptr;
    selected->canBeThrownIntoTrashCan = CanBeThrownIntoTrashCan(
        {.mayBeDeleted = object.IsAbleToBeDeleted_runtimeOnly(),
         .isHouseOrSpot = isPaintedSurface(object) || object.HasProperty<RoomEditorTransporter>(),
         .isTransportVehicle = dynamic_cast<const TransportVehicleInit*>(&object) != nullptr,
         .placements = placements ? Some(*placements) : None});
    _deleteButton->sceneObject().setActive(false);
    if (selected->canBeThrownIntoTrashCan) {
        _deleteButton->onClick().Subscribe(tracker, [selected, commonArgs] {
            if (!selected->object || !commonArgs) {
                return;
            }
            services::Analytics::instance().LogEvent("RE_deleteItem", {{"item", selected->object->GetObjectName()}});
            Spawning::Destroy(*selected->object, *commonArgs->resolver, Spawning::DeletePurpose::Destroy, 0.25f);
        });
    }
    selected->canBeFlippedRx.setValue({});
    kit::ASync::onUpdate().Subscribe(tracker, [this, args, selected] { Place(args, *selected); });
    selected->canBeFlippedRx.SubscribeWithSubTracker(
        tracker, [this, selected](const Handle<IDraggable>& draggable, const ITracker& flipTracker) {
            _flipButton->sceneObject().setActive(static_cast<bool>(draggable));
            if (draggable) {
                _flipButton->onClick().Subscribe(flipTracker, [selected, draggable] {
                    if (selected->object && draggable) {
                        Flip(*selected->object, *draggable);
                    }
                });
            }
        });
}

void RoomEditorSelectedItemButtons::Place(const Args& args, Selected& selected) {
    const PostLoadInitCommonArgs& commonArgs = *args.commonArgs;
    const bool alive = selected.object && selected.object->getTransform();
    const Option<float> lastZ =
        commonArgs.sortingManager ? commonArgs.sortingManager->lastZAfterSortingEverything() : Option<float>();
    const float z = lastZ.GetOrElse(alive ? selected.object->getTransform().z() : -99) + selected.localZ;
    CameraControllerInit& camera = commonArgs.cameraController();
    const float canvasHeight = camera.fullScreenWorldCanvasInit().rectSizeRx().value().y;
    const float cameraY = camera.MainCamera().transform().position().y;
    const bool dragged = selected.draggable && selected.draggable->IsDragged();
    _deleteButton->sceneObject().setActive(selected.canBeThrownIntoTrashCan && !dragged);
    if (!alive) {
        return;
    }
    InteractableObjectBaseInit& object = *selected.object;
    // On a screen narrower than 4:3 the editor's buttons and its catalogue have the layout of 4:3 across its width,
    // smaller in the world than on a wider screen, and so has the group, which keeps its colour bar as long beside
    // them as it is at 4:3. It follows a turn of the screen.
    if (const float scale = LayoutScale(camera.MainCamera().aspect()); scale != _layoutScale) {
        _layoutScale = scale;
        transform().setLocalScale(Vector3(scale, scale, 1));
    }
    const float heightButtons = _heightButtons * _layoutScale;
    const float heightColorBar = _heightColorBar * _layoutScale;
    const float topBarHeight = _topBarHeight * _layoutScale;
    const float leftBarWidth = _leftBarWidth * _layoutScale;
    const float leftBarHeight = _leftBarHeight * _layoutScale;
    // Above it, and above what lies on it, which a finger takes by itself: a tap meant for the cake on a table would
    // otherwise throw the table away, and the cake with it.
    const float own = object.getTransform().position2D().y + LocalY(args, selected, dragged);
    const Option<float> held = selected.reversePlacement ? None : TopOfWhatItHolds(object);
    const float y0 = held ? std::max(own, *held) : own;
    const bool barShown = !dragged && selected.isColorable;
    const float rows = barShown ? heightButtons + heightColorBar : heightButtons;
    float target = TargetY(y0, cameraY, canvasHeight, rows, selected.reversePlacement, topBarHeight);
    // The group follows its thing, but all of it stays where a finger reaches it, clear of the editor's buttons and
    // of the catalogue: the middle of a wall that is painted or a thing let go beside the catalogue lies under it.
    const float cameraX = camera.MainCamera().transform().position().x;
    const float canvasWidth = camera.fullScreenWorldCanvasInit().rectSizeRx().value().x;
    const float sideBar =
        (args.roomEditorSideBarExpandedRx.value() ? _sideBarWidth : _foldedSideBarWidth) * _layoutScale;
    // The buttons on the left reach only so far down the view: below them the group may go as far as the edge.
    const auto leftMarginAt = [&](float aim) {
        const float bottom = selected.reversePlacement ? aim - rows : aim;
        return bottom + rows > cameraY + canvasHeight / 2 - leftBarHeight ? leftBarWidth : 0.f;
    };
    const auto xAt = [&](float aim) {
        const float leftMargin = leftMarginAt(aim);
        // On a screen too narrow for the whole bar between the buttons on the left and the catalogue, its end would
        // lie under the catalogue's fold button, where a tap on that colour folds the catalogue instead.
        if (barShown) {
            FitColourBar(canvasWidth - leftMargin - sideBar);
        }
        return KeptInViewX(object.getTransform().position2D().x +
                               LocalX(args, selected) * object.transform().lossyScale().x,
                           cameraX, canvasWidth, HalfWidth(barShown), leftMargin, sideBar);
    };
    float x = xAt(target);
    // Kept clear of the catalogue, the group may come to stand before the face or the hair of somebody beside its
    // thing, as Mia's beside a chair let go at the catalogue's edge: a finger on her would flip the chair, and she is
    // hidden. It rises over her head, or sinks under it below what hangs on a wall; where the view leaves no room for
    // that, it stands beside her head, on the nearer side first, its colour bar shortened, which then scrolls, where
    // the whole bar leaves no room there. Where even the shortest leaves none, it goes the other way, past all of her,
    // as below her shoes; and else it stands where it covers the least of her, and least of all her face. Lifted as
    // onto the kitchen's counter at 4:3 and 16:9, Mia had the whole bar too wide to stand beside her head, and it went
    // down just under her face, over her dress, where a finger meant for her flipped the chair.
    if (!dragged && commonArgs.resolver) {
        const PeopleShown people = PeopleBesideIt(*commonArgs.resolver, object);
        const std::vector<Rect>& heads = people.heads;
        const auto partsAt = [&](float aim, float at) {
            const float buttonsBottom = selected.reversePlacement ? aim - heightButtons : aim;
            std::vector<Rect> parts{Rect{at - HalfWidth(false), buttonsBottom, 2 * HalfWidth(false), heightButtons}};
            if (barShown) {
                const float barBottom = selected.reversePlacement ? aim - rows : aim + heightButtons;
                parts.push_back(Rect{at - HalfWidth(true), barBottom, 2 * HalfWidth(true), heightColorBar});
            }
            return parts;
        };
        const auto isClearOf = [&](float aim, float at, const std::vector<Rect>& of) {
            return std::ranges::none_of(partsAt(aim, at), [&](const Rect& part) {
                return std::ranges::any_of(of, [&](const Rect& head) { return part.overlaps(head); });
            });
        };
        const auto isClear = [&](float aim, float at) { return isClearOf(aim, at, heads); };
        if (!heads.empty() && !isClear(target, x)) {
            const auto band = TargetBand(cameraY, canvasHeight, rows, selected.reversePlacement, topBarHeight);
            // Gone up or down beside the editor's buttons on the left, it may stand farther in, where it is asked
            // again; the colour bar is fitted at each height that is tried.
            const auto upOrDown = [&](Away away, const std::vector<Rect>& of) -> Option<float> {
                xAt(target);
                const Option<float> clear = ClearOfHeads(target, partsAt(target, x), of, away, band);
                return clear && isClearOf(*clear, xAt(*clear), of) ? clear : None;
            };
            // Beside them, as far as the editor's buttons on the left and the catalogue let it go.
            const auto aside = [&](Away away) -> Option<float> {
                xAt(target);
                const float half = HalfWidth(barShown);
                const float lo = cameraX - canvasWidth / 2 + leftMarginAt(target) + half;
                const float hi = cameraX + canvasWidth / 2 - sideBar - half;
                const Option<float> clear = ClearOfHeads(x, partsAt(target, x), heads, away, {lo, hi});
                return clear && isClear(target, *clear) ? clear : None;
            };
            // Beside them with the colour bar only as long as the room between them and the editor's buttons on the
            // left or the catalogue: the x, and how long the bar is there.
            const auto shortened = [&](Away away) -> Option<std::pair<float, float>> {
                if (!barShown) {
                    return None;
                }
                xAt(target);
                const float edge = away == Away::Left ? cameraX - canvasWidth / 2 + leftMarginAt(target)
                                                      : cameraX + canvasWidth / 2 - sideBar;
                const Option<float> room = RoomBesideHeads(partsAt(target, x), heads, away, edge);
                if (!room) {
                    return None;
                }
                // A hair's breadth less, so that the group fits between them as they are measured.
                const float length = std::max(0.f, *room - SHORTENED_BAR_SLACK);
                FitColourBar(length);
                const float half = HalfWidth(true);
                const float lo = cameraX - canvasWidth / 2 + leftMarginAt(target) + half;
                const float hi = cameraX + canvasWidth / 2 - sideBar - half;
                const Option<float> clear = ClearOfHeads(x, partsAt(target, x), heads, away, {lo, hi});
                return clear && isClear(target, *clear) ? Some(std::pair(*clear, length)) : None;
            };
            const auto nearer = [&x](const Option<float>& left, const Option<float>& right) {
                return left && right ? (std::abs(*left - x) <= std::abs(*right - x) ? left : right)
                       : left        ? left
                                     : right;
            };
            const Away along = selected.reversePlacement ? Away::Down : Away::Up;
            const Away back = selected.reversePlacement ? Away::Up : Away::Down;
            if (const Option<float> clear = upOrDown(along, heads)) {
                target = *clear;
                x = xAt(target);
            } else {
                const Option<float> beside = nearer(aside(Away::Left), aside(Away::Right));
                const Option<std::pair<float, float>> shortLeft = beside ? None : shortened(Away::Left);
                const Option<std::pair<float, float>> shortRight = beside ? None : shortened(Away::Right);
                const Option<float> besideShortened =
                    nearer(shortLeft.Map([](const auto& place) { return place.first; }),
                           shortRight.Map([](const auto& place) { return place.first; }));
                if (beside) {
                    xAt(target);
                    x = *beside;
                } else if (besideShortened) {
                    const bool onTheLeft = shortLeft && shortLeft->first == *besideShortened;
                    xAt(target);
                    FitColourBar(onTheLeft ? shortLeft->second : shortRight->second);
                    x = *besideShortened;
                } else if (const Option<float> other = upOrDown(back, people.figures)) {
                    target = *other;
                    x = xAt(target);
                } else {
                    // Where nothing leaves her clear, it stands where it covers the least of her, and of her face least
                    // of all: where it aims for its thing, or the lowest or the highest that the view lets it aim at.
                    const auto covered = [&](float aim) {
                        float area = 0;
                        for (const Rect& part : partsAt(aim, xAt(aim))) {
                            for (const Rect& face : people.faces) {
                                area += FACE_WEIGHT * OverlapArea(part, face);
                            }
                            for (const Rect& piece : people.figures) {
                                area += OverlapArea(part, piece);
                            }
                        }
                        return area;
                    };
                    float least = covered(target);
                    for (const float aim : {band.first, band.second}) {
                        if (const float area = covered(aim); area < least) {
                            least = area;
                            target = aim;
                        }
                    }
                    x = xAt(target);
                }
            }
        }
    }
    const Vector3 current = transform().position();
    transform().setPosition(Vector3(x, NextY(current.y, target), z));
    selected.canBeFlippedRx.setValue(selected.draggable && !dragged && selected.draggable->showFlipButtonInRoomEditor()
                                         ? selected.draggable
                                         : Handle<IDraggable>());
}

float RoomEditorSelectedItemButtons::LocalX(const Args& args, const Selected& selected) const {
    InteractableObjectBaseInit& object = *selected.object;
    if (!selected.part || !*selected.part) {
        return object.currentSortingData().localVisualBoundsCenterOffset().x;
    }
    CameraControllerInit& camera = args.commonArgs->cameraController();
    const float width = camera.fullScreenWorldCanvasInit().rectSizeRx().value().x;
    const float tx =
        ClampedTriggerX((*selected.part)->transform().position().x, camera.MainCamera().transform().position().x, width,
                        args.roomEditorSideBarExpandedRx.value());
    return object.transform().inverseTransformPoint(Vector3(tx, 0, 0)).x;
}

float RoomEditorSelectedItemButtons::LocalY(const Args& args, const Selected& selected, bool dragged) const {
    InteractableObjectBaseInit& object = *selected.object;
    const float s = object.getTransform() ? object.transform().lossyScale().y : 1;
    if (selected.part && *selected.part) {
        if (const Collider* collider = (*selected.part)->sceneObject().component<Collider>()) {
            const Bounds bounds = collider->bounds();
            const float top = object.transform().inverseTransformPoint(bounds.center + bounds.extents).y;
            const float bottom = object.transform().inverseTransformPoint(bounds.center - bounds.extents).y;
            return (top + bottom) / 2 - 1.25f;
        }
    }
    const SortingData& sorting = object.currentSortingData();
    const float centre = sorting.localVisualBoundsCenterOffset().y;
    const float size = sorting.visualBoundsSize().y;
    if (object.HasProperty<RoomEditorPaintReceiver>()) {
        return s * (centre - size * 0.5f);
    }
    float v = 0;
    if (dragged && selected.draggable) {
        const auto offsets = selected.draggable->GetOffsetSettings(args.commonArgs->gameSettings(), sorting);
        if (offsets && offsets->applyOffsetWhenDragging) {
            v = offsets->verticalOffset;
        }
    }
    const float e = selected.reversePlacement ? -size * 0.5f - v : size * 0.5f;
    return (centre + e) * object.transform().lossyScale().y;
}

float RoomEditorSelectedItemButtons::HalfWidth(bool colourBarShown) const {
    if (colourBarShown && _graphicRaycaster) {
        if (const UiRect* canvas = _graphicRaycaster->sceneObject().component<UiRect>()) {
            return canvas->width() * _graphicRaycaster->transform().lossyScale().x / 2;
        }
    }
    float width = 0;
    float spacing = 0;
    for (const Handle<kit::UIButton>& button : {_deleteButton, _flipButton}) {
        if (!button || !button->sceneObject().isActiveSelf()) {
            continue;
        }
        if (const UiRect* rect = button->sceneObject().component<UiRect>()) {
            width += spacing + rect->width() * button->transform().lossyScale().x;
        }
        if (const SceneObject* row = button->sceneObject().parent()) {
            if (const RowLayout* layout = row->component<RowLayout>()) {
                spacing = layout->spacing() * row->transform().lossyScale().x;
            }
        }
    }
    return width / 2;
}

void RoomEditorSelectedItemButtons::FitColourBar(float room) {
    if (!_graphicRaycaster) {
        return;
    }
    UiRect* canvas = _graphicRaycaster->sceneObject().component<UiRect>();
    const float scale = _graphicRaycaster->transform().lossyScale().x;
    if (!canvas || scale <= 0) {
        return;
    }
    if (!_fullBarWidth) {
        _fullBarWidth = canvas->width();
    }
    const float narrowest = std::min(2 * HalfWidth(false) / scale, *_fullBarWidth);
    const float width = std::clamp(room / scale, narrowest, *_fullBarWidth);
    if (std::abs(width - canvas->width()) < 0.5f) {
        return;
    }
    canvas->setSize(AXIS_X, width);
    if (_colorsLayout) {
        _colorsLayout->SetDirty();
    }
}

void RoomEditorSelectedItemButtons::Flip(InteractableObjectBaseInit& object, IDraggable& draggable) {
    const MovableAbstraction& movable = object.getTransform();
    const Vector2 p = movable.position2D();
    const auto sample = [&] {
        const Vector2 offset = object.currentSortingData().localBottomAreaCenterOffset2D();
        return p.x + offset.x * movable.lossyScale().x;
    };
    const float before = sample();
    draggable.ForceFlip(!draggable.isFlipped());
    const float after = sample();
    const Vector2 now = movable.position2D();
    movable.SetPosition2D(Vector2(now.x + before - after, now.y));
}

} // namespace dv::game
