/*
 * Plays a text of commands line by line through a `Player`, and holds the help text that describes
 * them. Each line is split into words, and the words are turned into a function with its arguments
 * already parsed. Only when no word is left over does that function run, so a malformed line does
 * nothing to the game. Lines are read in turn, not all beforehand: an error in the fifth comes
 * after the first four have been played. Points are turned from top-down to bottom-up while a line
 * is read, whereas names are looked up as its command runs.
 */
#include "drive/script.h"

#include "drive/player.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"

#include <charconv>
#include <iomanip>
#include <sstream>

namespace dv::drive {

namespace {

// The whole text must be the number: "12px", an empty text and a value too large for an `int` all
// give none. A leading minus is accepted, so callers that want no negatives check for themselves.
Option<int> parseInteger(std::string_view text) {
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() ? Some(number) : None;
}

/// Scripts count from the top, like a screenshot, and the screen from the bottom. It converts either way.
Vector2 flipped(Vector2 point) {
    // It undoes itself: on a screen 720 high, y 100 becomes 620 and 620 becomes 100 again.
    return {point.x, static_cast<float>(engine::screen().height()) - point.y};
}

/// The words of one line, taken from the left.
class Words {
public:
    explicit Words(const std::string& line) {
        std::istringstream stream(line);
        // A `#` starts a comment only where a word would begin, so `Cup#2` stays one word, and so
        // does a quoted "#2".
        for (std::string word; (stream >> std::ws).peek() != '#' && stream >> std::quoted(word);) {
            _words.push_back(word);
        }
    }

    bool isEmpty() const { return _words.empty(); }

    // Throws when nothing is left, which is how a missing argument of any command is noticed.
    std::string next() {
        if (isEmpty()) {
            throw PlayError("The command is incomplete.");
        }
        std::string word = std::move(_words.front());
        _words.pop_front();
        return word;
    }

    /// All that is left as one name, which therefore needs no quotes.
    std::string rest() {
        // The first word is required, the others are joined by one space each. A name with two
        // spaces in a row must therefore be quoted.
        std::string name = next();
        while (!isEmpty()) {
            name += " " + next();
        }
        return name;
    }

    int number() {
        const std::string word = next();
        const Option<int> number = parseInteger(word);
        return number && *number >= 0 ? *number
                                      : throw PlayError(format("`{}` is not a whole number from 0 up.", word));
    }

    // For commands that take a fixed number of words; after `rest` there is never anything left.
    void requireEnd() const {
        if (!isEmpty()) {
            throw PlayError(format("`{}` is one word too many.", _words.front()));
        }
    }

private:
    std::deque<std::string> _words;
};

/// A target as a script names it: a point, an object, or a point that many pixels right of and below an object,
/// found only when the command runs, since the object may move before then.
struct Aim {
    Target target;
    // In pixels with y up, ready to be added to a screen point. Set only where `target` holds a
    // name, since `on` takes the string out of the variant.
    Option<Vector2> offset;

    Target on(const Player& player) const {
        if (!offset) {
            // A plain name is passed on as a name, so that the player applies its own rule: a
            // finger coming down needs the object within reach, while the end of a drag needs only
            // its place.
            return target;
        }
        const std::string& name = std::get<std::string>(target);
        // `place` also finds an object that is covered or off the screen, so an offset can be
        // counted from one that no finger reaches.
        const Option<Vector2> point = player.place(name);
        if (!point) {
            throw PlayError(format("There is no active object named `{}`.", name));
        }
        return *point + *offset;
    }
};

/// Pixels, or with a % that share of the screen's `span`, so that a script can aim at the same part of any screen.
Option<float> coordinateOf(std::string_view word, int span) {
    const bool isShare = word.ends_with('%');
    const Option<int> number = parseInteger(isShare ? word.substr(0, word.size() - 1) : word);
    if (!number) {
        return None;
    }
    const auto value = static_cast<float>(*number);
    // A share is rounded to a whole pixel: 33% of 1280 is 422.4 and gives 422.
    return Some(isShare ? static_cast<float>(RoundToInt(value * static_cast<float>(span) / 100.f)) : value);
}

// Gives y as written, counted downwards; the caller flips it or changes its sign. A word that does
// not fit gives none instead of an error, because it may still be a name.
Option<Vector2> pointOf(std::string_view word) {
    if (const std::size_t comma = word.find(','); comma != std::string_view::npos) {
        const Option<float> x = coordinateOf(word.substr(0, comma), engine::screen().width());
        const Option<float> y = coordinateOf(word.substr(comma + 1), engine::screen().height());
        if (x && y) {
            return Some(Vector2(*x, *y));
        }
    }
    return None;
}

Aim targetOf(const std::string& word) {
    // Points are tried first, so a word such as `640,360` is never looked up as an object.
    if (const Option<Vector2> point = pointOf(word); point) {
        return {flipped(*point), None};
    }
    // The last plus counts, and only if a point follows it: `A+B+5,5` is an offset from `A+B`,
    // while `Cup+Saucer` remains a name.
    if (const std::size_t plus = word.rfind('+'); plus != std::string::npos && plus > 0) {
        if (const Option<Vector2> offset = pointOf(std::string_view(word).substr(plus + 1))) {
            // An offset is a difference, so its y changes sign and is not flipped: `Board+-40,25`
            // gives (-40, -25), which is 25 pixels lower on the screen.
            return {word.substr(0, plus), Some(Vector2(offset->x, -offset->y))};
        }
    }
    return {word, None};
}

void list(const Player& player, std::ostream& output) {
    for (const Touchable& touchable : player.touchables()) {
        // `touchables` leaves out whatever has no point, so the point can be taken without a
        // check.
        const Vector2 point = flipped(*touchable.point);
        output << format("{},{} {}\n", RoundToInt(point.x), RoundToInt(point.y), touchable.object->name());
    }
    output.flush();
}

/// Reads a command without doing it yet.
std::function<void()> readCommand(Words& words, Player& player, std::ostream& output) {
    // The function returned owns its arguments but refers to `player` and `output`, which must
    // outlive it.
    const std::string command = words.next();
    if (command == "wait") {
        return [&player, frames = words.number()] { player.wait(frames); };
    }
    if (command == "until") {
        return [&player, name = words.rest()] { player.until(name); };
    }
    if (command == "tap") {
        return [&player, aim = targetOf(words.rest())] { player.tap(aim.on(player)); };
    }
    if (command == "dismiss") {
        return [&player, name = words.rest()] { player.dismiss(name); };
    }
    if (command == "drag") {
        // Only one word is taken here, so a first name with spaces needs quotes even though the
        // second does not.
        const Aim from = targetOf(words.next());
        return [&player, from, to = targetOf(words.rest())] { player.drag(from.on(player), to.on(player)); };
    }
    if (command == "pan") {
        // An object's name may be a number too, when nothing follows it.
        const std::string first = words.next();
        // `pan 300 Cup` brings `Cup` to 300, `pan 300` looks for an object named `300`, and `pan
        // Red Cup` has no number and takes both words as the name.
        const Option<int> x = words.isEmpty() ? None : parseInteger(first);
        if (x && *x < 0) {
            throw PlayError(format("`{}` is not a whole number from 0 up.", first));
        }
        std::string name = x ? words.rest() : words.isEmpty() ? first : first + " " + words.rest();
        return [&player, name = std::move(name), x = x.Map([](int pixels) { return static_cast<float>(pixels); })] {
            player.pan(name, x);
        };
    }
    if (command == "view") {
        const std::string side = words.next();
        if (side != "left" && side != "right") {
            throw PlayError(format("`{}` is neither left nor right.", side));
        }
        const bool toEnd = !words.isEmpty();
        // Without a further word, `end` stands in for it and passes the check; `toEnd` has already
        // recorded that none was given.
        if (const std::string end = toEnd ? words.next() : "end"; end != "end") {
            throw PlayError(format("`{}` is not `end`, the only word that may follow the side.", end));
        }
        return [&player, towards = side == "left" ? -1 : 1, toEnd] { player.slide(towards, toEnd); };
    }
    if (command == "down" || command == "move") {
        const auto action = command == "down" ? &Player::down : &Player::move;
        // Whether such a finger exists, and is up or down as needed, is checked by the player when
        // the command runs.
        const int finger = words.number();
        return [&player, action, finger, aim = targetOf(words.rest())] { (player.*action)(finger, aim.on(player)); };
    }
    if (command == "up") {
        return [&player, finger = words.number()] { player.up(finger); };
    }
    if (command == "shot") {
        return [&player, file = words.rest()] { player.shot(file); };
    }
    if (command == "list") {
        return [&player, &output] { list(player, output); };
    }
    for (const auto& [name, action] : {std::pair("back", &Player::back), std::pair("pause", &Player::pause),
                                       std::pair("resume", &Player::resume), std::pair("quit", &Player::quit)}) {
        if (command == name) {
            // `action` is captured by value because the list it comes from is gone once this
            // returns.
            return [&player, action] { (player.*action)(); };
        }
    }
    throw PlayError(format("`{}` is not a command.", command));
}

} // namespace

// The view is of a string literal, so it stays valid for the whole run. The text is not derived
// from `readCommand`: a change to a command has to be made in both.
std::string_view scriptHelp() {
    return R"(  wait FRAMES     let time pass, 60 frames to the second
  until NAME      wait until that object is there and, if it is touchable, within reach
  tap T           touch and let go
  dismiss NAME    if that button is there, wait until it is within reach, tap it, and wait until it has gone
  drag T T        pick up at the first, carry to the second, let go
  pan NAME        drag the view sideways until that object is within reach and clear of the screen's sides, or
                  in the middle if something in front hides it there
  pan X NAME      drag it until that object is X pixels from the left, or as near as the view goes, and within reach
  view SIDE       drag the view towards its left or right end, as far as one drag on this screen goes
  view SIDE end   drag it as often as it takes to come to that end
  down F T        put finger F (0 to 9) down
  move F T        move it
  up F            lift it
  back            press the back key
  pause, resume   send the game to the background, and fetch it back
  quit            close the game
  shot FILE.png   save a picture of the screen
  list            print each touchable thing on the screen as `x,y name`

T is a scene object's name (or the end of its path), or x,y in pixels from the top left, either of which may be a
share of the screen's width or height, such as 90%,50%. NAME@N is the Nth of those named so that a finger can reach,
counted in rows from the top left. NAME+dx,dy is the point dx pixels right of that object and dy below it (either may
be negative), such as "Board+-40,25".
A name with spaces needs "quotes" unless it ends the line. # starts a comment.
)";
}

void playScript(Player& player, std::string_view script, std::ostream& output) {
    std::istringstream lines{std::string(script)};
    int number = 1;
    // The count goes up for blank and comment lines too, so that the number in an error matches
    // the script's own lines.
    for (std::string line; std::getline(lines, line); ++number) {
        Words words(line);
        if (words.isEmpty()) {
            continue;
        }
        try {
            const std::function<void()> command = readCommand(words, player, output);
            // Must come before `command()`, or a line such as `quit now` would act first and be
            // refused afterwards.
            words.requireEnd();
            command();
        } catch (const std::exception& error) {
            // Every standard exception, not just a `PlayError`, is given the line's number and
            // text, and ends the script there.
            throw PlayError(format("Line {} ({}): {}", number, line, error.what()));
        }
    }
}

} // namespace dv::drive
