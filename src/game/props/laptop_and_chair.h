#pragma once

#include "core/validation/validation.h"
#include "game/audio/audio_track.h"
#include "game/objects/interactable_object.h"
#include "game/saving/save_data.h"
#include "game/snapping/snapper_holder_save_data.h"

namespace dv::engine {
class Animator;
}

namespace dv::game {

class IHolderSnapType;
class LaptopAndChairInit;
class SnapperHolder;
class ToggleClickableForwarder;

/// A desk: whoever sits on its chair types for as long as its laptop is open. To everything else it is that chair.
class LaptopAndChair final : public InteractableObjectBase, public ICustomValidation {
public:
    using Init = LaptopAndChairInit;

    static void describe(TypeBuilder<LaptopAndChair>& type);

    LaptopAndChair();
    ~LaptopAndChair() override;

    Owned<InteractableObjectBaseInit> Initialize(const InteractableObjectArgs& args) override;
    std::span<const Owned<ISerializedInteractable>> properties() const override { return _properties; }
    ValidationErrors Validate() const override;

private:
    friend class LaptopAndChairInit;

    /// The first `SnapperHolder` among them is the chair's; a template may add others, such as a `Clickable`.
    std::vector<Owned<ISerializedInteractable>> _properties;
    Owned<IHolderSnapType> _snapTypeIdle;
    Owned<IHolderSnapType> _snapTypeActive;
    Handle<ToggleClickableForwarder> _laptop;
    Handle<AudioContainer> _typingSound;
    /// It has the flag "Play".
    Handle<Animator> _laptopAnimator;
};

class LaptopAndChairInit final : public InteractableObjectBaseInit {
public:
    LaptopAndChairInit(LaptopAndChair& backing, const Args& args);

    void PostLoad(const PostLoadInitCommonArgs& commonArgs) override;
    SaveDataPtr CreateSaveData() const override;
    SnapperHolder& chair() const;

private:
    void follow(bool isOccupied, bool isOpen);

    Handle<LaptopAndChair> _desk;
    /// Null if its clip is missing.
    AudioTrack _typingAudio;
};

class LaptopAndChairSaveData final : public ISaveData {
public:
    LaptopAndChairSaveData(IObjectLocation location, SnapperHolderSaveData holderData)
        : holderData(std::move(holderData)), _objectLocation(std::move(location)) {}
    static SaveDataPtr ReadFromJObject(const Json& obj);

    const SnapperHolderSaveData holderData;

    SaveDataType GetDataType() const override { return SaveDataType::LaptopAndChair; }
    const IObjectLocation& GetLocation() const override { return _objectLocation; }
    void WriteToJObject(Json& obj) const override;
    std::vector<IObjectId> GetReferencedObjectIds() const override;
    SaveDataPtr MapReferencedObjectIds(const ObjectIdMapper& mapper) const override;
    void restore(const RestoreArgs& args) const override;

private:
    IObjectLocation _objectLocation;
};

} // namespace dv::game
