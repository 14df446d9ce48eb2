#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace dv::bench {

/// One figure of the table: measured, or missing with the reason.
struct Figure {
    std::string key;
    double goal = 0;
    std::optional<double> value;
    std::string missingBecause;
};

/// The figures in the order of the table, each filled in by whichever measurement takes it.
class Figures {
public:
    Figures();

    void set(const std::string& key, double value);
    void miss(const std::string& key, const std::string& reason);
    std::optional<double> value(const std::string& key) const;

    /// key, figure and goal, one line each.
    std::string table() const;
    /// Every key, with null for a missing figure and its reason under "missing".
    std::string json() const;

private:
    Figure& find(const std::string& key);

    std::vector<Figure> _figures;
};

/// Whether this run measures any of these figures: all of them, unless --only= names some.
bool anyWanted(const std::vector<std::string>& keys);

/// Thread and process processor time, in milliseconds.
double threadMilliseconds();
double processMilliseconds();

double medianOf(std::vector<double> values);
/// The value under which `fraction` of them lie.
double percentileOf(std::vector<double> values, double fraction);

} // namespace dv::bench
