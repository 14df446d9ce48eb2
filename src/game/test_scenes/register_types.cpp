/*
 * Makes the test scene's types known by name, then installs four hooks through which the rest of
 * the game asks for the scene's settings. Each hook looks up the state when it is called, so
 * registering needs no scene to exist yet.
 */
#include "core/types/type_registry.h"
#include "game/emotions_menu/categories.h"
#include "game/emotions_menu/icons.h"
#include "game/poses/character_runtime.h"
#include "game/surfaces/surface.h"
#include "game/test_scenes/animation_testing.h"
#include "game/test_scenes/animation_testing_ui.h"
#include "game/test_scenes/vfx_loader.h"

namespace dv::game {

void registerTestSceneTypes(TypeRegistry& types) {
    types.add<AnimationGroupTabButton>("AnimationGroupTabButton");
    types.add<AnimationGroupUI>("AnimationGroupUI");
    types.add<AnimationTesting>("AnimationTesting");
    types.add<AnimationTestingUI>("AnimationTestingUI");
    types.add<AnimationSnappingZone>("AnimationSnappingZone");
    types.add<AnimationSnappingSurface>("AnimationSnappingSurface");
    types.add<AnimationSnappingSurface::ITovoSpineCharacterNonHandsEmotionImpl>(
        "AnimationSnappingSurface.ITovoSpineCharacterNonHandsEmotionImpl");
    types.add<ClothingTestingUI>("ClothingTestingUI");
    types.add<VFXContainerSO>("VFXContainerSO");
    types.add<VFXCategorySO>("VFXCategorySO");
    types.add<VFXLoader>("VFXLoader");
    types.add<RobotMusicBar>("RobotMusicBar");

    // A surface whose holder object has no AnimationSnappingSurface gives null, which means it has
    // no emotion set of its own.
    RegisterSurfaceEmotionSetOverride(
        [](const Surface& surface) -> Handle<ITovoSpineCharacterNonHandsEmotionSurfaceSet> {
            auto* own = surface.owner().holder().sceneObject().component<AnimationSnappingSurface>();
            return own ? Handle<ITovoSpineCharacterNonHandsEmotionSurfaceSet>(own) : nullptr;
        });
    // The scene check comes first, so outside the test scene the answer is false whatever the
    // switch says.
    RegisterShowHiddenEmotions(
        [] { return AnimationTesting::isInTestScene() && AnimationTesting::showHiddenAnimations().value(); });
    // None means that the test scene has no say, while false means that its switch is off.
    RegisterShowEmotionIcons([]() -> Option<bool> {
        if (!AnimationTesting::isInTestScene()) {
            return None;
        }
        return AnimationTesting::showEmotionIcons().value();
    });
    // Hands out the reactive value itself, so the caller can follow later changes.
    RegisterCharacterDebugTextSwitch([]() -> Option<RxVal<bool>> {
        if (!AnimationTesting::isInTestScene()) {
            return None;
        }
        return RxVal<bool>(AnimationTesting::showAnimStateAboveCharacter().rx());
    });
}

} // namespace dv::game
