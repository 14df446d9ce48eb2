#pragma once

#include "core/reactive/rx_ref.h"
#include "game/actions/triggered_actions.h"
#include "game/characters/variables_change.h"
#include "game/drawer/drawer_parts.h"
#include "game/drawer/drawer_state.h"
#include "game/drawer/drawer_tab.h"
#include "game/objects/init_parameters.h"
#include "game/saving/object_resolver.h"

namespace dv::kit {
class TweenManager;
}

namespace dv::game {

class CharacterSelectionInit;

/// The drawer at the foot of the screen, whose contents are the same in every location. This is its part in the HUD.
class CharacterSelection final : public Component {
public:
    using Init = CharacterSelectionInit;

    static void describe(TypeBuilder<CharacterSelection>& type);

private:
    friend class CharacterSelectionInit;

    void onUpdate() override { _onUpdateSubject.Push(); }

    Handle<UiRect> _buttonsContainer;
    /// Its parent is active only while tabs are shown.
    Handle<CharacterSelectionButton> _buttonTemplate;
    /// May be empty.
    Handle<UiImage> _background;
    Handle<UIButton> _button;
    Handle<FlowTweenManagerV2> _openCloseTweenManager;
    float _spacing = 0.2f;
    float _padding = 0.2f;
    /// The line that the items stand on.
    float _yOffset = 0.2f;
    float _rearrangeSpeed = 1;
    float _itemsScale = 0.85f;
    /// A dragged object this near to an edge scrolls the row.
    float _edgeDetectionForScrolling = 0.5f;
    float _edgeDetectionScrollSpeed = 0.1f;
    SpineCharacterVariablesChange _spineVariablesForBeingInsideCharacterMenu;
    /// The three views of the tab of edited characters. Without them that tab is not offered.
    Handle<EnterCharacterEditorButtonUI> _openEditorButton;
    Handle<EnterCharacterEditorButtonUI> _openEditorButton2;
    Handle<CharacterSelectionLimitedCharactersEditorUI> _returnCharacterToEditorButtonTemplate;
    /// They run once on a character just made in the editor, when its tab first shows it.
    TriggeredActionsWithSpineCharacter _spineActionsForJustCreatedCharacter;

    Subject2<Unit> _onUpdateSubject;
};

class CharacterSelectionInit final : public Object, public IObjectDrawer {
public:
    using OpenState = DrawerState::OpenState;
    /// What keeps a part of a house, which an earlier build let into the drawer, from being taken out where it would
    /// stay for good, as no drawer takes it back.
    static constexpr auto HOUSE_PART_WAITS = "CharacterSelection.housePartWaits";
    static constexpr auto HOUSE_PART_GIVEN_BACK =
        "CharacterSelection: `{}`, a part of a house that an earlier build let into the drawer, goes back to the room "
        "editor's catalogue.";

    struct Args {
        Handle<CharacterSelection> backing;
        DrawerState state;
        Handle<CameraControllerInit> cameraController;
        Handle<SortingEventHandler> sortingEventHandler;
        /// Plays together with the drawer's own two. May be empty.
        Handle<FlowTweenManagerV2> extraOpenCloseTweenManager;
        RxVal<PickedUpObjects> pickedUpObjectsRx;
        RxVal<bool> menuCanBeOpenedRx;
        /// By a popup or an editor. It shuts the drawer at once, and hides its button.
        RxVal<bool> isObstructed;
        /// Empty where the location offers no character editor.
        MakeCharacterEditorTab makeCharacterEditorTab;
    };

    explicit CharacterSelectionInit(Args args);

    /// Every object has had its own post-load: the tabs take theirs.
    void PostLoad(const PostLoadInitCommonArgs& commonArgs);
    void OpenOrClose_fromUiManagerOnly(OpenState state) const;
    /// As if the object had been dropped onto the drawer, but always into a tab that keeps what it is given: the
    /// selected tab, unless that is one that does not.
    void TakeIntoRegularTab(InteractableObjectBaseInit& object);

    std::span<const Owned<DrawerTab>> tabs() const { return _tabs; }
    /// The regular tab that is shown, or that was before the tab of edited characters was selected.
    RxVal<Handle<DrawerTab>> selectedTabRx() const { return _selectedTabRx; }
    /// Empty where the location offers no character editor.
    Handle<ICharacterEditorTabData> characterEditorTab() const { return _editorTab; }
    RxVal<bool> characterEditorTabSelectedRx() const { return _editorTabSelectedRx; }
    /// As its button does, but without telling analytics of a click: the game also turns to it by itself.
    void SelectCharacterEditorTab();
    RxVal<bool> menuCanBeOpenedRx() const { return _args.menuCanBeOpenedRx; }
    ScrollView& scrollRect() const { return *_strip->scrollRect; }
    /// Its button at the bottom of the screen's left side, which opens and shuts it; hidden while it is obstructed.
    const Handle<UIButton>& button() const { return _args.backing->_button; }

    std::vector<Item> AllItemsInside() const override;
    bool RemoveItem(InteractableObjectBaseInit& init, bool isImmediately) override;
    std::function<void()> RemoveRootItem(InteractableObjectBaseInit& nestedItem) override;
    Option<std::string> analyticsNameOf(const TabId& tabId) const override;
    /// Lays out the depth of what the open drawer shows, and gives the next free z.
    float SortItself(float zSoFar) const;

private:
    using Objects = std::vector<Handle<InteractableObjectBaseInit>>;

    // character_selection.cpp
    void bindOpening();
    void bindButton();
    void bindTabs();
    void bindClosingByTap();
    /// Only a tab button's click is reported; the drawer also turns to a tab by itself.
    void select(DrawerTab& tab);
    void makeCharacterEditorTab();
    void bindTabButton(CharacterSelectionButton& original, const TabData& data, const std::string& name,
                       const RxVal<bool>& isSelected, std::function<void()> onClick);
    void showBackground(const TabData& data) const;
    const TabData& selectedTabData() const;
    void reportClick(const std::string& item) const;

    // character_selection_contents.cpp
    void bindContents();
    void onLand(InteractableObjectBaseInit& object);
    void landIn(DrawerTab& tab, InteractableObjectBaseInit& object);
    /// The tab that a character put away by the game goes to.
    Handle<DrawerTab> regularTabForPuttingAway() const;
    /// Empty when no tab has that id.
    Handle<DrawerTab> tabWith(const TabId& id) const;
    void takeOut(DrawerTab& tab, InteractableObjectBaseInit& root) const;
    /// Deals with the parts of a house that a save of an earlier build keeps in the drawer.
    void handleHousePartsInside();

    // character_selection_layout.cpp
    void bindLayout();
    void tick();
    void showSelectedItems();
    void returnFromOverscroll() const;
    /// What is dragged over it, from left to right.
    Objects hovering() const;
    void layOut(const Objects& hovering);
    /// Gives each item its place and each hovering object its gap. The result is the length of the row.
    float assignPlaces(const Objects& hovering);
    float xInViewport(const InteractableObjectBaseInit& object) const;
    float xInViewport(const Transform& transform) const;
    /// The row of the tab of edited characters, which nothing is dragged into.
    void layOutEditorTab(bool instantly);
    /// From -1 at the left edge to 1 at the right; 0 away from both.
    float edgePull(const Objects& hovering) const;

    Args _args;
    CharacterSelection& backing() const { return *_args.backing; }
    Handle<CharacterSelectionWorldCanvasPart> _strip;
    ITracker _tracker;
    CommonArgs _commonArgs;
    std::vector<Owned<DrawerTab>> _tabs;
    RxRef<Handle<DrawerTab>> _selectedTabRx;
    Owned<ICharacterEditorTabData> _editorTab;
    RxRef<bool> _editorTabSelectedRx{false};
    RxVal<bool> _isOpen;
    /// From the start of the opening to the end of the closing.
    RxVal<bool> _itemsVisibleRx;

    /// How many contacts each object has with its two areas.
    std::map<Handle<InteractableObjectBaseInit>, int> _contacts;
    std::map<Handle<InteractableObjectBaseInit>, ObjectToBePlaced> _pickedUpObjectsIndices;
    std::set<Handle<InteractableObjectBaseInit>> _recursionPrevention;
    bool _isScrolledByFinger = false;
    bool _moveCharactersInstantly = true;
    float _targetContentWidthRealLerped = 0;
};

} // namespace dv::game
