#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "save/QVSyncErrors.h"
#include "save/QVSyncObject.h"
#include "save/records/IBinarySerialization.h"

namespace ashvale {

// FNV-1a (64 bit) of the bytes: names a stored file in a report without showing its content.
std::uint64_t SaveDataHash(std::string_view bytes);

// Reports a record that could not be read: its type, the length of its stored form and a hash of
// it, and the kind of failure. Save files hold sign-in tokens and player ids, so neither the text
// nor the reader's message (which may quote a value) is ever part of the report.
void ReportUnreadableRecord(std::string_view typeName, std::size_t length, std::uint64_t hash,
                            std::string_view failureKind);

// The record T imported from the sync object, or none after the report of a failed read.
template <class T>
std::optional<T> TryImportSaveRecord(const QVSyncObject& data, std::string_view typeName) {
  const char* kind = nullptr;
  try {
    T record;
    record.Import(data);
    return record;
  } catch (const QVSyncReadError&) {
    kind = "typed read";
  } catch (const nlohmann::json::exception&) {
    kind = "JSON text";
  }
  const std::string json = data.WriteToJson();
  ReportUnreadableRecord(typeName, json.size(), SaveDataHash(json), kind);
  return std::nullopt;
}

// The record T read from its legacy binary form, or none after the report of a failed read.
template <class T>
std::optional<T> TryReadLegacySaveRecord(std::span<const std::uint8_t> bytes, std::string_view typeName) {
  QVBinaryResult<T> result = ReadBinaryRecord<T>(bytes);
  if (result) return std::move(result).Value();
  const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  ReportUnreadableRecord(typeName, bytes.size(), SaveDataHash(view), "legacy binary");
  return std::nullopt;
}

}  // namespace ashvale
