#pragma once

#include <any>
#include <type_traits>

namespace ashvale {

class DictionaryExtensions {
 public:
  // The value stored under key, or `optional` when the key is absent or its value is the default
  // of the value type (null, 0, false, an empty std::any): a stored default reads as missing.
  // Works over UberDictionary and the standard maps.
  template <class Map>
  static typename Map::mapped_type Get(const Map& dict, const typename Map::key_type& key,
                                       typename Map::mapped_type optional) {
    using T = typename Map::mapped_type;
    const T* value = Lookup(dict, key);
    if (value == nullptr || IsDefault(*value)) return optional;
    return *value;
  }

 private:
  template <class Map>
  static const typename Map::mapped_type* Lookup(const Map& dict, const typename Map::key_type& key) {
    if constexpr (requires { dict.Find(key); }) {
      return dict.Find(key);
    } else {
      const auto it = dict.find(key);
      return it == dict.end() ? nullptr : &it->second;
    }
  }

  template <class T>
  static bool IsDefault(const T& value) {
    if constexpr (std::is_same_v<T, std::any>) {
      return !value.has_value();
    } else {
      return value == T{};
    }
  }
};

}  // namespace ashvale
