/*
 * Builds a Rig from its JSON, turning names into indices and pixels into units, and throws a
 * JsonError that says where in the file something is wrong. The sections are read in a fixed order
 * because names are looked up among what has been read already: bones, slots, skins, animations,
 * then mixes. While bones are read, their setup frames in the space of the whole figure are
 * gathered in _setupFrames, from which later bones and bent meshes are placed.
 */
#include "engine/skeleton/rig_reader.h"

#include "core/types/field_reader.h"
#include "engine/render/sprite.h"

namespace dv::engine {
namespace {

using Aspect = RigAnimation::Aspect;

// In pixels, as files give it; readMesh turns it into units.
constexpr float DEFAULT_BEND_SOFTNESS = 10;
constexpr Vector2Int DEFAULT_GRID{3, 8};
constexpr int FINEST_GRID = 64;

/// Puts `place` in front of the message of whatever goes wrong in `read`.
void within(const std::string& place, const std::function<void()>& read) {
    try {
        read();
    } catch (const JsonError& error) {
        // Nested calls each add their own place, so an error deep down reads like `bones: arm: at:
        // ...`.
        throw JsonError(place + ": " + error.what());
    }
}

/// Reads each member of `json[key]`, if there is one.
void forMembers(const Json& json, const std::string& key,
                const std::function<void(const std::string&, const Json&)>& read) {
    if (const Json* object = json.find(key)) {
        within(key, [&] {
            for (const auto& [name, value] : object->members()) {
                within(name, [&] { read(name, value); });
            }
        });
    }
}

void allowOnly(const Json& json, std::initializer_list<std::string_view> keys) {
    for (const Json::Member& member : json.members()) {
        if (std::ranges::count(keys, member.key) == 0) {
            throw JsonError(format("`{}` is none of {}", member.key, ToString(keys)));
        }
    }
}

template <class T>
T valueOr(const Json& json, const std::string& key, T fallback) {
    if (const Json* value = json.find(key)) {
        // Only a missing key gives the fallback; if reading the value throws, the key is put in
        // front of the message.
        within(key, [&] { fallback = fromJson<T>(*value); });
    }
    return fallback;
}

/// The "at", "rotation" and "scale" of a bone or an attachment.
BonePose readPlacement(const Json& json) {
    return {valueOr(json, "at", Vector2(0, 0)) / PIXELS_PER_UNIT, valueOr(json, "rotation", 0.f),
            valueOr(json, "scale", Vector2(1, 1))};
}

Option<Easing> readEase(const Json& json) {
    // None as an arrival makes valueAt hold the key before until this one is reached.
    return json == "Jump" ? Option<Easing>() : Easing(fromJson<EaseKind>(json));
}

template <class Key>
void requireOrder(const std::vector<Key>& keys) {
    // valueAt and lastKeyTime both reach into the list without checking for an empty one. Equal
    // times pass, and the later key in the list then wins from that time on.
    if (keys.empty() || keys.front().time < 0 || !std::ranges::is_sorted(keys, {}, &Key::time)) {
        throw JsonError("expected keys in the order of their times, from 0 on");
    }
}

/// [time, one or two numbers, and perhaps an ease]
RigAnimation::BoneKey readBoneKey(const Json& json, Aspect aspect, const Option<Easing>& usualEase) {
    const bool hasEase = json.size() > 0 && json.at(json.size() - 1).isString();
    const std::size_t size = json.size() - hasEase;
    if (size != (aspect == Aspect::Move ? 3 : 2) && !(aspect == Aspect::Scale && size == 3)) {
        json.throwExpected(aspect == Aspect::Rotate ? "[time, degrees]" : "[time, x, y]");
    }
    // With a single number both reads hit the same item: [0, 2] scales by (2, 2), while [0, 2, 3]
    // scales by (2, 3).
    const Vector2 value(json.at(1).asFloat(), json.at(size - 1).asFloat());
    return {json.at(0).asFloat(), aspect == Aspect::Move ? value / PIXELS_PER_UNIT : value,
            hasEase ? readEase(json.at(size)) : usualEase};
}

/// A lone value is one key at time 0.
std::vector<RigAnimation::BoneKey> readBoneKeys(const Json& json, Aspect aspect, const Option<Easing>& usualEase) {
    std::vector<RigAnimation::BoneKey> keys;
    if (json.isArray() && json.at(0).isArray()) {
        for (const Json& key : json.elements()) {
            keys.push_back(readBoneKey(key, aspect, usualEase));
        }
    } else {
        // The time 0 is put in front, so 90 becomes [0, 90] and [1, 2] becomes [0, 1, 2]. It needs
        // no ease, as no key comes before it.
        Json::Array key = json.isArray() ? json.elements() : Json::Array{json};
        key.insert(key.begin(), 0);
        keys.push_back(readBoneKey(Json::array(std::move(key)), aspect, None));
    }
    requireOrder(keys);
    return keys;
}

float lastKeyTime(const RigAnimation& animation) {
    // Only the last event is looked at, so the events have to be sorted by now.
    float time = animation.events.empty() ? 0 : animation.events.back().time;
    for (const RigAnimation::BoneKeys& bone : animation.bones) {
        time = std::max(time, bone.keys.back().time);
    }
    for (const RigAnimation::SlotKeys& slot : animation.slots) {
        time = std::max(time, slot.keys.back().time);
    }
    return time;
}

/// Each bone of the chain takes the vertex over from those before it, gradually, as it lies beyond that bone's joint.
std::vector<MeshGeometry::Influence> influencesOn(Vector2 point, std::span<const int> chain,
                                                  std::span<const BoneFrame> frames, float softness) {
    std::vector<MeshGeometry::Influence> influences;
    // The share of the vertex not yet given to a bone. The last bone of the chain hands nothing on
    // and takes what remains, so the weights add up to 1.
    float left = 1;
    for (std::size_t i = 0; i < chain.size(); ++i) {
        float handedOn = 0;
        if (i + 1 < chain.size()) {
            const Vector2 joint = frames[chain[i + 1]].origin;
            // How far the point lies past the joint, along the line from this bone's origin to the
            // joint. At the joint itself half is handed on, at `softness` before it nothing, and
            // at `softness` past it everything.
            const float beyond = glm::dot(point - joint, Normalized(joint - frames[chain[i]].origin));
            handedOn = glm::smoothstep(-softness, softness, beyond);
        }
        // Where both joints of a chain of three hand on half, the weights are 0.5, 0.25 and 0.25.
        // The point is stored in the bone's own setup space.
        if (const float weight = left * (1 - handedOn); weight > 0) {
            influences.push_back({chain[i], frames[chain[i]].inverse().point(point), weight});
        }
        left *= handedOn;
    }
    return influences;
}

} // namespace

Owned<Rig> RigReader::read(const Json& json, const Files& files) {
    Owned<Rig> rig = makeOwned<Rig>();
    RigReader(*rig, files).readRig(json);
    return rig;
}

void RigReader::readRig(const Json& json) {
    allowOnly(json, {"bones", "slots", "skins", "animations", "moves", "mix", "mixes"});
    forMembers(json, "bones", std::bind_front(&RigReader::readBone, this));
    if (_rig._bones.empty()) {
        throw JsonError("a rig needs at least one bone");
    }
    // Slots name bones, and skins name slots. Animations come after skins because a skin can add
    // attachment names that their slot keys refer to.
    forMembers(json, "slots", std::bind_front(&RigReader::readSlot, this));
    forMembers(json, "skins", std::bind_front(&RigReader::readSkin, this));

    if (const Json* animations = json.find("animations")) {
        within("animations", [&] { readAnimations(*animations); });
    }
    for (const std::string& address : valueOr(json, "moves", std::vector<std::string>())) {
        within(address, [&] { readAnimations(_files.animations(address)); });
    }

    _rig._defaultMix = valueOr(json, "mix", _rig._defaultMix);
    // Has to stay behind the last animation: the pairs are keyed by views of the animations'
    // names, which could move if the list grew.
    if (const Json* mixes = json.find("mixes")) {
        within("mixes", [&] { readMixes(*mixes); });
    }
}

void RigReader::readBone(const std::string& name, const Json& json) {
    allowOnly(json, {"parent", "at", "rotation", "scale"});
    // Only the first bone can be the root. A later one needs a parent from among the bones read so
    // far, which keeps parents before children.
    const bool isRoot = _rig._bones.empty() && !json.contains("parent");
    const int parent = isRoot ? Rig::NO_PARENT : boneNamed(json.at("parent").asString());
    const BoneFrame parentFrame = isRoot ? BoneFrame() : _setupFrames[parent];

    // A joint is authored where it is in the whole figure, which is how it is measured on a drawing.
    BonePose pose = readPlacement(json);
    // Under an unturned, unscaled parent whose joint is at (2, 1), an authored (2, 3) becomes (0,
    // 2). Without `at` the position stays zero, on the parent's joint. Rotation and scale are
    // relative to the parent either way.
    if (json.contains("at")) {
        pose.position = parentFrame.inverse().point(pose.position);
    }
    // The three lists grow together, so one index serves for a bone, its setup pose and its frame.
    _rig._bones.push_back({name, parent});
    _rig._setupPose.bones.push_back(pose);
    _setupFrames.push_back(parentFrame * BoneFrame::of(pose));
}

void RigReader::readSlot(const std::string& name, const Json& json) {
    allowOnly(json, {"bone", "attachments", "show", "color", "darkColor"});
    const int index = static_cast<int>(_rig._slots.size());
    // Added before its attachments are read, since readAttachments finds the bone and the list of
    // names through the index. A slot without `bone` sits on the bone of its own name.
    _rig._slots.push_back({.name = name,
                           .index = index,
                           .bone = boneNamed(valueOr(json, "bone", name)),
                           .color = valueOr(json, "color", Color::white()),
                           .darkColor = valueOr(json, "darkColor", Color())});

    const Json* attachments = json.find("attachments");
    readAttachments(_rig._skins.front(), index, attachments ? *attachments : Json::array({name}));
    const Json* shown = json.find("show");
    const int first = _rig._slots.back().attachmentNames.empty() ? Pose::NO_ATTACHMENT : 0;
    _rig._setupPose.attachments.push_back(shown ? attachmentNamed(index, *shown) : first);
}

void RigReader::readSkin(const std::string& name, const Json& json) {
    // The default skin exists from the start and readSlot fills it, so a skin of that name is
    // turned away here.
    if (_rig.findSkin(name)) {
        throw JsonError("the default skin is written in the slots");
    }
    Skin& skin = _rig._skins.emplace_back(name);
    for (const auto& [slot, attachments] : json.members()) {
        within(slot, [&] { readAttachments(skin, slotNamed(slot), attachments); });
    }
}

void RigReader::readAttachments(Skin& skin, int slot, const Json& json) {
    const auto add = [&](const std::string& name, const Json& attachment) {
        within(name, [&] { skin.set(slot, name, readAttachment(name, _rig._slots[slot].bone, attachment)); });
        // The skins share this list and a name keeps its index once added, so an attachment index
        // in a pose means the same name under whichever skin.
        if (std::vector<std::string>& names = _rig._slots[slot].attachmentNames; std::ranges::count(names, name) == 0) {
            names.push_back(name);
        }
    };
    // An array gives bare names with default settings; an object gives settings by name, where a
    // lone string is short for its picture.
    if (json.isArray()) {
        for (const Json& name : json.elements()) {
            add(name.asString(), Json::object());
        }
    } else {
        for (const auto& [name, attachment] : json.members()) {
            add(name, attachment.isString() ? Json::object({{"picture", attachment}}) : attachment);
        }
    }
}

AttachmentRef RigReader::readAttachment(const std::string& name, int bone, const Json& json) const {
    if (json.isNull()) {
        return std::make_shared<PointAttachment>(name);
    }
    allowOnly(json, {"picture", "at", "rotation", "scale", "color", "bend", "softness", "grid"});
    const Sprite* sprite = json.contains("picture") ? &_files.picture(json.at("picture").asString()) : nullptr;
    Option<AtlasRegion> region;
    if (sprite && sprite->areaCount() == 1) {
        region = AtlasRegion::of(*sprite, {.texture = sprite->texture()});
    }
    const BonePose placement = readPlacement(json);
    const Color color = valueOr(json, "color", Color::white());

    if (json.contains("bend")) {
        if (!sprite) {
            throw JsonError("a mesh needs a picture, for its size and pivot");
        }
        // The areas are taken to lie side by side, so a sprite 8 wide with 4 areas gives a mesh 2
        // wide. The pivot is a fraction of the size: (0.5, 0) with a size of (2, 4) spans (-1, 0)
        // to (1, 4).
        const Vector2 size = sprite->size() / Vector2(sprite->areaCount(), 1);
        const Rect area = Rect::fromMinMax(-sprite->pivot() * size, (1.f - sprite->pivot()) * size);
        const auto mesh = std::make_shared<MeshAttachment>(name, readMesh(json, bone, BoneFrame::of(placement), area));
        mesh->color = color;
        if ((mesh->region = region)) {
            mesh->fitToRegion();
        }
        return mesh;
    }

    const auto rectangle = std::make_shared<RegionAttachment>(name);
    rectangle->placement = placement;
    rectangle->color = color;
    if (region) {
        rectangle->region = region->centredOn(sprite->pivot());
        rectangle->size = rectangle->region->fullSize / PIXELS_PER_UNIT;
        rectangle->fitToRegion();
    }
    return rectangle;
}

std::shared_ptr<MeshGeometry> RigReader::readMesh(const Json& json, int bone, const BoneFrame& placement,
                                                  Rect area) const {
    std::vector<int> chain{bone};
    for (const std::string& name : valueOr(json, "bend", std::vector<std::string>())) {
        chain.push_back(boneNamed(name));
    }
    const float softness = valueOr(json, "softness", DEFAULT_BEND_SOFTNESS) / PIXELS_PER_UNIT;
    const Vector2Int grid = valueOr(json, "grid", DEFAULT_GRID);
    if (softness <= 0 || std::min(grid.x, grid.y) < 1 || std::max(grid.x, grid.y) > FINEST_GRID) {
        throw JsonError(format("a mesh needs a positive softness and 1 to {} cells each way", FINEST_GRID));
    }

    const auto mesh = std::make_shared<MeshGeometry>();
    // The setup frames that influencesOn measures against are in the figure's space, so the grid
    // is carried there first.
    const BoneFrame toFigure = _setupFrames[bone] * placement;
    // Both loops include the far edge: 3 by 8 cells take 4 by 9 vertices, 36 in all.
    for (int row = 0; row <= grid.y; ++row) {
        for (int column = 0; column <= grid.x; ++column) {
            const Vector2 inPicture = Vector2(column, row) / Vector2(grid);
            // Row 0 is the top of the picture, where y is greatest, so y is turned over.
            const Vector2 point = toFigure.point(area.min() + area.size() * Vector2(inPicture.x, 1 - inPicture.y));
            const int here = static_cast<int>(mesh->vertices.size());
            mesh->vertices.push_back(influencesOn(point, chain, _setupFrames, softness));
            mesh->regionCoordinates.push_back(inPicture);
            // A row holds grid.x + 1 vertices, so this is the one straight above. With 3 columns,
            // vertex 5 closes the cell of 0, 1, 4 and 5 with the triangles 5, 4, 0 and 5, 0, 1.
            if (const int above = here - grid.x - 1; row > 0 && column > 0) {
                mesh->triangles.insert(mesh->triangles.end(), {here, here - 1, above - 1, here, above - 1, above});
            }
        }
    }
    return mesh;
}

void RigReader::readAnimations(const Json& json) {
    for (const auto& [name, animation] : json.members()) {
        if (_rig.findAnimation(name)) {
            throw JsonError(format("there are two animations named `{}`", name));
        }
        within(name, [&] { _rig._animations.push_back(readAnimation(name, animation)); });
    }
}

RigAnimation RigReader::readAnimation(const std::string& name, const Json& json) const {
    allowOnly(json, {"duration", "ease", "bones", "slots", "events"});
    RigAnimation animation{.name = name};
    const Option<Easing> usualEase = readEase(json.contains("ease") ? json.at("ease") : Json("InOutSine"));

    forMembers(json, "bones", [&](const std::string& bone, const Json& aspects) {
        allowOnly(aspects, {"move", "rotate", "scale"});
        for (const auto& [key, keys] : aspects.members()) {
            const Aspect aspect = key == "move" ? Aspect::Move : key == "rotate" ? Aspect::Rotate : Aspect::Scale;
            within(key, [&] {
                animation.bones.push_back({boneNamed(bone), aspect, readBoneKeys(keys, aspect, usualEase)});
            });
        }
    });
    forMembers(json, "slots", [&](const std::string& slot, const Json& keys) {
        animation.slots.push_back(readSlotKeys(slotNamed(slot), keys));
    });
    forMembers(json, "events", [&](const std::string& event, const Json& times) {
        for (const float time : fromJson<std::vector<float>>(times)) {
            animation.events.push_back({time, event});
        }
    });
    // The file groups events by name, so they are put in order of time here, before lastKeyTime
    // reads the last one. Those at the same time keep the order they were read in.
    std::ranges::stable_sort(animation.events, {}, &RigAnimation::Event::time);

    animation.duration = valueOr(json, "duration", lastKeyTime(animation));
    // A longer duration is fine, as values stay at their last key; with that key at 0.8 seconds,
    // 0.5 is refused.
    if (animation.duration < lastKeyTime(animation)) {
        throw JsonError("the duration ends before the last key");
    }
    return animation;
}

RigAnimation::SlotKeys RigReader::readSlotKeys(int slot, const Json& json) const {
    if (!json.isArray()) {
        return {slot, {{0, attachmentNamed(slot, json)}}};
    }
    RigAnimation::SlotKeys keyed{slot};
    for (const Json& key : json.elements()) {
        keyed.keys.push_back({key.at(0).asFloat(), attachmentNamed(slot, key.at(1))});
    }
    requireOrder(keyed.keys);
    return keyed;
}

void RigReader::readMixes(const Json& json) {
    for (const Json& mix : json.elements()) {
        // An entry is [from, to, seconds], and a pair given twice keeps the last value.
        _rig._pairMixes[{animationNamed(mix.at(0)).name, animationNamed(mix.at(1)).name}] = mix.at(2).asFloat();
    }
}

int RigReader::boneNamed(const std::string& name) const {
    if (const Option<int> bone = _rig.findBone(name)) {
        return *bone;
    }
    throw JsonError(format("there is no bone `{}` above this", name));
}

int RigReader::slotNamed(const std::string& name) const {
    if (const Option<int> slot = _rig.findSlot(name)) {
        return *slot;
    }
    throw JsonError(format("there is no slot `{}`", name));
}

int RigReader::attachmentNamed(int slot, const Json& name) const {
    if (name.isNull()) {
        return Pose::NO_ATTACHMENT;
    }
    const std::vector<std::string>& names = _rig._slots[slot].attachmentNames;
    const auto found = std::ranges::find(names, name.asString());
    if (found == names.end()) {
        throw JsonError(format("the slot has no attachment `{}`", name.asString()));
    }
    return static_cast<int>(found - names.begin());
}

const RigAnimation& RigReader::animationNamed(const Json& name) const {
    // The shared empty animation is not in the rig's list, so its name is matched first; mixes can
    // then name it on either side.
    const bool isEmpty = name.asString() == RigAnimation::EMPTY_NAME;
    if (const RigAnimation* animation = isEmpty ? &RigAnimation::empty() : _rig.findAnimation(name.asString())) {
        return *animation;
    }
    throw JsonError(format("there is no animation `{}`", name.asString()));
}

} // namespace dv::engine
