#pragma once

#include "core/math/vector.h"

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace dv::game {

/// The command line is wrong. The message says how.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A program's arguments, read from left to right.
class CommandLine {
public:
    CommandLine(int count, const char* const* arguments);

    bool isAtEnd() const { return _rest.empty(); }
    /// Takes the next argument if it is this option.
    bool take(std::string_view option);
    /// Takes the next argument as one that is no option.
    std::string takeOperand();

    // These take the value of the option that was just taken.
    std::string takeText();
    std::uint64_t takeNumber();
    /// "1280x720".
    Vector2Int takeSize();

    /// Refuses the next argument.
    [[noreturn]] void refuse() const;

private:
    std::span<const char* const> _rest;
    std::string _option;
};

} // namespace dv::game
