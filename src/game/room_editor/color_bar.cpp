/*
 * Shows the colours of the selected thing's palette as a bar of buttons and scrolls it to the
 * chosen one. SetupColorButtons makes one shared ColorBar and follows the palette; each new
 * palette runs Rebuild, which empties the layout, adds an entry for each colour and calls Scroll.
 * The stored choice in storedRx drives both the highlighted button and the place to scroll to. A
 * click passes the colour to RoomEditorColorChoices::Pick together with the selected palettes.
 */
#include "engine/loop/clocks.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/scroll_view.h"
#include "game/room_editor/color_button_data.h"
#include "game/room_editor/color_choices.h"
#include "game/room_editor/room_editor_ui_init.h"
#include "game/room_editor/screen_tweens.h"
#include "kit/lists/dynamic_layout.h"
#include "kit/lists/wrapped_item.h"
#include "kit/scheduling/async.h"

namespace dv::game {

namespace {

using Palette = Handle<TovoAnimationColorsPalette>;
using MaybePalette = Option<Palette>;

/// How long the bar takes to scroll to the chosen colour.
constexpr float SCROLL_DURATION = 0.25f;

// Buttons are reused between palettes: taking one from the pool shows it, giving it back only
// hides it, and it is destroyed when the pool drops it.
kit::ObjectPool<ColorButton> colorsPoolOf(const Handle<ColorButton>& buttonTemplate) {
    return kit::ObjectPool<ColorButton>(
        [buttonTemplate] {
            ColorButton& made = instantiate(*buttonTemplate, {.parent = buttonTemplate->sceneObject().parent()});
            return Handle<ColorButton>(&made);
        },
        [](ColorButton& view) { view.sceneObject().setActive(true); },
        [](ColorButton& view) {
            // A button can come back after its scene object is gone, so the object is tested
            // before it is hidden.
            if (Handle<SceneObject>(&view.sceneObject())) {
                view.sceneObject().setActive(false);
            }
        },
        kit::ObjectPool<ColorButton>::Options{
            .collectionCheck = true, .initialCapacity = 10, .maxSize = 10000, .onDestroy = [](ColorButton& view) {
                view.sceneObject().destroy();
            }});
}

/// What one bar shares between its rebuilds, its buttons and its scrolls.
struct ColorBar {
    // A copy of the arguments, so the callbacks can use them after SetupColorButtons has returned.
    RoomEditorUIInit::ColorButtonsArgs args;
    kit::ObjectPool<ColorButton> colorsPool;
    /// Owns the running scroll, and the wait for the view to be shown before it.
    DisposableTracker scrollTweenTracker;
    /// The choice stored for the selected thing.
    RxVal<Option<AssetPaintDataPtr>> storedRx;
};

using BarPtr = std::shared_ptr<ColorBar>;

/// Moves the view to the chosen colour in a quarter of a second, once the view is shown.
void Scroll(const BarPtr& bar) {
    // Stops the scroll before it, or the wait for one, so that two never move the view at once.
    // This happens even if no new scroll follows.
    bar->scrollTweenTracker.Dispose();
    const Handle<kit::DynamicLayout>& layout = bar->args.colorsLayout;
    const Handle<ScrollView>& view = bar->args.scrollRect;
    if (!layout || !view) {
        return;
    }
    // Read once: the search below looks for the colour that is chosen at this moment.
    const Option<AssetPaintDataPtr> stored = bar->storedRx.value();
    const auto chosen = [stored](const kit::IDynamicLayoutEntry& entry) {
        const auto* colour = entry.valueAs<RoomEditorColorEntryData>();
        return colour && RoomEditorColorChoices::IsChosen(stored, *colour);
    };
    // Rebuild calls this right after adding its entries, so the layout is brought up to date
    // before it is asked where one of them lies.
    layout->UpdateEntries();
    const Axis axis = view->scrollsHorizontally() ? AXIS_X : AXIS_Y;
    const Option<float> target = axis == AXIS_X ? layout->FindNormalizedHorizontalPosition(chosen)
                                                : layout->FindNormalizedVerticalPosition(chosen, true);
    // No entry matches the stored choice, so the view stays where it is.
    if (!target) {
        return;
    }
    const float start = view->normalizedPosition()[axis];
    // Runs once per update and asks to go on by returning true. The copy carries its own elapsed
    // time, and start stays fixed, so the movement is linear. From 0.2 to 0.8, after 0.1 s, v is
    // 0.1 / 0.25 = 0.4 and the position is 0.2 + 0.4 * 0.6 = 0.44.
    const auto tween = [view, axis, start, goal = *target, elapsed = 0.f]() mutable {
        if (!view) {
            return false;
        }
        elapsed += clocks().deltaTime();
        // A long frame cannot overshoot: at 0.3 s v is held at 1, the view lands on the goal and
        // the scroll ends.
        const float v = std::clamp(elapsed / SCROLL_DURATION, 0.f, 1.f);
        view->setNormalizedPosition(axis, std::clamp(start + v * (goal - start), 0.f, 1.f));
        return v < 1;
    };
    const auto isShown = [view] { return view && view->isEnabled() && view->sceneObject().isActiveInHierarchy(); };
    // A horizontal bar that is folded away waits until it is shown again.
    if (axis == AXIS_Y || isShown()) {
        kit::ASync::OnUpdateTracked(tween, bar->scrollTweenTracker);
        return;
    }
    // The wait looks again on each update. Its copy of the tween has not run yet, so the full
    // quarter of a second is still ahead when the view appears.
    kit::ASync::OnUpdateTracked(
        [isShown, tween, tracker = ITracker(bar->scrollTweenTracker)] {
            if (!isShown()) {
                return true;
            }
            // The scroll is put under the same tracker as the wait, so the next call of Scroll
            // stops whichever of the two is running.
            kit::ASync::OnUpdateTracked(tween, tracker);
            return false;
        },
        bar->scrollTweenTracker);
}

void fillButton(const BarPtr& bar, const RoomEditorColorEntryData& entry, ColorButton& view, const ITracker& tracker) {
    auto data = std::make_shared<ColorButtonData>();
    // An entry without a palette becomes a plain white button with no sprite of its own.
    data->color = entry.pal ? entry.pal->GetMainColor(entry.idx) : Color(1, 1, 1, 1);
    data->spriteOverride = entry.pal ? ColorButtonData::TypicalSpriteOverride(*entry.pal, entry.idx) : None;
    // Derived from the stored choice, so the highlight moves to another button without a rebuild.
    data->stateOverride = bar->storedRx.Map([entry](const Option<AssetPaintDataPtr>& stored) {
        return RoomEditorColorChoices::IsChosen(stored, entry) ? Some(kit::UIButton::StateOverride::Alternative)
                                                               : Option<kit::UIButton::StateOverride>();
    });
    // Holds the bar weakly, so a button does not keep it alive, and a click after the bar is gone
    // does nothing.
    data->onClick = [weak = std::weak_ptr(bar), entry] {
        const BarPtr own = weak.lock();
        if (!own || !own->args.bundleCache) {
            return;
        }
        // The thing, the asset and the bundle cache are looked up at the click, not when the
        // button was filled, so the pick applies to what is selected then.
        RoomEditorColorChoices::Pick(entry, own->args.selectedColorableThingRx.value(),
                                     own->args.maybeSelectedAssetInScene.value(), own->args.selectedPalettesRx,
                                     *own->args.bundleCache);
    };
    view.Apply(data, tracker);
}

// Runs for "no palette" too, which empties the bar and folds it away. The tracker belongs to this
// palette alone.
void Rebuild(const BarPtr& bar, const MaybePalette& palette, const ITracker& tracker) {
    const RoomEditorUIInit::ColorButtonsArgs& args = bar->args;
    const Handle<kit::DynamicLayout> layout = args.colorsLayout;
    layout->Clear();
    args.expandedRx.Subscribe(tracker, [bar, hasPalette = palette.isSome()](bool expanded) {
        const RoomEditorUIInit::ColorButtonsArgs& own = bar->args;
        // Being expanded is not enough: with no palette the bar stays folded, whatever expandedRx
        // says.
        const bool shown = expanded && hasPalette;
        if (own.scrollRect) {
            own.scrollRect->setEnabled(shown);
        }
        // A bar that only fades away stays where it was, and while it is not shown the taps there go to what lies
        // behind it, such as the things above the chosen one.
        if (own.expandCollapseColorsTween) {
            if (auto* group = own.expandCollapseColorsTween->sceneObject().component<engine::CanvasGroup>()) {
                group->setTakesTouches(shown);
            }
        }
        RunTween(own.expandCollapseColorsTween, shown ? kit::FlowTweenManagerV2::Action::StopAndResetToEnd
                                                      : kit::FlowTweenManagerV2::Action::StopAndResetToStart);
        if (own.colorsLayout) {
            own.colorsLayout->SetDirty();
        }
    });
    // Another asset may lie elsewhere in the bar's colours, so the view scrolls again. The present
    // asset is left out, because the end of this function scrolls for it.
    args.maybeSelectedAssetInScene.SubscribeWithoutEmit(tracker, [weak = std::weak_ptr(bar)](const auto&) {
        if (const BarPtr own = weak.lock()) {
            Scroll(own);
            if (own->args.colorsLayout) {
                own->args.colorsLayout->SetDirty();
            }
        }
    });
    // The return comes only after the subscriptions, since a bar without a palette must still be
    // folded.
    if (!palette) {
        return;
    }
    const kit::ViewSetup<RoomEditorColorEntryData, ColorButton> setup =
        [weak = std::weak_ptr(bar)](const RoomEditorColorEntryData& entry, ColorButton& view, const ITracker& own) {
            if (const BarPtr bar = weak.lock()) {
                fillButton(bar, entry, view, own);
            }
        };
    for (const RoomEditorColorEntryData& entry : RoomEditorColorChoices::Entries(*palette)) {
        layout->Add(kit::WrappedItem::A(entry, args.colorButtonTemplate, bar->colorsPool, setup));
    }
    // Has to follow the loop: Scroll searches the layout's entries for the chosen colour and would
    // find none before.
    Scroll(bar);
    layout->SetDirty();
}

} // namespace

// The three parts tested here are needed throughout, so without one of them nothing is set up. The
// scroll view may be missing: the bar then shows its colours but does not scroll.
void RoomEditorUIInit::SetupColorButtons(const ColorButtonsArgs& args) {
    if (!args.colorButtonTemplate || !args.colorsLayout || !args.bundleCache) {
        Log::Error("The colour bar needs its button template, its layout and the bundle cache.");
        return;
    }
    // The template only serves to be copied and stays hidden; the pool shows each copy as it is
    // taken.
    args.colorButtonTemplate->sceneObject().setActive(false);
    const SelectedPalettesDict palettes = args.selectedPalettesRx;
    // storedRx follows the selected thing and looks up its choice under the thing's own palette
    // key; with nothing selected it gives none.
    const auto bar = std::make_shared<ColorBar>(ColorBar{
        .args = args,
        .colorsPool = colorsPoolOf(args.colorButtonTemplate),
        .storedRx = args.selectedColorableThingRx.FlatMap([palettes](const Option<SelectableItemDataPtr>& thing) {
            return thing && *thing ? palettes.Get((*thing)->selectedPalettesKey())
                                   : RxValStatic(Option<AssetPaintDataPtr>());
        }),
    });
    args.tracker.Track(bar->scrollTweenTracker);
    // This callback owns the bar, while the palette subscription below holds it only weakly. It
    // keeps the bar alive as long as the tracker holds the callback, and empties the pool at the
    // end.
    args.tracker.Track([bar] { bar->colorsPool.Discard(); });

    const RxVal<MaybePalette> paletteOptRx = args.selectedColorableThingRx.FlatMap(
        [palettes, selected = args.maybeSelectedAssetInScene, onTop = args.showColorPaletteOnTopOfItemOnly,
         cache = args.bundleCache](const Option<SelectableItemDataPtr>& thing) -> RxVal<MaybePalette> {
            if (thing && *thing) {
                // The source is itself a value that can change, so the palette may change while
                // the same thing stays selected. A thing without a source counts as having no
                // palette. The asset in the scene is read only when the thing changes.
                if (auto source =
                        RoomEditorColorChoices::PaletteSource(*thing, onTop, palettes, selected.value(), *cache)) {
                    return *source;
                }
            }
            return RxValStatic(MaybePalette());
        });
    // Each palette gets its own tracker, so the subscriptions that Rebuild made for one palette do
    // not pile up on those of the next.
    paletteOptRx.SubscribeWithSubTracker(args.tracker,
                                         [weak = std::weak_ptr(bar)](const MaybePalette& palette, const ITracker& own) {
                                             if (const BarPtr bar = weak.lock()) {
                                                 Rebuild(bar, palette, own);
                                             }
                                         });
}

} // namespace dv::game
