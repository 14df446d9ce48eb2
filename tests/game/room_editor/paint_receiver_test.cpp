/*
 * Paints walls in the room editor by pushing paint items into a wall's zone and holder and by
 * tapping objects, then reads the outcome back from the paint effect, the wall's paint state and
 * the editor's click events. The fixture writes a small set of assets, builds the editor's scene
 * data from them and plugs it into the location's shared init parameters. The editor counts as
 * closed until a test calls openEditor, which also creates the paint effect. That call therefore
 * has to come before spreading, and before paint with a surface id.
 */
#include "core/json/json.h"
#include "engine/assets/asset_catalogue.h"
#include "engine/scene/scene_object.h"
#include "game/house/paint_effect.h"
#include "game/house/room_editor_assets.h"
#include "game/house/room_editor_settings.h"
#include "game/objects/init_parameters.h"
#include "game/room_editor/paintable.h"
#include "game/room_editor/scene_data.h"
#include "game/room_editor/selection_state.h"
#include "game/snapping/snapper_holder.h"
#include "game/snapping/snapping.h"
#include "game/triggers/trigger_forwarder.h"
#include "game/zones/interaction_zone.h"
#include "support/game/location_test.h"

namespace dv::game {
namespace {

using namespace dv::test;

// The two paints differ in what they need: blue draws its colours from a palette and so wants a
// colour index, while plain has only an outline colour and is applied without one. Both belong to
// walls, whose default is blue, so a wall found wearing plain cannot have got it by falling back
// to the default.
constexpr auto PAINTS = R"({
    "wall": "PaintableUsingSpinePaletteUseTypeAsset",
    "colours": {"TovoAnimationColorsPalette": {"purpose": "Clothing", "defaultPaletteIndex": "sky", "colors": {
        "sky": ["#8ecbea", "#ffd45e"], "coral": ["#f47c6a", "#fffaf0"]}}},
    "walls": {"PaintableUsingSpinePaletteAssets": {"defaultAsset": "blue"}},
    "blue": {"PaintableUsingSpinePaletteAsset": {"belongsToGroups": ["walls"], "palette": "colours"}},
    "plain": {"PaintableUsingSpinePaletteAsset": {"belongsToGroups": ["walls"], "outlineColor": "#204060"}}
})";

/// A wall that takes paint items into its zone and its holder, and paints its own face.
constexpr auto WALL = R"({"extends": "test/toy", "InteractableObjectHolder": {"interactableObject": {"properties": {
        "InteractionZone": {"zoneTypes": []},
        "SnapperHolder": {"snapTypes": [{"DefaultHolderType": "kinds/Paint"}], "snapAnimation": {"EmptyAnimation": {}}},
        "PaintableUsingSpinePalette": {"entries": ["Face"]},
        "RoomEditorPaintReceiver": {"targets": ["Paintable"]}}}},
    "children": {"Face": {"PaintableUsingSpinePaletteEntry": {"assets": "paints/walls", "useType": "paints/wall"}},
                 "Paintable": {"PaintableUsingSpinePaletteForwarder": {"holder": ".."}}}})";

// The counterpart of the wall: its snapper carries the same kinds/Paint that the wall's holder
// takes, and its Face names the same paint set and use type, so a paint chosen on the item has a
// matching entry on the wall.
constexpr auto PAINT_ITEM = R"({"extends": "test/toy", "InteractableObjectHolder": {"interactableObject": {
        "properties": {"PaintableUsingSpinePalette": {"entries": ["Face"]}, "ZoneEntering": {},
                       "Snapper": {"snapTypes": [{"DefaultSnapperType": "kinds/Paint"}]},
                       "RoomEditorPaintTransmitter": {}}}},
    "children": {"Face": {"PaintableUsingSpinePaletteEntry": {"assets": "paints/walls", "useType": "paints/wall"}}}})";

class PaintReceiverTest : public LocationTest {
protected:
    // The files and templates are in place before open(), and the settings are loaded after it.
    // _settings has to be made before _data, whose constructor dereferences it.
    void SetUp() override {
        LocationTest::SetUp();
        addFile("editor/paints.assets.json", PAINTS);
        addFile("editor/kinds.assets.json", R"({"Paint": "SnapType"})");
        addTemplate("editor/wall", WALL);
        addTemplate("editor/paint_item", PAINT_ITEM);
        addFile("editor/empty.asset.json", R"({"RoomEditorAssets": {}})");
        // Both fields point at the same empty asset, so the tests do not depend on which of them
        // assetsToUse() picks.
        addFile("editor/settings.asset.json", R"({"RoomEditorSettings": {"assets": "empty", "assetsDemo": "empty"}})");
        open();
        auto& settings = *assets().load<RoomEditorSettings>("editor/settings");
        _settings = makeOwned<RoomEditorSettingsInit>(settings, settings.assetsToUse());
        // The camera and sprite handles stay empty: these tests use only the click events and the
        // open state of the scene data.
        _data = makeOwned<RoomEditorSceneData>(Future<CommonArgs>(Handle(&commonArgs())),
                                               SceneObject::create("Camera").transform(), *_settings,
                                               commonArgs().bundleCache(), Handle<Camera>(), Handle<Sprite>());
        // The parameters get a handle while the fixture keeps the ownership, so TearDown has to
        // take it out again before _data is destroyed.
        parameters().roomEditorStateForThisLocation = _data.handle();
        _data->clickedAssetInScene().Subscribe(_tracker, [this](const ClickedAssetEvent&) { ++clicks; });
    }

    // Subscriptions end first, then the handle is withdrawn. The base class comes last because
    // parameters() still reaches through commonArgs().
    void TearDown() override {
        _tracker.Dispose();
        parameters().roomEditorStateForThisLocation = {};
        LocationTest::TearDown();
    }

    // commonArgs() exposes the parameters as read-only, but the fixture has to plug its scene data
    // into them, hence the cast. What is written here is seen by whoever reads the same
    // parameters.
    InteractableObjectInitParameters& parameters() const {
        return const_cast<InteractableObjectInitParameters&>(*commonArgs().initParameters);
    }

    // The effect is made first because the opened state carries its handle. The effect is bound to
    // _tracker, so disposing the tracker affects it as well as the click counter.
    void openEditor() {
        _effect = makeOwned<RoomEditorPaintEffectInit>(*_settings, _tracker);
        const RxRef<SelectionStatePtr> state(std::make_shared<const RoomEditorSelectionState>(
            ExpandState::Expanded, Some(0.f), RoomEditorMode::Regular, nullptr, None, None, None));
        // Giving this value a Some is what opens the editor for the code under test. The fixture
        // does it in place of the editor's UI, whose handle is left empty.
        _data->openStateRx_onlySetItFromRoomEditorUiInit.setValue(
            Some(OpenedRoomEditorStatePtr(std::make_shared<const OpenedRoomEditorState>(
                state, _effect.handle(), None, RxValStatic(false), Promise<Unit>(), Handle<RoomEditorUIInit>()))));
    }

    /// Paints the object as the floor's rebuild and the palette do: in that paint, with that surface id.
    void paint(InteractableObjectBaseInit& object, const std::string& name, Option<std::string> colour,
               Option<int> surfaceId) {
        const auto set = assets().load<PaintableUsingSpinePaletteAssets>("editor/paints/walls");
        // The state is keyed by the paint set that both templates name in their Face. The effect's
        // handle is taken only when there is a surface id, so an object without one can be painted
        // while _effect is still empty.
        object.GetProperty<PaintableUsingSpinePalette>()->SetStateAndApplyIfDifferent(
            std::make_shared<const PaintableUsingSpinePaletteEntriesState>(PaintableUsingSpinePaletteEntriesState{
                {{set,
                  {colour.Map([](const std::string& id) { return TovoAnimationColorsPaletteIndex(id); }),
                   assets().load<PaintableUsingSpinePaletteAsset>("editor/paints/" + name), surfaceId,
                   surfaceId ? _effect.handle() : Handle<RoomEditorPaintEffectInit>()}}}}),
            false, object.sceneObjectTracker());
    }

    // Gives the surface ids of the paints spreading at this moment, in the effect's own order.
    std::vector<int> spreading() const {
        std::vector<int> ids;
        for (const RoomEditorPaintEffectEntry& entry : _effect->paintStateOverTimeRx.value()) {
            ids.push_back(entry.paintId);
        }
        return ids;
    }

    int clicks = 0;
    DisposableTracker _tracker;
    // Members are destroyed in reverse order, so _effect and _data go before the settings they
    // were built from.
    Owned<RoomEditorSettingsInit> _settings;
    Owned<RoomEditorSceneData> _data;
    Owned<RoomEditorPaintEffectInit> _effect;
};

TEST_F(PaintReceiverTest, AHeldPaintSpreadsOverItsSurfaceAndADroppedOnePaintsItAndSurvivesAReload) {
    openEditor();
    InteractableObjectBaseInit& wall = spawn("editor/wall", {0, 0});
    InteractableObjectBaseInit& item = spawn("editor/paint_item", {3, 0});
    paint(wall, "blue", Some(std::string("sky")), Some(7));
    paint(item, "plain", None, None);
    InteractionZone& zone = *wall.GetProperty<InteractionZone>();

    zone.OnEnterInteractionZone(Handle(item), {});
    // The id 7 comes from the wall and the asset from the item, which has no surface id of its
    // own.
    EXPECT_EQ(spreading(), std::vector{7});
    EXPECT_EQ(_effect->paintStateOverTimeRx.value().front().asset->name(), "plain");
    zone.OnLeaveInteractionZone(Handle(item), {});
    EXPECT_TRUE(spreading().empty());

    // Dropped into the wall, the item paints it, keeping the wall's surface id, and the editor hears of it.
    const auto answer = SnappingExts::TrySnappingSomethingOnIt(*wall.GetProperty<SnapperHolder>(), item, commonArgs(),
                                                               {.isImmediate = true});
    ASSERT_TRUE(answer.accepted);
    // The count is taken over the whole test so far, so this also shows that entering and leaving
    // the zone raised no click.
    EXPECT_EQ(clicks, 1);
    const auto state =
        wall.GetProperty<PaintableUsingSpinePalette>()->GetCurrentState(wall.bundleCache(), false, _tracker);
    const PaintableUsingSpinePaletteEntryState& chosen = state->states.begin()->second;
    EXPECT_EQ(chosen.asset->name(), "plain");
    EXPECT_EQ(chosen.paintableIdx, Some(7));
    // Both sides are parsed, so spacing does not matter. The surface id 7 is part of the live
    // state but does not appear in the saved data.
    EXPECT_EQ(Json::parse(SerializedInteractableConverter::WriteJson(
                              wall.GetProperty<PaintableUsingSpinePalette>()->CreateSaveData())
                              .write()),
              Json::parse(R"({"t": 29, "d": [{"Key": "editor/paints/walls",
                  "Value": {"p": "", "i": "editor/paints/plain"}}]})"));

    // Lets go of what the fixture bound to the tracker before the location is reopened; clicks no
    // longer counts from here on.
    _tracker.Dispose();
    reopen();
    for (const auto& placed : objects("wall")) {
        const auto kept = placed->GetProperty<PaintableUsingSpinePalette>()->GetCurrentState(
            placed->bundleCache(), false, placed->sceneObjectTracker());
        EXPECT_EQ(kept->states.begin()->second.asset->name(), "plain");
    }
    // Without this the loop above would also pass if no wall had come back.
    EXPECT_EQ(objects("wall").size(), 1);
}

TEST_F(PaintReceiverTest, APaintWithoutItsColourStartsNoSpreadAndATapCountsOnlyWhileTheEditorIsOpen) {
    InteractableObjectBaseInit& wall = spawn("editor/wall", {0, 0});
    EXPECT_FALSE(RoomEditorPaintReceiver::OnSceneClickStatic(wall, {}));

    openEditor();
    InteractableObjectBaseInit& item = spawn("editor/paint_item", {3, 0});
    paint(wall, "blue", Some(std::string("sky")), Some(7));
    // Blue has a palette but gets no colour here, which is the case the receiver reports and
    // refuses. In the test above, plain went without a colour and still spread.
    paint(item, "blue", None, None);
    wall.GetProperty<InteractionZone>()->OnEnterInteractionZone(Handle(item), {});
    EXPECT_EQ(log.take("RoomEditorPaintReceiver: paintable does not have palette index set on "), 1);
    EXPECT_TRUE(spreading().empty());

    // A surface without an id has nothing to spread over.
    paint(item, "blue", Some(std::string("coral")), None);
    // The item now has its colour, so the wall's absent surface id is the one thing left to stop
    // the spread.
    paint(wall, "blue", Some(std::string("sky")), None);
    wall.GetProperty<InteractionZone>()->OnEnterInteractionZone(Handle(item), {});
    EXPECT_TRUE(spreading().empty());

    const Option<TouchResult> tap = RoomEditorPaintReceiver::OnSceneClickStatic(wall, {});
    ASSERT_TRUE(tap);
    const auto* waiting = tap->as<TouchResult::WaitForTouchUp>();
    ASSERT_TRUE(waiting);
    // The tap is reported through the action meant for the finger's release, so the test runs it
    // by hand.
    waiting->action();
    EXPECT_EQ(clicks, 1);
}

TEST_F(PaintReceiverTest, ATapOnAPartOfASeparatorReachesTheEditorThroughTheTouchesOnlyWhileItIsOpen) {
    // The separator's own root takes no touch: only its part, which is no holder of its own, lies under the finger.
    addTemplate("editor/separator", R"({"InteractableObjectHolder": {"addressType": "SpawnableObjectId",
        "interactableObject": {"sortingData": {"size": [1, 1, 0.01], "centerOffset": [0, 0.5, 0]},
            "properties": {"RoomEditorFloorSeparatorVisual": {"zoneColliders": [], "midPt": "Mid"}}}},
        "children": {"Mid": {}, "Part": {"BoxCollider": {"size": [2, 2], "offset": [0, 1]}, "TriggerForwarder": {}}}})");
    InteractableObjectBaseInit& separator = spawn("editor/separator", {0, GROUND_Y});
    std::vector<ClickedAssetEvent> heard;
    _data->clickedAssetInScene().Subscribe(_tracker, [&](const ClickedAssetEvent& event) { heard.push_back(event); });
    // The part's collider is 2 high and offset by 1, so it spans 0 to 2 above the separator's
    // position, and one unit up is its middle.
    const Vector2 onPart = screen(separator.position2D() + Vector2(0, 1));

    // The same tap is made twice, before and after opening, so the open state alone accounts for
    // the difference.
    player.tap(onPart);
    step(5);
    EXPECT_TRUE(heard.empty());

    openEditor();
    player.tap(onPart);
    step(5);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].first, Handle(&separator));
    // The second half of the event is an optional handle, so both the option and the handle in it
    // are checked before the next line follows them.
    ASSERT_TRUE(heard[0].second && *heard[0].second);
    EXPECT_EQ((*heard[0].second)->sceneObject().name(), "Part");
}

} // namespace
} // namespace dv::game
