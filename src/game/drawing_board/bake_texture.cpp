#include "core/collections/random_choice.h"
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
        type.field("_target", &BakeTextureIntoDrawingBoard::_target).notNull();
        type.field("_oneOfTheTextures", &BakeTextureIntoDrawingBoard::_oneOfTheTextures).nonEmpty();
    }

    AnyHandle ObjectForLogging() const override { return _target; }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override {
        if (!run.args.isInitialized) {
            return {};
        }
        // Anything but a drawing board is left alone. An empty list throws, for the runner to report.
        if (auto* board = dynamic_cast<DrawingBoardInit*>(registeredObject(*_target, run).get())) {
            if (const Handle<engine::Texture> texture = RandomItem(_oneOfTheTextures)) {
                board->PutTextureOntoDrawingBoard(*texture);
            }
        }
        return {};
    }

    Handle<InteractableObjectHolder> _target;
    std::vector<Handle<engine::Texture>> _oneOfTheTextures;
};

} // namespace

void registerDrawingBoardActions(TypeRegistry& types) {
    addActions<BakeTextureIntoDrawingBoard>(types);
}

} // namespace dv::game
