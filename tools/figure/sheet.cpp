/*
 * Turns command-line options into a `FigureSheet` and draws it as one picture. `fromOptions` fills
 * a list of strips, and `draw` hands them to a `Stage`, which makes a separate figure for each
 * frame, dresses it and runs it up to its moment in time. Only when all the figures are posed does
 * `draw` measure them, since they share one cell size. It then lays them out in a grid, fits the
 * screen and the camera to that grid, and captures it. An application must be running, as assets,
 * screen and renderer come from it.
 */
#include "sheet.h"

#include "core/math/random.h"
#include "engine/assets/instantiate.h"
#include "engine/loop/clocks.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/transform.h"
#include "engine/skeleton/skeleton_player.h"
#include "game/figures/figure_runtime.h"
#include "game/figures/layered_controller.h"
#include "game/figures/skin_templates.h"
#include "kit/scheduling/async.h"
#include "services/bundles/bundle_cache.h"

#include <charconv>

namespace dv::game {
namespace {

constexpr float MARGIN = 0.15f;
constexpr int MOST_COLUMNS = 8;
// The time that a strip's frames are spread over when neither `--seconds` nor an animation gives
// one.
constexpr float CONTROLLER_SECONDS = 2;
constexpr Color PAPER = Color::fromHex(0xfff1d6);
constexpr std::string_view JOINT =
    R"(<svg width="8" height="8"><circle cx="4" cy="4" r="3" fill="#ff00c0" stroke="#ffffff"/></svg>)";

template <class T>
T positive(const std::string& text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so `12px` fails as `0` and `-3` do. Written as `!(value >
    // 0)`, the test also turns away a NaN.
    if (error != std::errc() || end != text.data() + text.size() || !(value > 0)) {
        throw std::invalid_argument(format("`{}` is not a positive number.", text));
    }
    return value;
}

template <class T>
Handle<T> require(const std::string& address) {
    return OptionA(assets().load<T>(address))
        .GetOrThrow(format("There is no {} at `{}`.", shortTypeName(typeid(T)), address));
}

/// Builds the frames of a sheet, each a figure of its own.
class Stage {
public:
    struct Frame {
        Handle<SceneObject> object;
        Owned<TovoSpineAnimationInit> figure;
    };

    std::vector<Frame> frames;

    void addStrip(const SceneObject& original, const FigureStrip& strip) {
        // Whatever is left to chance is the same in all the frames of a strip.
        const int seed = static_cast<int>(frames.size());
        for (int i = 0; i < strip.frames; ++i) {
            // Seeding again for every frame repeats the same random choices. The seed is the
            // number of frames before the strip, so a strip that follows one of 4 frames uses 4
            // throughout.
            RandomSeed(seed);
            TovoSpineAnimationInit& figure = addFigure(original, strip);
            dress(figure, strip);
            // Four frames get the progress 0, 0.25, 0.5 and 0.75. The end is left out because a
            // looping animation would show its start again there.
            pose(figure, strip, static_cast<float>(i) / static_cast<float>(strip.frames));
        }
    }

private:
    TovoSpineAnimationInit& addFigure(const SceneObject& original, const FigureStrip& strip) {
        SceneObject& object = instantiate(original);
        auto* animation = object.componentInChildren<TovoSpineAnimation>();
        if (!animation) {
            throw std::invalid_argument("The template has no TovoSpineAnimation.");
        }
        // Other controllers need a whole character in a location.
        const auto own = assets().load<TovoSpineAnimationController>(animation->animationController().addressStr());
        // The template's own controller runs only when the strip names no animations. Otherwise a
        // default-constructed one takes its place, so that the template's does not compete with
        // the tracks that `pose` plays.
        const TovoSpineAnimationInit::Args args{.materialsCache = _materials,
                                                .tracker = _tracker,
                                                .templatesCache = NoOpTemplatesCache::instance(),
                                                .maybeControllerOverride =
                                                    own && strip.animations.empty() ? own : _noController.handle()};
        // The reference is to the figure that the frame owns, not to the frame, so it stays good
        // when `frames` grows.
        return *frames.emplace_back(Frame{object, makeOwned<TovoSpineAnimationInit>(*animation, args)}).figure;
    }

    // A colour named in the options wins over chance. A palette without entries gets no choice
    // unless it is named.
    static PaletteChoices choose(const TovoSpineAnimationSkinAssetBase& skin, bool shared, const FigureStrip& strip) {
        TovoSpineAnimationSkinAssetBase::Palettes palettes;
        skin.appendPalettes(palettes, shared, NoOpTemplatesCache::instance());
        PaletteChoices choices;
        for (const Handle<TovoAnimationColorsPalette>& palette : palettes) {
            const auto named = strip.colors.find(palette->address());
            if (named != strip.colors.end()) {
                choices.set(palette, TovoAnimationColorsPaletteIndex(named->second));
            } else if (palette->entriesCount() > 0) {
                choices.insert(palette, palette->randomEntryOrDefaultIdx());
            }
        }
        return choices;
    }

    // Later steps override earlier ones: the default skins' shared palettes, then the named skins,
    // then the named colours, and after those the variables.
    void dress(TovoSpineAnimationInit& figure, const FigureStrip& strip) {
        const auto share = [&](const TovoSpineAnimationSkinAssetBase& skin) {
            for (const auto& [palette, index] : choose(skin, true, strip)) {
                figure.SetSharedColorPalette(palette, index);
            }
        };
        for (const auto& skin : figure.backing().skinsToApplyByDefault()) {
            share(*skin);
        }
        for (const std::string& address : strip.skins) {
            const auto skin = require<TovoSpineAnimationSkinAsset>(address);
            share(*skin);
            figure.SetSkin(skin->group(), skin, choose(*skin, false, strip));
        }
        // The named colours are set once more by themselves, so that they also reach palettes that
        // none of these skins lists, and so that an unknown address throws.
        for (const auto& [address, entry] : strip.colors) {
            figure.SetSharedColorPalette(require<TovoAnimationColorsPalette>(address),
                                         TovoAnimationColorsPaletteIndex(entry));
        }

        for (const auto& [type, cases] : figure.backing().enumVariables()) {
            figure.SetEnumToDefault(type);
        }
        for (const std::string& address : strip.variables) {
            // An address is tried as an enum case first and then as a bool, which can only be
            // switched on here. If it is neither, `require` throws.
            const auto enumCase = assets().load<TovoSpineEnumCaseAsset>(address);
            enumCase ? figure.SetEnum(enumCase) : figure.SetBool(require<TovoSpineBoolAsset>(address), true);
        }
    }

    void pose(TovoSpineAnimationInit& figure, const FigureStrip& strip, float progress) {
        SkeletonPlayer& player = figure.skeletonAnimation();
        Option<float> seconds = strip.seconds;
        for (int track = 0; track < std::ssize(strip.animations); ++track) {
            const RigAnimation* animation = player.rig()->findAnimation(strip.animations[track]);
            if (!animation) {
                throw std::invalid_argument(format("The rig has no animation `{}`.", strip.animations[track]));
            }
            player.mixer().play(track, *animation, true);
            // A value that is already there is kept: `--seconds` comes first, then the length of
            // the first animation. With animations of 1.2 and 3 seconds the strip covers 1.2.
            seconds = seconds | Some(animation->duration);
        }
        for (const std::string& trigger : strip.triggers) {
            figure.onTrigger().Push(TovoAnimationTrigger(trigger));
        }

        // A lone frame shows the end of the time that was asked for.
        float left = strip.frames == 1 ? strip.seconds.GetOrElse(0) : seconds.GetOrElse(CONTROLLER_SECONDS) * progress;
        // The body runs at least once, so that a frame at time 0 still has its controller updated
        // and its player advanced by nothing. Time goes in steps of one game frame, with a shorter
        // last step that lands on the exact moment.
        do {
            const float step = std::min(left, 1.f / Clocks::FRAMES_PER_SECOND);
            figure.UpdateAnimationsController(false);
            player.advance(step);
            left -= step;
        } while (left > 0);
        figure.UpdateSkins(true, _tracker);
        // `draw` measures the mesh, so it has to match the final pose and skins.
        player.rebuildMesh();
    }

    // Must stay above `_materials`, which is built from it: members are initialised in the order
    // of their declaration.
    ITracker _tracker = ASync::applicationTracker();
    Owned<SpineMaterialsCache> _materials = makeOwned<SpineMaterialsCache>(_tracker);
    Owned<TovoSpineAnimationController> _noController = makeOwned<TovoSpineAnimationController>();
};

void markBones(SkeletonPlayer& player, Sprite& joint) {
    for (const BoneFrame& bone : player.skeleton().frames()) {
        SceneObject& mark = player.component().sceneObject().createChild("Joint");
        // The marks are children of the player's object, so they move along when `draw` places the
        // figure. The negative z brings them nearer to the camera, which stands at -100.
        mark.transform().setLocalPosition(Vector3(bone.origin, -5));
        mark.addComponent<SpriteRenderer>().setSprite(joint);
    }
}

} // namespace

FigureSheet FigureSheet::fromOptions(std::string figure, std::span<const std::string> options) {
    FigureSheet sheet{std::move(figure)};
    for (auto option = options.begin(); option != options.end(); ++option) {
        const std::string& name = *option;
        // Moves the loop's own iterator on, so the value is not read as an option next. `name` is
        // bound to the element before it and still names the option in the message.
        const auto value = [&]() -> const std::string& {
            if (++option == options.end()) {
                throw std::invalid_argument(format("{} needs a value.", name));
            }
            return *option;
        };
        // Options for a strip go to the latest one, so their place relative to `--next` matters.
        // This needs a new sheet to hold a strip already, and is fetched afresh each time because
        // `--next` appends another.
        FigureStrip& strip = sheet.strips.back();
        if (name == "--skin") {
            strip.skins.push_back(value());
        } else if (name == "--color") {
            const std::string& choice = value();
            const std::size_t sign = choice.find('=');
            if (sign == choice.npos) {
                throw std::invalid_argument("--color needs PALETTE=ENTRY.");
            }
            // The split is at the first `=`, so `a=b=c` gives the palette `a` the entry `b=c`.
            // Naming a palette twice keeps the last entry.
            strip.colors[choice.substr(0, sign)] = choice.substr(sign + 1);
        } else if (name == "--set") {
            strip.variables.push_back(value());
        } else if (name == "--trigger") {
            strip.triggers.push_back(value());
        } else if (name == "--play") {
            strip.animations.push_back(value());
        } else if (name == "--frames") {
            strip.frames = positive<int>(value());
        } else if (name == "--seconds") {
            strip.seconds = positive<float>(value());
        } else if (name == "--next") {
            sheet.strips.emplace_back();
        } else if (name == "--zoom") {
            sheet.zoom = positive<float>(value());
        } else if (name == "--columns") {
            sheet.columns = positive<int>(value());
        } else if (name == "--bones") {
            sheet.marksBones = true;
        } else {
            throw std::invalid_argument(format("There is no option {}.", name));
        }
    }
    return sheet;
}

Image FigureSheet::draw() const {
    Stage stage;
    for (const FigureStrip& strip : strips) {
        stage.addStrip(*require<SceneObject>(figure), strip);
    }

    const Owned<Sprite> joint = Sprite::fromSvg(JOINT);
    // Starting from zero keeps the origin inside the cell. A lone figure from (-1, 0) to (1, 3)
    // gives, with the margin, low (-1.15, -0.15), high (1.15, 3.15) and a cell of 2.3 by 3.3.
    Vector2 low(0, 0);
    Vector2 high(0, 0);
    for (const Stage::Frame& frame : stage.frames) {
        SkeletonPlayer& player = frame.figure->skeletonAnimation();
        const Bounds bounds = transformBounds(player.component().transform().localToWorld(), player.mesh().bounds({}));
        low = glm::min(low, Vector2(bounds.min()) - MARGIN);
        high = glm::max(high, Vector2(bounds.max()) + MARGIN);
        if (marksBones) {
            markBones(player, *joint);
        }
    }

    const int count = static_cast<int>(stage.frames.size());
    const int across = columns.GetOrElse(std::min(count, MOST_COLUMNS));
    const Vector2 cell = high - low;
    for (int i = 0; i < count; ++i) {
        Transform& placed = stage.frames[i].object->transform();
        // Rows go downwards from y 0. With 8 across, figure 9 goes to column 1 and row -2, and
        // taking `low` away puts the cell's lower left corner exactly there.
        placed.setPosition(placed.position() + Vector3(Vector2(i % across, -1 - i / across) * cell - low, 0));
    }

    // The division rounds up, so 12 figures at 8 across take (12 + 7) / 8 = 2 rows.
    const Vector2 size = cell * Vector2(across, (count + across - 1) / across);
    screen().setSize(Vector2Int(glm::ceil(size * PIXELS_PER_UNIT * zoom)));
    auto& camera = SceneObject::create("Camera").addComponent<Camera>();
    camera.transform().setPosition({size.x / 2, -size.y / 2, -100});
    // This is half of the height shown. The width follows from the screen's proportions, which
    // come from the same `size`.
    camera.setOrthographicSize(size.y / 2);
    camera.setBackground(PAPER);
    return renderSystem().capture();
}

} // namespace dv::game
