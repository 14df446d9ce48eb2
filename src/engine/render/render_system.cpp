/*
 * Gathers what each camera sees into draw lists, sorted back to front, and hands the lists to the
 * device. Each frame `finishFrame` announces the cameras to the listeners, reports visibility, and
 * then fills the lists of the live cameras and of the screen before drawing any of them. The live
 * path marks a camera's `_drawnFrame`, so that the frame itself and a `refresh` do not both draw
 * it. `isHiddenAt` and `prepareHiding` walk the same drawables to answer touches, without drawing.
 */
#include "engine/render/render_system.h"

#include "engine/loop/clocks.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_device.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_drawing.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"

namespace dv::engine {
namespace {

// With `_Color` left at its default white, the result is the picture times the vertex colour.
constexpr std::string_view DEFAULT_SHADER = R"(
uniform sampler2D _MainTex;
uniform rgba _Color = (1, 1, 1, 1);
vec4 shade() { return pictureOrBlank(_MainTex, v_uv) * v_color * premultiplied(_Color); }
)";

// Keeps one failing listener or drawable from ending the frame for the rest: whatever it throws is
// logged and the caller's loop goes on.
template <class Function>
void logFailure(Function function) {
    try {
        function();
    } catch (...) {
        Log::Exception(std::current_exception());
    }
}

} // namespace

// The hook is the last member, so it is made after everything that `finishFrame` uses and
// destroyed before it.
RenderSystem::RenderSystem()
    : _defaultShader(makeOwned<Shader>(std::string(Shader::DEFAULT_NAME), DEFAULT_SHADER)),
      _defaultMaterial(makeOwned<Material>()),
      _hook(app().addHook(Phase::Draw, [this] { finishFrame(); })) {
    _defaultMaterial->setName("Default");
}

RenderSystem::~RenderSystem() = default;

void RenderSystem::add(Drawable& drawable) {
    if (drawable._listIndex != Drawable::UNLISTED) {
        return;
    }
    drawable._listIndex = _drawables.size();
    _drawables.push_back(&drawable);
}

// Removes in constant time by moving the last drawable into the gap: taking B out of A, B, C, D
// leaves A, D, C. The order of the list therefore means nothing, and `fillPass` sorts for itself.
void RenderSystem::remove(Drawable& drawable) {
    if (drawable._listIndex == Drawable::UNLISTED) {
        return;
    }
    Drawable* last = _drawables.back();
    _drawables[drawable._listIndex] = last;
    last->_listIndex = drawable._listIndex;
    _drawables.pop_back();
    // This comes last because the drawable may itself be the last one, whose index was written
    // again just above.
    drawable._listIndex = Drawable::UNLISTED;
}

std::uint32_t RenderSystem::layersOnScreen() const {
    std::uint32_t shown = 0;
    for (const Handle<Camera>& camera : _cameras) {
        if (camera && !camera->targetTexture()) {
            shown |= camera->cullingMask();
        }
    }
    return shown;
}

// The cheap tests of layer and box come first, and `hidesAt`, which may have to look into a
// texture, comes last. The first renderer that passes them all settles the answer.
bool RenderSystem::isHiddenAt(Vector2 worldPoint, const Renderer& drawn,
                              const std::function<bool(const Renderer&)>& ignore) const {
    // Only what a camera of the screen shows hides anything: a camera that draws into a texture, as for a photo, may
    // see more.
    const std::uint32_t shown = layersOnScreen();
    const DrawOrder behind = drawn.drawOrder();
    for (Drawable* drawable : _drawables) {
        const auto* renderer = dynamic_cast<const Renderer*>(drawable);
        // The shift binds tighter than the `&`, so layer 5 tests bit 5 of the mask; `& 31` keeps
        // the shift within the 32 bits.
        if (!renderer || renderer == &drawn || (shown >> (renderer->sceneObject().layer() & 31) & 1) == 0) {
            continue;
        }
        const Bounds box = renderer->bounds();
        if (worldPoint.x < box.min().x || worldPoint.x > box.max().x || worldPoint.y < box.min().y ||
            worldPoint.y > box.max().y) {
            continue;
        }
        if (!behind.isBehind(renderer->drawOrder()) || (ignore && ignore(*renderer)) ||
            !renderer->hidesAt(worldPoint)) {
            continue;
        }
        return true;
    }
    return false;
}

void RenderSystem::prepareHiding() {
    const std::uint32_t shown = layersOnScreen();
    for (Drawable* drawable : _drawables) {
        if (auto* renderer = dynamic_cast<Renderer*>(drawable);
            renderer && (shown >> (renderer->sceneObject().layer() & 31) & 1) != 0) {
            renderer->prepareHiding();
        }
    }
}

// Walks the object's own components rather than the list of drawables, so it has to ask each
// whether it is active and enabled.
void RenderSystem::prepareHiding(const SceneObject& root) {
    const std::uint32_t shown = layersOnScreen();
    for (Renderer* renderer : root.componentsInChildren<Renderer>()) {
        if (renderer->isActiveAndEnabled() && (shown >> (renderer->sceneObject().layer() & 31) & 1) != 0) {
            renderer->prepareHiding();
        }
    }
}

void RenderSystem::onBeforeRender(AnyHandle owner, std::function<void(Camera&)> listener) {
    _beforeRender.push_back({owner, std::move(listener)});
}

// Without a window the listeners and visibility reports still run, but `drawFrame` gets false
// twice: no screen passes, and only those live cameras that keep their picture.
void RenderSystem::finishFrame() {
    const std::vector<Handle<Camera>> cameras = announceCameras();
    reportVisibility();
    drawFrame(cameras, screen().hasWindow(), screen().hasWindow(), nullptr);
    if (screen().hasWindow()) {
        screen().device().context().present();
    }
}

void RenderSystem::drawOffscreen() {
    // The target is kept between calls and made anew when the screen's size has changed.
    if (!_offscreen || _offscreen->size() != screen().size()) {
        _offscreen = makeOwned<RenderTexture>(screen().size());
    }
    const std::vector<Handle<Camera>> cameras = announceCameras();
    drawFrame(cameras, true, true, _offscreen.get());
}

void RenderSystem::releaseSoonWhatIsLeft() {
    screen().device().releaseSoonWhatIsLeft();
}

void RenderSystem::drawFrame(const std::vector<Handle<Camera>>& cameras, bool allLive, bool toScreen,
                             const RenderTexture* target) {
    const std::size_t live = fillLiveCameras(cameras, allLive);
    const std::size_t passes = toScreen ? fillScreen(cameras, target) : 0;
    if (live == 0 && passes == 0) {
        return;
    }
    // Only now: a headless run may still be making its device meanwhile (`Screen::prepareDevice`).
    GlDevice& device = screen().device();
    // Before anything is drawn, live cameras too, so that what the last scene or floor left goes before what the next
    // one needs comes; but what this frame draws stays, rather than being read and sent to the device again at once.
    for (std::size_t each = 0; each < live; ++each) {
        device.markUsed(_liveLists[each], *_defaultMaterial, _globals);
    }
    for (std::size_t pass = 0; pass < passes; ++pass) {
        device.markUsed(_screenLists[pass], *_defaultMaterial, _globals);
    }
    device.releaseUnused();
    // Live cameras go before the screen, so that a picture on the screen that shows one of their
    // textures has this frame's content.
    for (std::size_t each = 0; each < live; ++each) {
        Camera& camera = *_liveCameras[each];
        device.begin(camera._targetTexture.get());
        if (camera.clearMode() == ClearMode::Color) {
            device.clear(camera.background());
        }
        device.draw(_liveLists[each], *_defaultMaterial, _globals);
        device.end();
    }
    _liveCameras.clear();
    if (toScreen) {
        device.begin(target);
        device.clear(_screenBackground);
        for (std::size_t pass = 0; pass < passes; ++pass) {
            device.draw(_screenLists[pass], *_defaultMaterial, _globals);
        }
        device.end();
    }
}

// List and camera share an index: the list at `_liveCameras.size()` is filled before its camera is
// added. Lists stay for later frames, so a third camera adds one only if there have never been
// three.
std::size_t RenderSystem::fillLiveCameras(const std::vector<Handle<Camera>>& cameras, bool all) {
    _liveCameras.clear();
    for (const Handle<Camera>& camera : cameras) {
        if (!camera || !camera->isActiveAndEnabled() || !camera->_targetTexture ||
            !(all || camera->clearMode() == ClearMode::Keep) || camera->_drawnFrame == clocks().frame()) {
            continue;
        }
        // Marked before the filling, so that a `refresh` later in this frame, even from a drawable
        // being gathered, returns at once.
        camera->_drawnFrame = clocks().frame();
        if (_liveCameras.size() == _liveLists.size()) {
            _liveLists.emplace_back();
        }
        View view = camera->view(camera->_targetTexture->size());
        view.samples = camera->_targetTexture->samples();
        fillPass(_liveLists[_liveCameras.size()], view);
        _liveCameras.push_back(camera);
    }
    return _liveCameras.size();
}

void RenderSystem::drawLive(Camera& camera) {
    if (camera._drawnFrame == clocks().frame()) {
        return;
    }
    camera._drawnFrame = clocks().frame();
    GlDevice& device = screen().device();
    device.begin(camera._targetTexture.get());
    if (camera.clearMode() == ClearMode::Color) {
        device.clear(camera.background());
    }
    View view = camera.view(camera._targetTexture->size());
    view.samples = camera._targetTexture->samples();
    drawPass(view);
    device.end();
}

void RenderSystem::refresh(const RenderTexture& target) {
    // Goes over a copy, since drawing runs code of the drawables that may enable or disable
    // cameras.
    for (const Handle<Camera>& camera : std::vector(_cameras)) {
        if (camera && camera->isActiveAndEnabled() && camera->_targetTexture.get() == &target) {
            drawLive(*camera);
        }
    }
}

// Draws the texture as one sprite over the target in overlay pixels, so a source of 64 by 64 is
// stretched to fill a target of 256 by 128. It shares `_list` with `drawPass`.
void RenderSystem::blit(const Texture& source, RenderTexture& target) {
    const Sprite sprite(Handle<Texture>(const_cast<Texture&>(source)),
                        Rect{0, 0, static_cast<float>(source.width()), static_cast<float>(source.height())}, Vector2());
    GlDevice& device = screen().device();
    device.begin(&target);
    // Cleared to transparent, so that see-through parts of the source do not show what the target
    // held.
    device.clear(Color(0, 0, 0, 0));
    View view = View::overlay(target.size());
    view.samples = target.samples();
    _list.begin(view);
    drawSprite(_list, sprite,
               {.area = {0, 0, static_cast<float>(target.width()), static_cast<float>(target.height())}});
    device.draw(_list, *_defaultMaterial, _globals);
    _list.popAll();
    device.end();
}

Image RenderSystem::capture() {
    drawOffscreen();
    Image image = screen().device().read(*_offscreen);
    image.makeOpaque();
    return image;
}

// Works on a copy, so a camera that a listener enables waits for the next frame. The sort is
// stable: cameras of orders 2, 0, 2 come out as the 0, then both 2s as they were enabled.
std::vector<Handle<Camera>> RenderSystem::announceCameras() {
    std::vector<Handle<Camera>> cameras = _cameras;
    std::ranges::stable_sort(cameras, {}, [](const Handle<Camera>& camera) { return camera->order(); });
    for (const Handle<Camera>& camera : cameras) {
        if (camera) {
            announce(*camera);
        }
    }
    return cameras;
}

void RenderSystem::announce(Camera& camera) {
    std::erase_if(_beforeRender, [](const BeforeRenderListener& listener) { return !listener.owner; });
    // A listener may add another.
    for (const BeforeRenderListener& listener : std::vector(_beforeRender)) {
        // Both are asked again each time, because an earlier listener may have destroyed the
        // camera or another listener's owner.
        if (listener.owner && camera.isAlive()) {
            logFailure([&] { listener.call(camera); });
        }
    }
}

void RenderSystem::reportVisibility() {
    std::erase_if(_watched, [](const Handle<Renderer>& renderer) { return !renderer; });
    // A copy again, as a report may change who is watched.
    for (const Handle<Renderer>& renderer : std::vector(_watched)) {
        if (renderer) {
            logFailure([&] { renderer->reportVisibility(renderer->isVisible()); });
        }
    }
}

// Takes the cameras by value because it strikes out those that are gone, disabled or drawing into
// a texture. The overlay is added even when no camera is left, so the count is at least 1.
std::size_t RenderSystem::fillScreen(std::vector<Handle<Camera>> cameras, const RenderTexture* target) {
    std::erase_if(cameras, [](const Handle<Camera>& camera) {
        return !camera || !camera->isActiveAndEnabled() || camera->targetTexture();
    });
    // Nothing that is drawn before the last clearing camera would be seen.
    _screenBackground = Color::black();
    auto first = cameras.begin();
    // With modes Keep, Color, Keep, Color, Keep, `first` ends on the fourth: two camera passes and
    // the overlay make three. If none clears, all are drawn over black.
    for (auto camera = first; camera != cameras.end(); ++camera) {
        if ((*camera)->clearMode() == ClearMode::Color) {
            _screenBackground = (*camera)->background().withAlpha(1);
            first = camera;
        }
    }

    _stats = {};
    std::size_t passes = 0;
    const auto fillNext = [&](View view) {
        if (passes == _screenLists.size()) {
            _screenLists.emplace_back();
        }
        // The window, given as a null target, counts as one sample.
        view.samples = target ? target->samples() : 1;
        fillPass(_screenLists[passes++], view);
    };
    for (; first != cameras.end(); ++first) {
        fillNext((*first)->view(screen().size()));
    }
    fillNext(View::overlay(screen().size()));
    return passes;
}

// Draws whether or not the camera is enabled, and leaves `_drawnFrame` alone, so the camera's own
// live picture is still drawn this frame.
void RenderSystem::drawCamera(Camera& camera, RenderTexture& target) {
    announce(camera);
    GlDevice& device = screen().device();
    _stats = {};
    device.begin(&target);
    if (camera.clearMode() == ClearMode::Color) {
        device.clear(camera.background());
    }
    View view = camera.view(target.size());
    view.samples = target.samples();
    drawPass(view);
    device.end();
}

// Must be called between the device's `begin` and `end`, as `drawLive` and `drawCamera` do.
void RenderSystem::drawPass(const View& view) {
    fillPass(_list, view);
    screen().device().draw(_list, *_defaultMaterial, _globals);
}

// Asks each drawable for its place in the view, leaves out those that give none, sorts the rest
// and lets them add their triangles from the back to the front.
void RenderSystem::fillPass(DrawList& list, const View& view) {
    _placed.clear();
    for (Drawable* drawable : _drawables) {
        logFailure([&] {
            // Not-a-number has no place in an order.
            if (const Option<DrawOrder> order = drawable->placeIn(view); order && !std::isnan(order->z)) {
                _placed.push_back({*order, drawable});
            }
        });
    }
    std::ranges::sort(_placed, [](const Placed& a, const Placed& b) { return a.order.isBehind(b.order); });

    list.begin(view);
    for (const Placed& placed : _placed) {
        logFailure([&] { placed.drawable->draw(list); });
        // Done even after a failed draw, so that nothing one drawable pushed and left carries over
        // to the next.
        list.popAll();
    }

    // Added rather than set, so that the passes of one picture sum up; `fillScreen` and
    // `drawCamera` start the count again.
    _stats.drawables += static_cast<int>(_placed.size());
    _stats.drawCalls += static_cast<int>(list.batches().size());
    _stats.triangles += static_cast<int>(list.triangleCount());
}

RenderSystem& renderSystem() {
    return app().local<RenderSystem>();
}

} // namespace dv::engine
