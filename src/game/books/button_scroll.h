#pragma once

#include "core/reactive/rx_ref.h"
#include "engine/scene/component.h"
#include "game/actions/triggered_actions.h"
#include "game/objects/forwarders.h"
#include "game/props/timed_interactable.h"
#include "kit/toggles/state_toggle.h"
#include "kit/tweening/serialized_ease.h"

namespace dv::engine {
class Canvas;
class SpriteRenderer;
} // namespace dv::engine

namespace dv::kit {
class UIButton;
}

namespace dv::game {

class ButtonScrollPage;

/// Shows one part of a larger content at a time, behind a mask, and moves through it with a previous and a next button
/// on a canvas of its own in the world.
///
/// With pages it turns them: the buttons go round, the new page slides in and a copy of the content takes the old one
/// out. Without pages the content has `_positionsCount` places in a row: the buttons stop at both ends, the content
/// slides from place to place, and each surface inside it is shown only while it lies within the mask. Whatever lies on
/// such a surface is clipped by the mask.
///
/// The index is saved. An index that names no page or place changes nothing but the index, and is logged; a saved one
/// that names nothing here, from a save of another configuration, opens it at 0.
class ButtonScroll final : public ISerializedInteractable, public IButtonScroll {
public:
    static void describe(TypeBuilder<ButtonScroll>& type);

    ButtonScroll();
    ~ButtonScroll() override;

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;
    PropertySaveDataPtr CreateSaveData() const override;
    /// Before the post-load. An index that names nothing here is logged, and 0 is used.
    void ApplySaveData(int savedIndex);

    int index() const { return _indexRx.value(); }
    void setIndex(int index) { _indexRx.setValue(index); }
    RxVal<int> indexRx() const { return _indexRx; }
    int pagesCount() const { return static_cast<int>(_pages.size()); }
    bool usePaging() const { return !_pages.empty(); }
    /// The content's place for each index, without pages.
    const std::vector<Vector2>& positions();

    RxVal<int> pageIndex() const override { return _indexRx; }
    void setPageIndex(int page) override { setIndex(page); }
    int pageCount() const override { return pagesCount(); }

private:
    struct KeptSurface;
    struct MaskedObject;

    void Initialize(InteractableObjectBaseInit& init) override;
    void listenToCanvasTouches(const PostLoadInitCommonArgs& commonArgs);
    void SetupPagingLogic(const PostLoadInitCommonArgs& commonArgs);
    void SetupSingleScrollablePageLogic(const PostLoadInitCommonArgs& commonArgs);
    /// One change of the index while paging.
    void turnPage(Option<int> old, int now, const ITracker& change);
    void ScrollStep(float t, Vector3 startPos, Vector2 target);
    void followSurface(const std::shared_ptr<KeptSurface>& kept, const PostLoadInitCommonArgs& commonArgs);

    Handle<kit::UIButton> _buttonPrevious;
    Handle<kit::UIButton> _buttonNext;
    Handle<Canvas> _canvas;
    kit::StateToggleBool _isSwitching;
    Handle<Transform> _scrollContent;
    Handle<Transform> _mask;
    Duration _disableButtonsForTimeAfterAndWhileSwitching = 0.3_s;
    std::vector<Handle<ButtonScrollPage>> _pages;
    Duration _switchDuration = 0.5_s;
    kit::SerializedEaseV2 _switchEase;
    Vector2 _firstPosition{0, 0};
    Vector2 _deltaPosition{0, 0};
    int _positionsCount = 1;
    float _visibilityThreshold = 1;
    TriggeredActionsWithTarget _onSwitchActionsPrevious;
    TriggeredActionsWithTarget _onSwitchActionsNext;

    RxRef<int> _indexRx{0};
    Option<std::vector<Vector2>> _positions;
    CommonArgs _commonArgs;

    // Paging
    RxRef<bool> _isSwitchingRx{false};
    Handle<Transform> _contentCopy;
    Vector3 _initialPos{0, 0, 0};
    Vector2 _previousPagePos{0, 0};
    Vector2 _nextPagePos{0, 0};
    /// The page that the running switch takes out, until it is hidden.
    Option<int> _outgoingPage;
    Option<int> _shownPage;

    // One scrollable page
    std::vector<std::shared_ptr<KeptSurface>> _surfaces;
};

/// One page of a `ButtonScroll`. It lies anywhere until the scroll puts it into its content.
class ButtonScrollPage final : public Component {
public:
    static void describe(TypeBuilder<ButtonScrollPage>& type);

    void Init(AudioManagerInit& audio);
    /// Moves into `parent`, at its origin, and starts to show.
    void Appearing(Transform& parent, const PostLoadInitCommonArgs& commonArgs);
    /// Moves into `parent`, at its origin, and starts to go.
    void Disappearing(Transform& parent, const PostLoadInitCommonArgs& commonArgs);
    /// Gone.
    void Disappeared(const PostLoadInitCommonArgs& commonArgs);

    const kit::StateToggleBool& isBecomingActive() const { return _isBecomingActive; }

private:
    void moveInto(Transform& parent);
    void onUpdate() override { _isBecomingActive.Update(); }

    TriggeredActions _onStartToAppear;
    TriggeredActions _onStartToDisappear;
    kit::StateToggleBool _isBecomingActive;
};

/// Marks a picture book. It has nothing to set and nothing to save: its pages are a `ButtonScroll`'s.
class Book final : public ISerializedInteractable {};

class ButtonScrollSaveData final : public ISerializedInteractableSaveData {
public:
    static constexpr std::string_view IDX = "i";

    explicit ButtonScrollSaveData(int index) : index(index) {}
    /// Throws without "i".
    static PropertySaveDataPtr ReadFromJObject(const Json& obj);

    const int index;

    SerializedPropertyType GetDataType() const override { return SerializedPropertyType::ButtonScroll; }
    void WriteToJObject(Json& obj) const override;
    void restore(const PropertyRestore& restore) const override;
};

class ButtonScrollForwarder final : public CustomInteractableObjectForwarder<ButtonScroll> {};

} // namespace dv::game
