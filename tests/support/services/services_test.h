#pragma once

#include "engine/scene/component.h"
#include "services/analytics/analytics_service.h"
#include "services/bootstrap/game_preloader.h"
#include "support/engine/app_test.h"

namespace dv::test {

/// Stands in for the game's preloader, and only keeps what it was handed.
class IdlePreloader final : public engine::Component, public services::IGamePreloader {
public:
    void startGame(const services::GameHandOver& given) override { handOver = given; }

    Option<services::GameHandOver> handOver;
};

/// Loads the real first scene, with an `IdlePreloader` in place of the game. No frame has run when it returns, so the
/// outside services can still be scripted. The types of the services layer must be registered.
Handle<IdlePreloader> loadServicesWithoutGame();

/// The same as an ordinary later start, and then on to where a game would be: no privacy popup, no splash screen,
/// touches enabled, analytics running and the remote configuration fetched. For the fixtures of higher layers too.
services::GameHandOver startServices();

/// The latest analytics events of that name that reached the service.
std::vector<services::LocalAnalyticsService::Event> analyticsEvents(std::string_view name);

/// Runs each test with the real services started, also after a restart. Override `onStarted` to start them another way.
class ServicesTest : public AppTest {
protected:
    void registerTypes(TypeRegistry& types) override;
    void onStarted() override { startServices(); }
};

} // namespace dv::test
