/*
 * Taps on labels with link tags and checks where the click ends up: at a gate for web addresses,
 * or at subscribers for plain link ids. The gate test sends its taps through the simulated player,
 * while the handler test calls the click method directly with a made-up event.
 */
#include "engine/input/device.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "kit/links/rich_text_links.h"
#include "support/kit/kit_test.h"

namespace dv::kit {
namespace {

using test::partOf;
using testing::ElementsAre;
using testing::IsEmpty;

using Links = test::KitUiTest;

TEST_F(Links, OnlyATapOnALinkAsksTheGateAndNothingOpensWithoutOne) {
    std::vector<std::string> opened;
    // Stands in for the device's browser and records any address that gets as far as being opened.
    device().setLinkOpener([&](const std::string& address) {
        opened.push_back(address);
        return true;
    });
    makeOnCanvas(R"({"UiRect": {"size": 200}, "Label": "<link=\"https://example.org/a\">Help</link>",
                     "RichTextOpenWebLinks": "."})");
    // Beside the link, then on it.
    player.tap(Vector2(5, 5));
    player.tap(Vector2(100, 100));
    // Two taps but one message, as the tap beside the link stays silent.
    EXPECT_EQ(log.take("RichTextOpenWebLinks: There is no parental gate, so `https://example.org/a` stays closed."), 1);

    std::vector<std::string> asked;
    setLinkGate([&](const std::string& address) { asked.push_back(address); });
    player.tap(Vector2(5, 5));
    player.tap(Vector2(100, 100));
    EXPECT_THAT(asked, ElementsAre("https://example.org/a"));
    EXPECT_THAT(opened, IsEmpty()) << "Only the gate may open it.";
    // The gate holds a reference to the local list above, so it has to be removed before that list
    // goes out of scope.
    setLinkGate(nullptr);
}

TEST_F(Links, AHandlerChoosesAnotherCameraWhenItsOwnIsGone) {
    // At a scale of 0.01 the 200 unit canvas is 2 world units wide, so a screen point has to go
    // through a camera to find the text.
    SceneObject& sign = test::makeObject(R"({
        "Canvas": {"mode": "World"}, "UiRect": {"size": 200}, "position": [1, 1], "scale": 0.01,
        "children": {"Text": {"UiRect": {"size": 200}, "Label": "<link=\"more\">More</link>", "RichTextLinkHandler": {}}}})");
    sign.transform().setPosition({1, 1, 0});
    auto& handler = partOf<RichTextLinkHandler>(sign, "Text");
    std::vector<std::string> heard;
    const auto subscription = handler.onLinkClicked().Subscribe([&](const std::string& id) { heard.push_back(id); });
    PointerEvent tap;
    tap.position = {100, 100};
    handler.onPointerClick(tap);

    const Vector3 place = camera->transform().position();
    camera->sceneObject().destroyNow();
    camera = spawn<Camera>();
    // The new camera stands where the old one stood, so the same screen point falls on the same
    // link. A handler that kept using the destroyed camera would miss the second click.
    camera->transform().setPosition(place);
    handler.onPointerClick(tap);
    EXPECT_THAT(heard, ElementsAre("more", "more"));
}

} // namespace
} // namespace dv::kit
