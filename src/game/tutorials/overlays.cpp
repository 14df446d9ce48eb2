/*
 * Keeps a list of touch holes in a dimming image and a list of arrows, each entry tying a copied
 * template picture to two shared points. Adding an entry places it at once, and refresh later
 * re-reads the points, moves the pictures and drops entries whose points are gone. Hole positions
 * then feed two consumers: touch tests use the canvas positions stored by the last update, while
 * the dim's shader gets values read back from the placed pictures, so placing must come before
 * telling the shader. Each component's scene object is active only while its list has entries.
 */
#include "game/tutorials/overlays.h"

#include "core/types/type_builder.h"
#include "engine/assets/instantiate.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/sprite.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ray_caster.h"
#include "engine/ui/ui_rect.h"

namespace dv::game::tutorials {

namespace {

constexpr float RAD_TO_DEG = 57.29578f;

// What the dim's shader is told of the holes.
constexpr PropertyId HOLE_COUNT = "_HoleCount";
// One vector for each hole: x and y hold one end of its segment, z and w the other.
constexpr PropertyId HOLES[OverlayCutouts::MAX_CLEARED_HOLES] = {"_Hole0", "_Hole1", "_Hole2", "_Hole3",
                                                                 "_Hole4", "_Hole5", "_Hole6", "_Hole7"};
// Radii are packed four to a vector, so the two vectors cover all eight holes.
constexpr PropertyId HOLE_RADII[2] = {"_HoleRadii0", "_HoleRadii1"};
constexpr PropertyId HOLE_SOFTNESS = "_Softness";

// The picture may already be gone while its entry remains, hence the check on the handle.
template <class Instance>
void destroyVisual(const Instance& instance) {
    if (instance.instantiatedVisual) {
        instance.instantiatedVisual->sceneObject().destroy();
    }
}

/// Drops every entry whose points are gone, and updates the rest.
template <class Instance, class Update>
void refreshAll(std::vector<Instance>& instances, Update update) {
    // The index advances only when an entry stays: erasing moves the next entry into the same
    // slot, and advancing as well would skip it.
    for (std::size_t i = 0; i < instances.size();) {
        Instance& instance = instances[i];
        if (instance.p1->isValid() && instance.p2->isValid()) {
            update(instance);
            ++i;
        } else {
            // Must come before the erase, which ends the life of the entry that holds the handle
            // and leaves the reference to it stale.
            destroyVisual(instance);
            instances.erase(instances.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

} // namespace

// Projects the point on the segment's line and clamps to the ends. For a segment from (0,0) to
// (10,0), the point (3,4) gives t = 0.3 and 16; the point (13,4) gives t = 1.3, clamped to 1, and
// 9 + 16 = 25.
float DistanceToSegmentSquared(Vector2 p, Vector2 v, Vector2 w) {
    const Vector2 vw = w - v;
    const float l2 = glm::dot(vw, vw);
    // Both ends coincide, as for a round hole: the division below would be by zero, so the
    // distance to that one point is used.
    if (l2 == 0) {
        const Vector2 d = p - v;
        return glm::dot(d, d);
    }
    const float t = std::clamp(glm::dot(p - v, vw) / l2, 0.f, 1.f);
    const Vector2 d = p - (v + t * vw);
    return glm::dot(d, d);
}

// The height is kept and acts as the band's thickness. From (0,0) to (30,40) with height 20, the
// length is 50, so the width becomes 70, the centre (15,20) and the turn about 53 degrees. Equal
// points give an unturned square.
void PlaceBetween(UiRect& visual, Vector2 from, Vector2 to) {
    const float height = visual.height();
    const Vector2 d = to - from;
    visual.setSize({glm::length(d) + height, height});
    visual.setAnchoredPosition((from + to) * 0.5f);
    visual.transform().setLocalEulerAngles({0, 0, std::atan2(d.y, d.x) * RAD_TO_DEG});
}

// Points of holes

void CutoutObjectIdentifierData::describe(TypeBuilder<CutoutObjectIdentifierData>& type) {
    type.field("_identifier", &CutoutObjectIdentifierData::_identifier);
    type.field("_offset", &CutoutObjectIdentifierData::_offset);
}

// Holes

void OverlayCutoutsImage::describe(TypeBuilder<OverlayCutoutsImage>& type) {
    type.base<UiImage>();
}

// The callback is asked only after the base image accepts the point, so it can narrow the touch
// area but not widen it.
bool OverlayCutoutsImage::hitTest(Vector2 screenPoint, const Camera* camera) const {
    return UiImage::hitTest(screenPoint, camera) && raycastCallback(screenPoint, camera);
}

void OverlayCutouts::describe(TypeBuilder<OverlayCutouts>& type) {
    type.base<Component>();
    type.field("_cutoutTemplate", &OverlayCutouts::_cutoutTemplate).notNull();
    type.field("_overlayImage", &OverlayCutouts::_overlayImage).notNull();
    type.field("_raycaster", &OverlayCutouts::_raycaster).notNull();
    type.field("_canvas", &OverlayCutouts::_canvas).notNull();
    // Unlike the other references, the camera may be left unset; update then passes null on.
    type.field("_camera", &OverlayCutouts::_camera);
}

void OverlayCutouts::onWake() {
    _cutoutTemplate->sceneObject().setActive(false);
    // The holes are written to a private copy, so other users of the same material keep theirs
    // unchanged. Without the hole count property no copy is made, and clearHolesInDim does
    // nothing.
    if (const Handle<Material>& dim = _overlayImage->material(); dim && dim->hasProperty(HOLE_COUNT)) {
        _dimMaterial = dim->copy();
        _overlayImage->setMaterial(_dimMaterial.handle());
    }
    // The callback holds a handle, not a bare pointer, because the image could be asked after this
    // component is gone; it then takes the touch like a dim without holes.
    _overlayImage->raycastCallback = [self = Handle(this)](Vector2 screenPoint, const Camera* eventCamera) {
        return !self || self->takesTouch(screenPoint, eventCamera);
    };
}

void OverlayCutouts::AddOverlay(std::shared_ptr<CutoutPoint> p1, std::shared_ptr<CutoutPoint> p2, float size) {
    SceneObject& copy = instantiate(_cutoutTemplate->sceneObject(),
                                    {.parent = _cutoutTemplate->transform().parent()
                                                   ? &_cutoutTemplate->transform().parent()->sceneObject()
                                                   : nullptr});
    UiRect& visual = UiRect::of(copy);
    // The height set here is the hole's diameter, which PlaceBetween later keeps while it replaces
    // the width.
    visual.setSize(AXIS_Y, size);
    visual.setSize(AXIS_X, size);
    // A sliced picture keeps its ends as round as the band that it stands for: its slices meet across its height.
    if (UiImage* image = copy.component<UiImage>(); image && image->sprite()) {
        // For example, a size of 100 with borders of 30 and 20 gives a scale of 2, so the two
        // borders fill the height exactly.
        const SpriteBorder& border = image->sprite()->border();
        if (border.top + border.bottom > 0) {
            image->setBorderScale(size / (border.top + border.bottom));
        }
    }
    copy.setActive(true);
    _overlays.push_back({Handle(&visual), std::move(p1), std::move(p2), size});
    sceneObject().setActive(true);
    // Placing comes first, since clearHolesInDim reads the hole from the picture's transform. The
    // points were moved into the entry, so only the entry may be used from here on.
    update(_overlays.back());
    clearHolesInDim();
}

void OverlayCutouts::RemoveOverlay(const std::shared_ptr<CutoutPoint>& p1, const std::shared_ptr<CutoutPoint>& p2) {
    // Points are compared by identity and in order: the caller must keep the pointers it added, as
    // equal copies or swapped ends do not match.
    const auto found =
        std::ranges::find_if(_overlays, [&](const auto& hole) { return hole.p1 == p1 && hole.p2 == p2; });
    if (found == _overlays.end()) {
        return;
    }
    destroyVisual(*found);
    _overlays.erase(found);
    showWhileAny();
    clearHolesInDim();
}

bool OverlayCutouts::takesTouch(Vector2 screenPoint, const Camera* eventCamera) const {
    // Brings the touch into the canvas units of the stored hole positions. Without a camera,
    // dividing by the scale factor is enough: at a factor of 2, (400,200) becomes (200,100).
    const Vector2 q = eventCamera ? WorldToCanvas(*_canvas, eventCamera->screenToWorld(screenPoint), eventCamera)
                                  : screenPoint / _canvas->scaleFactor();
    return std::ranges::none_of(_overlays, [&](const CutoutImageInstance& hole) {
        const float radius = hole.size / 2;
        // Squares are compared to avoid a root: size 100 means less than 2500. A touch exactly on
        // the rim still belongs to the dim.
        return DistanceToSegmentSquared(q, hole.p1ScreenPos, hole.p2ScreenPos) < radius * radius;
    });
}

void OverlayCutouts::refresh() {
    if (_overlays.empty()) {
        return;
    }
    refreshAll(_overlays, [this](CutoutImageInstance& hole) { update(hole); });
    // The pass above may have dropped the last hole, and then the dim has to go too.
    showWhileAny();
    clearHolesInDim();
}

void OverlayCutouts::clearHolesInDim() {
    if (!_dimMaterial) {
        return;
    }
    // A hole's picture lies along its segment, centred on it, as long as the segment plus its own height: the ends
    // of the segment and the radius, in the world where the dim is drawn, follow from the picture's transform.
    int count = 0;
    Vector4 radii[2]{};
    for (const CutoutImageInstance& hole : _overlays) {
        // Counts holes written, not entries visited, so a hole without a picture uses up no slot.
        if (count == MAX_CLEARED_HOLES) {
            break;
        }
        const Handle<UiRect>& visual = hole.instantiatedVisual;
        if (!visual) {
            continue;
        }
        const Transform& place = visual->transform();
        // Undoes the widening of PlaceBetween: width 70 and height 20 give 25, so the segment runs
        // from -25 to 25 along the picture's own x axis.
        const float half = std::max(visual->width() - visual->height(), 0.f) / 2;
        const Vector3 from = place.transformPoint({-half, 0, 0});
        const Vector3 to = place.transformPoint({half, 0, 0});
        _dimMaterial->setVector(HOLES[count], {from.x, from.y, to.x, to.y});
        // The sixth hole has count 5 and lands in radii[1][1]. The absolute value keeps the radius
        // positive under a mirrored scale.
        radii[count / 4][count % 4] = visual->height() / 2 * std::abs(place.lossyScale().x);
        ++count;
    }
    // Sent even when it is zero, so that removing the last hole resets it; slots past the count
    // keep their earlier values.
    _dimMaterial->setInt(HOLE_COUNT, count);
    _dimMaterial->setVector(HOLE_RADII[0], radii[0]);
    _dimMaterial->setVector(HOLE_RADII[1], radii[1]);
    // Two units of the canvas soften the edge, as its pictures are.
    _dimMaterial->setFloat(HOLE_SOFTNESS, 2 * std::abs(_overlayImage ? _overlayImage->transform().lossyScale().x : 1));
}

void OverlayCutouts::update(CutoutImageInstance& instance) const {
    // While a location goes, its camera may go first: the hole then stays where it was.
    if ((instance.p1->isInWorld() || instance.p2->isInWorld()) && !SomeCameraSees(_camera.get())) {
        return;
    }
    // Stored even when the picture is gone, because takesTouch works from these positions alone.
    instance.p1ScreenPos = instance.p1->GetScreenPosition(_camera.get(), *_canvas);
    instance.p2ScreenPos = instance.p2->GetScreenPosition(_camera.get(), *_canvas);
    if (instance.instantiatedVisual) {
        PlaceBetween(*instance.instantiatedVisual, instance.p1ScreenPos, instance.p2ScreenPos);
    }
}

void OverlayCutouts::showWhileAny() {
    sceneObject().setActive(!_overlays.empty());
}

// Points of arrows

void ArrowWorldSpacePointData::describe(TypeBuilder<ArrowWorldSpacePointData>& type) {
    type.field("_transformToSamplePositionFrom", &ArrowWorldSpacePointData::_transformToSamplePositionFrom);
    type.field("_offset", &ArrowWorldSpacePointData::_offset);
    type.field("_offsetTowardsOtherPoint", &ArrowWorldSpacePointData::_offsetTowardsOtherPoint);
}

// The offset is added along the world axes and does not turn with the transform. The handle is not
// checked here, so the point must be valid.
Vector3 ArrowWorldSpacePointData::GetWorldPosition() const {
    return _transformToSamplePositionFrom->position() + _offset;
}

Vector2 ArrowWorldSpacePointData::GetScreenPosition(const Camera* camera, const Canvas& canvas) const {
    return WorldToCanvas(canvas, GetWorldPosition(), camera);
}

void ArrowScreenSpaceRectData::describe(TypeBuilder<ArrowScreenSpaceRectData>& type) {
    type.field("_transformToSamplePositionFrom", &ArrowScreenSpaceRectData::_transformToSamplePositionFrom);
    type.field("_offset", &ArrowScreenSpaceRectData::_offset);
    type.field("_offsetTowardsOtherPoint", &ArrowScreenSpaceRectData::_offsetTowardsOtherPoint);
}

Vector3 ArrowScreenSpaceRectData::GetWorldPosition() const {
    return _transformToSamplePositionFrom->transform().position() + _offset;
}

void ArrowObjectIdentifierData::describe(TypeBuilder<ArrowObjectIdentifierData>& type) {
    type.field("_identifier", &ArrowObjectIdentifierData::_identifier);
    type.field("_offset", &ArrowObjectIdentifierData::_offset);
    type.field("_offsetTowardsOtherPoint", &ArrowObjectIdentifierData::_offsetTowardsOtherPoint);
}

// Arrows

void OverlayArrows::describe(TypeBuilder<OverlayArrows>& type) {
    type.base<Component>();
    type.field("_template", &OverlayArrows::_template).notNull();
    type.field("_canvas", &OverlayArrows::_canvas).notNull();
    type.field("_camera", &OverlayArrows::_camera);
}

void OverlayArrows::onWake() {
    _template->sceneObject().setActive(false);
}

void OverlayArrows::AddArrow(std::shared_ptr<ArrowPoint> p1, std::shared_ptr<ArrowPoint> p2) {
    Transform* parent = _template->transform().parent();
    SceneObject& copy = instantiate(_template->sceneObject(), {.parent = parent ? &parent->sceneObject() : nullptr});
    copy.setActive(true);
    _overlays.push_back({Handle(&UiRect::of(copy)), std::move(p1), std::move(p2)});
    sceneObject().setActive(true);
    // Reads both points without asking isValid, so they must be valid when added. It may also hide
    // the new arrow again at once if they are too close.
    update(_overlays.back());
}

void OverlayArrows::RemoveArrow(const std::shared_ptr<ArrowPoint>& p1, const std::shared_ptr<ArrowPoint>& p2) {
    const auto found =
        std::ranges::find_if(_overlays, [&](const auto& arrow) { return arrow.p1 == p1 && arrow.p2 == p2; });
    if (found == _overlays.end()) {
        return;
    }
    destroyVisual(*found);
    _overlays.erase(found);
    showWhileAny();
}

void OverlayArrows::refresh() {
    if (_overlays.empty()) {
        return;
    }
    refreshAll(_overlays, [this](ArrowInstance& arrow) { update(arrow); });
    showWhileAny();
}

void OverlayArrows::update(ArrowInstance& instance) const {
    if ((instance.p1->isInWorld() || instance.p2->isInWorld()) && !SomeCameraSees(_camera.get())) {
        return;
    }
    const Vector2 s1 = instance.p1->GetScreenPosition(_camera.get(), *_canvas);
    const Vector2 s2 = instance.p2->GetScreenPosition(_camera.get(), *_canvas);
    const float o1 = instance.p1->offsetTowardsOtherPoint();
    const float o2 = instance.p2->offsetTowardsOtherPoint();
    const float d = glm::distance(s1, s2);
    if (!instance.instantiatedVisual) {
        return;
    }
    // With offsets 10 and 20 the arrow needs a distance of at least 45. For offsets that are not
    // negative, this also keeps the division below away from zero. Only the picture is hidden; the
    // entry stays and is tried again on the next refresh.
    if (d < o1 + o2 + MIN_VISIBLE_LENGTH) {
        instance.instantiatedVisual->sceneObject().setActive(false);
        return;
    }
    // From (0,0) to (100,0) with offsets 10 and 20, the ends become (10,0) and (80,0);
    // PlaceBetween then adds half the picture's height beyond each.
    const Vector2 u = (s2 - s1) / d;
    const_cast<ArrowInstance&>(instance).p1ScreenPos = s1 + u * o1;
    const_cast<ArrowInstance&>(instance).p2ScreenPos = s2 - u * o2;
    PlaceBetween(*instance.instantiatedVisual, instance.p1ScreenPos, instance.p2ScreenPos);
    // Needed each time, as an earlier update may have hidden the picture.
    instance.instantiatedVisual->sceneObject().setActive(true);
}

// Arrows hidden for being too short still count, so the component stays active for them.
void OverlayArrows::showWhileAny() {
    sceneObject().setActive(!_overlays.empty());
}

} // namespace dv::game::tutorials
