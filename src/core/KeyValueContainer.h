#pragma once

#include <optional>
#include <type_traits>
#include <unordered_map>
#include <utility>

namespace ashvale {

// What a put does with a key that is already present.
enum class IfExists { Keep, Update };

namespace container_detail {

template <class K>
bool IsNullKey(const K& key) {
  if constexpr (std::is_pointer_v<K>) {
    return key == nullptr;
  } else if constexpr (requires { key == nullptr; }) {
    return key == nullptr;
  } else {
    return false;
  }
}

}  // namespace container_detail

// The key-value store of one configuration context. Null keys (pointer-like key types) are ignored
// by every operation that changes the store.
template <class K, class V>
class KeyValueContainer {
 public:
  template <class KDO, class VDO>
  struct DataObject {
    KDO Key;
    VDO Value;
  };
  using Entry = DataObject<K, V>;

  KeyValueContainer() = default;
  explicit KeyValueContainer(K containerKey) : m_containerKey(std::move(containerKey)) {}

  // The key under which the container itself is known; unset when created without one.
  const std::optional<K>& ContainerKey() const { return m_containerKey; }

  // The stored value, or the default of V.
  V Get(const K& key) const {
    const auto it = m_dataMap.find(key);
    return it == m_dataMap.end() ? V{} : it->second.Value;
  }

  // The stored value or nullptr, without copying.
  const V* Find(const K& key) const {
    const auto it = m_dataMap.find(key);
    return it == m_dataMap.end() ? nullptr : &it->second.Value;
  }

  void Put(const K& key, V value, IfExists ifExists) {
    if (container_detail::IsNullKey(key)) return;
    const auto it = m_dataMap.find(key);
    if (it == m_dataMap.end()) {
      m_dataMap.emplace(key, Entry{key, std::move(value)});
    } else if (ifExists == IfExists::Update) {
      it->second.Value = std::move(value);
    }
  }

  void Remove(const K& key) {
    if (Contains(key)) m_dataMap.erase(key);
  }

  bool Contains(const K& key) const {
    if (container_detail::IsNullKey(key)) return false;
    return m_dataMap.find(key) != m_dataMap.end();
  }

  void Clear() { m_dataMap.clear(); }
  int Count() const { return static_cast<int>(m_dataMap.size()); }

 private:
  std::unordered_map<K, Entry> m_dataMap;
  std::optional<K> m_containerKey;
};

}  // namespace ashvale
