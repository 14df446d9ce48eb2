/*
 * Loads content through the asset catalogue and turns failures into log lines and empty handles.
 * The synchronous loads catch exceptions, while the asynchronous ones let them reach the caller.
 * StartInitialize makes the one cache, and a promise in the application's local state passes it to
 * whoever asked, early or late.
 */
#include "services/bundles/bundle_cache.h"

#include "engine/assets/scene_files.h"
#include "engine/audio/audio_clip.h"
#include "engine/loop/application.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene_manager.h"

namespace dv::services {
namespace {

constexpr auto MISSING_COMPONENT_HINT = "Maybe this object don't have this component attached to root object?";

struct Startup {
    bool initializeStarted = false;
    Owned<IBundleCache> cache;
    Promise<Handle<IBundleCache>> bundleCachePromise;
};

std::string currentFailure() {
    return messageOf(std::current_exception());
}

// Throws so that callers can tell a missing template from one that lacks the wanted component.
void requireTemplate(const TemplateAddress& address) {
    if (!assets().load<SceneObject>(address.v)) {
        throw std::runtime_error("There is no template at this address.");
    }
}

void requireScene(const std::string& address) {
    if (!findSceneFile(address)) {
        throw std::runtime_error("No bundle holds the scene `" + address + "`.");
    }
}

// An empty result is logged whatever the flag says; logException silences only the exception's
// message.
template <class A>
Handle<A> loadOrLog(std::string_view kind, const TemplateAddress& address, bool logException) {
    try {
        if (const Handle<A> asset = assets().load<A>(address.v)) {
            return asset;
        }
        Log::Error(format("Failed loading asset {} from address: {} .", kind, address));
    } catch (...) {
        if (logException) {
            Log::Error(format("Failed loading asset {} from address: {}. {}", kind, address, currentFailure()));
        }
    }
    return {};
}

} // namespace

Object* IBundleCache::findOnTemplate(const TemplateAddress& address, const WantedClass& wanted, bool logException) {
    try {
        // Inside the try, so a missing template follows logException, while a missing component is
        // logged regardless.
        requireTemplate(address);
        if (Object* found = assets().find(address.v, wanted)) {
            return found;
        }
        Log::Error(format("Failed loading asset from address: `{}` of type `{}`. {}", address,
                          shortTypeName(wanted.type), MISSING_COMPONENT_HINT));
    } catch (...) {
        if (logException) {
            Log::Error(format("Exception when loading asset: `{}` of type `{}`. {}\n{}", address,
                              shortTypeName(wanted.type), MISSING_COMPONENT_HINT, currentFailure()));
        }
    }
    return nullptr;
}

// Takes its arguments by value, so the coroutine holds its own copies while it is suspended.
Task<Handle<Object>> IBundleCache::findOnTemplateAsync(TemplateAddress address, WantedClass wanted) {
    co_await assets().prepare(address.v);
    // No try surrounds this, so a missing template fails the task. A missing component is merely
    // logged and gives null.
    requireTemplate(address);
    Object* found = assets().find(address.v, wanted);
    if (!found) {
        Log::Error(format("Failed loading asset from address: {} .", address));
    }
    co_return found;
}

// The two flags are independent: one covers exceptions, the other a search that finds nothing.
Object* IBundleCache::findDataAsset(const TemplateAddress& address, const WantedClass& wanted, bool logException,
                                    bool logNotFound) {
    try {
        return findOrLog(address, wanted, logNotFound);
    } catch (...) {
        if (logException) {
            Log::Error(format("Failed loading asset `{}` from address: `{}`. {}", shortTypeName(wanted.type), address,
                              currentFailure()));
        }
        return nullptr;
    }
}

// Lets exceptions through: findDataAsset catches them, and LoadDataAssetAsync passes them to its
// awaiter.
Object* IBundleCache::findOrLog(const TemplateAddress& address, const WantedClass& wanted, bool logNotFound) {
    Object* found = assets().find(address.v, wanted);
    if (!found && logNotFound) {
        Log::Error(format("Failed loading asset `{}` from address: `{}`.", shortTypeName(wanted.type), address));
    }
    return found;
}

Handle<AudioClip> IBundleCache::LoadAudioClip(const TemplateAddress& address, bool logIfExceptionIsThrown) const {
    return loadOrLog<AudioClip>("audioClip", address, logIfExceptionIsThrown);
}

Handle<Sprite> IBundleCache::LoadSprite(const TemplateAddress& address, bool logIfExceptionIsThrown) const {
    return loadOrLog<Sprite>("Sprite", address, logIfExceptionIsThrown);
}

Task<Handle<Scene>> IBundleCache::LoadSceneAsync(const std::string& sceneAddress) const {
    // This is no coroutine, so an unknown address throws at the call itself, before there is a
    // task to await.
    requireScene(sceneAddress);
    return loadSceneAsync(sceneAddress);
}

Task<> IBundleCache::UnloadSceneAsync(const std::string& sceneAddress) const {
    requireScene(sceneAddress);
    Scene* scene = app().scenes().findScene(sceneAddress);
    // A scene that exists but is not loaded is no error: the result is a default task.
    return scene ? app().scenes().unload(*scene) : Task<>();
}

void BundleCache::StartInitialize(InitializationType initializationType) {
    // Both checks come before the flag is set, so a rejected call does not use up the one start. A
    // value of 2, for example, throws with "initializationType: 2".
    if (initializationType == InitializationType::ForEditor) {
        throw std::logic_error("Illegal state: trying to initialize 'ForEditor', but it is a build.");
    }
    if (initializationType != InitializationType::ForRuntime) {
        throw std::out_of_range(format("initializationType: {}", static_cast<int>(initializationType)));
    }
    Startup& startup = app().local<Startup>();
    // Sets the flag and reads its old value in one step: the first call sees false and goes on,
    // later ones see true and return. The promise is thus completed once.
    if (std::exchange(startup.initializeStarted, true)) {
        return;
    }
    try {
        assets(); // Lists the content folders.
        startup.cache = makeOwned<IBundleCache>();
    } catch (...) {
        Log::Exception(std::current_exception());
    }
    // Reached after a failure too, with the cache still unset, so that those waiting get an empty
    // handle instead of waiting forever.
    startup.bundleCachePromise.Complete(startup.cache.handle());
}

Future<Handle<IBundleCache>> BundleCache::bundleCacheFtr() {
    return app().local<Startup>().bundleCachePromise.future();
}

} // namespace dv::services
