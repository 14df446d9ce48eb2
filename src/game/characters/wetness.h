#pragma once

#include "core/reactive/rx_val.h"
#include "game/objects/property.h"

#include <variant>

namespace dv::game {

class SnapperHolderForwarder;
class ToggleClickableForwarder;
class ZoneEnteringForwarder;

/// Makes characters wet, as a bath or a shower does. They dry by themselves, or with a towel.
class CharacterIsWetProperty final : public ISerializedInteractable {
public:
    /// Who gets wet: those on a surface, those whose zone the object is in, or those on a holder.
    struct Target {
        static void describe(TypeBuilder<Target>& type);

        std::variant<Handle<SurfaceForwarder>, Handle<ZoneEnteringForwarder>, Handle<SnapperHolderForwarder>> value;
    };

    static void describe(TypeBuilder<CharacterIsWetProperty>& type);

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;

    /// The tap. Without one, the water always runs.
    const Handle<ToggleClickableForwarder>& clickable() const { return _clickable; }
    /// Whether the water runs.
    RxVal<bool> isOn() const;

    /// Does nothing to what is not a character.
    static void TryInvokeActionsAndSetIsWet(const Handle<InteractableObjectBaseInit>& interactableInit);

private:
    void HandleGettingWetSubscriptions(const ITracker& tracker) const;

    Target _target;
    Handle<ToggleClickableForwarder> _clickable;
};

} // namespace dv::game
