#pragma once

#include "core/async/task.h"
#include "core/reactive/rx_ref.h"

namespace dv::services {

/// The one place where the game asks for an interstitial: it awaits this whenever the player moves on.
namespace InterstitialTrigger {

/// Counts a level change, and shows an ad if the pacing allows one. Without an ad it ends at once.
Task<> ShowInterstitial();

} // namespace InterstitialTrigger

namespace AdsBinding {

/// Keeps ads from loading for as long as it exists, as while a scene or a save is loading.
class [[nodiscard]] LoadingSuspension {
public:
    LoadingSuspension();
    LoadingSuspension(const LoadingSuspension&) = delete;
    LoadingSuspension& operator=(const LoadingSuspension&) = delete;
    ~LoadingSuspension() { _suspended.setValue(_before); }

private:
    RxRef<bool> _suspended;
    bool _before;
};

const RxRef<bool>& isInitializedAndEnabledRx();
const RxRef<bool>& adLoadingSuspendedRx();

} // namespace AdsBinding

} // namespace dv::services
