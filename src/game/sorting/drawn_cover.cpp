/*
 * Gathers the world boxes of what an object draws, and estimates how much of a box a set of
 * pictures hides by testing a grid of points. Boxes are appended to the caller's list, which is
 * not cleared. For a figure that is switched off, the switches below her are walked by hand, since
 * a search for active pictures would pass over everything under her.
 */
#include "game/sorting/drawn_cover.h"

#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "game/characters/character.h"
#include "game/objects/interactable_object.h"

namespace dv::game {
namespace {

/// Whether the object and each above it, up to `top` and without it, is switched on by itself.
bool isOnBelow(const engine::SceneObject& object, const engine::SceneObject& top) {
    // When `object` is `top` itself the loop does not run and the answer is true, so the switch of
    // `top` is not asked.
    for (const engine::SceneObject* up = &object; up && up != &top; up = up->parent()) {
        if (!up->isActiveSelf()) {
            return false;
        }
    }
    return true;
}

void addBox(const engine::Renderer& picture, std::vector<MinMaxVector2>& boxes) {
    const Bounds bounds = picture.bounds();
    boxes.push_back({XY(bounds.min()), XY(bounds.max())});
}

} // namespace

std::vector<const engine::Renderer*> PicturesOf(const engine::SceneObject& object) {
    std::vector<const engine::Renderer*> pictures;
    for (const engine::Renderer* picture : object.componentsInChildren<engine::Renderer>()) {
        if (picture->isEnabled()) {
            pictures.push_back(picture);
        }
    }
    return pictures;
}

void AddPictureBoxesOf(const engine::SceneObject& object, std::vector<MinMaxVector2>& boxes) {
    for (const engine::Renderer* picture : PicturesOf(object)) {
        // The count takes in the picture itself, so 1 means that no other is found under it.
        if (picture->sceneObject().componentsInChildren<engine::Renderer>().size() <= 1) {
            addBox(*picture, boxes);
        }
    }
}

void AddPictureBoxesOfSomebody(const InteractableObjectBaseInit& person, std::vector<MinMaxVector2>& boxes) {
    const engine::SceneObject& root = person.sceneObject();
    if (root.isActiveInHierarchy()) {
        AddPictureBoxesOf(root, boxes);
        return;
    }
    // This has to come before the loop, since the boxes are read from the shape that it leaves.
    if (const Handle<SpineCharacter> character = person.GetProperty<SpineCharacter>()) {
        character->ShapeWhileUnseen();
    }
    // As `PicturesOf` finds them once she is on: what is off by itself below her, as a bubble that she shows only
    // while she feels something, stays off.
    for (const engine::Renderer* picture : root.componentsInChildren<engine::Renderer>(engine::Inactive::Include)) {
        const engine::SceneObject& object = picture->sceneObject();
        if (!picture->isEnabled() || !isOnBelow(object, root)) {
            continue;
        }
        // The search also brings in layers that are off by themselves. Counting those would drop a
        // picture that has nothing else under it.
        const auto within = object.componentsInChildren<engine::Renderer>(engine::Inactive::Include);
        if (std::ranges::count_if(within, [&object](const engine::Renderer* other) {
                return isOnBelow(other->sceneObject(), object);
            }) <= 1) {
            addBox(*picture, boxes);
        }
    }
}

float HiddenShare(const MinMaxVector2& box, std::span<const engine::Renderer* const> pictures, int pointsAlong,
                  const std::function<bool(Vector2)>& counted) {
    const Vector2 size = box.max - box.min;
    if (size.x <= 0 || size.y <= 0 || pointsAlong <= 0) {
        return 0;
    }
    // Only those that reach into the box are asked at each point.
    std::vector<const engine::Renderer*> over;
    for (const engine::Renderer* picture : pictures) {
        const Bounds bounds = picture->bounds();
        // Boxes that merely touch at an edge do not count as overlapping.
        if (bounds.min().x < box.max.x && bounds.max().x > box.min.x && bounds.min().y < box.max.y &&
            bounds.max().y > box.min.y) {
            over.push_back(picture);
        }
    }
    if (over.empty()) {
        return 0;
    }
    std::vector<Vector2> points;
    for (int column = 0; column < pointsAlong; ++column) {
        for (int row = 0; row < pointsAlong; ++row) {
            // Each point is the centre of a cell: with 4 along a side 2 long, they stand 0.25,
            // 0.75, 1.25 and 1.75 from its start.
            points.push_back(box.min + Vector2((column + 0.5f) / pointsAlong, (row + 0.5f) / pointsAlong) * size);
        }
    }
    if (counted) {
        std::vector<Vector2> kept;
        std::ranges::copy_if(points, std::back_inserter(kept), counted);
        if (!kept.empty()) {
            points = std::move(kept);
        }
    }
    const auto hidden = std::ranges::count_if(points, [&over](Vector2 point) {
        return std::ranges::any_of(over, [point](const engine::Renderer* picture) { return picture->hidesAt(point); });
    });
    // At least one point is left here, so this never divides by 0. With 4 hidden, 16 points give
    // 0.25, and 8 kept by `counted` give 0.5.
    return static_cast<float>(hidden) / static_cast<float>(points.size());
}

} // namespace dv::game
