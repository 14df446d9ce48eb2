#pragma once

// The icons of the menu's strip, one per offered emotion. A tapped icon flies its picture to the character's face, or
// to the held thing, and the emotion plays when it lands; tapping the icon of the emotion that plays flies it back and
// clears it. Taking a garment off needs no flight.

#include "engine/scene/component.h"
#include "game/emotions_menu/menu_state.h"
#include "game/emotions_menu/particle_data.h"
#include "game/emotions_menu/visual_state.h"

namespace dv::engine {
class Label;
class RawImage;
class UiImage;
class UiRect;
} // namespace dv::engine

namespace dv::kit {
class FlowTweenManagerV2;
class UIButton;
} // namespace dv::kit

namespace dv::game {

class TovoSpineCharacterTakeOffClothingEmotion;
class TovoSpineCharacterTakeOffClothingEmotionSet;

/// What a tap on an icon acts with.
struct IconClick {
    /// The logical state at the tap: only an expanded one acts.
    EmotionsMenuState state;
    Handle<const PostLoadInitCommonArgs> commonArgs;
    EmotionsMenuParticles* particles = nullptr;
    ParticleData* particleData = nullptr;
    Handle<engine::UiRect> buttonRt;
    IconPicture icon;
    /// The character's face, or its root when it has no emotions settings; none outside the expanded state.
    Option<MovableAbstraction> characterTr;
    /// Where the menu's strip, with its main button, stands on the screen, in pixels.
    Option<Rect> menuOnScreen;
};

/// One icon: an emotion and what it belongs to. Equal icons keep their buttons when the strip is rebuilt.
class IconData : public std::enable_shared_from_this<IconData> {
public:
    virtual ~IconData() = default;

    virtual Handle<ITovoSpineCharacterEmotion> emotionUntyped() const = 0;
    virtual void SetAsActiveEmotion(const IconClick& click) const = 0;
    /// The name with blanks for underscores, and " [hidden]" for an emotion hidden in production.
    std::string debugText() const;
    virtual void ClearEmotion(const IconClick& click) const = 0;
    virtual bool Equals(const IconData& other) const = 0;
    /// The picture; a rendered one lives until `tracker` ends.
    virtual IconPicture CreateVisual(ITemplatesCache* templatesCache, const ITracker& tracker) const;
};

using IconDataPtr = std::shared_ptr<const IconData>;

/// The icons of a category's offered emotions, in order. Each keeps the category alive, and with it the emotions that
/// the category made.
std::vector<IconDataPtr> CreateIcons(const CategoryPtr& category);

/// One icon button of the strip.
class EmotionsMenuButton final : public Component {
public:
    static void describe(TypeBuilder<EmotionsMenuButton>& type);

    /// Shows the icon and follows the strip's appearing and the emotion's selection until `tracker` ends.
    void Setup(const IconDataPtr& iconData, const RxVal<IconsState>& iconsState,
               const RxVal<EmotionsMenuState>& stateRx, std::function<IconClick()> clickContext,
               ITemplatesCache* templatesCache, const ITracker& tracker);

    const Handle<kit::UIButton>& button() const { return _button; }
    const Handle<engine::Label>& testText() const { return _testText; }
    const Handle<engine::UiImage>& icon() const { return _icon; }
    const Handle<engine::RawImage>& icon2() const { return _icon2; }
    const Handle<Sprite>& defaultIcon() const { return _defaultIcon; }

    /// Whether a tap on the icon acts: only while it shows and the open strip still offers its emotion.
    static bool takesTaps(const IconData& iconData, const EmotionsMenuState& state, IconsState iconsState);

private:
    void click(const IconData& iconData, const IconClick& context, bool selected);

    Handle<kit::UIButton> _button;
    Handle<engine::Label> _testText;
    Handle<engine::UiImage> _icon;
    Handle<engine::RawImage> _icon2;
    Handle<Sprite> _defaultIcon;
    Handle<kit::FlowTweenManagerV2> _selectTween;
    Handle<kit::FlowTweenManagerV2> _appearTween;
};

/// Whether the animation test scene shows emotion icons; outside it they always show. The scene registers it.
void RegisterShowEmotionIcons(std::function<Option<bool>()> showEmotionIcons);

} // namespace dv::game
