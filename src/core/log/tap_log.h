#pragma once

#include "core/log/log.h"
#include "core/text/to_string.h"

namespace dv {

/// For debugging: shows "label=value" from the middle of an expression, and
/// hands the value on. It stands out as an error on the console, but the crash
/// reporter does not hear of it.
template <class A, class ToText = std::string (*)(const A&)>
A TapLog(A value, const std::string& label, ToText toStr = &dv::ToString<A>) {
    Log::toConsole(LogT::Error, (label.empty() ? "" : label + "=") + toStr(value));
    return value;
}

} // namespace dv
