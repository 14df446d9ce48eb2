#pragma once

#include "core/async/future.h"
#include "engine/assets/asset_catalogue.h"
#include "services/bundles/addresses.h"

namespace dv::engine {
class AudioClip;
class Scene;
class Sprite;
} // namespace dv::engine

namespace dv::services {

/// The game's door to its content. Where the catalogue is silent about a missing asset, this logs it; either way the
/// caller gets an empty handle, and the synchronous loads never throw. A bundle is a folder of the catalogue.
class IBundleCache final : public Object {
public:
    /// The `A` on the root of a template.
    template <class A>
    Handle<A> Load(const TemplateAddress& address, bool logIfExceptionIsThrown = true) const {
        return dynamic_cast<A*>(findOnTemplate(address, WantedClass::of<A>(), logIfExceptionIsThrown));
    }

    /// Fails when there is no such template.
    template <class A>
    Task<Handle<A>> LoadAsync(TemplateAddress address) const {
        co_return (co_await findOnTemplateAsync(address, WantedClass::of<A>())).template as<A>();
    }

    template <class A>
    Handle<A> LoadDataAsset(const TemplateAddress& address, bool logIfExceptionIsThrown = true,
                            bool logErrorIfNotFound = true) const {
        return dynamic_cast<A*>(
            findDataAsset(address, WantedClass::of<A>(), logIfExceptionIsThrown, logErrorIfNotFound));
    }

    template <class A>
    Task<Handle<A>> LoadDataAssetAsync(TemplateAddress address, bool logErrorIfNotFound = true) const {
        co_await assets().prepare(address.v);
        co_return dynamic_cast<A*>(findOrLog(address, WantedClass::of<A>(), logErrorIfNotFound));
    }

    /// A referenced data asset.
    template <class A>
    Handle<A> Load(const BundleAssetRef<A>& assetRef, bool logExceptionOnFail = true,
                   bool logErrorOnFail = true) const {
        return LoadDataAsset<A>(assetRef.address(), logExceptionOnFail, logErrorOnFail);
    }

    Handle<AudioClip> LoadAudioClip(const TemplateAddress& address, bool logIfExceptionIsThrown = true) const;
    Handle<Sprite> LoadSprite(const TemplateAddress& address, bool logIfExceptionIsThrown = true) const;

    template <class A>
    std::vector<Handle<A>> LoadAll(const std::string& bundleName) const {
        return assets().loadAll<A>(bundleName);
    }

    /// Adds the scene to the loaded ones. Both throw for an address that no scene has.
    Task<Handle<Scene>> LoadSceneAsync(const std::string& sceneAddress) const;
    Task<> UnloadSceneAsync(const std::string& sceneAddress) const;

private:
    static Object* findOnTemplate(const TemplateAddress& address, const WantedClass& wanted, bool logException);
    static Task<Handle<Object>> findOnTemplateAsync(TemplateAddress address, WantedClass wanted);
    static Object* findDataAsset(const TemplateAddress& address, const WantedClass& wanted, bool logException,
                                 bool logNotFound);
    static Object* findOrLog(const TemplateAddress& address, const WantedClass& wanted, bool logNotFound);
};

/// Starts the application's one cache.
namespace BundleCache {

enum class InitializationType { ForEditor = 0, ForRuntime = 1 };

constexpr InitializationType ShouldUseBundles() {
    return InitializationType::ForRuntime;
}

/// Only the first call does anything. Throws for any type but `ForRuntime`.
void StartInitialize(InitializationType initializationType);

/// Completes once it has started: with an empty handle when the content cannot be read.
Future<Handle<IBundleCache>> bundleCacheFtr();

} // namespace BundleCache

} // namespace dv::services
