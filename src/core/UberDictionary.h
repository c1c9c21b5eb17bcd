#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/DebugSwitches.h"

namespace ashvale {

namespace dictionary_detail {

template <class K>
bool IsNullKey(const K& key) {
  if constexpr (std::is_pointer_v<K> || std::is_null_pointer_v<K>) {
    return key == nullptr;
  } else if constexpr (requires { key == nullptr; }) {
    return key == nullptr;
  } else {
    return false;
  }
}

template <class K>
void RequireKey(const K& key) {
  if (IsNullKey(key)) throw std::invalid_argument("Value cannot be null. Parameter name: key");
}

[[noreturn]] inline void ThrowDuplicateKey() {
  throw std::invalid_argument("An item with the same key has already been added.");
}

[[noreturn]] inline void ThrowModifiedDuringEnumeration() {
  throw std::logic_error("Collection was modified; enumeration operation may not execute.");
}

}  // namespace dictionary_detail

// The keyed dictionary of definitions and most in-memory maps. A read of a missing key answers the
// value type's default; enumeration follows insertion order, except that a removed entry frees its
// position and the next insertion takes the most recently freed position. Changing the dictionary
// while an enumeration is in progress makes that enumeration fail at its next step. Not synchronised.
// References to values stay valid until the next insertion.
template <class TKey, class TValue, class Hash = std::hash<TKey>, class KeyEqual = std::equal_to<TKey>>
class UberDictionary {
 public:
  using key_type = TKey;
  using mapped_type = TValue;
  using value_type = std::pair<const TKey, TValue>;

 private:
  struct Slot {
    std::optional<value_type> entry;  // empty for a freed position
    std::size_t hash = 0;
    int next = -1;  // next slot in the bucket chain, or in the free list
  };

  template <bool Const>
  class Iterator {
   public:
    using Owner = std::conditional_t<Const, const UberDictionary, UberDictionary>;
    using iterator_category = std::forward_iterator_tag;
    using value_type = typename UberDictionary::value_type;
    using difference_type = std::ptrdiff_t;
    using reference = std::conditional_t<Const, const value_type&, value_type&>;
    using pointer = std::conditional_t<Const, const value_type*, value_type*>;

    Iterator() = default;
    Iterator(Owner* owner, std::size_t index) : m_owner(owner), m_index(index), m_version(owner->m_version) {
      SkipFree();
    }
    // A mutable iterator converts to a const one.
    template <bool Other>
      requires(Const && !Other)
    Iterator(const Iterator<Other>& other)  // NOLINT(google-explicit-constructor)
        : m_owner(other.m_owner), m_index(other.m_index), m_version(other.m_version) {}

    reference operator*() const { return *m_owner->m_slots[m_index].entry; }
    pointer operator->() const { return &*m_owner->m_slots[m_index].entry; }
    Iterator& operator++() {
      if (m_version != m_owner->m_version) dictionary_detail::ThrowModifiedDuringEnumeration();
      ++m_index;
      SkipFree();
      return *this;
    }
    Iterator operator++(int) {
      Iterator copy = *this;
      ++*this;
      return copy;
    }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.m_index == b.m_index; }

   private:
    friend class UberDictionary;
    template <bool>
    friend class Iterator;
    Iterator(Owner* owner, std::size_t index, std::uint64_t version)
        : m_owner(owner), m_index(index), m_version(version) {}
    void SkipFree() {
      while (m_index < m_owner->m_slots.size() && !m_owner->m_slots[m_index].entry) ++m_index;
    }

    Owner* m_owner = nullptr;
    std::size_t m_index = 0;
    std::uint64_t m_version = 0;
  };

  // A live view of the keys or of the values, in enumeration order.
  template <bool Keys>
  class View {
   public:
    class ViewIterator {
     public:
      using iterator_category = std::forward_iterator_tag;
      using value_type = std::conditional_t<Keys, TKey, TValue>;
      using difference_type = std::ptrdiff_t;
      using reference = const value_type&;
      using pointer = const value_type*;

      ViewIterator() = default;
      explicit ViewIterator(Iterator<true> it) : m_it(it) {}
      reference operator*() const {
        if constexpr (Keys)
          return m_it->first;
        else
          return m_it->second;
      }
      pointer operator->() const { return &**this; }
      ViewIterator& operator++() {
        ++m_it;
        return *this;
      }
      ViewIterator operator++(int) {
        ViewIterator copy = *this;
        ++m_it;
        return copy;
      }
      friend bool operator==(const ViewIterator& a, const ViewIterator& b) { return a.m_it == b.m_it; }

     private:
      Iterator<true> m_it;
    };

    explicit View(const UberDictionary* owner) : m_owner(owner) {}
    ViewIterator begin() const { return ViewIterator(m_owner->begin()); }
    ViewIterator end() const { return ViewIterator(m_owner->end()); }
    int Count() const { return m_owner->Count(); }

   private:
    const UberDictionary* m_owner;
  };

 public:
  using iterator = Iterator<false>;
  using const_iterator = Iterator<true>;
  using KeysView = View<true>;
  using ValuesView = View<false>;

  // An unnamed empty dictionary: what a read of a missing key answers in a dictionary of dictionaries.
  UberDictionary() = default;
  UberDictionary(std::string nameOfDictionaryForDebugging, std::string locationOfDictionaryForDebugging)
      : m_nameForDebugging(std::move(nameOfDictionaryForDebugging)),
        m_locationOfDictionaryForDebugging(std::move(locationOfDictionaryForDebugging)) {}

  const std::string& NameForDebugging() const { return m_nameForDebugging; }
  const std::string& LocationForDebugging() const { return m_locationOfDictionaryForDebugging; }

  // The read indexer: the stored value, or the value type's default for a missing key.
  const TValue& operator[](const TKey& key) const {
    const int index = FindIndex(key);
    if (index < 0) return DefaultValue();
    return m_slots[static_cast<std::size_t>(index)].entry->second;
  }

  // The write indexer: inserts or replaces.
  void Set(const TKey& key, TValue value) {
    const int index = FindIndex(key);
    if (index >= 0) {
      m_slots[static_cast<std::size_t>(index)].entry->second = std::move(value);
      ++m_version;
      return;
    }
    Insert(key, std::move(value));
  }

  // Adds a new key; a key already present fails with std::invalid_argument and leaves the first
  // value, unless the developer switch DEBUG::CheckForMissingOrDupedKeys is on, when the call is
  // ignored.
  void Add(const TKey& key, TValue value) {
    if (DEBUG::CheckForMissingOrDupedKeys && ContainsKey(key)) return;
    if (FindIndex(key) >= 0) dictionary_detail::ThrowDuplicateKey();
    Insert(key, std::move(value));
  }

  // Adds a pair; a duplicate always fails.
  void Add(std::pair<TKey, TValue> pair) {
    if (FindIndex(pair.first) >= 0) dictionary_detail::ThrowDuplicateKey();
    Insert(pair.first, std::move(pair.second));
  }

  bool Remove(const TKey& key) {
    dictionary_detail::RequireKey(key);
    if (m_buckets.empty()) return false;
    const std::size_t hash = m_hash(key);
    const std::size_t bucket = BucketOf(hash);
    int previous = -1;
    for (int i = m_buckets[bucket]; i >= 0; i = m_slots[static_cast<std::size_t>(i)].next) {
      Slot& slot = m_slots[static_cast<std::size_t>(i)];
      if (slot.hash == hash && m_equal(slot.entry->first, key)) {
        if (previous < 0)
          m_buckets[bucket] = slot.next;
        else
          m_slots[static_cast<std::size_t>(previous)].next = slot.next;
        slot.entry.reset();
        slot.next = m_freeList;
        m_freeList = i;
        ++m_freeCount;
        ++m_version;
        return true;
      }
      previous = i;
    }
    return false;
  }

  // Removes only when the key is present with an equal value.
  bool Remove(const std::pair<TKey, TValue>& pair) {
    const int index = FindIndex(pair.first);
    if (index < 0 || !(m_slots[static_cast<std::size_t>(index)].entry->second == pair.second)) return false;
    return Remove(pair.first);
  }

  bool ContainsKey(const TKey& key) const { return FindIndex(key) >= 0; }

  bool Contains(const std::pair<TKey, TValue>& pair) const {
    const int index = FindIndex(pair.first);
    return index >= 0 && m_slots[static_cast<std::size_t>(index)].entry->second == pair.second;
  }

  // True with the value, or false with the value type's default.
  bool TryGetValue(const TKey& key, TValue& value) const {
    const int index = FindIndex(key);
    if (index < 0) {
      value = TValue{};
      return false;
    }
    value = m_slots[static_cast<std::size_t>(index)].entry->second;
    return true;
  }

  // The stored value or nullptr, without copying.
  TValue* Find(const TKey& key) {
    const int index = FindIndex(key);
    return index < 0 ? nullptr : &m_slots[static_cast<std::size_t>(index)].entry->second;
  }
  const TValue* Find(const TKey& key) const {
    const int index = FindIndex(key);
    return index < 0 ? nullptr : &m_slots[static_cast<std::size_t>(index)].entry->second;
  }

  int Count() const { return static_cast<int>(m_slots.size()) - m_freeCount; }
  bool IsReadOnly() const { return false; }

  void Clear() {
    if (m_slots.empty()) return;
    m_slots.clear();
    std::fill(m_buckets.begin(), m_buckets.end(), -1);
    m_freeList = -1;
    m_freeCount = 0;
    ++m_version;
  }

  KeysView Keys() const { return KeysView(this); }
  ValuesView Values() const { return ValuesView(this); }

  // Writes the pairs in enumeration order into array from arrayIndex.
  void CopyTo(std::span<std::pair<TKey, TValue>> array, std::size_t arrayIndex) const {
    if (arrayIndex > array.size()) throw std::out_of_range("arrayIndex");
    if (array.size() - arrayIndex < static_cast<std::size_t>(Count()))
      throw std::invalid_argument("Destination array is not long enough to copy all the items in the collection.");
    for (const auto& entry : *this) array[arrayIndex++] = {entry.first, entry.second};
  }

  iterator begin() { return iterator(this, 0); }
  iterator end() { return iterator(this, m_slots.size(), m_version); }
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, m_slots.size(), m_version); }

 private:
  static const TValue& DefaultValue() {
    static const TValue kDefault{};
    return kDefault;
  }

  std::size_t BucketOf(std::size_t hash) const {
    // Fibonacci hashing spreads identity hashes of integers over the power-of-two table.
    return static_cast<std::size_t>((static_cast<std::uint64_t>(hash) * 0x9E3779B97F4A7C15ull) >> m_shift);
  }

  int FindIndex(const TKey& key) const {
    dictionary_detail::RequireKey(key);
    if (m_buckets.empty()) return -1;
    const std::size_t hash = m_hash(key);
    for (int i = m_buckets[BucketOf(hash)]; i >= 0; i = m_slots[static_cast<std::size_t>(i)].next) {
      const Slot& slot = m_slots[static_cast<std::size_t>(i)];
      if (slot.hash == hash && m_equal(slot.entry->first, key)) return i;
    }
    return -1;
  }

  void Insert(const TKey& key, TValue&& value) {
    const std::size_t hash = m_hash(key);
    int index;
    if (m_freeCount > 0) {
      index = m_freeList;
      m_freeList = m_slots[static_cast<std::size_t>(index)].next;
      --m_freeCount;
    } else {
      if (m_slots.size() >= m_buckets.size()) Grow();
      index = static_cast<int>(m_slots.size());
      m_slots.emplace_back();
    }
    Slot& slot = m_slots[static_cast<std::size_t>(index)];
    slot.entry.emplace(key, std::move(value));
    slot.hash = hash;
    const std::size_t bucket = BucketOf(hash);
    slot.next = m_buckets[bucket];
    m_buckets[bucket] = index;
    ++m_version;
  }

  void Grow() {
    const std::size_t size = m_buckets.empty() ? 8 : m_buckets.size() * 2;
    int bits = 0;
    while ((std::size_t{1} << bits) < size) ++bits;
    m_shift = 64 - bits;
    m_buckets.assign(size, -1);
    m_slots.reserve(size);
    // Slots keep their positions (and so the enumeration order); only the chains are rebuilt.
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
      Slot& slot = m_slots[i];
      if (!slot.entry) continue;
      const std::size_t bucket = BucketOf(slot.hash);
      slot.next = m_buckets[bucket];
      m_buckets[bucket] = static_cast<int>(i);
    }
  }

  std::vector<int> m_buckets;
  std::vector<Slot> m_slots;
  int m_freeList = -1;
  int m_freeCount = 0;
  int m_shift = 64;
  std::uint64_t m_version = 0;
  [[no_unique_address]] Hash m_hash;
  [[no_unique_address]] KeyEqual m_equal;
  std::string m_nameForDebugging;
  std::string m_locationOfDictionaryForDebugging;
};

}  // namespace ashvale
