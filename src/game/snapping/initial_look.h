#pragma once

#include "game/forward.h"

namespace dv::game {

struct InitialLookArgs {
    /// Null when there is no location.
    const PostLoadInitCommonArgs* commonArgs = nullptr;
    IBundleCache& bundleCache;
    bool applyRandomColoring = false;
    /// That of the outermost object that is being prepared.
    Transform& rootTr;
    bool forScreenshot = false;
};

/// The steps that bring an object to its initial look, in their order.
enum class InitialLookStep {
    ResizeControls,
    Clean,
    ObjectState,
    ToggleClickDraggable,
    ToggleClickable,
    Door,
    Wire,
    /// A garment that its template names.
    Garment,
    /// What is snapped on it has its turn just before this one. It is skipped without a location.
    Liquid,
    /// Only with `applyRandomColoring`.
    Paint,
};

/// A property, or the configuration of a whole object, that can show its initial state on a copy that has no runtime
/// object. Of several properties with the same step, only the first is asked.
class IInitialLook {
public:
    virtual ~IInitialLook() = default;

    virtual InitialLookStep initialLookStep() const = 0;
    /// `tr` is the transform of its object.
    virtual void showInitialLook(Transform& tr, const InitialLookArgs& args) = 0;
};

/// Makes a fresh copy of a template look as it would when just spawned, with what is snapped on it and the members of
/// its group, so that its picture can be taken. A property that fails is logged and ends its object's own steps. Of the
/// kinds of object, only a custom one has its properties and its group brought to their initial look.
void VisitAndRestoreObjectToInitialStateWithoutInitialization(InteractableObjectBase& bs, Transform& tr,
                                                              const InitialLookArgs& args);

} // namespace dv::game
