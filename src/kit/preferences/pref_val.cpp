/*
 * Pairs a key and a default value with the serializer for each type. `int`, `float` and
 * `std::string` use the identity serializer, while the other types have serializers of their own.
 * Giving a type another serializer may change how values that are already saved get read.
 */
#include "kit/preferences/pref_val.h"

namespace dv::kit::PrefVal {

StoredValue<int> Int(const std::string& key, int defaultValue) {
    return {key, defaultValue, IdentitySerializer<int>()};
}

StoredValue<std::uint32_t> UInt(const std::string& key, std::uint32_t defaultValue) {
    return {key, defaultValue, UIntSerializer()};
}

StoredValue<float> Float(const std::string& key, float defaultValue) {
    return {key, defaultValue, IdentitySerializer<float>()};
}

StoredValue<bool> Bool(const std::string& key, bool defaultValue) {
    return {key, defaultValue, BoolSerializer()};
}

StoredValue<std::string> String(const std::string& key, const std::string& defaultValue) {
    return {key, defaultValue, IdentitySerializer<std::string>()};
}

StoredValue<std::vector<std::string>> StringArray(const std::string& key,
                                                  const std::vector<std::string>& defaultValue) {
    return {key, defaultValue, StringArraySerializer()};
}

StoredValue<OrderedSet<std::string>> StringSet(const std::string& key, const OrderedSet<std::string>& defaultValue) {
    return {key, defaultValue, StringSetSerializer()};
}

// The type is written `kit::DateTime` because, inside this namespace, plain `DateTime` finds this
// function and not the type.
StoredValue<kit::DateTime> DateTime(const std::string& key, kit::DateTime defaultValue) {
    return {key, defaultValue, DateTimeSerializer()};
}

} // namespace dv::kit::PrefVal
