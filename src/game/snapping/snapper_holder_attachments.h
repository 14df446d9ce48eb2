#pragma once

#include "core/async/task.h"
#include "game/objects/property.h"
#include "game/snapping/holder_data.h"

#include <map>

namespace dv::game {

class SnapperHolder;

/// Decorates whatever snaps into its object's `SnapperHolder`, as with steam over a pot, for as long as it stays. The
/// decorations are plain scene objects and are not saved: restoring the snap brings back those that last.
class SnapperHolderAttachments final : public ISerializedInteractable {
public:
    static void describe(TypeBuilder<SnapperHolderAttachments>& type);

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;
    void UpdateAttachmentsZPosition();

private:
    void Initialize(InteractableObjectBaseInit& init) override;
    Task<> attach(SnappedState state);
    void detach(Handle<InteractableObjectBaseInit> snapperObject);
    float attachmentZ() const;

    /// Each is copied, and stretched to the width of the snapped object.
    std::vector<Handle<SceneObject>> _objectsToAttach;
    /// The copies stay just in front of it.
    Handle<Transform> _zPositionReference;
    float _delay = 0.4f;

    Handle<SnapperHolder> _holder;
    std::map<Handle<InteractableObjectBaseInit>, std::vector<Handle<SceneObject>>> _attachmentsMap;
    bool _isInitialized = false;
};

} // namespace dv::game
