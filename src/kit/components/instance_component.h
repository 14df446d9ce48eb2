#pragma once

#include "engine/loop/application.h"
#include "engine/loop/routine.h"
#include "engine/scene/component.h"

namespace dv::kit {

/// The base of a service: `class Fader : public InstanceComponent<Fader>` is reached as `Fader::Instance()` from its
/// waking to its destruction. The last to wake wins, and the destruction of any of them leaves none.
template <class T>
class InstanceComponent : public Component {
public:
    static Handle<T> Instance() {
        const Published* published = Application::current() ? app().findLocal<Published>() : nullptr;
        return published ? published->instance : Handle<T>();
    }

protected:
    /// A service overrides these two in place of `onWake` and `onDestroy`, and calls them.
    virtual void RegisterInstance() { app().local<Published>().instance = static_cast<T*>(this); }

    virtual void UnregisterInstance() {
        if (Instance()) {
            app().local<Published>().instance.reset();
        }
    }

private:
    struct Published {
        Handle<T> instance;
    };

    void onWake() final { RegisterInstance(); }
    void onDestroy() final { UnregisterInstance(); }
};

enum class FetchType { NotFetched, Fetched, Finished };

/// A service that has something to fetch when it starts, and lets others wait for that.
template <class T>
class FetchInstanceComponent : public InstanceComponent<T> {
public:
    /// Runs `callback` in the frame after the fetch has ended, or now if it has.
    void RegisterRunAfterFetch(std::function<void()> callback) {
        if (!callback) {
            return;
        }
        if (m_Status == FetchType::NotFetched) {
            m_Delegates.push_back(std::move(callback));
        } else {
            callback();
        }
    }

protected:
    virtual void StartFetch() { this->startRoutine(Fetch()); }

    /// An override does the work and then sets `m_Status` to `Fetched`.
    virtual Routine Fetch() { co_yield StepWait::nextFrame(); }

    virtual void OnFetched() {
        for (const auto& callback : m_Delegates) {
            callback();
        }
    }

    virtual void CheckFetched() {
        if (m_Status != FetchType::Fetched) {
            return;
        }
        m_Status = FetchType::Finished;
        OnFetched();
    }

    FetchType m_Status = FetchType::NotFetched;

private:
    void onStart() final { StartFetch(); }
    void onUpdate() final { CheckFetched(); }

    std::vector<std::function<void()>> m_Delegates;
};

} // namespace dv::kit
