#pragma once

#include "core/reactive/subject.h"

#include <deque>

namespace dv::services {

/// Recognises one gesture: a finger that visits a series of screen regions in time. Regions are numbered row by row,
/// from the bottom left.
class SwipeSequence {
public:
    /// An empty series is never recognised.
    SwipeSequence(int columns, int rows, std::vector<int> sequence, float maxSequenceSeconds);

    /// Looks at the first finger. Call it every frame.
    void Run();

    const Subject2<Unit> swipeSequenceComplete;

private:
    struct RegionEntry {
        float time;
        int regionId;
    };

    void AddAndCheckSequence(int region);
    bool IsSequenceCorrect(float now) const;

    int _columns;
    int _rows;
    std::vector<int> _sequence;
    float _maxSequenceSeconds;
    std::deque<RegionEntry> _sequenceQueue;
    Option<int> _lastRegionId;
};

} // namespace dv::services
