#pragma once

#include "core/reactive/rx_val.h"
#include "engine/ui/ui_rect.h"

#include <set>

namespace dv::engine {
class BoxCollider;
class ParticleSystem;
class SpriteRenderer;
} // namespace dv::engine

namespace dv::kit {

/// Copies the size of a rectangle to sprites, box colliders, particle shapes and other unifiers, so that a stretchable
/// thing is sized in one place. Unless it is told to keep running, it does so in its first frame and removes itself.
class RectTransformSizeUnifier : public UiComponent {
public:
    /// How the game works out the footprint of the interactive object beside it.
    enum class BottomOffsetCalculation { Keep, RegularBottom, TopLine, WholeObject };

    /// Makes a system's particle limit follow the area.
    struct ParticleSystemMaxCount {
        static void describe(TypeBuilder<ParticleSystemMaxCount>& type);

        void UpdateCount(Vector2 size) const;

        Handle<ParticleSystem> _particleSystem;
        /// Particles for each unit of area.
        float _areaMulti = 1;
    };

    using Set = std::set<Handle<RectTransformSizeUnifier>>;

    static void describe(TypeBuilder<RectTransformSizeUnifier>& type);

    /// All that are enabled.
    static RxVal<Set> allStatic();

    virtual void UpdateWithSize(Vector2 size, Vector2 pivot);

    /// What it applied last.
    Vector2 prevSize() const { return _prevSize; }
    Vector2 prevPivot() const { return _prevPivot; }
    BottomOffsetCalculation interactableBottomOffsetCalculation() const { return _interactableBottomOffsetCalculation; }
    bool updateInteractableObjectSortingDataSize() const { return _updateInteractableObjectSortingDataSize; }

private:
    void onEnable() override { setListed(true); }
    void onUpdate() override;
    void onDisable() override { setListed(false); }

    void setListed(bool isListed);
    UiRect& source() const { return _rectTransform.isEmpty() ? uiRect() : *_rectTransform; }
    void fitShape(ParticleSystem& system, Vector2 size) const;

    /// By default, its own.
    Handle<UiRect> _rectTransform;
    std::vector<Handle<RectTransformSizeUnifier>> _linkedUnifiers;
    /// By default, all that are on its object and below.
    Option<std::vector<Handle<SpriteRenderer>>> _spriteRenderers;
    std::vector<Handle<BoxCollider>> _boxColliders;
    std::vector<Handle<ParticleSystem>> _shapeModules;
    std::vector<ParticleSystemMaxCount> _particleSystemMaxCounts;
    float _shapeModulePadding = 0;
    BottomOffsetCalculation _interactableBottomOffsetCalculation = BottomOffsetCalculation::Keep;
    bool _updateInteractableObjectSortingDataSize = true;
    bool _keepRunningInPlayMode = false;

    Vector2 _prevSize;
    Vector2 _prevPivot;
    bool _isUpdating = false;
};

} // namespace dv::kit
