#pragma once

#include "game/objects/interactable_object.h"
#include "game/snapping/object_group_interface.h"
#include "game/sorting/sorting_helpers.h"
#include "game/surfaces/surface_interface.h"

namespace dv::game {

enum class ObjectsToSort {
    /// The members.
    Base = 0,
    /// What the members hold, all mixed together.
    SnappedToBase = 1,
};

/// Binds a fixed set of objects to its own, so that they are sorted as one with it: a cupboard with its shelves and
/// doors. A member belongs to one group only, and lies on no surface and in no holder or hand.
///
/// A group that lies flat on a surface, as a pitch on the lawn, may have members that stand up from it, as the pitch's
/// goals: while the group lies on a surface, those are drawn among what stands there, each by where its own foot is,
/// and not with the group by its front edge.
class ObjectGroup final : public ISerializedInteractable, public IObjectGroup, public IStandsWithASurface {
public:
    using Objects = std::vector<Handle<InteractableObjectBaseInit>>;

    static void describe(TypeBuilder<ObjectGroup>& type);

    /// An object that is found on a surface, in a holder or in a hand is logged and taken out.
    static void AssignObjectToThisGroup(InteractableObjectBaseInit& objectToAssign, IObjectGroup& group);

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;

    InteractableObjectBaseInit& GetInit() const override { return owner(); }
    ObjectGroup* asObjectGroup() override { return this; }
    bool shouldSnapToSurfaces() const { return _shouldSnapToSurfaces; }
    Option<ObjectInFront> objectInFront() const override { return _objectInFront; }
    /// Asks for a sort.
    void SetObjectInFront(Option<ObjectInFront> newObjInFront);

    /// The members as they are authored, which can be read without a runtime object.
    std::span<const Handle<InteractableObjectHolder>> baseObjects() const { return _baseObjects; }
    std::vector<Handle<InteractableObjectHolder>> getObjectsInGroupForEditorValidation() const override {
        return _baseObjects;
    }
    /// The caller also assigns it.
    void AddObject(InteractableObjectBaseInit& init);
    void RemoveObject(const InteractableObjectBaseInit& init);

    /// The members and the object in front; if `recursively`, then also what `GetSnappedObjects` gives.
    Objects GetAllObjects(bool recursively = false);
    /// What the members hold, at any depth if `recursively`. A member that can hold nothing stands for itself.
    Objects GetSnappedObjects(bool recursively);

    template <class T>
    std::vector<Handle<T>> GetAllObjectsWithProperty(bool recursively) {
        Objects objects = GetAllObjects();
        if (recursively) {
            collectHeld(objects, true, false);
        }
        return propertiesOf<T>(objects);
    }

    /// Here a member never stands for itself.
    template <class T>
    std::vector<Handle<T>> GetSnappedObjectsWithProperty(bool recursively) {
        Objects objects;
        collectHeld(objects, recursively, false);
        return propertiesOf<T>(objects);
    }

    float SortItself(int recursionDepth, float zSoFar) override;
    /// The members that stand up from the surface that the group lies on, while it lies there.
    void collectStanding(LyingObjects& into) const override;
    /// They are open frames, which hide nothing that is let go behind them.
    void collectHiding(LyingObjects&) const override {}
    void RunActionOnSnappedObjectsRecursive(const ObjectVisitor& actionOnVisit, int recursionDepth) override;
    void GetAllRelatedObjects(int recursionDepth, RelatedObjects& dictToPopulate) override;

private:
    template <class T>
    static std::vector<Handle<T>> propertiesOf(const Objects& objects) {
        std::vector<Handle<T>> properties;
        for (const auto& object : objects) {
            if (const Handle<T> property = object->GetProperty<T>()) {
                properties.push_back(property);
            }
        }
        return properties;
    }

    void Initialize(InteractableObjectBaseInit& init) override;
    void ResolveBaseObjectsIfNeeded();
    void collectHeld(Objects& objects, bool recursively, bool withPlainMembers);
    /// The surface that draws the standing members now, if the group lies on one.
    Handle<Surface> standsWith() const;
    bool isStanding(const InteractableObjectBaseInit& member) const;
    void standWith(const Handle<ISurface>& surface);

    bool _shouldSnapToSurfaces = false;
    ObjectsToSort _objectsToSort = ObjectsToSort::Base;
    SortingType _sortingType = SortingType::Index;
    std::vector<Handle<InteractableObjectHolder>> _baseObjects;
    /// An empty object as the last member does the same, and is preferred.
    Option<ObjectInFront> _objectInFront;
    /// Members that stand up from the surface that the group lies on.
    std::vector<Handle<InteractableObjectHolder>> _standingMembers;
    Handle<Surface> _standingOn;

    /// Empty until the registry has been asked.
    Objects _baseObjectsResolved;
};

} // namespace dv::game
