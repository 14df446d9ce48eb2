/*
 * Runs several animations as one, either all at once or each after the one before, and hands the
 * caller a single dispose object for the whole run. Empty slots are filtered out first, and the
 * helpers at the top then do the starting, stopping and measuring for both the collection and the
 * shared set. A parallel run just gathers its members' dispose objects, while a sequential one is
 * a coroutine that shares its state with the dispose object. Validation walks down nested sets and
 * looks for repeated names.
 */
#include "game/motion/animation_collections.h"

#include "core/collections/ordered_map.h"
#include "core/types/type_builder.h"
#include "core/values/unmatched_case.h"
#include "engine/loop/waits.h"
#include "engine/scene/scene_object.h"

namespace dv::game {

namespace {

using Members = std::vector<Handle<IAnimation>>;

/// Without the empty slots.
Members membersOf(std::span<const Owned<IAnimation>> animations) {
    Members members;
    for (const Owned<IAnimation>& animation : animations) {
        if (animation.handle()) {
            members.push_back(animation.handle());
        }
    }
    return members;
}

// Tests the slots directly, so an empty one counts as a no, and so does an empty list.
bool anyOf(std::span<const Owned<IAnimation>> animations, bool (IAnimation::*test)() const) {
    return std::ranges::any_of(animations,
                               [&](const Owned<IAnimation>& member) { return member && (*member.*test)(); });
}

// Starts from 0, which is therefore the answer for an empty list.
float longestDuration(const Members& members) {
    float longest = 0;
    for (const auto& member : members) {
        longest = std::max(longest, member->duration());
    }
    return longest;
}

/// The answer of the last member that knows a place.
GetFinalPositionResult lastPlace(const Members& members, SnapParentPlace snapParent, Vector3 snapOffset,
                                 const MovableAbstraction& transform, const TargetData& targetData) {
    // Goes backwards because a later member has the last word on where the object ends up. If the
    // third of three knows no place but the second does, the second's answer is returned and the
    // first is not asked.
    for (const auto& member : members | std::views::reverse) {
        const auto result = member->GetFinalPosition(snapParent, snapOffset, transform, targetData);
        if (result.position()) {
            return result;
        }
    }
    return GetFinalPositionResult::NoResultPossible();
}

// Calls each run in the order of starting, including those that are already over.
void stopAll(const std::vector<AnimationDispose>& runs) {
    for (const AnimationDispose& run : runs) {
        run();
    }
}

AnimationDispose AnimateParallel(const Members& members, const MovableAbstraction& target, bool isImmediately,
                                 Vector3 snapOffset, const TargetData& targetData) {
    std::vector<AnimationDispose> runs;
    for (const auto& member : members) {
        runs.push_back(member->Animate(target, isImmediately, snapOffset, targetData));
    }
    // Both functions hold their own copy of the list, so they stay usable after this call returns.
    // The whole counts as running until its longest member is over, and with no members it is not
    // running from the start.
    return {[runs] { stopAll(runs); }, [runs] { return std::ranges::any_of(runs, &AnimationDispose::isRunning); }};
}

// What the coroutine and the dispose object of one sequential run have in common. Both hold it
// through a shared pointer, so it lasts as long as either needs it.
struct SequentialRun {
    /// Cancelled once the run is over, for whatever reason.
    CancellationSource source;
    // Finished members stay in the list, so stopping the run calls them as well.
    std::vector<AnimationDispose> started;
};

// Takes its arguments by value, because it goes on over many frames, after the caller's references
// may have ended.
Task<> playInTurn(std::shared_ptr<SequentialRun> run, Members members, MovableAbstraction target, bool isImmediately,
                  Vector3 snapOffset, TargetData targetData) {
    try {
        for (const auto& member : members) {
            // Checked again before each member, since frames may have passed since the last one. A
            // member or target that is gone ends the whole sequence instead of being skipped.
            if (!member || !target || run->source.isCancelled()) {
                break;
            }
            // The member's own flag would not do: other runs share it, and a stopped one leaves it set.
            const AnimationDispose current = member->Animate(target, isImmediately, snapOffset, targetData);
            run->started.push_back(current);
            // A member that is over as soon as it starts costs no frame: the next one starts
            // straight away.
            while (current.isRunning()) {
                co_await nextFrame(Phase::AfterUpdate, run->source.token());
            }
        }
    } catch (...) {
        // A failure has to end the run too, or the dispose object would report it as running for
        // good.
        run->source.cancel();
        throw;
    }
    // Cancelling is also how a normal end is announced, as the dispose object reads nothing else
    // to tell whether the run is still going.
    run->source.cancel();
}

AnimationDispose AnimateSequential(const Members& members, const MovableAbstraction& target, bool isImmediately,
                                   Vector3 snapOffset, const TargetData& targetData) {
    const auto run = std::make_shared<SequentialRun>();
    // Has to be set before the coroutine starts, which reads it. The link ends the run together
    // with the target's scene object.
    run->source = CancellationSource::linkedTo({target.sceneObject().lifetime()});
    playInTurn(run, members, target, isImmediately, snapOffset, targetData).forget();
    const auto stop = [run] {
        // Cancelled before the members are stopped, so that the loop does not take a stopped
        // member for a finished one and start the next.
        run->source.cancel();
        stopAll(run->started);
    };
    return {stop, [run] { return !run->source.isCancelled(); }};
}

} // namespace

void AnimationCollection::describe(TypeBuilder<AnimationCollection>& type) {
    type.field("_animationBehaviour", &AnimationCollection::_animationBehaviour);
    type.field("_animations", &AnimationCollection::_animations).notNull();
}

AnimationDispose AnimationCollection::Animate(const MovableAbstraction& target, bool isImmediately, Vector3 snapOffset,
                                              const TargetData& targetData) {
    switch (_animationBehaviour) {
    case AnimationBehaviour::Parallel:
        return AnimateParallel(membersOf(_animations), target, isImmediately, snapOffset, targetData);
    case AnimationBehaviour::Sequential:
        return AnimateSequential(membersOf(_animations), target, isImmediately, snapOffset, targetData);
    }
    throw UnmatchedCase(_animationBehaviour);
}

GetFinalPositionResult AnimationCollection::GetFinalPosition(SnapParentPlace snapParent, Vector3 snapOffset,
                                                             const MovableAbstraction& transform,
                                                             const TargetData& targetData) const {
    switch (_animationBehaviour) {
    // Members that run at once have no last one to decide the place, so they are not even asked.
    case AnimationBehaviour::Parallel:
        return GetFinalPositionResult::NoResultPossible();
    case AnimationBehaviour::Sequential:
        return lastPlace(membersOf(_animations), snapParent, snapOffset, transform, targetData);
    }
    throw UnmatchedCase(_animationBehaviour);
}

// Members of 0.2 and 0.5 seconds give 0.5 in parallel and 0.7 in sequence. An empty collection
// gives 0 either way.
float AnimationCollection::duration() const {
    const Members members = membersOf(_animations);
    switch (_animationBehaviour) {
    case AnimationBehaviour::Parallel:
        return longestDuration(members);
    case AnimationBehaviour::Sequential:
        return std::accumulate(members.begin(), members.end(), 0.f,
                               [](float sum, const auto& member) { return sum + member->duration(); });
    }
    throw std::out_of_range("AnimationCollection: unknown behaviour " + ToString(_animationBehaviour));
}

bool AnimationCollection::isPlaying() const {
    return anyOf(_animations, &IAnimation::isPlaying);
}

// One member is enough. Members are asked a question of their own here, not the one that this
// method answers.
bool AnimationCollection::playsDefaultSnapSound() const {
    return anyOf(_animations, &IAnimation::givesCollectionSnapSound);
}

void AnimationContainerData::describe(TypeBuilder<AnimationContainerData>& type) {
    type.field("animations", &AnimationContainerData::_animations).notNull();
}

AnimationDispose AnimationContainerData::Animate(const MovableAbstraction& transform, bool isImmediately,
                                                 Vector3 snapOffset, const TargetData& targetData) {
    return AnimateParallel(membersOf(_animations), transform, isImmediately, snapOffset, targetData);
}

float AnimationContainerData::duration() const {
    return longestDuration(membersOf(_animations));
}

// The members are shared along with the set, so the answer does not tell whose run is playing.
bool AnimationContainerData::isPlaying() const {
    return anyOf(_animations, &IAnimation::isPlaying);
}

ValidationErrors AnimationContainerData::Validate() const {
    // The set's own name is the first key, so a set nested somewhere inside itself is found as a
    // duplicate.
    const Option<CustomError> error = ValidateAll({name()});
    return {error.begin(), error.end()};
}

// Takes the keys by value, so each nested set adds to its own copy and sibling sets do not see
// each other's members. If set A holds a Move and set B, and B holds another Move, the check of B
// sees A, Move, B, Move and reports Move.
Option<CustomError> AnimationContainerData::ValidateAll(std::vector<std::string> keys) const {
    std::vector<Handle<AnimationContainerData>> nested;
    for (const auto& member : membersOf(_animations)) {
        const IAnimation& animation = *member;
        const auto container = member.as<AnimationContainer>();
        if (!container) {
            keys.push_back(shortTypeName(typeid(animation)));
        } else if (const auto& data = container->GetAnimationData()) {
            // A nested set counts by its asset name, not by its type, so two different sets may
            // stand side by side. A container without data adds no key.
            keys.push_back(data->name());
            nested.push_back(data);
        }
    }
    // A set that contains itself repeats its name, so the descent always ends.
    Option<CustomError> error = ValidateAnimations(keys);
    // Goes deeper only while no duplicate has been found, so the first level with one supplies the
    // error.
    for (auto next = nested.begin(); !error && next != nested.end(); ++next) {
        error = (*next)->ValidateAll(keys);
    }
    return error;
}

// Gathers every repeated key into one error: the keys A, Move, Move give the single line "[Move,
// 2]".
Option<CustomError> AnimationContainerData::ValidateAnimations(const std::vector<std::string>& keys) {
    OrderedMap<std::string, int> counts;
    for (const std::string& key : keys) {
        ++counts[key];
    }
    std::string lines;
    for (const auto& [key, count] : counts) {
        if (count > 1) {
            lines += format("\n[{}, {}]", key, count);
        }
    }
    if (lines.empty()) {
        return None;
    }
    return CustomError("Duplicate animation types detected: " + lines, ErrorCategory::Critical_DuplicateIds);
}

void AnimationContainer::describe(TypeBuilder<AnimationContainer>& type) {
    // The methods use the data without checking it, so the field is marked as required.
    type.field("animationContainerData", &AnimationContainer::animationContainerData).notNull();
}

AnimationDispose AnimationContainer::Animate(const MovableAbstraction& target, bool isImmediately, Vector3 snapOffset,
                                             const TargetData& targetData) {
    return animationContainerData->Animate(target, isImmediately, snapOffset, targetData);
}

// The set runs all at once, yet its last member that knows a place is asked, unlike in a parallel
// `AnimationCollection`.
GetFinalPositionResult AnimationContainer::GetFinalPosition(SnapParentPlace snapParent, Vector3 snapOffset,
                                                            const MovableAbstraction& transform,
                                                            const TargetData& targetData) const {
    return lastPlace(membersOf(animationContainerData->animations()), snapParent, snapOffset, transform, targetData);
}

bool AnimationContainer::playsDefaultSnapSound() const {
    return anyOf(animationContainerData->animations(), &IAnimation::givesCollectionSnapSound);
}

} // namespace dv::game
