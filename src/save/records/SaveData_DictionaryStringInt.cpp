/*
 * Converts the text-to-integer map to and from two parallel lists: Export builds them from
 * Dictionary, while Import fills the public Keys and Values first and rebuilds Dictionary only
 * once their counts agree.
 */
#include "save/records/SaveData_DictionaryStringInt.h"

#include "net/Logger.h"
#include "save/QVSyncUtils.h"

namespace ashvale {

Logger& SaveData_DictionaryStringInt::_log() {
  static Logger& logger = Logger::Factory::Create<SaveData_DictionaryStringInt>();
  return logger;
}

QVSyncObject SaveData_DictionaryStringInt::Export() const {
  std::vector<std::string> keys;
  std::vector<std::int32_t> values;
  keys.reserve(static_cast<std::size_t>(Dictionary.Count()));
  values.reserve(static_cast<std::size_t>(Dictionary.Count()));
  // One pass fills both lists, so position i of one belongs to position i of the other; Import
  // pairs them by that position alone.
  for (const auto& [key, value] : Dictionary) {
    keys.push_back(key);
    values.push_back(value);
  }
  SyncData_DictionaryStringInt data;
  data.SetValue(SyncData_DictionaryStringInt::Keys, QVSyncUtils::SerializeList(keys));
  data.SetValue(SyncData_DictionaryStringInt::Values, QVSyncUtils::SerializeList(values));
  return data;
}

void SaveData_DictionaryStringInt::Import(const QVSyncObject& syncData) {
  Keys = QVSyncUtils::TryDeserializeList<std::string>(syncData, SyncData_DictionaryStringInt::Keys);
  Values = QVSyncUtils::TryDeserializeList<std::int32_t>(syncData, SyncData_DictionaryStringInt::Values);
  if (Keys.size() != Values.size()) {
    _log().Error("SaveData_Dictionary import failed, mismatch key-value counts");
    return;
  }
  Dictionary.Clear();
  for (std::size_t i = 0; i < Keys.size(); ++i) {
    // Keys a, b, a with values 1, 2, 3 log one error and leave a at 3 and b at 2.
    if (Dictionary.ContainsKey(Keys[i]))
      _log().Error("duplicate key in SaveData_Dictionary {0}, value overridden", Keys[i]);
    Dictionary.Set(Keys[i], Values[i]);
  }
}

}  // namespace ashvale
