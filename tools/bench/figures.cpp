/*
 * Keeps a fixed list of named figures with their goals, and writes it out as a text table or as
 * JSON. A figure holds either a value or the reason why it has none, and `set` and `miss` switch
 * it between the two. Both go through `find`, which refuses unknown keys, so a new figure has to
 * be entered in the constructor first. The clocks and percentiles at the end supply the numbers
 * that measurements store here.
 */
#include "figures.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <fmt/format.h>
#include <stdexcept>
#include <string_view>

namespace dv::bench {
namespace {

// Joins the two parts of the clock's time: 2 s and 500,000,000 ns give 2000 + 500 = 2500 ms.
double millisecondsOf(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Wraps the text in quotes for JSON, with a backslash before each quote or backslash inside it.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

} // namespace

Figures::Figures() {
    // The order here is the order of both outputs. Goals are only printed in the table: nothing
    // here compares them with the values, and the JSON leaves them out.
    _figures = {{"frame_ms", 1},
                {"frame_p99_ms", 6},
                {"frame_growth", 4},
                {"pickup_ms", 8},
                {"pickup_character_ms", 8},
                {"pickup_growth", 4.5},
                {"load_ms", 250},
                {"save_stall_ms", 5},
                {"tutorial_poll_ms", 0.05},
                {"first_frame_ms", 250},
                {"draw_calls", 40},
                {"render_over_bare_gl", 1.10},
                {"peak_rss_mb", 350},
                {"wall_rebuild_ms", 4},
                {"catalogue_frame_p99_ms", 16},
                {"editor_open_ms", 200},
                {"character_editor_frame_p99_ms", 16},
                {"character_editor_open_ms", 300},
                {"sprite_characters_ms", 1},
                {"gravity_chamber_ms", 0.5}};
    // Gives every figure a reason from the start, so one that no measurement touches is still
    // explained in the output.
    for (Figure& figure : _figures) {
        figure.missingBecause = "not measured";
    }
}

Figure& Figures::find(const std::string& key) {
    const auto found = std::ranges::find(_figures, key, &Figure::key);
    if (found == _figures.end()) {
        throw std::logic_error("No figure is called " + key + ".");
    }
    return *found;
}

// The last call wins: a value clears an earlier reason, just as `miss` drops an earlier value.
void Figures::set(const std::string& key, double value) {
    Figure& figure = find(key);
    figure.value = value;
    figure.missingBecause.clear();
}

void Figures::miss(const std::string& key, const std::string& reason) {
    Figure& figure = find(key);
    figure.value.reset();
    figure.missingBecause = reason;
}

// Unlike `find`, this does not throw for an unknown key; the answer is the same as for a figure
// without a value.
std::optional<double> Figures::value(const std::string& key) const {
    const auto found = std::ranges::find(_figures, key, &Figure::key);
    return found == _figures.end() ? std::nullopt : found->value;
}

std::string Figures::table() const {
    // The first column is as wide as the longest key, so that no key pushes its figure and goal out of their columns.
    std::size_t width = std::string_view("key").size();
    for (const Figure& figure : _figures) {
        width = std::max(width, figure.key.size());
    }
    std::string table = fmt::format("{:<{}}{:>12}{:>10}\n", "key", width, "figure", "goal");
    for (const Figure& figure : _figures) {
        const std::string value = figure.value ? fmt::format("{:.3f}", *figure.value) : "missing";
        table += fmt::format("{:<{}}{:>12}{:>10}", figure.key, width, value, figure.goal);
        table += figure.value ? "\n" : "  (" + figure.missingBecause + ")\n";
    }
    return table;
}

std::string Figures::json() const {
    std::string json = "{\n";
    std::string missing;
    for (const Figure& figure : _figures) {
        // Each line can end in a comma because the "missing" object always follows, even when it
        // is empty.
        json +=
            fmt::format("  {}: {},\n", quoted(figure.key), figure.value ? fmt::format("{}", *figure.value) : "null");
        if (!figure.value) {
            // Here nothing follows the last entry, so the comma goes in front of each entry but
            // the first.
            missing += fmt::format("{}    {}: {}", missing.empty() ? "" : ",\n", quoted(figure.key),
                                   quoted(figure.missingBecause));
        }
    }
    return json + "  \"missing\": {" + (missing.empty() ? "" : "\n" + missing + "\n  ") + "}\n}\n";
}

// Counts the calling thread's work alone, while the process clock adds up all threads. Only the
// difference between two readings is of use.
double threadMilliseconds() {
    return millisecondsOf(CLOCK_THREAD_CPUTIME_ID);
}

double processMilliseconds() {
    return millisecondsOf(CLOCK_PROCESS_CPUTIME_ID);
}

// For an even count this is the lower of the two middle values, not their mean: of 1, 2, 3 and 4
// it gives 2.
double medianOf(std::vector<double> values) {
    return percentileOf(std::move(values), 0.5);
}

// Sorts its own copy, so the caller's order stays as it was. An empty list gives NaN.
double percentileOf(std::vector<double> values, double fraction) {
    if (values.empty()) {
        return NAN;
    }
    std::ranges::sort(values);
    // Takes a value that was really measured, without interpolating: for 150 values and 0.99,
    // 148.5 rounds up to 149, which is index 148.
    const auto index = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(values.size()))) - 1;
    return values[std::min(index, values.size() - 1)];
}

} // namespace dv::bench
