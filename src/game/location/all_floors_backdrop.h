#pragma once

// The backdrop that a location spreads behind all of its floors.

namespace dv::game {

/// A property that lays its layers out again for where its object now stands and how large its footprint is.
class IAllFloorsBackdrop {
public:
    virtual ~IAllFloorsBackdrop() = default;

    /// Only the first lay-out takes the layers' places; later ones keep them where they are on the object.
    virtual void SetupPositions(bool isInitial) = 0;
};

} // namespace dv::game
