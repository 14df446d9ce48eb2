/*
 * Turns the first finger's position into a region number and queues each change of region with its
 * time. The queue slides and is never longer than the wanted series, so wrong regions before the
 * gesture do no harm.
 */
#include "services/console/swipe_sequence.h"

#include "engine/input/input.h"
#include "engine/loop/clocks.h"
#include "engine/render/screen.h"

namespace dv::services {

SwipeSequence::SwipeSequence(int columns, int rows, std::vector<int> sequence, float maxSequenceSeconds)
    : _columns(columns), _rows(rows), _sequence(std::move(sequence)), _maxSequenceSeconds(maxSequenceSeconds) {}

void SwipeSequence::Run() {
    if (_sequence.empty() || input().touches().empty()) {
        return;
    }
    // On a 1000 by 800 screen with 2 by 2 regions, the point (700, 200) is column 1, row 0, so
    // region 1.
    const auto cell = [](float pixel, int size, int count) {
        return static_cast<int>(std::floor(pixel / static_cast<float>(std::max(size / count, 1))));
    };
    const Vector2 position = input().touches().front().position;
    const int region =
        cell(position.x, screen().width(), _columns) + _columns * cell(position.y, screen().height(), _rows);
    // A resting finger adds nothing, so a series must not name the same region twice in a row.
    if (std::exchange(_lastRegionId, Some(region)) != Some(region)) {
        AddAndCheckSequence(region);
    }
}

void SwipeSequence::AddAndCheckSequence(int region) {
    if (_sequenceQueue.size() == _sequence.size()) {
        _sequenceQueue.pop_front();
    }
    const float now = clocks().realTime();
    _sequenceQueue.push_back({now, region});
    if (IsSequenceCorrect(now)) {
        swipeSequenceComplete.Push();
        _sequenceQueue.clear();
    }
}

bool SwipeSequence::IsSequenceCorrect(float now) const {
    // The time runs from the oldest entry to the newest.
    return now <= _sequenceQueue.front().time + _maxSequenceSeconds &&
           std::ranges::equal(_sequenceQueue, _sequence, {}, &RegionEntry::regionId);
}

} // namespace dv::services
