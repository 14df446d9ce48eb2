/*
 * Turns the emotions of a category into icon objects and binds each to a button. CreateIcons picks
 * the icon class from the category's type; EmotionsMenuButton::Setup draws the icon, follows the
 * state, and on a tap fetches a fresh IconClick that must pass takesTaps. For body and held-thing
 * icons the tap launches a particle through fly and hands its future to afterFlight, which touches
 * the emotion state after the flight, if the menu and the target are still there. Take-off icons
 * act at once. Body icons must be owned by a shared_ptr, because their continuations hold on to
 * the icon itself.
 */
#include "game/emotions_menu/icons.h"

#include <algorithm>

#include "core/types/type_registry.h"
#include "core/values/unmatched_case.h"
#include "engine/loop/application.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "game/character_editor/form_data.h"
#include "game/character_editor/item_groups.h"
#include "game/character_editor/item_id.h"
#include "game/character_editor/previews.h"
#include "game/characters/character.h"
#include "game/clothing/clothing_assets.h"
#include "game/dragging/hand_held_interface.h"
#include "game/emotions/emotions_settings.h"
#include "game/emotions_menu/selection.h"
#include "game/emotions_menu/take_off_clothes.h"
#include "game/objects/init_parameters.h"
#include "game/particles/particles_pool.h"
#include "kit/buttons/ui_button.h"
#include "kit/tweening/flow_tween_manager.h"
#include "services/analytics/analytics.h"

namespace dv::game {
namespace {

using TweenAction = kit::FlowTweenManagerV2::Action;

// Shared by both puffs, the one in front of the character and the one at a held thing.
constexpr float POOF_SECONDS = 1;
/// How far in front of the character the poof shows.
constexpr float POOF_IN_FRONT = 7;

/// The editor's item that a worn thing is, for its picture.
CharacterEditorItemId itemIdOf(const AllSupportedIconGroupsDorDeEquippingClothing& worn) {
    // The item handle does not say which asset type it holds; the group's kind does. Each cast
    // must therefore match its kind.
    switch (worn.group.kind) {
    case TakeOffGroup::Kind::SingleSpineAsset:
        return {worn.item.as<ClothingLibrarySingleSpineAsset>()};
    case TakeOffGroup::Kind::MultiSlotAsset:
        return {worn.item.as<ClothingLibrarySpineMultiSlotAsset>()};
    case TakeOffGroup::Kind::SkinAsset:
        return {worn.item.as<TovoSpineAnimationSkinAssetBase>()};
    }
    throw UnmatchedCase(worn.group.kind);
}

// Kept in the application's local storage. The function is empty until RegisterShowEmotionIcons
// sets it, and an empty one means that nothing is filtered.
struct ShowEmotionIconsRegistration {
    std::function<Option<bool>()> showEmotionIcons;
};

/// A sprite of an icon, unless the animation test scene has its emotion icons switched off.
Handle<Sprite> filteredSprite(const Handle<Sprite>& sprite) {
    // Three cases show the sprite: no function registered, a function that answers None, and one
    // that answers true. An answer of false yields an empty handle, which Setup treats like an
    // emotion without a picture.
    const auto& show = app().local<ShowEmotionIconsRegistration>().showEmotionIcons;
    const Option<bool> shown = show ? show() : None;
    return shown.GetOrElse(true) ? sprite : Handle<Sprite>();
}

// Casts an emotion to the interface its icon class needs, passing an empty handle through instead
// of casting it.
template <class A>
Handle<A> as(const Handle<ITovoSpineCharacterEmotion>& emotion) {
    return emotion ? emotion.as<A>() : Handle<A>();
}

/// The state's character is there, and what the particle flies to.
std::function<bool()> isThere(const EmotionsMenuState& state, std::function<bool()> target = {}) {
    // The returned check is evaluated anew at each call, so it reports whether things are there at
    // landing time, not at the tap. An empty `target` leaves the character as the sole condition;
    // the function is tested first because calling an empty std::function throws.
    return [character = state.character, target = std::move(target)] { return character && (!target || target()); };
}

/// Runs `then` once the particle lands or is cut short, unless the menu or what it flew to went away meanwhile.
void afterFlight(const Future<FlightResult>& flight, const IconClick& click, std::function<bool()> stillThere,
                 std::function<void()> then) {
    // Held weakly, so a pending flight does not prolong the life of the menu's flag.
    const std::weak_ptr<const bool> menu = click.particles ? click.particles->alive() : nullptr;
    flight.nowAndOnComplete(
        [menu, stillThere = std::move(stillThere), then = std::move(then)](const Option<FlightResult>& result) {
            // No result or a lost target ends the matter here. CutShort goes on to the checks
            // below, so an interrupted animation does not swallow the player's tap.
            if (!result || *result == FlightResult::TargetGone) {
                return;
            }
            const std::shared_ptr<const bool> alive = menu.lock();
            // The menu counts as gone either when its flag has been released or when the flag
            // reads false. The target is asked about again here because it may have vanished
            // during the flight.
            if (!alive || !*alive || !stillThere()) {
                return;
            }
            then();
        });
}

// Starts the particle for a tap. For both directions `target` names the character or thing, never
// the button, which travels separately as buttonRt; `towardsCharacter` decides which way the
// picture goes and which landing actions apply.
Future<FlightResult> fly(const IconClick& click, const Option<MovableAbstraction>& target,
                         std::function<bool()> targetIsThere, bool towardsCharacter) {
    if (!click.particles || !click.particleData) {
        // Answers with a finished flight rather than an error. When the particles exist but their
        // data does not, afterFlight still reaches its checks and can apply the emotion without an
        // animation.
        return Future<FlightResult>(FlightResult::CutShort);
    }
    // The spawn parameters below receive a pointer into this data, not a copy, so the data must
    // stay alive for as long as the particle may use its landing actions.
    ParticleData& data = *click.particleData;
    return click.particles->Spawn({.characterTr = target,
                                   .targetIsThere = std::move(targetIsThere),
                                   .buttonRt = click.buttonRt,
                                   .icon = click.icon,
                                   .towardsCharacter = towardsCharacter,
                                   .particleLandingActions = towardsCharacter ? &data.particleLandingActions()
                                                                              : &data.particleLandingInMenuActions()});
}

void poofAt(const Handle<const PostLoadInitCommonArgs>& commonArgs, Vector3 where) {
    // Each link may be absent, and then the puff is skipped: it is decoration, and the emotion
    // change does not depend on it. The playback's result is dropped with forget(), so nobody
    // waits for it to end.
    if (commonArgs && commonArgs->initParameters && commonArgs->initParameters->particlesPool) {
        commonArgs->particlesPool().PlayParticleAt(where, ParticleType::PoofParticle, POOF_SECONDS).forget();
    }
}

void poofInFrontOf(const IconClick& click) {
    // Two checks: the option may be None, and the transform inside it may itself be empty.
    if (click.characterTr && *click.characterTr) {
        // Read after the landing, so the puff appears where the character is by then. Smaller z is
        // nearer to the viewer: a character at z = 2 gets its puff at z = 2 - 7 = -5.
        const Vector3 at = click.characterTr->position3D();
        poofAt(click.commonArgs, {at.x, at.y, at.z - POOF_IN_FRONT});
    }
}

/// The icon data of a body emotion, whose particle flies to the character.
template <class E, class S>
class BodyIconData : public IconData {
public:
    // Takes the category by shared_ptr and stores it, though no method reads it; see `_category`.
    BodyIconData(Handle<E> emotion, S set, CategoryPtr category)
        : emotion(emotion), set(set), _category(std::move(category)) {}

    const Handle<E> emotion;
    const S set;

    Handle<ITovoSpineCharacterEmotion> emotionUntyped() const override { return emotion; }

    // Passes the same check twice: to fly, for use during the flight, and to afterFlight, for a
    // last look before acting. `click` is captured by value because the tap's own context is gone
    // by the time the continuation runs. The emotion is selected first and the puff follows.
    void SetAsActiveEmotion(const IconClick& click) const override {
        const std::function<bool()> there = isThere(click.state);
        afterFlight(fly(click, click.characterTr, there, true), click, there, [self = selfCopy(), click] {
            self->select(click);
            poofInFrontOf(click);
        });
    }

    // Differs from setting in three ways: the picture travels from the character back to the menu,
    // the menu's landing actions apply, and no puff is shown. The emotion keeps playing until the
    // flight is over.
    void ClearEmotion(const IconClick& click) const override {
        const std::function<bool()> there = isThere(click.state);
        afterFlight(fly(click, click.characterTr, there, false), click, there,
                    [self = selfCopy(), click] { self->clear(click); });
    }

    bool Equals(const IconData& other) const override {
        const auto* same = dynamic_cast<const BodyIconData*>(&other);
        // dynamic_cast alone would accept another subclass built on the same template arguments,
        // so typeid also demands the same concrete class. The set takes part too: one emotion
        // offered by two different sets makes two unequal icons.
        return same && typeid(*this) == typeid(other) && SameEmotion(emotion, same->emotion) && set == same->set;
    }

protected:
    // The hooks run from the flight's continuation. They receive the state captured at the tap,
    // not the one at landing.
    virtual void select(const IconClick& click) const = 0;
    virtual void clear(const IconClick& click) const = 0;

private:
    /// The flight's continuation outlives the strip's buttons and their icon data.
    std::shared_ptr<const BodyIconData> selfCopy() const {
        // shared_from_this throws std::bad_weak_ptr unless a shared_ptr already owns the object,
        // hence the creation through make_shared. The static cast is sound because `this` is a
        // BodyIconData.
        return std::static_pointer_cast<const BodyIconData>(shared_from_this());
    }

    // Held purely for its lifetime. Since selfCopy keeps the whole icon, this also keeps the
    // category through a flight, so `emotion` can still be used when the hook runs.
    CategoryPtr _category;
};

// Supplies the two hooks for main emotions; flight, checks and comparison come from the base.
// Neither hook reads `set`, which matters here just for Equals.
class IconDataMainEmotion final
    : public BodyIconData<ITovoSpineCharacterNonHandsEmotionMain, Handle<TovoSpineCharacterNonHandsEmotionMainSet>> {
public:
    using BodyIconData::BodyIconData;

private:
    void select(const IconClick& click) const override { SelectBodyEmotionRegular(click.state, *emotion); }
    void clear(const IconClick& click) const override { SetNonHandRegularEmotionToNone(click.state); }
};

// Carries the resolved snapper data besides the emotion and its set, because both selecting and
// clearing need it. That data is left out of Equals, so two icons differing in it alone count as
// equal.
class IconDataNonHandHeldSnapper final
    : public BodyIconData<ITovoSpineCharacterNonHandsEmotionSnapper, NonHandsState::SnapperSet> {
public:
    IconDataNonHandHeldSnapper(Handle<ITovoSpineCharacterNonHandsEmotionSnapper> emotion, NonHandsState::SnapperSet set,
                               SnapperDataResolved sd, CategoryPtr category)
        : BodyIconData(emotion, set, std::move(category)), sd(std::move(sd)) {}

    const SnapperDataResolved sd;

private:
    void select(const IconClick& click) const override { SelectBodyEmotionSnapper(click.state, *emotion, set, sd); }
    void clear(const IconClick& click) const override { SetNonHandSnapperEmotionToNone(click.state, sd); }
};

// Selecting needs the surface set, while clearing works from the menu state alone.
class IconDataNonHandHeldSurface final
    : public BodyIconData<ITovoSpineCharacterNonHandsEmotionSurface, NonHandsState::SurfaceSet> {
public:
    using BodyIconData::BodyIconData;

private:
    void select(const IconClick& click) const override { SelectBodyEmotionSurface(click.state, *emotion, set); }
    void clear(const IconClick& click) const override { SetNonHandSurfaceEmotionToNone(click.state); }
};

/// A held thing's emotion: its particle flies to the thing, not to the character.
class IconDataHandHeld final : public IconData {
public:
    IconDataHandHeld(Handle<ITovoSpineCharacterHandHeldEmotion> emotion,
                     Handle<ITovoSpineCharacterHandHeldEmotionSet> set, Handle<IHandHeld> source,
                     Handle<CharacterSnapType> handHeldSnapType, CategoryPtr category)
        : emotion(emotion),
          set(set),
          source(source),
          handHeldSnapType(handHeldSnapType),
          _category(std::move(category)) {}

    const Handle<ITovoSpineCharacterHandHeldEmotion> emotion;
    const Handle<ITovoSpineCharacterHandHeldEmotionSet> set;
    // May go away while the icon exists, which is why it is tested before use and is part of the
    // check on landing.
    const Handle<IHandHeld> source;
    const Handle<CharacterSnapType> handHeldSnapType;

    Handle<ITovoSpineCharacterEmotion> emotionUntyped() const override { return emotion; }

    void SetAsActiveEmotion(const IconClick& click) const override {
        // Adds the held thing to the check: a thing that vanishes mid-flight cancels the change
        // even though the character is still there.
        const std::function<bool()> there = isThere(click.state, [source = source] { return bool(source); });
        // Captures copies of what it needs instead of the icon itself. `keep` looks unused but
        // holds the category, and with it the emotion, until the continuation has run; dropping it
        // could leave `emotion` pointing at nothing.
        afterFlight(fly(click, itemTransform(), there, true), click, there,
                    [emotion = emotion, source = source, snapType = handHeldSnapType, click, keep = _category] {
                        // Selecting a held thing's emotion requires the common arguments, so
                        // without them the flight ends with no change and no puff.
                        if (!click.commonArgs) {
                            return;
                        }
                        // The puff comes where the thing is before its emotion runs: a held garment that is put
                        // on is used up by it.
                        InteractableObjectBaseInit& item = source->init();
                        // Takes x and y from the thing and its depth from
                        // FindMinZAfterAllObjectsInsideOfIt, where poofInFrontOf subtracts a fixed
                        // distance instead.
                        const Vector3 puff(item.getTransform().position2D(), item.FindMinZAfterAllObjectsInsideOfIt());
                        SelectHandHeldEmotion(click.state, *emotion, *click.commonArgs, *source, snapType);
                        poofAt(click.commonArgs, puff);
                    });
    }

    // Needs no common arguments, unlike setting, and shows no puff. The snap type is passed along
    // with the source to say which hand emotion to reset.
    void ClearEmotion(const IconClick& click) const override {
        const std::function<bool()> there = isThere(click.state, [source = source] { return bool(source); });
        afterFlight(fly(click, itemTransform(), there, false), click, there,
                    [source = source, snapType = handHeldSnapType, click, keep = _category] {
                        SetHandEmotionToNone(click.state, *source, snapType);
                    });
    }

    /// The held thing's name without what copying it added, for the authoring tools.
    std::string debugIdForEditor() const {
        if (!source) {
            return "???";
        }
        return HeldObjectLabel(source->init().sceneObject().name(), 16);
    }

    bool Equals(const IconData& other) const override {
        const auto* same = dynamic_cast<const IconDataHandHeld*>(&other);
        // Includes the source and the snap type, so the same emotion offered by two held things,
        // or by one thing at two snap types, gives separate icons.
        return same && SameEmotion(emotion, same->emotion) && set == same->set && source == same->source &&
               handHeldSnapType == same->handHeldSnapType;
    }

private:
    // Guards the access to the source: a vanished thing gives None as the flight's target instead
    // of a dereference of an empty handle.
    Option<MovableAbstraction> itemTransform() const { return source ? Some(source->init().getTransform()) : None; }

    CategoryPtr _category;
};

/// Taking a garment off: no flight, and a picture of the garment on the character's own look.
class IconDataTakeOffClothes final : public IconData {
public:
    IconDataTakeOffClothes(Handle<TovoSpineCharacterTakeOffClothingEmotion> emotion,
                           Handle<TovoSpineCharacterTakeOffClothingEmotionSet> set, Handle<IItemsToShow> group,
                           CategoryPtr category)
        : emotion(emotion), set(set), group(group), _category(std::move(category)) {}

    const Handle<TovoSpineCharacterTakeOffClothingEmotion> emotion;
    // Must not be null when a preview is rendered: renderPreview reads its iconSource before any
    // check. CreateIcons meets this by building the handle from a reference.
    const Handle<TovoSpineCharacterTakeOffClothingEmotionSet> set;
    /// The character editor's group of the garment.
    const Handle<IItemsToShow> group;

    Handle<ITovoSpineCharacterEmotion> emotionUntyped() const override { return emotion; }

    // Acts within the tap itself, so no later check of the menu or character is needed. If the
    // emotion, the group or the common arguments are missing, the tap does nothing.
    void SetAsActiveEmotion(const IconClick& click) const override {
        if (emotion && group && click.commonArgs) {
            SelectTakeOffClothesEmotion(click.state, *emotion, *group, *click.commonArgs, click.menuOnScreen);
        }
    }

    // Reached if a tap finds this icon marked as selected. A garment that is off has no emotion to
    // clear, so this just logs.
    void ClearEmotion(const IconClick&) const override { Log::Error("This should not be called"); }

    bool Equals(const IconData& other) const override {
        const auto* same = dynamic_cast<const IconDataTakeOffClothes*>(&other);
        // The group takes no part in the comparison. Sets are compared through SameEmotionSet
        // here, while the other icon classes compare their set handles with ==.
        return same && SameEmotion(emotion, same->emotion) && SameEmotionSet(set, same->set);
    }

    // Replaces the emotion's own sprite with the picture the character editor would use. The
    // preview's kind chooses: a ready icon is returned as a sprite, and either spine rig kind is
    // rendered to a texture. An icon made without a group throws here.
    IconPicture CreateVisual(ITemplatesCache* templatesCache, const ITracker& tracker) const override {
        const Handle<ICharacterEditorFormItemPreview> preview = group ? group->maybeItemPreviewData() : nullptr;
        if (!preview) {
            throw std::logic_error("IconDataTakeOffClothes: the group has no item preview data");
        }
        switch (preview->kind()) {
        case ICharacterEditorFormItemPreview::Case::IconAndLabel:
            Log::Error("IconDataTakeOffClothes: ItemPreviewUsingIconAndLabelData is not supported for TakeOffClothes");
            return {};
        case ICharacterEditorFormItemPreview::Case::Icon:
            // The static_cast relies on kind() telling the true concrete type of the preview.
            return {.sprite = static_cast<const ItemPreviewUsingIconData&>(*preview).icon()};
        case ICharacterEditorFormItemPreview::Case::SpineRigCentered:
        case ICharacterEditorFormItemPreview::Case::SpineRigPanned:
            return {.texture = renderPreview(*preview, templatesCache, tracker)};
        default:
            throw UnmatchedCase(preview->kind());
        }
    }

private:
    // Renders the garment on a model made from the character's form. It gathers the inputs, builds
    // a callback that puts the garment on a model, and hands both to RenderItemPicture. A missing
    // input or model gives an empty texture rather than an exception.
    Handle<engine::Texture> renderPreview(const ICharacterEditorFormItemPreview& preview,
                                          ITemplatesCache* templatesCache, const ITracker& tracker) const {
        const auto& source = set->iconSource;
        // The locked pointer keeps the maker alive for the rest of this call.
        const std::shared_ptr<SpineCharacterScreenshotMaker> maker = source.screenshotMaker.lock();
        if (!maker || !source.form || !source.saveData || !templatesCache || !emotion) {
            return {};
        }
        const Handle<SpineCharacter> model = maker->PreviewModel(*source.form);
        if (!model) {
            return {};
        }
        const EquipState equipState = emotion->equipState;
        // Looks up the colour index the garment is worn with, so the picture matches what the
        // character has on. If the palette is not recorded, the error is logged and a random index
        // stands in, so a picture still appears but its colours may differ.
        const auto paletteOf = [equipState](const Handle<TovoAnimationColorsPalette>& palette) {
            if (const auto* chosen = equipState.thisSlotColorPalettes.find(palette)) {
                return *chosen;
            }
            Log::Error(format("IconDataTakeOffClothes: No palette index found for {} in {}. This should not happen!",
                              ToString(palette), ToString(equipState.thisSlotColorPalettes)));
            return TovoAnimationColorsPaletteIndex::random();
        };
        // This and the skin variant below adapt the same lookup to two callback signatures. The
        // asset argument is ignored because the palette alone is the key.
        const GetClothingPaletteIdx clothingPalette = [paletteOf](const Handle<ClothingLibraryAssetSpineBase>&,
                                                                  const Handle<TovoAnimationColorsPalette>& palette) {
            return paletteOf(palette);
        };
        const GetSkinPaletteIdx skinPalette = [paletteOf](const Handle<TovoSpineAnimationSkinAssetBase>&,
                                                          const Handle<TovoAnimationColorsPalette>& palette) {
            return paletteOf(palette);
        };
        const AllSupportedIconGroupsDorDeEquippingClothing item = emotion->item;
        const Handle<IItemsToShow> itemGroup = group;
        const Handle<ClothingSupport> cs = emotion->cs;
        ITemplatesCache& cache = *templatesCache;
        // The item, group and palette lookups are captured by value, but the cache by reference,
        // so the callback must not be called after the cache is gone.
        const std::function<void(SpineCharacter&)> apply = [item, itemGroup, cs, clothingPalette, skinPalette,
                                                            &cache](SpineCharacter& f) {
            if (!itemGroup) {
                return;
            }
            // The kind decides both casts in each branch, the group's and the item's, so the group
            // given to the constructor must belong to the same kind as the emotion's item. The
            // clothing support is needed for single spine assets alone.
            switch (item.group.kind) {
            case TakeOffGroup::Kind::SingleSpineAsset:
                static_cast<const IItemsToShow::ClothingGroup&>(*itemGroup)
                    .ApplyThisItemProperties(f, item.item.as<ClothingLibrarySingleSpineAsset>(), cs.get(),
                                             clothingPalette, cache);
                return;
            case TakeOffGroup::Kind::MultiSlotAsset:
                static_cast<const IItemsToShow::ClothingMultiSlotGroup&>(*itemGroup)
                    .ApplyThisItemProperties(f, item.item.as<ClothingLibrarySpineMultiSlotAsset>(), clothingPalette,
                                             cache);
                return;
            case TakeOffGroup::Kind::SkinAsset:
                static_cast<const IItemsToShow::SkinPartsGroup&>(*itemGroup)
                    .ApplyThisItemProperties(f, item.item.as<TovoSpineAnimationSkinAssetBase>(), skinPalette, f, cache);
                return;
            }
            throw UnmatchedCase(item.group.kind);
        };
        return RenderItemPicture(*maker, *model, preview, *source.saveData, apply, itemIdOf(item), false, cache, "",
                                 tracker);
    }

    CategoryPtr _category;
};

// Going through make_shared is required, not a convenience: it sets up the ownership that selfCopy
// relies on.
template <class Kind, class... Args>
IconDataPtr makeBodyIcon(Args&&... args) {
    return std::make_shared<Kind>(std::forward<Args>(args)...);
}

} // namespace

std::string IconData::debugText() const {
    const Handle<ITovoSpineCharacterEmotion> emotion = emotionUntyped();
    if (!emotion) {
        return "???";
    }
    std::string text = emotion->name();
    std::ranges::replace(text, '_', ' ');
    if (emotion->hideInProduction()) {
        text += " [hidden]";
    }
    return text;
}

// The default needs neither the cache nor the tracker, since it renders nothing. With no emotion
// the sprite is empty, and Setup then falls back to the default icon.
IconPicture IconData::CreateVisual(ITemplatesCache*, const ITracker&) const {
    const Handle<ITovoSpineCharacterEmotion> emotion = emotionUntyped();
    return {.sprite = emotion ? emotion->icon() : Handle<Sprite>()};
}

// Tries the category types in turn and makes one icon per emotion, so icon i belongs to emotion i.
// A null category gives an empty list. Each icon gets the shared pointer itself, as the raw
// pointers from the casts own nothing.
std::vector<IconDataPtr> CreateIcons(const CategoryPtr& category) {
    std::vector<IconDataPtr> icons;
    if (!category) {
        return icons;
    }
    const auto& emotions = category->iEmotionsInSerializedOrder();
    icons.reserve(emotions.size());
    if (const auto* main = dynamic_cast<const EmotionsCategoryMainEmotions*>(category.get())) {
        for (const auto& emotion : emotions) {
            icons.push_back(makeBodyIcon<IconDataMainEmotion>(as<ITovoSpineCharacterNonHandsEmotionMain>(emotion),
                                                              main->set, category));
        }
    } else if (const auto* held = dynamic_cast<const EmotionsCategoryHandheld*>(category.get())) {
        for (const auto& emotion : emotions) {
            icons.push_back(std::make_shared<IconDataHandHeld>(as<ITovoSpineCharacterHandHeldEmotion>(emotion),
                                                               held->set, held->item, held->snapType, category));
        }
    } else if (const auto* snapper = dynamic_cast<const EmotionsCategorySnapper*>(category.get())) {
        for (const auto& emotion : emotions) {
            icons.push_back(makeBodyIcon<IconDataNonHandHeldSnapper>(
                as<ITovoSpineCharacterNonHandsEmotionSnapper>(emotion), snapper->set, snapper->sd, category));
        }
    } else if (const auto* surface = dynamic_cast<const EmotionsCategorySurface*>(category.get())) {
        for (const auto& emotion : emotions) {
            icons.push_back(makeBodyIcon<IconDataNonHandHeldSurface>(
                as<ITovoSpineCharacterNonHandsEmotionSurface>(emotion), surface->set, category));
        }
    } else if (const auto* takeOff = dynamic_cast<const EmotionsCategoryTakeOffClothes*>(category.get())) {
        // Uses an index because the groups run parallel to the emotions. With three emotions and
        // two groups, i = 2 fails the bounds test and the third icon gets an empty group instead
        // of a read past the end.
        for (std::size_t i = 0; i < emotions.size(); ++i) {
            icons.push_back(std::make_shared<IconDataTakeOffClothes>(
                as<TovoSpineCharacterTakeOffClothingEmotion>(emotions[i]), Handle(*takeOff->set),
                i < takeOff->groups.size() ? takeOff->groups[i] : Handle<IItemsToShow>(), category));
        }
    } else {
        // A new category type needs its own branch above, or building its icons ends here.
        throw std::logic_error("Unknown emotions category: " + category->debugIdForEditor());
    }
    return icons;
}

// Setup dereferences the four notNull fields without checking. The other three may be left empty:
// the tweens are tested before use, and an empty default icon is passed on as it is.
void EmotionsMenuButton::describe(TypeBuilder<EmotionsMenuButton>& type) {
    type.base<Component>();
    type.field("_button", &EmotionsMenuButton::_button).notNull();
    type.field("_testText", &EmotionsMenuButton::_testText).notNull();
    type.field("_icon", &EmotionsMenuButton::_icon).notNull();
    type.field("_icon2", &EmotionsMenuButton::_icon2).notNull();
    type.field("_defaultIcon", &EmotionsMenuButton::_defaultIcon);
    type.field("_selectTween", &EmotionsMenuButton::_selectTween);
    type.field("_appearTween", &EmotionsMenuButton::_appearTween);
}

// Draws the picture once, then makes three subscriptions: the strip's appearing, the emotion's
// selection, and taps. They are all bound to `tracker`, and the tap handler captures `this`, so
// `tracker` must end before the button is destroyed.
void EmotionsMenuButton::Setup(const IconDataPtr& iconData, const RxVal<IconsState>& iconsState,
                               const RxVal<EmotionsMenuState>& stateRx, std::function<IconClick()> clickContext,
                               ITemplatesCache* templatesCache, const ITracker& tracker) {
    const Handle<ITovoSpineCharacterEmotion> emotion = iconData->emotionUntyped();
    IconPicture visual = iconData->CreateVisual(templatesCache, tracker);
    // The test scene's switch applies to sprites; a rendered texture bypasses it.
    if (!visual.isTexture()) {
        visual.sprite = filteredSprite(visual.sprite);
    }
    // Exactly one of the two images is active, depending on the kind of picture.
    _icon->sceneObject().setActive(!visual.isTexture());
    _icon2->sceneObject().setActive(visual.isTexture());
    if (visual.isTexture()) {
        _icon2->setTexture(visual.texture);
        _testText->setText("");
    } else {
        // Without a sprite the default icon and the emotion's name appear together, so the icon
        // can still be told apart from others.
        _icon->setSprite(visual.sprite ? visual.sprite : _defaultIcon);
        _testText->setText(visual.sprite ? std::string() : iconData->debugText());
    }
    // What the particle will carry. It repeats the fallback to the default icon, so the flying
    // picture matches the one on the button.
    const IconPicture picture =
        visual.isTexture() ? visual : IconPicture{.sprite = visual.sprite ? visual.sprite : _defaultIcon};

    const Handle<kit::FlowTweenManagerV2> appear = _appearTween;
    iconsState.Subscribe(tracker, [appear](IconsState state) {
        if (!appear) {
            return;
        }
        // The two settled states jump to an end of the animation, while the two moving ones resume
        // from its current point. A strip closed halfway through appearing thus folds back from
        // there.
        switch (state) {
        case IconsState::Hidden:
            appear->Run(TweenAction::StopAndResetToStart);
            return;
        case IconsState::Hiding:
            appear->Run(TweenAction::ResumeBackwards);
            return;
        case IconsState::Showing:
            appear->Run(TweenAction::ResumeForwards);
            return;
        case IconsState::Shown:
            appear->Run(TweenAction::StopAndResetToEnd);
            return;
        }
        throw std::logic_error("Unknown icons state");
    });

    // Links the selection subscription, which writes it, to the tap handler, which reads it. It is
    // shared because both callbacks outlive this call, and it is false until a selection value
    // arrives.
    const auto selected = std::make_shared<bool>(false);
    const Handle<kit::FlowTweenManagerV2> select = _selectTween;
    stateRx.SubscribeWithSubTracker(
        tracker, [emotion, selected, select](const EmotionsMenuState& state, const ITracker& stateTracker) {
            // Bound to the tracker of this one state rather than to the outer one, so the watch on
            // an earlier state ends when a new state comes and cannot overwrite the flag.
            IsEmotionSelected(state, emotion).Subscribe(stateTracker, [selected, select](bool isSelected) {
                *selected = isSelected;
                // The flag is already set by now, so tapping works even on a button without a
                // selection tween.
                if (select) {
                    select->Run(isSelected ? TweenAction::PlayForwards : TweenAction::PlayBackwards);
                }
            });
        });

    _button->onClick().Subscribe(tracker, [this, iconData, clickContext, picture, selected, iconsState] {
        // Fetched at the tap, not during Setup, so the checks and the action work with the current
        // state and not the one the button was built in.
        IconClick context = clickContext();
        if (!takesTaps(*iconData, context.state, iconsState.value())) {
            return;
        }
        // The button adds what it alone knows, its own rectangle and picture, after the tap has
        // been accepted.
        context.buttonRt = Handle(sceneObject().requireComponent<engine::UiRect>());
        context.icon = picture;
        click(*iconData, context, *selected);
    });
}

bool EmotionsMenuButton::takesTaps(const IconData& iconData, const EmotionsMenuState& state, IconsState iconsState) {
    // An icon still shows for a moment while the strip folds, or while it gives way to another group's icons: what it
    // stood for may be gone by then (the character fell asleep, or the menu serves nobody), so it takes no taps.
    if (iconsState == IconsState::Hiding || iconsState == IconsState::Hidden ||
        state.kind != EmotionsMenuState::Kind::Expanded || !state.character || !state.selectedCategory) {
        return false;
    }
    const Handle<ITovoSpineCharacterEmotion> emotion = iconData.emotionUntyped();
    // Searches the category selected now, not the one the icon came from. After a switch to
    // another category, an old icon passes just when the new one offers the same emotion.
    return std::ranges::any_of(state.selectedCategory->iEmotionsInSerializedOrder(),
                               [&](const auto& offered) { return SameEmotion(offered, emotion); });
}

void EmotionsMenuButton::click(const IconData& iconData, const IconClick& context, bool selected) {
    // Logged after takesTaps, so refused taps are not counted. Setting and clearing send the same
    // event and text.
    services::Analytics::instance().LogEvent("EM_icon_click", {{"type", iconData.debugText()}});
    if (selected) {
        iconData.ClearEmotion(context);
    } else {
        iconData.SetAsActiveEmotion(context);
    }
}

// Replaces any earlier function, and an empty one brings back the default of showing icons. The
// function is asked when a button is set up, so a changed answer does not alter icons already
// drawn.
void RegisterShowEmotionIcons(std::function<Option<bool>()> showEmotionIcons) {
    app().local<ShowEmotionIconsRegistration>().showEmotionIcons = std::move(showEmotionIcons);
}

} // namespace dv::game
