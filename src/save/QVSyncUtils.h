#pragma once

#include <string>
#include <vector>

#include "save/QVSyncObject.h"

namespace ashvale {

// Lists stored as nested sync objects keyed by position: "0", "1", ... up to the count minus one.
// They are read back by position, so a key missing from 0..n-1 (n the entry count) gives a default
// element (0, none, an empty record) at its place.
class QVSyncUtils {
 public:
  // One entry per element, each the element itself (numbers as their own kind).
  template <class Container>
  static QVSyncObject SerializeList(const Container& list) {
    QVSyncObject data;
    int index = 0;
    for (const auto& element : list) data.SetValue(index++, QVSyncValue(element));
    return data;
  }
  template <class Container>
  static QVSyncObject SerializeArray(const Container& array) {
    return SerializeList(array);
  }
  // A none list gives an empty object.
  template <class T>
  static QVSyncObject SerializeList(const std::vector<T>* list) {
    return list ? SerializeList(*list) : QVSyncObject();
  }

  // One entry per record, each its Export result as a nested object.
  template <class T>
  static QVSyncObject SerializeSyncObjectList(const std::vector<T>& list) {
    QVSyncObject data;
    for (std::size_t i = 0; i < list.size(); ++i) data.SetValue(static_cast<int>(i), list[i].Export());
    return data;
  }

  // GetValue<T> of the keys "0" .. n-1 of the nested object under key; empty when syncData is none or
  // lacks the key.
  template <class T>
  static std::vector<T> TryDeserializeList(const QVSyncObject* syncData, int key) {
    std::vector<T> list;
    if (!syncData || !syncData->ContainsKey(key)) return list;
    const QVSyncObject nested = syncData->GetSyncObject(key);
    const int count = nested.GetCount();
    list.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) list.push_back(nested.GetValue<T>(i));
    return list;
  }
  template <class T>
  static std::vector<T> TryDeserializeList(const QVSyncObject& syncData, int key) {
    return TryDeserializeList<T>(&syncData, key);
  }
  template <class T>
  static std::vector<T> TryDeserializeArray(const QVSyncObject* syncData, int key) {
    return TryDeserializeList<T>(syncData, key);
  }

  // GetSyncObject<T> of the keys "0" .. n-1; the caller builds its records from them.
  template <class T>
  static std::vector<T> TryDeserializeSyncObjectList(const QVSyncObject* syncData, int key) {
    std::vector<T> list;
    if (!syncData || !syncData->ContainsKey(key)) return list;
    const QVSyncObject nested = syncData->GetSyncObject(key);
    const int count = nested.GetCount();
    list.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) list.push_back(nested.GetSyncObject<T>(i));
    return list;
  }
  template <class T>
  static std::vector<T> TryDeserializeSyncObjectList(const QVSyncObject& syncData, int key) {
    return TryDeserializeSyncObjectList<T>(&syncData, key);
  }
};

}  // namespace ashvale
