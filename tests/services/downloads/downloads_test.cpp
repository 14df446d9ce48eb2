/*
 * Runs the download services against a local HTTP server and checks what they keep, refuse and
 * retry. Documents and pictures go through `CachedJson`, `CachedTexture`, `AsyncImage` and the
 * `Adverts` subclass, while requests and log lines are counted to tell a cache hit from a fetch.
 * The last test covers pooled screenshot textures. Preferences and the data folder outlive a
 * single object, so later steps in a test depend on what earlier ones stored.
 */
#include "engine/render/sprite.h"
#include "engine/scene/transform.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/preferences.h"
#include "services/downloads/async_image.h"
#include "services/downloads/cached_json.h"
#include "services/downloads/server_adverts.h"
#include "services/screenshots/screenshot_maker.h"
#include "services/settings/settings.h"
#include "support/engine/inline_content.h"
#include "support/engine/loopback_server.h"
#include "support/services/services_test.h"

namespace dv::services {

// The document type for these tests. A document without "picture" cannot be read, which is why the
// reply `{}` counts as bad below.
struct News {
    static News fromJson(const Json& json) { return {json.at("picture").asString()}; }

    std::string picture;
};

namespace {

using namespace dv::test;

using Reply = LoopbackServer::Reply;

// Makes a white square whose side serves as its identity: tests tell pictures apart by width, such
// as 4 for a downloaded one against 8 for the shipped one.
Reply png(int side) {
    const std::vector<std::uint8_t> bytes = Image({side, side}, OPAQUE_WHITE).encodePng();
    return Reply::ok({bytes.begin(), bytes.end()});
}

// Points the adverts at the local server. A run begins by setting `m_JsonRequest`, and the adverts
// count as idle once that pointer is empty again.
class Adverts final : public UniversalServerAdverts<News> {
public:
    explicit Adverts(LoopbackServer* server) : UniversalServerAdverts("news"), _server(server) {}

    void DownloadMainJson(const std::string& version) override {
        m_JsonRequest = std::make_shared<JsonRequest<News>>(_server->url("/news"), "{}", version);
        Request(m_JsonRequest);
    }
    bool isIdle() const { return !m_JsonRequest; }

private:
    void RequestPngs(const News& news) override {
        m_PngRequests = std::vector<std::shared_ptr<PngRequest>>();
        // The text from the document becomes the file name: "/café" ends up as `café.png` in the
        // data folder. That makes the name outside input, which a later test exercises.
        AddPngRequest(_server->url("/picture"), news.picture);
    }

    LoopbackServer* _server;
};

class DownloadsTest : public ServicesTest {
protected:
    void onStarted() override {}

    template <class T>
    T await(const Task<T>& task) {
        // Waits in real time because the reply arrives over a real connection, not by the frame
        // clock.
        EXPECT_TRUE(stepInRealTimeUntil([&] { return task.isDone(); }));
        step(2);
        return task.result();
    }
    void runAdverts(const std::string& version) {
        // Spawns a new object for each run, so a second run can only build on what the first left
        // in the preferences and the data folder.
        auto& adverts = spawn<Adverts>(&server);
        adverts.DownloadMainJson(version);
        EXPECT_TRUE(stepInRealTimeUntil([&] { return adverts.isIdle(); }));
    }

    LoopbackServer server;
};

TEST_F(DownloadsTest, OnlyAGoodDocumentReplacesTheKeptOne) {
    settings().set("DownloadCredential", "c2VjcmV0");
    const CachedJson<News> news("news");
    EXPECT_FALSE(await(news.TryLoadCurrentLocal()));
    EXPECT_EQ(await(news.LoadAndCache(server.serve("/news", Reply::ok(R"({"picture": "é"})"))))->picture, "é");
    // The setting is sent as it stands after "Basic ", with no further encoding.
    EXPECT_EQ(server.requests().back().headers["authorization"], "Basic c2VjcmV0");

    // Covers an error status, a garbled reply, JSON null, a document that is cut short and one
    // without its field. Each must give an empty result and exactly one error, and the document
    // stored first must survive them.
    for (const Reply& bad :
         {Reply::status(500), Reply::rubbish(), Reply::ok("null"), Reply::ok("{"), Reply::ok("{}")}) {
        EXPECT_FALSE(await(news.LoadAndCache(server.serve("/news", bad))));
        EXPECT_EQ(log.takeErrors().size(), 1U);
    }
    EXPECT_EQ(await(news.TryLoadCurrentLocal())->picture, "é");
}

TEST_F(DownloadsTest, NamesStayInTheCacheAndTheCredentialOffPlainHttp) {
    const std::string url = server.serve("/news", Reply::ok(R"({"picture": ""})"));
    // An empty name, a parent folder, a path and a backslash. Both caches turn the name down,
    // hence two log lines per round.
    for (const char* name : {"", "..", "../preferences", "a\\b"}) {
        EXPECT_FALSE(await(CachedJson<News>(name).LoadAndCache(url)));
        EXPECT_FALSE(await(CachedTexture::GetOrCreate(name).LoadAndCache({name, url, 1}, None)));
        EXPECT_EQ(log.take("cannot be the name"), 2);
    }

    // Another spelling of this machine's address stands in for a foreign host.
    settings().set("DownloadCredential", "c2VjcmV0");
    std::string foreign = url;
    EXPECT_TRUE(await(CachedJson<News>("news").LoadAndCache(foreign.replace(foreign.find("127.0.0.1"), 9, "127.1"))));
    EXPECT_FALSE(server.requests().back().headers.contains("authorization"));
}

TEST_F(DownloadsTest, APictureIsFetchedOnlyForAVersionThatIsNeitherKeptNorShipped) {
    const std::string url = server.serve("/picture", png(4));
    const auto load = [&](std::uint32_t version) {
        // Runs on each call, so the shipped picture is also on offer for the load after
        // `restart()`. Its width of 8 differs from the downloaded 4.
        assets().addFile("resources/shipped.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"/>)");
        return await(
            CachedTexture::GetOrCreate("ad").LoadAndCache({"ad", url, version}, LocalContent{"ad", 1, "shipped"}));
    };
    // Version 1 is what `LocalContent` declares as shipped, so no request goes out. Version 2 is
    // fetched once, and after the restart it comes from the cache, which leaves the request count
    // at 1.
    EXPECT_TRUE(load(1));
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ((*load(2))->width(), 4);
    restart();
    EXPECT_EQ((*load(2))->width(), 4);
    EXPECT_EQ(server.requests().size(), 1U);
}

TEST_F(DownloadsTest, ASupersededPictureNeverShows) {
    SceneObject& object = makeObject(R"({"AsyncImage": {"image": "A", "loadingImage": "B"},
                                         "children": {"A": {"UiImage": {}}, "B": {"UiImage": {}}}})");
    const auto image = makeOwned<AsyncImageInit>(object.requireComponent<AsyncImage>());
    // The second call supersedes this one straight away. The old picture is served correctly while
    // the new one fails with 404, so a late arrival of the old one would show up as a sprite
    // below.
    image->LoadRemoteImage({"old", server.serve("/old", png(2)), 1}, None);
    image->LoadRemoteImage({"new", server.serve("/new", Reply::status(404)), 1}, None);
    EXPECT_TRUE(stepInRealTimeUntil([&] { return log.take("Could not download") > 0; }));
    EXPECT_FALSE(image->currentSprite().value());
    // B is the loading image. It stays up after a failure and goes only when a picture has
    // arrived.
    EXPECT_TRUE(object.find("B")->isActiveSelf());

    image->LoadRemoteImage({"new", server.serve("/new", png(6)), 1}, None);
    EXPECT_TRUE(stepInRealTimeUntil([&] { return image->currentSprite().value().isSome(); }));
    EXPECT_FALSE(object.find("B")->isActiveSelf());
}

TEST_F(DownloadsTest, AdvertsRetryABadPictureAndReplaceABrokenCache) {
    // Plants unreadable JSON under the key for version "1", the version that `runAdverts` asks for
    // next. The run must get past it and fetch the document anew.
    preferences().setString("Json_dv.services.News_1", "{");
    server.serve("/news", Reply::ok(R"({"picture": "/café"})"));
    // Two replies that are no pictures come before the good one, so the file exists only if the
    // picture is asked for at least three times.
    server.serveInTurn("/picture", {Reply::ok("<html>"), Reply::ok(""), png(4)});
    runAdverts("1");
    EXPECT_EQ(log.takeErrors().size(), 1U);
    EXPECT_TRUE(Adverts::LoadPersistentImage(dataFolder().pathOf("café.png")));
    EXPECT_EQ(preferences().getString("news"), R"({"picture": "/café"})");

    server.serve("/picture", Reply::status(500));
    // The server keeps the requests of the first run in its list, so the second run is measured as
    // a difference.
    const std::size_t before = server.requests().size();
    runAdverts("1");
    EXPECT_EQ(log.take("Textures download has errors"), 1);
    EXPECT_EQ(server.requests().size() - before, 5U);
}

TEST_F(DownloadsTest, AdvertsCannotWriteOutsideTheDataFolder) {
    server.serve("/picture", png(4));
    // The first name climbs out through "..". The second lacks the leading slash, so joined to the
    // folder's path it would name a neighbour of the folder. Each name also serves as the version,
    // which keeps the two rounds apart.
    for (const std::string name : {"/../escaped", "beside"}) {
        server.serve("/news", Reply::ok(R"({"picture": ")" + name + R"("})"));
        runAdverts(name);
        EXPECT_EQ(log.take("outside the data folder"), 1);
    }
    // A refused picture also keeps the document from being stored.
    EXPECT_FALSE(preferences().has("news"));
}

TEST_F(DownloadsTest, ScreenshotsAreCentredOnAClearBackgroundAndReuseTheirTextures) {
    // `poolLife` bounds the textures and the camera, while `use` bounds a single loan of a
    // texture. Disposing `use` hands the texture back for the next shot.
    const DisposableTracker poolLife;
    const DisposableTracker use;
    const ScreenshotMakerWithPooledRenderTextures maker({64, 64}, poolLife);
    SceneObject& item = makeObject(R"({"position": [3, 1], "children": {"Picture": {"position": [1, 0],
        "SpriteRenderer": {"sprite": "ui/white_square", "drawMode": "Sliced", "size": [0.5, 0.25]}}}})");

    const auto shot = *maker.TakeScreenShotByTeleportingItem(item, use, false, None).ifRight();
    EXPECT_NEAR(shot.scaleUsed, 1, 0.01);
    // Taking the shot moves the item, so it has to be back at its own position afterwards.
    EXPECT_EQ(item.transform().position(), Vector3(3, 1, 0));
    const Image picture = shot.renderTexture->readPixels();
    EXPECT_EQ(picture.at(32, 32), OPAQUE_WHITE);
    // The sprite is twice as wide as it is high. Fitted to 64 pixels across, it covers at most the
    // middle 32 rows, about 16 to 48, so row 4 must be transparent.
    EXPECT_EQ(picture.at(32, 4).a, 0);

    use.Dispose();
    // Gets the very texture of the first shot, because `use` was disposed just before.
    EXPECT_EQ(*maker.TakeScreenShotByMovingCamera(item, use, false).ifRight(), shot.renderTexture);
    EXPECT_EQ(*maker.TakeScreenShotByMovingCamera(makeObject("{}"), use, false).ifLeft(), "NO RENDERERS");
    EXPECT_EQ(log.take("No renderers found on"), 1);
    poolLife.Dispose();
    use.Dispose();
    EXPECT_FALSE(shot.renderTexture);
    // Its camera goes with the pool, at the end of the frame, rather than staying in the scene after the editor left.
    EXPECT_TRUE(maker.maker.camera());
    step();
    EXPECT_FALSE(maker.maker.camera());
}

} // namespace
} // namespace dv::services
