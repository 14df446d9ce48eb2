#include "engine/render/draw_list.h"

namespace dv::engine {
namespace {

constexpr float PUSHED_MASK_CUTOFF = 0.5f;

bool hasColors(std::span<const Vertex> vertices) {
    return std::ranges::any_of(vertices, [](const Vertex& vertex) { return vertex.color != OPAQUE_WHITE; });
}

} // namespace

void DrawList::begin(const View& view) {
    _view = view;
    _batches.clear();
    _vertices.clear();
    _channels.clear();
    _indices.clear();
    _masks.clear();
    _clips.assign(1, {0, 0, view.size.x, view.size.y});
    _stencil = Stencil::Test;
    _canExtend = false;
}

DrawList::Batch& DrawList::batchFor(const Paint& paint, bool hasChannels) {
    if (_canExtend && _batches.back().hasChannels == hasChannels && _batches.back().paint == paint) {
        return _batches.back();
    }
    _canExtend = true;
    return _batches.emplace_back(Batch{.paint = paint,
                                       .clip = _clips.back(),
                                       .stencil = _stencil,
                                       .maskDepth = static_cast<int>(_masks.size()),
                                       .maskCutoff = _maskCutoff,
                                       .hasChannels = hasChannels,
                                       .firstVertex = _vertices.size(),
                                       .firstChannels = _channels.size(),
                                       .firstIndex = _indices.size()});
}

void DrawList::addQuad(const Paint& paint, const std::array<Vertex, 4>& corners) {
    Batch& batch = batchFor(paint, false);
    const auto first = static_cast<std::uint32_t>(_vertices.size() - batch.firstVertex);
    _vertices.insert(_vertices.end(), corners.begin(), corners.end());
    _indices.insert(_indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    batch.indexCount += 6;
    batch.hasColors = batch.hasColors || hasColors(corners);
}

void DrawList::addTriangles(const Paint& paint, std::span<const Vertex> vertices, std::span<const int> indices,
                            std::span<const VertexChannels> channels) {
    indices = indices.first(indices.size() / 3 * 3);
    if (indices.empty()) {
        return;
    }
    const auto [lowest, highest] = std::ranges::minmax(indices);
    if (lowest < 0 || std::cmp_greater_equal(highest, vertices.size())) {
        throw std::out_of_range("A triangle names a vertex that does not exist.");
    }
    if (!channels.empty() && channels.size() != vertices.size()) {
        throw std::invalid_argument("There must be channels for every vertex or for none.");
    }

    // Submeshes share their vertices, and each needs only its own stretch of them.
    Batch& batch = batchFor(paint, !channels.empty());
    const auto first = static_cast<std::uint32_t>(_vertices.size() - batch.firstVertex);
    _vertices.insert(_vertices.end(), vertices.begin() + lowest, vertices.begin() + highest + 1);
    if (!channels.empty()) {
        _channels.insert(_channels.end(), channels.begin() + lowest, channels.begin() + highest + 1);
    }
    for (const int index : indices) {
        _indices.push_back(first + (index - lowest));
    }
    batch.indexCount += indices.size();
    batch.hasColors = batch.hasColors || hasColors(vertices);
}

void DrawList::pushClip(const Rect& area) {
    Vector2 min(INFINITY);
    Vector2 max(-INFINITY);
    for (const Vector2& corner :
         {area.min(), area.max(), Vector2(area.xMin(), area.yMax()), Vector2(area.xMax(), area.yMin())}) {
        const Vector2 projected(_view.projection * Vector4(corner - _view.center, 0, 1));
        const Vector2 pixel = (projected + 1.f) / 2.f * Vector2(_view.size);
        min = glm::min(min, pixel);
        max = glm::max(max, pixel);
    }
    const auto [left, bottom, right, top] = _clips.back();
    _clips.push_back({Clamp(RoundToInt(min.x), left, right), Clamp(RoundToInt(min.y), bottom, top),
                      Clamp(RoundToInt(max.x), left, right), Clamp(RoundToInt(max.y), bottom, top)});
    _canExtend = false;
}

void DrawList::popClip() {
    if (_clips.size() < 2) {
        throw std::logic_error("There is no clip to pop.");
    }
    _clips.pop_back();
    _canExtend = false;
}

DrawList::MaskShape DrawList::recordShape(Stencil stencil, float alphaCutoff, const std::function<void()>& addShape) {
    const std::size_t firstBatch = _batches.size();
    _stencil = stencil;
    _maskCutoff = alphaCutoff;
    _canExtend = false;
    addShape();
    _stencil = Stencil::Test;
    _canExtend = false;
    return {firstBatch, _batches.size()};
}

void DrawList::pushMask(const std::function<void()>& addShape) {
    _masks.push_back(recordShape(Stencil::PushMask, PUSHED_MASK_CUTOFF, addShape));
}

void DrawList::pushCutOut(const std::function<void()>& addShape) {
    pushMask([this] {
        addQuad({}, {Vertex{{_view.min.x, _view.min.y, 0}}, Vertex{{_view.max.x, _view.min.y, 0}},
                     Vertex{{_view.max.x, _view.max.y, 0}}, Vertex{{_view.min.x, _view.max.y, 0}}});
    });
    recordShape(Stencil::PopMask, PUSHED_MASK_CUTOFF, addShape);
}

void DrawList::popMask() {
    if (_masks.empty()) {
        throw std::logic_error("There is no mask to pop.");
    }
    // Drawing the same shape again takes it back out of the stencil.
    for (std::size_t i = _masks.back().firstBatch; i < _masks.back().endBatch; ++i) {
        Batch undo = _batches[i];
        undo.stencil = Stencil::PopMask;
        ++undo.maskDepth;
        _batches.push_back(undo);
    }
    _masks.pop_back();
    _canExtend = false;
}

void DrawList::addSpriteMask(float alphaCutoff, const std::function<void()>& addShape) {
    recordShape(Stencil::SpriteMask, alphaCutoff, addShape);
}

void DrawList::popAll() {
    if (std::exchange(_stencil, Stencil::Test) != Stencil::Test) {
        _canExtend = false;
    }
    while (!_masks.empty()) {
        popMask();
    }
    while (_clips.size() > 1) {
        popClip();
    }
}

} // namespace dv::engine
