#pragma once

#include "core/types/type_builder.h"
#include "core/types/type_registry.h"
#include "engine/loop/waits.h"
#include "game/actions/triggered_action.h"
#include "support/game/location_test.h"

namespace dv::test {

/// An action that writes down its text, and then takes some time or fails: `{"Note": ["ring", 0.5]}`.
class Note final : public game::TriggeredAction {
public:
    struct Book {
        std::string text;
    };

    static void describe(TypeBuilder<Note>& type) {
        type.base<TriggeredAction>();
        type.field("text", &Note::_text);
        type.field("seconds", &Note::_seconds);
    }

    /// A note that was made at once has a "!" after it.
    static void write(const std::string& text) {
        std::string& book = engine::app().local<Book>().text;
        book += (book.empty() ? "" : " ") + text;
    }

private:
    Task<> PlayAction_CallFromBaseOnly(game::ActionRun run) override {
        write(_text + (run.isImmediate ? "!" : ""));
        if (_text == "fail") {
            throw std::runtime_error("The action has failed.");
        }
        if (_seconds > 0 && !run.isImmediate) {
            co_await engine::delay(_seconds);
        }
    }

    std::string _text;
    float _seconds = 0;
};

/// A location for tests that move single fingers and watch what answers.
class FingerTest : public LocationTest {
protected:
    void registerTypes(TypeRegistry& types) override {
        LocationTest::registerTypes(types);
        types.add<Note>("Note");
    }

    /// What has been noted since the last call.
    static std::string notes() { return std::exchange(engine::app().local<Note::Book>().text, {}); }

    /// One scene object, to be joined with others by `openWith`.
    static std::string thing(std::string_view name, Vector2 position, std::string_view properties,
                             std::string_view members = "") {
        const std::string placed = fmt::format(R"("position": [{}, {}], {})", position.x, position.y, members);
        return fmt::format(R"("{}": {})", name, objectWith("test/thing", properties, placed + R"("active": true)"));
    }

    void openWith(const std::vector<std::string>& things) { open(fmt::format("{{{}}}", fmt::join(things, ", "))); }

    /// Moves a finger that is down to a place in the world, and rests there until its contacts have been looked at.
    void hover(int finger, Vector2 place) {
        player.move(finger, screen(place));
        stepSeconds(0.5f);
    }

    /// The same, so that the object's pivot ends up at that place.
    void carry(int finger, std::string_view name, Vector2 pivot) {
        const Vector2 roughly = pivot + Vector2(0, 2);
        hover(finger, roughly);
        hover(finger, roughly + pivot - object(name).position2D());
    }
};

} // namespace dv::test
