/*
 * Keeps preferences as rows of one SQLite table, found by prefixed key, with a type number that
 * tells which column holds the value. The typed setters go through SetValue and the getters
 * through GetValue, which reads the type number first, then that type's column, and converts only
 * from stored text. Writes also leave a record in m_stats, which CheckRead compares with later
 * reads and refreshes from them. If the database cannot be set up, m_database stays empty, and
 * each use logs an error and gives the default or does nothing. MigrateFrom copies another
 * adapter's entries in through Set.
 */
#include "save/prefs/SqlitePrefsAdapter.h"

#include <charconv>
#include <chrono>
#include <exception>
#include <stdexcept>
#include <utility>

#include "core/TextFormat.h"
#include "net/Logger.h"
#include "save/sqlite/SqliteFluent.h"
#include "save/sqlite/SqliteSchema.h"
#include "save/sqlite/SqliteTable.h"

namespace ashvale {
namespace {

#ifdef NDEBUG
// With false, Dump returns at once and CheckRead logs "-" in place of the values it compared.
constexpr bool kDeveloperDumps = false;
#else
constexpr bool kDeveloperDumps = true;
#endif

using DataType = SqlitePrefsAdapter::DataType;

const char* DataTypeName(DataType type) {
  switch (type) {
    case DataType::Int:
      return "Int";
    case DataType::Float:
      return "Float";
    case DataType::String:
      return "String";
    case DataType::Bool:
      return "Bool";
    case DataType::Long:
      return "Long";
    case DataType::Object:
      return "Object";
  }
  // Reached only for a number outside the enumeration, for example one made by a cast.
  return "Unknown";
}

// The stored type number, accepted only when it names a DataType of a value column.
std::optional<DataType> StoredType(const SqliteValue* value) {
  if (value == nullptr) return std::nullopt;
  // A value that is neither a 64-bit integer nor a text leaves -1 here, which the range check
  // below turns down.
  std::int64_t number = -1;
  if (const auto* integer = std::get_if<std::int64_t>(value)) {
    number = *integer;
  } else if (const auto* text = std::get_if<std::string>(value)) {
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), number);
    if (error != std::errc() || end != text->data() + text->size()) return std::nullopt;
  }
  // SetValue writes these numbers into the table, so the enumerators with a column have to keep
  // their numbers and stay within 0 to Long; otherwise existing rows would be read as another type
  // or refused.
  if (number < 0 || number > static_cast<std::int64_t>(DataType::Long)) return std::nullopt;
  return static_cast<DataType>(number);
}

template <class T>
std::optional<T> ParseNumber(std::string_view text) {
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text has to be used up: "42" parses, but "42 ", "+42" and an empty text give none,
  // and so does a number too large for T. An int is not read from "3.0" either.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<bool> ParseBool(std::string_view text) {
  if (text == "true" || text == "True") return true;
  if (text == "false" || text == "False") return false;
  // Any other whole number counts as its truth value, so "0" is false and "2" is true, while
  // "TRUE" or "yes" gives none.
  if (const auto number = ParseNumber<std::int64_t>(text)) return *number != 0;
  return std::nullopt;
}

// A column value as the stored type's preference value.
std::optional<PreferenceValue> FromColumn(const SqliteValue& raw, DataType type) {
  // Accepts both integer widths of the variant. A NULL column matches neither, so each case below
  // ends in none for it.
  const auto asInt = [&raw]() -> std::optional<std::int64_t> {
    if (const auto* v = std::get_if<std::int64_t>(&raw)) return *v;
    if (const auto* v = std::get_if<std::int32_t>(&raw)) return *v;
    return std::nullopt;
  };
  switch (type) {
    case DataType::Int:
      if (const auto v = asInt()) return static_cast<int>(*v);
      return std::nullopt;
    case DataType::Long:
      if (const auto v = asInt()) return *v;
      return std::nullopt;
    case DataType::Bool:
      if (const auto v = asInt()) return *v != 0;
      return std::nullopt;
    case DataType::Float:
      if (const auto* v = std::get_if<double>(&raw)) return static_cast<float>(*v);
      if (const auto* v = std::get_if<float>(&raw)) return *v;
      // A whole number may arrive as an integer, so 3 is taken as 3.0f.
      if (const auto v = asInt()) return static_cast<float>(*v);
      return std::nullopt;
    case DataType::String:
    case DataType::Object:
      if (const auto* v = std::get_if<std::string>(&raw)) return *v;
      return std::nullopt;
  }
  return std::nullopt;
}

// A stored text parsed as the requested type; none when it does not parse.
std::optional<PreferenceValue> FromText(const std::string& text, DataType requested) {
  switch (requested) {
    case DataType::Int:
      if (const auto v = ParseNumber<int>(text)) return *v;
      break;
    case DataType::Long:
      if (const auto v = ParseNumber<std::int64_t>(text)) return *v;
      break;
    case DataType::Float:
      if (const auto v = ParseNumber<float>(text)) return *v;
      break;
    case DataType::Bool:
      if (const auto v = ParseBool(text)) return *v;
      break;
    default:
      // Text needs no parsing, so this case cannot fail.
      return text;
  }
  return std::nullopt;
}

// The data type that holds a preference value.
std::string PreferenceTypeName(const PreferenceValue& value) {
  return std::visit(
      [](const auto& held) -> std::string {
        using Held = std::decay_t<decltype(held)>;
        // The types are compared exactly, so a bool is not taken for an int. The names are spelled
        // as in DataTypeName, so that log lines from both can be compared.
        if constexpr (std::is_same_v<Held, bool>) {
          return "Bool";
        } else if constexpr (std::is_same_v<Held, int>) {
          return "Int";
        } else if constexpr (std::is_same_v<Held, float>) {
          return "Float";
        } else if constexpr (std::is_same_v<Held, std::int64_t>) {
          return "Long";
        } else {
          return "String";
        }
      },
      value);
}

std::string ValueText(const std::optional<SqliteValue>& value) {
  // A missing value and an SQL NULL both read "NULL".
  return value && !std::holds_alternative<std::monostate>(*value) ? SqliteValueText(*value) : std::string("NULL");
}

SqliteValue ToColumn(const PreferenceValue& value) {
  // Gives the same variant alternative that the typed setters store. Variants are equal only when
  // they hold the same alternative, so CheckRead depends on this: an int read back from a 64-bit
  // column becomes a 32-bit 5 again and equals the 5 that SetInt recorded.
  return std::visit(
      [](const auto& held) -> SqliteValue {
        using Held = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<Held, bool>) {
          return std::int32_t{held ? 1 : 0};
        } else if constexpr (std::is_same_v<Held, int>) {
          return std::int32_t{held};
        } else {
          return held;
        }
      },
      value);
}

}  // namespace

// Int and Long share one column, and the stored type number alone tells them apart. The names have
// to match the fields that InitDatabase adds.
const char* SqlitePrefsAdapter::GetFieldName(DataType dataType) {
  switch (dataType) {
    case DataType::Int:
    case DataType::Long:
      return "intValue";
    case DataType::Float:
      return "floatValue";
    case DataType::Bool:
      return "boolValue";
    default:
      return "stringValue";
  }
}

// Has to agree with the field types declared in InitDatabase. Bool has a column of its own, but
// that column holds integers.
SqliteFieldType SqlitePrefsAdapter::GetFieldType(DataType dataType) {
  switch (dataType) {
    case DataType::Int:
    case DataType::Long:
    case DataType::Bool:
      return SqliteFieldType::Int;
    case DataType::Float:
      return SqliteFieldType::Float;
    default:
      return SqliteFieldType::String;
  }
}

SqlitePrefsAdapter::SqlitePrefsAdapter(std::string prefix)
    : SqlitePrefsAdapter(std::move(prefix), SqliteDatabaseInfo::FromName(DbName)) {}

SqlitePrefsAdapter::SqlitePrefsAdapter(std::string prefix, const SqliteDatabaseInfo& location)
    : m_logger(Logger::Factory::Create<SqlitePrefsAdapter>()), m_prefix(std::move(prefix)) {
  // Runs in the body, when m_logger is ready to take a failure. InitDatabase catches standard
  // exceptions, so an adapter whose database failed is still constructed.
  InitDatabase(location);
}

SqlitePrefsAdapter::~SqlitePrefsAdapter() = default;

void SqlitePrefsAdapter::InitDatabase(const SqliteDatabaseInfo& location) {
  try {
    SqliteTable table(TableName, "key", SqliteFieldType::String);
    table.AddField("type", SqliteFieldType::Int, false);
    table.AddField("stringValue", SqliteFieldType::String, true);
    table.AddField("intValue", SqliteFieldType::Int, true);
    table.AddField("boolValue", SqliteFieldType::Int, true);
    table.AddField("floatValue", SqliteFieldType::Float, true);
    table.AddField("updatedAt", SqliteFieldType::Int, false);
    table.AddField("revision", SqliteFieldType::Int, false);
    m_database = std::make_unique<SqliteDatabase>(SqliteSchema(location, table));
  } catch (const std::exception& error) {
    // The empty pointer is the mark that IsSafeToUseAPI tests.
    m_database.reset();
    m_logger.Error("Initializing of SQLite Database is failed with following error {0}", error.what());
  }
}

// Has to be called before m_database is used. It logs on each refused call, not just on the first.
bool SqlitePrefsAdapter::IsSafeToUseAPI() const {
  if (m_database) return true;
  m_logger.Error(
      "Cannot use Set, Get nor Delete APIs from SQLitePrefsAdapter because SQLDatabase couldn't initialized.");
  return false;
}

// --- Writing ---

void SqlitePrefsAdapter::SetValue(std::string_view key, const SqliteValue& value, DataType dataType) {
  if (!IsSafeToUseAPI()) return;
  const auto now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
  // Only the value column for this type is listed. A reader therefore has to go by the type number
  // to find the value, as GetValue does.
  const std::vector<SqliteField> row = {
      SqliteField("key", SqliteFieldType::String, Prefixed(key)),
      SqliteField("type", SqliteFieldType::Int, static_cast<std::int32_t>(dataType)),
      SqliteField(GetFieldName(dataType), GetFieldType(dataType), value),
      SqliteField("updatedAt", SqliteFieldType::Int, static_cast<std::int32_t>(now.count())),
      SqliteField("revision", SqliteFieldType::Int, std::int32_t{Revision}),
  };
  if (m_database->ReplaceRowInTable(TableName, row) < 0) {
    m_logger.Error("Writing value to SQLite is failed with following error {0}", "the row was not written");
  }
  // Also runs after a failed write, so the record holds what the caller asked for, and the next
  // read of the key is compared with that.
  RecordWrite(key, value, dataType);
}

void SqlitePrefsAdapter::Set(std::string_view key, const PreferenceValue& value) {
  // Picks the typed setter from the alternative held, so the stored type number follows the
  // value's own type. What is none of the four tested types is stored as text.
  std::visit(
      [&](const auto& held) {
        using Held = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<Held, int>) {
          SetInt(key, held, PreferenceFlush::Later);
        } else if constexpr (std::is_same_v<Held, float>) {
          SetFloat(key, held, PreferenceFlush::Later);
        } else if constexpr (std::is_same_v<Held, bool>) {
          SetBool(key, held, PreferenceFlush::Later);
        } else if constexpr (std::is_same_v<Held, std::int64_t>) {
          SetLong(key, held, PreferenceFlush::Later);
        } else {
          SetString(key, held, PreferenceFlush::Later);
        }
      },
      value);
}

// The flush argument has no name in these setters because it has no effect: SetValue hands the row
// to the database during the call.
void SqlitePrefsAdapter::SetFloat(std::string_view key, float valueToSet, PreferenceFlush) {
  SetValue(key, valueToSet, DataType::Float);
}
void SqlitePrefsAdapter::SetLong(std::string_view key, std::int64_t valueToSet, PreferenceFlush) {
  SetValue(key, valueToSet, DataType::Long);
}
void SqlitePrefsAdapter::SetInt(std::string_view key, int valueToSet, PreferenceFlush) {
  SetValue(key, std::int32_t{valueToSet}, DataType::Int);
}
void SqlitePrefsAdapter::SetString(std::string_view key, std::string_view valueToSet, PreferenceFlush) {
  // The view is copied into a string of its own, since the value is kept in the record after the
  // call returns.
  SetValue(key, std::string(valueToSet), DataType::String);
}
void SqlitePrefsAdapter::SetBool(std::string_view key, bool valueToSet, PreferenceFlush) {
  SetValue(key, std::int32_t{valueToSet ? 1 : 0}, DataType::Bool);
}

void SqlitePrefsAdapter::Remove(std::string_view key) {
  if (!IsSafeToUseAPI()) return;
  // Only a negative result is logged as a failure.
  if (m_database->DeleteRowInTable(TableName, SqliteField("key", SqliteFieldType::String, Prefixed(key))) < 0) {
    m_logger.Error("Removing value from SQLite is failed with following error. {0}", "the row was not deleted");
  }
}

// The statement has no condition, so rows written under another prefix are deleted too.
void SqlitePrefsAdapter::DeleteAll() {
  if (!IsSafeToUseAPI()) return;
  try {
    (void)m_database->Query("DELETE FROM KeyValuePair");
  } catch (const std::exception& error) {
    m_logger.Error("Deleting all data from SQLite is failed with following error. {0}", error.what());
  }
}

// --- Reading ---

std::optional<PreferenceValue> SqlitePrefsAdapter::GetValue(std::string_view key, DataType dataType) const {
  // This return and the one after a failed query skip CheckRead, so the key's record stays as it
  // was.
  if (!IsSafeToUseAPI()) return std::nullopt;
  std::optional<SqliteQueryResult> result;
  try {
    SqliteQueryBuilder query;
    // No fields are named, because the column to read is known only once the row's type number has
    // been read.
    query.Select(TableName).Where().Expr("key").Equals(Prefixed(key)).End();
    result = m_database->Query(query);
  } catch (const std::exception& error) {
    m_logger.Error("Getting value from SQLite is failed with following error. {0}", error.what());
    return std::nullopt;
  }
  std::optional<PreferenceValue> finalValue;
  ReadTrace trace;
  // A key without a row is no error here: the result stays none and the caller's default applies.
  if (result && !result->rows.empty()) {
    const SqliteQueryResultRow& row = result->rows.front();
    const std::optional<DataType> stored = StoredType(row.GetByName("type"));
    // The column follows the stored type, not the requested one. A text "42" asked for as Int is
    // fetched from stringValue first and converted below.
    const SqliteValue* raw = stored ? row.GetByName(GetFieldName(*stored)) : nullptr;
    const std::optional<PreferenceValue> value = raw ? FromColumn(*raw, *stored) : std::nullopt;
    trace.stored = stored;
    if (raw) trace.raw = *raw;
    if (value) trace.normalised = ToColumn(*value);
    if (!stored) {
      m_logger.Error("Prefs key '{0}' has a stored type that is not known.", std::string(key));
    } else if (!value) {
      m_logger.Error("error during GetSqliteBoxedValue({0}. {1})", ValueText(raw ? std::optional(*raw) : std::nullopt),
                     DataTypeName(*stored));
    } else if (dataType == DataType::Object || dataType == *stored) {
      finalValue = value;
    } else if (*stored == DataType::String) {
      trace.converted = true;
      // Only text is converted: a stored "42" gives GetInt 42, while "4.5" gives none, so GetInt
      // returns its default.
      finalValue = FromText(std::get<std::string>(*value), dataType);
      if (!finalValue) m_logger.Error("Converter failed. {0}", std::string(key));
    } else {
      // Other pairs are refused, even numeric ones: a stored Int 5 asked for as Long or Float
      // gives none, and the getter returns its default.
      trace.converted = true;
      m_logger.Error("Prefs key '{0}' cannot be converted from {1} to {2}.", std::string(key), DataTypeName(*stored),
                     DataTypeName(dataType));
    }
  }
  // Called for a missing row as well, with an empty trace, so that a value which was written but
  // is no longer found is noticed.
  CheckRead(key, dataType, finalValue, trace);
  return finalValue;
}

std::optional<PreferenceValue> SqlitePrefsAdapter::Get(std::string_view key,
                                                       const std::optional<PreferenceValue>& defaultValue) const {
  // Object is passed so that no conversion is tried. The default is handed back unchanged, even
  // when it holds a bool.
  std::optional<PreferenceValue> value = GetValue(key, DataType::Object);
  if (!value) return defaultValue;
  // A bool row comes back as the integer 1 or 0.
  if (const bool* flag = std::get_if<bool>(&*value)) return PreferenceValue(*flag ? 1 : 0);
  return value;
}

float SqlitePrefsAdapter::GetFloat(std::string_view key, float def) const {
  const auto value = GetValue(key, DataType::Float);
  // std::get cannot throw in these getters: GetValue returns either the stored value of exactly
  // the requested type or a text converted to it.
  return value ? std::get<float>(*value) : def;
}
std::int64_t SqlitePrefsAdapter::GetLong(std::string_view key, std::int64_t def) const {
  const auto value = GetValue(key, DataType::Long);
  return value ? std::get<std::int64_t>(*value) : def;
}
int SqlitePrefsAdapter::GetInt(std::string_view key, int def) const {
  const auto value = GetValue(key, DataType::Int);
  return value ? std::get<int>(*value) : def;
}
std::string SqlitePrefsAdapter::GetString(std::string_view key, std::string_view def) const {
  const auto value = GetValue(key, DataType::String);
  return value ? std::get<std::string>(*value) : std::string(def);
}
bool SqlitePrefsAdapter::GetBool(std::string_view key, bool def) const {
  const auto value = GetValue(key, DataType::Bool);
  return value ? std::get<bool>(*value) : def;
}

// Looks only for the row, not at its type or value. It can therefore be true for a key whose typed
// getter still returns the default, such as a text asked for as a number it does not spell.
bool SqlitePrefsAdapter::HasKey(std::string_view key) const {
  if (!IsSafeToUseAPI()) return false;
  try {
    SqliteQueryBuilder query;
    query.Fields({"key"}).Select(TableName).Where().Expr("key").Equals(Prefixed(key)).End();
    const auto result = m_database->Query(query);
    return result && !result->rows.empty();
  } catch (const std::exception& error) {
    m_logger.Error("Querying data from SQLite is failed with following error. {0}", error.what());
    return false;
  }
}

std::vector<std::string> SqlitePrefsAdapter::GetKeys() const {
  std::vector<std::string> keys;
  if (!IsSafeToUseAPI()) return keys;
  try {
    SqliteQueryBuilder query;
    // No condition is set, so the whole table is listed, in whatever order the database returns
    // the rows. A key that does not start with this prefix is given as it stands.
    query.Fields({"key"}).Select(TableName);
    const auto result = m_database->Query(query);
    if (!result) return keys;
    for (const SqliteQueryResultRow& row : result->rows) {
      if (row.fields.empty()) continue;
      std::string key = SqliteValueText(row.fields.front().second);
      if (!m_prefix.empty() && key.starts_with(m_prefix)) key.erase(0, m_prefix.size());
      m_logger.Debug("Getting Key Name: {0}", key);
      keys.push_back(std::move(key));
    }
  } catch (const std::exception& error) {
    m_logger.Error("Querying data from SQLite is failed with following error. {0}", error.what());
    // Drops the keys gathered so far, so a failure gives an empty list and not part of one.
    keys.clear();
  }
  return keys;
}

// --- Migration ---

void SqlitePrefsAdapter::MigrateFrom(IDataStoreAdapter& dataStoreAdapter, bool force) {
  // The mark lives in the source adapter, not in this one, so each source is tracked separately.
  // With force the copy runs again in spite of the mark.
  if (dataStoreAdapter.HasKey(MigrationCompletedKey) && !force) {
    m_logger.Warn("Adapter {0} already migrated", typeid(dataStoreAdapter).name());
    return;
  }
  const std::vector<std::string> keys = dataStoreAdapter.GetKeys();
  // An empty source is not marked, so a later call looks at it again.
  if (keys.empty()) {
    m_logger.Warn("There is no data to migrate from {0}", typeid(dataStoreAdapter).name());
    return;
  }
  m_logger.Debug("Starting migration process for adapter {0}", typeid(dataStoreAdapter).name());
  for (const std::string& key : keys) {
    const std::optional<PreferenceValue> value = dataStoreAdapter.Get(key, std::nullopt);
    // A key whose value cannot be read is still carried over, as an empty text.
    Set(key, value.value_or(PreferenceValue(std::string())));
  }
  m_logger.Debug("Marking adapter as migrated.");
  // Marked only after the loop: a run that is cut short leaves no mark, and the next one copies
  // all the keys again.
  dataStoreAdapter.SetBool(MigrationCompletedKey, true, PreferenceFlush::Later);
  dataStoreAdapter.PersistData();
}

// --- Diagnostics ---

const SqlitePrefsAdapter::DataCollection* SqlitePrefsAdapter::GetDataCollection(std::string_view key) const {
  const auto found = m_stats.find(key);
  return found == m_stats.end() ? nullptr : &found->second;
}

void SqlitePrefsAdapter::Dump(const DataCollection& record) const {
  // The values themselves reach the log in debug builds only.
  if (!kDeveloperDumps) return;
  const auto typeText = [](const std::optional<std::string>& type) { return type ? *type : std::string("NULL"); };
  m_logger.Debug(TextFormat::Format(
      "[DataStatsCollector] Dump: {{ \n\tKey = {0}, \n\tValue = {1}, \n\tValueType = {2}, \n\tDataType = {3}, "
      "\n\tSqliteFieldName = {4}, \n\tSqliteFieldType = {5}, \n\tFilteredValue = {6}, \n\tFilteredValueType = {7}, "
      "\n\tRevision = {8} \n}}\n",
      record.key, ValueText(record.value), typeText(record.valueType), DataTypeName(record.dataType),
      record.sqliteFieldName, SqliteFieldTypeName(record.sqliteFieldType), ValueText(record.filteredValue),
      typeText(record.filteredValueType), record.revision));
}

void SqlitePrefsAdapter::RecordWrite(std::string_view key, const SqliteValue& value, DataType dataType) {
  // Keeps the existing record of a key written before. The flag changes only the log text, because
  // the fields are all overwritten below.
  const auto [entry, added] = m_stats.try_emplace(std::string(key));
  m_logger.Debug(std::string(added ? "Setting value for Key (FIRST TIME): " : "Setting value for Key: ") +
                 std::string(key));
  DataCollection& record = entry->second;
  record.key = std::string(key);
  record.value = value;
  record.valueType = DataTypeName(dataType);
  record.dataType = dataType;
  record.sqliteFieldName = GetFieldName(dataType);
  record.sqliteFieldType = GetFieldType(dataType);
  // The typed setters hand over the column form already (a bool as 1 or 0).
  record.filteredValue = value;
  // Setting this type arms the comparison in CheckRead for the next read of the key.
  record.filteredValueType = DataTypeName(dataType);
  record.revision = Revision;
  Dump(record);
}

void SqlitePrefsAdapter::CheckRead(std::string_view key, DataType requested,
                                   const std::optional<PreferenceValue>& finalValue, const ReadTrace& trace) const {
  const auto found = m_stats.find(key);
  // Keys that were not written through this object have nothing to compare with and get no record
  // here.
  if (found == m_stats.end()) return;
  DataCollection& record = found->second;
  // The record takes what this read found.
  const auto update = [&] {
    record.filteredValue = trace.normalised;
    // Stays set only when the read needed a conversion. A plain read clears it, so after SetInt
    // the first GetInt is compared with the written value, and later ones just refresh the record.
    record.filteredValueType = trace.converted && trace.stored ? std::optional<std::string>(DataTypeName(*trace.stored))
                                                               : std::nullopt;
    record.value = trace.raw;
    record.valueType = trace.raw && trace.stored ? std::optional<std::string>(DataTypeName(*trace.stored)) : std::nullopt;
    // Without a known stored type, the record keeps the type and column name it had.
    if (trace.stored) {
      record.dataType = *trace.stored;
      record.sqliteFieldName = GetFieldName(*trace.stored);
    }
  };
  // Has to be tested before update() changes the record's type. After SetString with "42", GetInt
  // ends here with an error in the log, although its caller still receives 42.
  if (requested != DataType::Object && requested != record.dataType) {
    update();
    m_logger.Error("Value Data Type is not matching with the database value for Key: {0} Requested DataType: {1}",
                   std::string(key), DataTypeName(requested));
    Dump(record);
    return;
  }
  if (!record.filteredValueType || !record.filteredValue) {
    update();
    return;
  }
  // Copied because update() overwrites filteredValue, while the log line below still needs the old
  // one.
  const SqliteValue compared = *record.filteredValue;
  // A read that gave no value counts as unequal, so it is logged as well.
  const bool equal = finalValue && ToColumn(*finalValue) == compared;
  update();
  if (equal) return;
  m_logger.Error(
      "Value is not matching with the database value for Key: {0} FinalValue: {1} FinalValueType: {2} -> CompareValue: {3}",
      std::string(key), kDeveloperDumps && finalValue ? SqliteValueText(ToColumn(*finalValue)) : std::string("-"),
      finalValue ? PreferenceTypeName(*finalValue) : std::string("NULL"),
      kDeveloperDumps ? SqliteValueText(compared) : std::string("-"));
  Dump(record);
}

void SqlitePrefsAdapterFuture::FillPayloadForKey(std::string_view key,
                                                 std::map<std::string, PreferenceValue>& payload) const {
  const DataCollection* record = GetDataCollection(key);
  // Only "data" is set for an unknown key; the other fields are not added to the payload.
  if (record == nullptr) {
    payload["data"] = std::string("N/A");
    return;
  }
  // This is the value from the last write or, once the key has been read, the column that the read
  // found, or "NULL" when it found none.
  payload["data"] = ValueText(record->value);
  payload["data_type"] = record->valueType ? *record->valueType : std::string("NULL");
  payload["sqlite_field_name"] = record->sqliteFieldName;
  payload["sqlite_field_type"] = SqliteFieldTypeName(record->sqliteFieldType);
  payload["data_revision"] = std::to_string(record->revision);
}

}  // namespace ashvale
