#pragma once

#include "core/types/type_fwd.h"
// The loose things that a neighbour puts on: clothing, and headgear for the head.

#include "engine/tween/tween.h"
#include "game/neighbours/skeleton.h"
#include "game/objects/interactable_object.h"
#include "game/saving/save_data.h"

namespace dv::game {

class CharacterHead;
class ClothingInit;
class HeadgearInit;

/// A piece of clothing that lies about, shown on a small skeleton of its own, and is put on by letting it go over a
/// neighbour.
class Clothing final : public InteractableObjectBase {
public:
    class SaveData;
    using Init = ClothingInit;

    static void describe(TypeBuilder<Clothing>& type);
    Clothing();

    Owned<InteractableObjectBaseInit> Initialize(const InteractableObjectArgs& args) override;
    std::span<const Owned<ISerializedInteractable>> properties() const override { return _properties; }

    const Handle<ClothingLibraryAsset>& clothingLibraryAsset() const { return _clothingLibraryAsset; }
    ClothingSlots clothingSlots() const { return _clothingSlots; }
    /// Only a piece with a bottom can draw its trousers over shoes.
    bool pantsOnTopOfShoes() const { return hasSlot(_clothingSlots, ClothingSlots::Bottom) && _pantsOnTopOfShoes; }

private:
    friend class ClothingInit;

    /// A `Draggable` and a `Snapper`, in that order.
    std::vector<Owned<ISerializedInteractable>> _properties;
    Handle<ClothingLibraryAsset> _clothingLibraryAsset;
    ClothingSlots _clothingSlots = ClothingSlots::None;
    bool _pantsOnTopOfShoes = false;
    Skeleton _skeleton;
};

class ClothingInit final : public InteractableObjectBaseInit {
public:
    ClothingInit(Clothing& backing, const Args& args);

    void PostLoad(const PostLoadInitCommonArgs& commonArgs) override;
    SaveDataPtr CreateSaveData() const override;
    Clothing& clothing() const { return *_backing; }

private:
    Handle<Clothing> _backing;
};

/// Only where it is.
class Clothing::SaveData final : public ISaveData {
public:
    explicit SaveData(BaseSaveData base) : baseSaveData(std::move(base)) {}
    static SaveDataPtr ReadFromJObject(const Json& obj);

    const BaseSaveData baseSaveData;

    SaveDataType GetDataType() const override { return SaveDataType::Clothing; }
    const IObjectLocation& GetLocation() const override { return baseSaveData.objectLocation; }
    void WriteToJObject(Json& obj) const override { baseSaveData.WriteToJObject(obj); }
    SaveDataPtr MapReferencedObjectIds(const ObjectIdMapper& mapper) const override;
    Option<ItemPositionSaveData> GetObjectWorldPosition() const override { return Some(baseSaveData.position); }
    void restore(const RestoreArgs& args) const override;
    std::string ToString() const override { return "[baseSaveData=" + baseSaveData.ToString() + "]"; }
};

/// A hat, glasses, a mask or earphones, which a neighbour's head takes. On the head it fits itself to that head's
/// measures; taken off, it gets back the size it was made with.
class Headgear final : public InteractableObjectBase {
public:
    class SaveData;
    using Init = HeadgearInit;

    /// What kind of headgear it is, and how it sits on a head.
    class IHeadgear : public Object {
    public:
        virtual void Init() {}
        virtual void UnScale() {}
        /// Moves the head's mount for this kind to the item, and gives it.
        virtual Transform& GetParent(const CharacterHead& head, const HeadgearInit& headgear) const = 0;
        /// The factor for the mount's scale; none to leave it.
        virtual Option<float> GetScale(const CharacterHead& head, const HeadgearInit& headgear, float duration) = 0;
        /// Where the mount goes, in the head's frame.
        virtual Vector2 GetPosition(const CharacterHead& head) const = 0;
    };

    class Hat final : public IHeadgear {
    public:
        enum class HatType { Helmet = 0, CupolaHat = 1, TopperHat = 2 };
        static void describe(TypeBuilder<Hat>& type);

        void Init() override;
        void UnScale() override;
        Transform& GetParent(const CharacterHead& head, const HeadgearInit& headgear) const override;
        Option<float> GetScale(const CharacterHead& head, const HeadgearInit& headgear, float duration) override;
        Vector2 GetPosition(const CharacterHead& head) const override;

        const Handle<Transform>& frontOfHat() const { return _frontOfHat; }
        const Handle<Transform>& maybeBackOfHat() const { return _maybeBackOfHat; }
        HatType hatType() const { return _hatType; }
        bool hideHair() const { return _hideHair; }
        bool removeGlasses() const { return _removeGlasses; }

    private:
        Handle<Transform> _frontOfHat;
        Handle<Transform> _maybeBackOfHat;
        HatType _hatType = HatType::Helmet;
        bool _hideHair = false;
        bool _removeGlasses = false;
        float _bottomOfMouth = -0.44f;
        float _cupolaRadius = 0.36f;
        float _cupolaOffset = 0;
        Vector3 _frontLocalPosition{};
        Vector3 _backLocalPosition{};
    };

    class Glasses final : public IHeadgear {
    public:
        enum class MonocleType { Right = 0, Left = 1 };
        static void describe(TypeBuilder<Glasses>& type);

        Transform& GetParent(const CharacterHead& head, const HeadgearInit& headgear) const override;
        Option<float> GetScale(const CharacterHead& head, const HeadgearInit& headgear, float duration) override;
        Vector2 GetPosition(const CharacterHead& head) const override;

    private:
        Option<MonocleType> _monocle;
        Vector2 _leftEye{0.18f, 0};
        Vector2 _rightEye{-0.18f, 0};
    };

    class Mask final : public IHeadgear {
    public:
        static void describe(TypeBuilder<Mask>&) {}
        Transform& GetParent(const CharacterHead& head, const HeadgearInit& headgear) const override;
        Option<float> GetScale(const CharacterHead& head, const HeadgearInit& headgear, float duration) override;
        Vector2 GetPosition(const CharacterHead& head) const override;
    };

    class Earphones final : public IHeadgear {
    public:
        static void describe(TypeBuilder<Earphones>& type);

        void Init() override;
        void UnScale() override;
        Transform& GetParent(const CharacterHead& head, const HeadgearInit& headgear) const override;
        Option<float> GetScale(const CharacterHead& head, const HeadgearInit& headgear, float duration) override;
        Vector2 GetPosition(const CharacterHead& head) const override;

    private:
        Handle<Transform> _left;
        Handle<Transform> _right;
        Handle<Transform> _middle;
        float _middleRadius = 0.015f;
        float _originalLeftPositionX = 0;
        float _originalRightPositionX = 0;
        float _originalMiddleScaleX = 1;
    };

    static void describe(TypeBuilder<Headgear>& type);
    Headgear();

    Owned<InteractableObjectBaseInit> Initialize(const InteractableObjectArgs& args) override;
    std::span<const Owned<ISerializedInteractable>> properties() const override { return _properties; }

    IHeadgear& headgearType() const { return *_headgearType; }
    Vector2 centerOffset() const { return _centerOffset; }
    float faceRadius() const { return _faceRadius; }
    const Handle<Transform>& dragTransform() const { return _dragTransform; }

private:
    friend class HeadgearInit;

    /// A `Draggable` and a `Snapper`, in that order.
    std::vector<Owned<ISerializedInteractable>> _properties;
    /// The item's reference point, from which it is fitted. Its own transform unless authored.
    Handle<Transform> _dragTransform;
    Owned<IHeadgear> _headgearType;
    Vector2 _centerOffset{0, 0.2f};
    float _faceRadius = 0.36f;
};

class HeadgearInit final : public InteractableObjectBaseInit {
public:
    HeadgearInit(Headgear& backing, const Args& args);

    void PostLoad(const PostLoadInitCommonArgs& commonArgs) override;
    SaveDataPtr CreateSaveData() const override;

    Headgear& headgear() const { return *_backing; }
    Headgear::IHeadgear& headgearType() const { return _backing->headgearType(); }
    Transform& dragTransform() const;
    /// The mean of its world scale's x, unsigned, and y.
    float currentScale() const;
    float originalScale() const { return _originalScale; }

    /// Puts it on the head's mount for its kind, and fits it there over `duration`.
    void ApplyTo(const CharacterHead& head, float duration);
    /// Back to the size it was made with, over 0.2 s.
    void UnScale();

private:
    Handle<Headgear> _backing;
    float _originalScale = 1;
    Tween _scaleTween;
    Tween _moveTween;
};

class Headgear::SaveData final : public ISaveData {
public:
    explicit SaveData(BaseSaveData base) : baseSaveData(std::move(base)) {}
    static SaveDataPtr ReadFromJObject(const Json& obj);

    const BaseSaveData baseSaveData;

    SaveDataType GetDataType() const override { return SaveDataType::Headgear; }
    const IObjectLocation& GetLocation() const override { return baseSaveData.objectLocation; }
    void WriteToJObject(Json& obj) const override { baseSaveData.WriteToJObject(obj); }
    SaveDataPtr MapReferencedObjectIds(const ObjectIdMapper& mapper) const override;
    Option<ItemPositionSaveData> GetObjectWorldPosition() const override { return Some(baseSaveData.position); }
    void restore(const RestoreArgs& args) const override;
    std::string ToString() const override { return "[baseSaveData=" + baseSaveData.ToString() + "]"; }
};

} // namespace dv::game
