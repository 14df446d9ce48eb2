#pragma once

namespace dv {
class TypeRegistry;
}

namespace dv::engine {

/// Makes the described types of this layer, and of those below it, available to authored data.
void registerTypes(TypeRegistry& types);

} // namespace dv::engine
