#pragma once

#include "core/objects/owned.h"
#include "engine/loop/application.h"
#include "engine/render/draw_list.h"
#include "engine/render/property_block.h"

#include <functional>
#include <vector>

namespace dv::engine {

class Image;
class Renderer;
class RenderTexture;
class SceneObject;
class Shader;

/// What drawing the last picture took.
struct RenderStats {
    int drawables = 0;
    int drawCalls = 0;
    int triangles = 0;
};

/// Draws the frame: each enabled camera in its order, then the overlay. There is no depth buffer; whatever a camera
/// sees is sorted by `DrawOrder` and painted back to front.
class RenderSystem {
public:
    RenderSystem();
    ~RenderSystem();

    /// A drawable must be removed before it dies. Both calls may be repeated.
    void add(Drawable& drawable);
    void remove(Drawable& drawable);

    /// The enabled cameras, in the order they were enabled.
    const std::vector<Handle<Camera>>& cameras() const { return _cameras; }
    /// For as long as `owner` lives, calls the listener for each camera before anything is drawn; headless too.
    void onBeforeRender(AnyHandle owner, std::function<void(Camera&)> listener);

    /// Property values for every shader whose material does not set them.
    PropertyBlock& globals() { return _globals; }
    Shader& defaultShader() { return *_defaultShader; }
    Material& defaultMaterial() { return *_defaultMaterial; }

    /// Fills the whole target with the texture, stretched to its size. What was in the target is lost.
    void blit(const Texture& source, RenderTexture& target);
    /// Brings the picture of the live camera that draws into the texture, if any, up to this frame.
    void refresh(const RenderTexture& target);

    /// Whether what the renderer draws at this point of the world is hidden there by another that the screen shows in
    /// front of it (`Renderer::hidesAt`). `ignore` names those that hide nothing for the asker, such as the other
    /// pictures of one figure.
    bool isHiddenAt(Vector2 worldPoint, const Renderer& drawn,
                    const std::function<bool(const Renderer&)>& ignore = nullptr) const;
    /// Has a worker read what `isHiddenAt` will ask of the pages of everything that the screen shows now
    /// (`Renderer::prepareHiding`), so that the first finger on a picture need not wait for the pages of what is
    /// drawn in front of it.
    void prepareHiding();
    /// The same for what is drawn under one object that a camera of the screen shows, such as a thing that comes after
    /// the screen's pages were asked for.
    void prepareHiding(const SceneObject& root);

    /// Draws the scene as it is now and gives the screen's pixels, with or without a window.
    Image capture();
    /// Draws the scene as it is now without showing or reading it.
    void drawOffscreen();
    const RenderStats& stats() const { return _stats; }
    /// Called as a screen of its own closes, such as an editor's, or as the view arrives at another floor, so that the
    /// pictures that the screen or floor alone drew are soon let go of, as those of a scene that was unloaded are,
    /// rather than kept for a return.
    void releaseSoonWhatIsLeft();

private:
    /// The layers that some camera of the screen shows.
    std::uint32_t layersOnScreen() const;
    friend class Camera;
    friend class Renderer;

    struct BeforeRenderListener {
        AnyHandle owner;
        std::function<void(Camera&)> call;
    };
    struct Placed {
        DrawOrder order;
        Drawable* drawable;
    };

    /// Gives the frame's notices and, if there is a window, draws and shows the frame.
    void finishFrame();
    /// Gives them in their order.
    std::vector<Handle<Camera>> announceCameras();
    void announce(Camera& camera);
    void reportVisibility();
    /// Draws the live cameras that have to draw now (`all` of them, or headless only those that keep their picture)
    /// and, if asked, the screen into the target, or into the window for null. All that the frame draws is gathered
    /// first, so that the pictures that it no longer draws go before any that it does are sent to the device.
    void drawFrame(const std::vector<Handle<Camera>>& cameras, bool all, bool toScreen, const RenderTexture* target);
    /// Fills `_liveLists` with what each enabled camera with a target texture that draws now sees, skipping those
    /// already drawn in this frame, and gives their count.
    std::size_t fillLiveCameras(const std::vector<Handle<Camera>>& cameras, bool all);
    /// Fills `_screenLists` with the screen's passes, the overlay last, and gives their count.
    std::size_t fillScreen(std::vector<Handle<Camera>> cameras, const RenderTexture* target);
    void drawCamera(Camera& camera, RenderTexture& target);
    void drawLive(Camera& camera);
    void drawPass(const View& view);
    /// What a pass draws, in its order, with its figures counted in the stats.
    void fillPass(DrawList& list, const View& view);

    std::vector<Drawable*> _drawables;
    std::vector<Handle<Camera>> _cameras;
    std::vector<Handle<Renderer>> _watched;
    std::vector<BeforeRenderListener> _beforeRender;
    PropertyBlock _globals;
    Owned<Shader> _defaultShader;
    Owned<Material> _defaultMaterial;
    Owned<RenderTexture> _offscreen;
    std::vector<Placed> _placed;
    DrawList _list;
    /// One for each pass of the screen, all filled before any is drawn.
    std::vector<DrawList> _screenLists;
    Color _screenBackground = Color::black();
    /// The live cameras of the frame being drawn, and what each sees. Headless, only those that keep their picture
    /// must draw every frame; the others draw when their picture is looked at (`refresh`).
    std::vector<Handle<Camera>> _liveCameras;
    std::vector<DrawList> _liveLists;
    RenderStats _stats;
    FrameHook _hook;
};

/// The running application's render system.
RenderSystem& renderSystem();

} // namespace dv::engine
