#pragma once

#include "core/reactive/rx_ref.h"
#include "core/reactive/subject.h"
#include "support/core/log_watcher.h"

#include <gmock/gmock.h>

namespace dv {

using testing::ElementsAre;
using testing::IsEmpty;

/// A tracker that ends with the test, and a list of what subscribers saw.
class ReactiveTest : public testing::Test {
protected:
    ~ReactiveTest() override { tracker.Dispose(); }

    /// Notes the text of each value.
    template <class A>
    Subscription watch(const Observable<A>& source) {
        return source.Subscribe(tracker, [this](const A& value) { seen.push_back(ToString(value)); });
    }

    /// What was noted since the last call, with blanks between.
    std::string take() {
        std::string text;
        for (const std::string& entry : std::exchange(seen, {})) {
            text += (text.empty() ? "" : " ") + entry;
        }
        return text;
    }

    auto note(std::string text) {
        return [this, text] { seen.push_back(text); };
    }

    test::LogWatcher log;
    DisposableTracker tracker;
    std::vector<std::string> seen;
};

} // namespace dv
