#pragma once

#include "engine/assets/asset.h"

namespace dv::game {

/// Hashes and compares handles to the assets whose name is their identity. All missing ones are equal.
struct ByAssetName {
    std::size_t operator()(const AnyHandle& asset) const;
    bool operator()(const AnyHandle& a, const AnyHandle& b) const;
};

/// For labels and messages.
std::string assetNameOr(const AnyHandle& asset, std::string_view ifMissing);

/// Keeps a walk through assets that include one another from going round in a circle. Each asset has one for each kind
/// of walk.
///
///     if (const auto visit = _guard.enter(*this))
///         walkIncludedAssets();
class CycleGuard {
public:
    class [[nodiscard]] Visit {
    public:
        explicit Visit(bool* onPath) : _onPath(onPath) {}
        Visit(const Visit&) = delete;
        ~Visit();

        explicit operator bool() const { return _onPath != nullptr; }

    private:
        bool* _onPath;
    };

    /// Tests false, after an error in the log, while an earlier visit lasts.
    Visit enter(const Asset& asset) const;

private:
    mutable bool _onPath = false;
};

} // namespace dv::game
