#include "core/math/random.h"
#include "core/types/type_builder.h"
#include "core/types/type_registry.h"
#include "engine/render/texture.h"
#include "game/actions/action_kinds.h"
#include "game/drawing_board/drawing_board.h"

namespace dv::game {
namespace {

/// Puts one of its pictures, at random, on a drawing board, over whatever was painted there.
class BakeTextureIntoDrawingBoard final : public TriggeredAction {
public:
    static void describe(TypeBuilder<BakeTextureIntoDrawingBoard>& type) {
        type.base<TriggeredAction>();
        type.field("_drawingBoard", &BakeTextureIntoDrawingBoard::_drawingBoard).notNull();
        type.field("_textures", &BakeTextureIntoDrawingBoard::_textures).nonEmpty();
    }

    AnyHandle ObjectForLogging() const override { return _drawingBoard; }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override {
        if (!run.args.isInitialized || _textures.empty()) {
            return {};
        }
        const auto init = registeredObject(*_drawingBoard, run);
        auto* board = dynamic_cast<DrawingBoardInit*>(init.get());
        if (!board) {
            Log::Error(
                format("BakeTextureIntoDrawingBoard: `{}` is no drawing board.", _drawingBoard->sceneObject().name()),
                _drawingBoard);
            return {};
        }
        if (const Handle<engine::Texture>& texture = _textures[rng().range(0, static_cast<int>(_textures.size()))]) {
            board->PutTextureOntoDrawingBoard(*texture);
        }
        return {};
    }

    Handle<InteractableObjectHolder> _drawingBoard;
    std::vector<Handle<engine::Texture>> _textures;
};

} // namespace

void registerDrawingBoardActions(TypeRegistry& types) {
    addActions<BakeTextureIntoDrawingBoard>(types);
}

} // namespace dv::game
