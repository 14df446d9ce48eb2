#pragma once

#include "core/collections/serializable_dictionary.h"
#include "game/objects/references.h"
#include "game/saving/property_save_data.h"

#include <deque>

namespace dv::engine {
class LineRenderer;
class Sprite;
class SpriteRenderer;
} // namespace dv::engine

namespace dv::game {

/// Stacks pictures over an object, such as stickers. Each is saved as the key of its rule.
class OverlaySprites final : public ISerializedInteractable {
public:
    using Rules = SerializableDictionary<InteractableObjectHolderRef, Handle<Sprite>>;

    static void describe(TypeBuilder<OverlaySprites>& type);

    const Rules& objectsFilter() const { return _rules; }
    /// Does nothing for one that is shown already. The oldest go when there are too many.
    void AddOverlay(Handle<Sprite> sprite);
    PropertySaveDataPtr CreateSaveData() const override;

private:
    void Initialize(InteractableObjectBaseInit& init) override;

    Rules _rules;
    Handle<SpriteRenderer> _template;
    Option<int> _limitCount;
    /// Oldest first.
    std::deque<Handle<SpriteRenderer>> _appliedOverlays;
};

class OverlaySpritesSaveData final : public ISerializedInteractableSaveData {
public:
    explicit OverlaySpritesSaveData(std::vector<InteractableObjectHolderRef> overlays)
        : overlays(std::move(overlays)) {}
    static PropertySaveDataPtr ReadFromJObject(const Json& obj);

    const std::vector<InteractableObjectHolderRef> overlays;

    SerializedPropertyType GetDataType() const override { return SerializedPropertyType::OverlaySprites; }
    void WriteToJObject(Json& obj) const override;
    void restore(const PropertyRestore& restore) const override;
};

/// Shows a number from 0 to 99 in digit pictures.
class DisplayedNumber final : public ISerializedInteractable, public ICustomValidation {
public:
    static void describe(TypeBuilder<DisplayedNumber>& type);

    /// Only its last two digits count.
    void SetNumber(int number);
    PropertySaveDataPtr CreateSaveData() const override;
    ValidationErrors Validate() const override;

private:
    void showDigit(SpriteRenderer& renderer, int digit) const;

    Handle<SpriteRenderer> _singleDigit;
    Handle<SpriteRenderer> _doubleDigit1;
    Handle<SpriteRenderer> _doubleDigit2;
    std::vector<Handle<Sprite>> _digitSpriteNumbers;
    Option<int> _number;
};

class DisplayedNumberSaveData final : public ISerializedInteractableSaveData {
public:
    static constexpr int NO_NUMBER = std::numeric_limits<int>::min();

    explicit DisplayedNumberSaveData(int number) : number(number) {}
    static PropertySaveDataPtr ReadFromJObject(const Json& obj);

    const int number;

    SerializedPropertyType GetDataType() const override { return SerializedPropertyType::DisplayedNumber; }
    void WriteToJObject(Json& obj) const override;
    void restore(const PropertyRestore& restore) const override;
};

/// Keeps a line through some transforms. The line's own number of points stays.
class LineRendererFromTransforms final : public ISerializedInteractable, public IUpdatable {
public:
    static void describe(TypeBuilder<LineRendererFromTransforms>& type);

    void Update() override;

private:
    std::vector<Handle<Transform>> _points;
    Handle<LineRenderer> _renderer;
};

} // namespace dv::game
