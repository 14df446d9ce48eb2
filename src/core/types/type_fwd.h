#pragma once

// All that a header needs in order to declare `static void describe(TypeBuilder<T>& type)`.

namespace dv {

class Json;
class TypeInfo;
class TypeRegistry;
template <class T>
class TypeBuilder;

} // namespace dv
