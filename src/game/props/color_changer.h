#pragma once

#include "engine/tween/tween.h"
#include "game/actions/triggered_actions.h"
#include "game/objects/forwarders.h"
#include "game/saving/property_save_data.h"

namespace dv::engine {
class Renderer;
class SpriteRenderer;
} // namespace dv::engine

namespace dv::game {

class ColorChangerSaveData;

/// Gives sprites and renderers one colour, and saves it. A renderer keeps the alpha of its material.
class ColorChanger final : public ISerializedInteractable, public ICustomValidation {
public:
    using SaveData = ColorChangerSaveData;

    static void describe(TypeBuilder<ColorChanger>& type);

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;
    PropertySaveDataPtr CreateSaveData() const override;
    void SetStateFromSave(const ColorChangerSaveData& saveData);

    /// Overtakes any change that is under way. It ends when the colour has started to change.
    Task<> ApplyColor(Color color, bool isImmediate, TriggerActionsParams args, CancellationToken token = {});
    /// Leaves the colour where it is.
    void KillTween();

    ValidationErrors Validate() const override;

private:
    void Initialize(InteractableObjectBaseInit& init) override;
    /// The sprites', or without any the renderers'.
    std::vector<Color> colors() const;
    void show(const Color& color) const;

    std::vector<Handle<Renderer>> _renderersToColorWithShader;
    std::vector<Handle<SpriteRenderer>> _sprites;
    float _changeColorDuration = 0;
    TriggeredActionsWithTarget _actionsBeforeChange;
    TriggeredActionsWithTarget _actionsAfterChange;

    Tween _tweener;
    CancellationRegistration _cancellation;
    /// Counts the changes, so that one that was overtaken while it waited can tell.
    int _generation = 0;
    Option<Color> _waitingColor;
};

class ColorChangerForwarder final : public CustomInteractableObjectForwarder<ColorChanger> {};

class ColorChangerSaveData final : public ISerializedInteractableSaveData {
public:
    explicit ColorChangerSaveData(std::vector<Color> colors) : colors(std::move(colors)) {}
    static PropertySaveDataPtr ReadFromJObject(const Json& obj);

    const std::vector<Color> colors;

    SerializedPropertyType GetDataType() const override { return SerializedPropertyType::ColorChanger; }
    void WriteToJObject(Json& obj) const override;
    void restore(const PropertyRestore& restore) const override;
};

/// Paint: colours whatever snaps onto its object, and whatever its object snaps onto.
class ColorSource final : public ISerializedInteractable {
public:
    static void describe(TypeBuilder<ColorSource>& type);

    Color GetColor() const { return _color; }
    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;

private:
    Color _color;
    std::vector<Handle<SpriteRenderer>> _indicatorSprites;
};

} // namespace dv::game
