#include "engine/render/draw_list.h"

#include "engine/render/material.h"
#include "engine/render/property_block.h"
#include "engine/render/texture.h"

#include <algorithm>

namespace dv::engine {
namespace {

constexpr float PUSHED_MASK_CUTOFF = 0.5f;

/// The depth of every vertex of plain triangles with no picture, filled with their colour alone, which share the draw
/// call of plain pictures of any page. Nothing is drawn by depth, so the shader tells them apart by it.
constexpr float BLANK_DEPTH = -DrawList::GLYPH_DEPTH;

/// How many batches back to look for one to join.
constexpr std::size_t SEARCH_DEPTH = 24;

/// Past so many triangles in a batch, sharing a cell of the coverage counts as overlapping.
constexpr std::size_t MOST_TRIANGLES_LOOKED_AT = 64;

/// Triangles that would be cut into more pieces than this draw their tile from its own texture.
constexpr std::size_t MOST_REPEATS = 1024;

bool sameProperties(const PropertyBlock* a, const PropertyBlock* b) {
    const bool aEmpty = !a || a->empty();
    const bool bEmpty = !b || b->empty();
    return a == b || (aEmpty && bEmpty) || (a && b && *a == *b);
}

/// Whether triangles of the two paints look the same drawn in one call as in two: renderers that each hold their own
/// copy of one material share draw calls as long as the copies stay alike.
bool drawsLike(const Paint& a, const Paint& b) {
    if (a == b) {
        return true;
    }
    return a.texture == b.texture && a.glyphs == b.glyphs && a.maskInteraction == b.maskInteraction &&
           a.clampTexture == b.clampTexture && a.spriteRect == b.spriteRect &&
           sameProperties(a.properties, b.properties) &&
           (a.material == b.material || (a.material && b.material && a.material->drawsLike(*b.material)));
}

/// Pictures drawn as the engine's own shader draws them, with their colour in their vertices.
bool isPlain(const Paint& paint) {
    return !paint.material && sameProperties(paint.properties, nullptr) && !paint.glyphs;
}

/// Plain triangles with no picture, which take nothing from the page of a call.
bool isBlank(const Paint& paint) {
    return isPlain(paint) && !paint.texture;
}

/// Glyphs that take nothing from their material but the page.
bool isPlainText(const Paint& paint) {
    return paint.glyphs && sameProperties(paint.properties, nullptr);
}

/// Whether triangles of the paint with these vertices leave every pixel as it was: the engine's own shaders multiply
/// by the vertex colour with its alpha taken in, so a plain picture or text whose corners are all transparent adds
/// nothing. Such triangles, as a faded-out highlight, are left out rather than keep the pictures around them apart.
bool addsNothing(const Paint& paint, std::span<const Vertex> vertices) {
    return (isPlain(paint) || isPlainText(paint)) &&
           std::ranges::all_of(vertices, [](const Vertex& vertex) { return vertex.color.a == 0; });
}

/// Whether the triangles cover no pixel at all, since all of them lie on one upright line, as those of a picture of no
/// width do.
bool coversNothing(std::span<const Vertex> vertices) {
    const auto [left, right] =
        std::ranges::minmax(vertices, {}, [](const Vertex& vertex) { return vertex.position.x; });
    const auto [bottom, top] =
        std::ranges::minmax(vertices, {}, [](const Vertex& vertex) { return vertex.position.y; });
    return left.position.x == right.position.x || bottom.position.y == top.position.y;
}

/// Whether the triangles fill the box: two halves of one upright rectangle around it. `indices` count from `first`.
bool fillsBox(std::span<const Vertex> vertices, std::span<const int> indices, int first, Vector2 min, Vector2 max) {
    if (vertices.size() != 4 || indices.size() != 6) {
        return false;
    }
    const auto [left, right] =
        std::ranges::minmax(vertices, {}, [](const Vertex& vertex) { return vertex.position.x; });
    const auto [bottom, top] =
        std::ranges::minmax(vertices, {}, [](const Vertex& vertex) { return vertex.position.y; });
    const Vector2 low(left.position.x, bottom.position.y);
    const Vector2 high(right.position.x, top.position.y);
    if (!(low.x <= min.x && low.y <= min.y && high.x >= max.x && high.y >= max.y)) {
        return false;
    }
    std::array<int, 4> corners{};
    for (const Vertex& vertex : vertices) {
        const Vector2 position(vertex.position);
        if ((position.x != low.x && position.x != high.x) || (position.y != low.y && position.y != high.y)) {
            return false;
        }
        ++corners[(position.x == high.x ? 2 : 0) + (position.y == high.y ? 1 : 0)];
    }
    if (corners != std::array{1, 1, 1, 1}) {
        return false;
    }
    // Each triangle leaves one corner out; two that leave out opposite ones share a diagonal.
    std::array<int, 2> leftOut{};
    for (std::size_t triangle = 0; triangle < 2; ++triangle) {
        const std::span<const int> three = indices.subspan(3 * triangle, 3);
        if (three[0] == three[1] || three[1] == three[2] || three[0] == three[2]) {
            return false;
        }
        leftOut[triangle] = 6 - (three[0] + three[1] + three[2] - 3 * first);
    }
    const Vector3& one = vertices[leftOut[0]].position;
    const Vector3& other = vertices[leftOut[1]].position;
    return one.x != other.x && one.y != other.y;
}

/// The colour that a material of the engine's shader adds to its triangles, when that is all it does: such triangles
/// then draw with no material and the colour in their vertices, and share draw calls with other plain ones.
/// A material's own picture, drawn whole, moves to the paint.
Option<Color> foldableTint(Paint& paint) {
    if (!paint.material || !paint.material->usesDefaultShader() || !sameProperties(paint.properties, nullptr)) {
        return None;
    }
    Color tint(1, 1, 1, 1);
    const Texture* picture = paint.texture;
    for (const auto& [id, value] : paint.material->properties().entries()) {
        const auto* slot = std::get_if<TextureSlot>(&value);
        if (const auto* color = std::get_if<Color>(&value); color && id == MAIN_COLOR) {
            tint = *color;
        } else if (!slot || id != MAIN_TEXTURE) {
            return None;
        } else if (slot->texture && !paint.texture && slot->scale == Vector2(1) && slot->offset == Vector2(0)) {
            picture = slot->texture.get();
        } else if (!(slot->texture && paint.texture) && *slot != TextureSlot()) {
            // A scrolled picture, or the paint's scrolled by the material.
            return None;
        }
    }
    paint.texture = picture;
    return tint;
}

/// Cuts triangles of a repeating picture into pieces that each lie within one repeat of it, and points each piece at
/// `area`, where a page holds the picture ringed by its other side: every texel that the pieces sample is then the one
/// that the repeating picture gives. Each point where a cut crosses an edge is worked out from that edge alone, with
/// its ends in the order of their indices, so that two triangles that share the edge agree on it to the bit and no
/// crack opens between them. `indices` count from `first`; those of the pieces count from 0. False, leaving `pieces`
/// as they were, when there would be too many.
bool cutIntoRepeats(std::span<const Vertex> vertices, std::span<const int> indices, int first, const Rect& area,
                    std::vector<Vertex>& pieces, std::vector<int>& pieceIndices) {
    constexpr float SAME_POINT = 1e-5f;
    const auto mix = [](const Vertex& from, const Vertex& to, float t) {
        Vertex vertex{from.position + (to.position - from.position) * t, from.uv + (to.uv - from.uv) * t, from.color};
        if (from.color != to.color) {
            vertex.color = Color32::from(from.color.toColor() + (to.color.toColor() - from.color.toColor()) * t);
        }
        return vertex;
    };
    const auto onPage = [&](Vertex vertex, Vector2 cell) {
        vertex.uv = area.min() + (vertex.uv - cell) * area.size();
        return vertex;
    };
    const auto orientation = [](const Vector3& a, const Vector3& b, const Vector3& c) {
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    };

    std::size_t count = 0;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        Vector2 low(INFINITY);
        Vector2 high(-INFINITY);
        for (std::size_t corner = 0; corner < 3; ++corner) {
            low = glm::min(low, vertices[indices[i + corner] - first].uv);
            high = glm::max(high, vertices[indices[i + corner] - first].uv);
        }
        if (!std::isfinite(low.x + low.y + high.x + high.y)) {
            return false;
        }
        const Vector2 cells = glm::max(glm::ceil(high) - glm::floor(low), Vector2(1));
        count += static_cast<std::size_t>(std::min(cells.x * cells.y, static_cast<float>(MOST_REPEATS) + 1));
        if (count > MOST_REPEATS) {
            return false;
        }
    }

    pieces.clear();
    pieceIndices.clear();
    std::vector<Vertex> polygon;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const std::array corners{indices[i] - first, indices[i + 1] - first, indices[i + 2] - first};
        const std::array<const Vertex*, 3> triangle{&vertices[corners[0]], &vertices[corners[1]],
                                                    &vertices[corners[2]]};
        const Vector2 a = triangle[0]->uv;
        const Vector2 b = triangle[1]->uv;
        const Vector2 c = triangle[2]->uv;
        const float twiceArea = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        const float turn = orientation(triangle[0]->position, triangle[1]->position, triangle[2]->position);
        const Vector2 low = glm::floor(glm::min(glm::min(a, b), c));
        const Vector2 high = glm::max(glm::ceil(glm::max(glm::max(a, b), c)), low + 1.f);
        if (twiceArea == 0) {
            // No picture is spread over it: it takes the repeat that its middle lies in.
            const Vector2 cell = glm::floor((a + b + c) / 3.f);
            for (const Vertex* vertex : triangle) {
                pieceIndices.push_back(static_cast<int>(pieces.size()));
                pieces.push_back(onPage(*vertex, cell));
            }
            continue;
        }
        for (float u = low.x; u < high.x; ++u) {
            for (float v = low.y; v < high.y; ++v) {
                const Vector2 min(u, v);
                const Vector2 max(u + 1, v + 1);
                const auto inside = [&](Vector2 point) {
                    return point.x >= min.x - SAME_POINT && point.x <= max.x + SAME_POINT &&
                           point.y >= min.y - SAME_POINT && point.y <= max.y + SAME_POINT;
                };
                polygon.clear();
                const auto add = [&](const Vertex& vertex) {
                    if (std::ranges::none_of(polygon, [&](const Vertex& other) {
                            return glm::all(glm::lessThanEqual(glm::abs(other.uv - vertex.uv), Vector2(SAME_POINT)));
                        })) {
                        polygon.push_back(vertex);
                    }
                };
                for (const Vertex* vertex : triangle) {
                    if (inside(vertex->uv)) {
                        add(*vertex);
                    }
                }
                for (std::size_t edge = 0; edge < 3; ++edge) {
                    std::size_t from = edge;
                    std::size_t to = (edge + 1) % 3;
                    if (corners[to] < corners[from]) {
                        std::swap(from, to);
                    }
                    const Vertex& start = *triangle[from];
                    const Vertex& end = *triangle[to];
                    for (int axis = 0; axis < 2; ++axis) {
                        for (const float line : {min[axis], max[axis]}) {
                            const float t = (line - start.uv[axis]) / (end.uv[axis] - start.uv[axis]);
                            if (t > 0 && t < 1) {
                                Vertex crossing = mix(start, end, t);
                                crossing.uv[axis] = line;
                                if (inside(crossing.uv)) {
                                    add(crossing);
                                }
                            }
                        }
                    }
                }
                for (const Vector2& point : {min, Vector2(max.x, min.y), max, Vector2(min.x, max.y)}) {
                    const float wb = ((point.x - a.x) * (c.y - a.y) - (point.y - a.y) * (c.x - a.x)) / twiceArea;
                    const float wc = ((b.x - a.x) * (point.y - a.y) - (b.y - a.y) * (point.x - a.x)) / twiceArea;
                    const float wa = 1 - wb - wc;
                    if (wa > 0 && wb > 0 && wc > 0) {
                        Vertex vertex = mix(*triangle[0], mix(*triangle[1], *triangle[2], wc / (wb + wc)), wb + wc);
                        vertex.uv = point;
                        add(vertex);
                    }
                }
                if (polygon.size() < 3) {
                    continue;
                }
                // Round its middle, turning the way the triangle does.
                Vector2 middle(0);
                for (const Vertex& vertex : polygon) {
                    middle += vertex.uv / static_cast<float>(polygon.size());
                }
                std::ranges::sort(polygon, {}, [&](const Vertex& vertex) {
                    return std::atan2(vertex.uv.y - middle.y, vertex.uv.x - middle.x);
                });
                if ((twiceArea > 0) != (turn > 0)) {
                    std::ranges::reverse(polygon);
                }
                const int base = static_cast<int>(pieces.size());
                for (const Vertex& vertex : polygon) {
                    pieces.push_back(onPage(vertex, min));
                }
                for (int corner = 1; corner + 1 < static_cast<int>(polygon.size()); ++corner) {
                    pieceIndices.insert(pieceIndices.end(), {base, base + corner, base + corner + 1});
                }
            }
        }
    }
    return true;
}

} // namespace

bool DrawList::touches(const Batch& batch, Vector2 min, Vector2 max) const {
    if (indices(batch).size() > 3 * MOST_TRIANGLES_LOOKED_AT || std::isnan(min.x + min.y + max.x + max.y)) {
        return true;
    }
    return std::ranges::any_of(_extents[batch.run], [&](const Extent& extent) {
        // Boxes that only touch count as overlapping.
        return !(extent.max.x < min.x || max.x < extent.min.x || extent.max.y < min.y || max.y < extent.min.y);
    });
}

DrawList::Batch* DrawList::batchBeyondNeighbours(const Paint& paint, bool hasChannels, const Coverage::Patch& patch,
                                                 Extent changed) {
    const std::size_t depth = std::min(_batches.size() - _firstOpenBatch, SEARCH_DEPTH);
    for (std::size_t back = 1; back <= depth; ++back) {
        Batch& batch = _batches[_batches.size() - back];
        if (fits(batch, paint, hasChannels)) {
            return &batch;
        }
        if (batch.coverage.overlaps(patch) && touches(batch, changed.min, changed.max)) {
            return nullptr;
        }
    }
    return nullptr;
}

DrawList::Extent DrawList::boxOf(std::span<const Vertex> vertices) {
    Extent box{Vector2(INFINITY), Vector2(-INFINITY)};
    for (const Vertex& vertex : vertices) {
        box.min = glm::min(box.min, Vector2(vertex.position));
        box.max = glm::max(box.max, Vector2(vertex.position));
    }
    return box;
}

Option<DrawList::Extent> DrawList::changedBox(const Paint& paint, Extent whole, const Option<Rect>& opaque) const {
    // Another shader may draw beyond the picture's opaque part, and a mask's shape counts its pixels as they are.
    if (!opaque || !isPlain(paint) || _stencil != Stencil::Test) {
        return whole;
    }
    if (opaque->width < 0 || opaque->height < 0) {
        return None;
    }
    // A pixel is shaded from its centre. With several samples to a pixel, a quad also shades those whose centre lies
    // just beyond it, from texels beyond its edge, which are those at the edge again.
    const Vector2 pixel(_view.samples > 1 ? 1 / _view.pixelsPerUnit : 0);
    const Extent changed{glm::max(whole.min, opaque->min() - pixel), glm::min(whole.max, opaque->max() + pixel)};
    if (changed.min.x > changed.max.x || changed.min.y > changed.max.y) {
        return None;
    }
    return changed;
}

void DrawList::begin(const View& view) {
    _view = view;
    _batches.clear();
    _vertices.clear();
    _channels.clear();
    _masks.clear();
    _clips.assign(1, {0, 0, view.size.x, view.size.y});
    _stencil = Stencil::Test;
    closeBatches();
}

bool DrawList::fits(const Batch& batch, const Paint& paint, bool hasChannels) const {
    // Channels must stay in step with their vertices: those of a batch with channels start at the same index as its
    // vertices, and the vertices of other batches that come between get channels that nothing reads.
    const bool inStep = batch.firstVertex == batch.firstChannels;
    if (batch.hasChannels != hasChannels || (hasChannels && !inStep)) {
        return false;
    }
    if (!batch.glyphs && drawsLike(batch.paint, paint)) {
        return true;
    }
    // Glyphs and plain pictures share a call only where no mask is being drawn, whose shader knows no glyphs; so do
    // plain pictures of a page and plain triangles with none.
    if (hasChannels || _stencil != Stencil::Test || batch.stencil != Stencil::Test ||
        batch.paint.maskInteraction != paint.maskInteraction) {
        return false;
    }
    if ((isBlank(paint) && isPlain(batch.paint)) || (isBlank(batch.paint) && isPlain(paint))) {
        return true;
    }
    const Paint& pictures = batch.paint.glyphs ? paint : batch.paint;
    const Texture* glyphs = batch.paint.glyphs ? batch.paint.texture : batch.glyphs;
    if (paint.glyphs   ? batch.paint.glyphs || (glyphs && glyphs != paint.texture)
        : batch.glyphs ? !drawsLike(batch.paint, paint)
                       : !batch.paint.glyphs) {
        return false;
    }
    return isPlain(pictures) && (!paint.glyphs || isPlainText(paint)) &&
           (!batch.paint.glyphs || isPlainText(batch.paint));
}

DrawList::Batch* DrawList::findBatch(const Paint& paint, bool hasChannels, const Coverage::Patch& patch) {
    const std::size_t depth = std::min(_batches.size() - _firstOpenBatch, SEARCH_DEPTH);
    for (auto batch = _batches.rbegin(); batch != _batches.rbegin() + depth; ++batch) {
        if (fits(*batch, paint, hasChannels)) {
            return &*batch;
        }
        if (batch->coverage.overlaps(patch)) {
            break;
        }
    }
    return nullptr;
}

DrawList::Batch* DrawList::batchMovedLast(const Paint& paint, bool hasChannels) {
    // A mask's shape counts its pixels over, and is left in the order it was given.
    if (_stencil != Stencil::Test) {
        return nullptr;
    }
    // Most triangles that reach here fit no open batch, so what was drawn after a batch is looked at only once the
    // triangles fit it.
    const std::size_t depth = std::min(_batches.size() - _firstOpenBatch, SEARCH_DEPTH);
    for (std::size_t back = 2; back <= depth; ++back) {
        const std::size_t index = _batches.size() - back;
        if (!fits(_batches[index], paint, hasChannels)) {
            continue;
        }
        const Coverage& coverage = _batches[index].coverage;
        const bool uncovered = std::none_of(_batches.begin() + static_cast<std::ptrdiff_t>(index) + 1, _batches.end(),
                                            [&](const Batch& later) { return coverage.overlaps(later.coverage); });
        if (uncovered) {
            std::rotate(_batches.begin() + static_cast<std::ptrdiff_t>(index),
                        _batches.begin() + static_cast<std::ptrdiff_t>(index) + 1, _batches.end());
            return &_batches.back();
        }
    }
    return nullptr;
}

DrawList::Batch& DrawList::startBatch(const Paint& paint, bool hasChannels) {
    const std::size_t run = _batches.size();
    _runs.resize(std::max(_runs.size(), run + 1));
    _runs[run].clear();
    _extents.resize(_runs.size());
    _extents[run].clear();
    return _batches.emplace_back(Batch{.paint = paint,
                                       .clip = _clips.back(),
                                       .stencil = _stencil,
                                       .maskDepth = static_cast<int>(_masks.size()),
                                       .maskCutoff = _maskCutoff,
                                       .hasChannels = hasChannels,
                                       .firstVertex = _vertices.size(),
                                       .firstChannels = _channels.size(),
                                       .run = run});
}

std::pair<DrawList::Batch&, std::uint32_t> DrawList::addVertices(const Paint& paint, std::span<const Vertex> vertices,
                                                                 std::span<const VertexChannels> channels,
                                                                 Extent changed) {
    const bool hasColors =
        std::ranges::any_of(vertices, [](const Vertex& vertex) { return vertex.color != OPAQUE_WHITE; });
    const auto [min, max] = changed;
    const Coverage::Patch patch(_view, min, max);
    const bool hasChannels = !channels.empty();
    if (hasChannels) {
        _channels.resize(_vertices.size());
    }
    Batch* found = findBatch(paint, hasChannels, patch);
    if (!found) {
        found = batchBeyondNeighbours(paint, hasChannels, patch, changed);
    }
    if (!found) {
        found = batchMovedLast(paint, hasChannels);
    }
    Batch& batch = found ? *found : startBatch(paint, hasChannels);
    batch.coverage.add(patch);
    batch.hasColors |= hasColors;
    if (found && isBlank(batch.paint) && isPlain(paint)) {
        // The blank triangles so far are told apart by their depth, and the batch draws the picture's page.
        batch.paint = paint;
    } else if (found && batch.paint.glyphs != paint.glyphs) {
        // Glyphs and pictures meet: the batch draws the pictures' paint, with the glyphs beside it.
        if (paint.glyphs) {
            batch.glyphs = paint.texture;
        } else {
            batch.glyphs = batch.paint.texture;
            batch.paint = paint;
        }
    }

    const auto first = static_cast<std::uint32_t>(_vertices.size() - batch.firstVertex);
    const std::size_t start = _vertices.size();
    _vertices.insert(_vertices.end(), vertices.begin(), vertices.end());
    if (paint.glyphs || (_stencil == Stencil::Test && isBlank(paint))) {
        for (std::size_t i = start; i < _vertices.size(); ++i) {
            _vertices[i].position.z = paint.glyphs ? GLYPH_DEPTH : BLANK_DEPTH;
        }
    }
    _channels.insert(_channels.end(), channels.begin(), channels.end());
    return {batch, first};
}

bool DrawList::wouldJoin(const Paint& given, Vector2 min, Vector2 max, const Option<Rect>& opaque) {
    Paint paint = given;
    if (_stencil == Stencil::Test && foldableTint(paint)) {
        paint.material = nullptr;
        paint.properties = nullptr;
    }
    const Option<Extent> changed = changedBox(paint, {min, max}, opaque);
    if (!changed) {
        return true;
    }
    const Coverage::Patch patch(_view, changed->min, changed->max);
    return findBatch(paint, false, patch) || batchBeyondNeighbours(paint, false, patch, *changed);
}

bool DrawList::drawsFrom(const Texture& texture) const {
    return std::ranges::any_of(_batches, [&](const Batch& batch) { return batch.paint.texture == &texture; });
}

std::span<const Vertex> DrawList::plainer(Paint& paint, std::span<const Vertex> vertices) {
    // The shape of a mask is drawn for its alpha alone, and keeps the paint it was given.
    Paint folded = paint;
    const Option<Color> tint = _stencil == Stencil::Test ? foldableTint(folded) : None;
    if (!tint) {
        return vertices;
    }
    paint = folded;
    paint.material = nullptr;
    paint.properties = nullptr;
    _tinted.assign(vertices.begin(), vertices.end());
    for (Vertex& vertex : _tinted) {
        vertex.color = Color32::from(vertex.color == OPAQUE_WHITE ? *tint : vertex.color.toColor() * *tint);
    }
    return _tinted;
}

void DrawList::addQuad(const Paint& given, const std::array<Vertex, 4>& corners, const Option<Rect>& opaque) {
    if (coversNothing(corners)) {
        return;
    }
    Paint paint = given;
    const std::span<const Vertex> vertices = plainer(paint, corners);
    if (_stencil == Stencil::Test && addsNothing(paint, vertices)) {
        return;
    }
    const Option<Extent> changed = changedBox(paint, boxOf(vertices), opaque);
    if (!changed) {
        return;
    }
    constexpr std::array QUAD{0, 1, 2, 0, 2, 3};
    hideIfCovered(paint, vertices, QUAD, 0);
    const auto [batch, first] = addVertices(paint, vertices, {}, *changed);
    std::vector<std::uint32_t>& run = _runs[batch.run];
    run.insert(run.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    if (run.size() <= 3 * MOST_TRIANGLES_LOOKED_AT) {
        _extents[batch.run].push_back(*changed);
    }
}

void DrawList::hideIfCovered(const Paint& paint, std::span<const Vertex> vertices, std::span<const int> indices,
                             int first) {
    // Blank triangles draw their colour, and with full alpha take the place of whatever lay under them.
    const bool opaque = isBlank(paint) && paint.maskInteraction == MaskInteraction::None &&
                        std::ranges::all_of(vertices, [](const Vertex& vertex) { return vertex.color.a == 255; });
    if (!opaque || _stencil != Stencil::Test || !_masks.empty() || _clips.size() != 1 ||
        !fillsBox(vertices, indices, first, Vector2(_view.min), Vector2(_view.max))) {
        return;
    }
    // All that is in sight of what came before is covered, and the triangles start a batch of their own, which nothing
    // goes back past; a mask's shape counts for what comes after.
    for (Batch& batch : _batches) {
        batch.hidden |= batch.stencil == Stencil::Test;
    }
    closeBatches();
}

void DrawList::addTriangles(const Paint& given, std::span<const Vertex> vertices, std::span<const int> indices,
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
    const std::size_t count = highest - lowest + 1;
    if (coversNothing(vertices.subspan(lowest, count))) {
        return;
    }
    Paint paint = given;
    std::span<const Vertex> used = plainer(paint, vertices.subspan(lowest, count));
    int base = lowest;
    if (_stencil == Stencil::Test && channels.empty() && addsNothing(paint, used)) {
        return;
    }
    // A tile that lies among the pictures of a page is drawn from there, a repeat at a time, so that it joins their
    // draw calls; a mask's shape keeps its own.
    if (_stencil == Stencil::Test && channels.empty() && isPlain(paint) && paint.texture &&
        paint.texture->tileOnPage() && paint.texture->tileOnPage()->page &&
        cutIntoRepeats(used, indices, lowest, paint.texture->tileOnPage()->uvRect, _repeats, _repeatIndices)) {
        if (_repeatIndices.empty()) {
            return;
        }
        paint.texture = paint.texture->tileOnPage()->page.get();
        // Each piece samples within its repeat alone, as the cells of a tiled sprite do, whose calls it then joins.
        paint.clampTexture = true;
        used = _repeats;
        indices = _repeatIndices;
        base = 0;
    }
    if (channels.empty()) {
        hideIfCovered(paint, used, indices, base);
    }
    const auto [batch, first] =
        addVertices(paint, used, channels.empty() ? channels : channels.subspan(lowest, count), boxOf(used));
    std::vector<std::uint32_t>& run = _runs[batch.run];
    const bool looked = run.size() + indices.size() <= 3 * MOST_TRIANGLES_LOOKED_AT;
    for (const int index : indices) {
        run.push_back(first + (index - base));
    }
    for (std::size_t i = 0; looked && i < indices.size(); i += 3) {
        const std::array triangle{used[indices[i] - base], used[indices[i + 1] - base], used[indices[i + 2] - base]};
        _extents[batch.run].push_back(boxOf(triangle));
    }
}

std::size_t DrawList::triangleCount() const {
    std::size_t count = 0;
    for (const Batch& batch : _batches) {
        count += indices(batch).size() / 3;
    }
    return count;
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
    closeBatches();
}

void DrawList::popClip() {
    if (_clips.size() < 2) {
        throw std::logic_error("There is no clip to pop.");
    }
    _clips.pop_back();
    closeBatches();
}

DrawList::MaskShape DrawList::recordShape(Stencil stencil, float alphaCutoff, const std::function<void()>& addShape) {
    const std::size_t firstBatch = _batches.size();
    _stencil = stencil;
    _maskCutoff = alphaCutoff;
    closeBatches();
    addShape();
    _stencil = Stencil::Test;
    closeBatches();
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
    closeBatches();
}

void DrawList::addSpriteMask(float alphaCutoff, const std::function<void()>& addShape) {
    recordShape(Stencil::SpriteMask, alphaCutoff, addShape);
}

void DrawList::popAll() {
    if (std::exchange(_stencil, Stencil::Test) != Stencil::Test) {
        closeBatches();
    }
    while (!_masks.empty()) {
        popMask();
    }
    while (_clips.size() > 1) {
        popClip();
    }
}

} // namespace dv::engine
