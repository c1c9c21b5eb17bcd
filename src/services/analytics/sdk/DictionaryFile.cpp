/*
 * Keeps a store of text values in memory under one mutex and mirrors it to an encrypted JSON file
 * with a salted MD5 signature in a second file. The constructor loads the pair, and a pair that
 * does not verify leaves the store empty. Setters turn their value into text and go through
 * PutData, which writes the files only when asked; getters copy the text out through Lookup and
 * parse it afterwards. A write replaces the whole contents, never a single entry.
 */
#include "services/analytics/sdk/DictionaryFile.h"

#include <cctype>
#include <charconv>
#include <stdexcept>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/LocalFile.h"
#include "net/Logger.h"
#include "platform/engine/FileReplace.h"
#include "services/analytics/sdk/MD5Tool.h"
#include "services/analytics/sdk/PathProvider.h"

namespace ashvale {

namespace {

// The whole text must be one number that fits T: "12x", an empty text, a leading space, or
// "3000000000" read as a 32-bit integer all throw.
template <class T>
T ParseNumber(const std::string& text) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end) throw std::invalid_argument("not a number: \"" + text + "\"");
  return value;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The cast matters: std::tolower is undefined for negative values, which a plain char can hold.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::string TmpOf(const std::string& path) { return path + ".tmp"; }

}  // namespace

// Load comes last because it needs the paths, the salt and the converter. With no salt given, the
// salt is derived from the file name, so a file stored under another name no longer verifies. A
// cipher that cannot be set up leaves m_converter empty; reads and writes then fail with a log
// line, while the values in memory still work.
DictionaryFile::DictionaryFile(const SdkFileCipher& cipher, const std::string& fileName,
                               const std::string& signatureFileName, const std::string& salt)
    : m_logger(Logger::Factory::Create<DictionaryFile>()) {
  const std::string base = PathProvider::persistentDataPath();
  // Without a persistent data folder (a run that stores nothing) the store lives in memory only.
  if (!base.empty()) {
    m_filePath = base + "/" + fileName;
    m_logger.Debug(" >>> Session file: " + m_filePath);
    m_fileSignaturePath = signatureFileName.empty() ? m_filePath + ".signature" : base + "/" + signatureFileName;
  }
  m_fileSalt = salt.empty() ? MD5Tool::CalculateMD5Hash(fileName) : salt;
  CodecResult<RijndaelConverter> converter = RijndaelConverter::Create(cipher.keyHex, cipher.iv);
  if (converter.Ok()) {
    m_converter.emplace(std::move(converter).Value());
  } else {
    // The reason names no key material.
    m_logger.Fatal("[Analytics] The file cipher of '" + m_filePath + "' cannot be set up: " +
                   converter.Error().message);
  }
  Load();
}

// Reads one data file against one signature file, so Load can try different pairings. Two kinds of
// failure stay apart: readError is set when something could not be opened, decrypted or parsed,
// while a mere signature mismatch leaves it unset and only valid false.
DictionaryFile::ReadOutcome DictionaryFile::ReadPair(const std::string& dataPath,
                                                     const std::string& signaturePath) const {
  ReadOutcome outcome;
  auto fail = [&](std::string why) {
    outcome.readError = std::move(why);
    // Drops the entries taken from earlier lines, so a failed read never hands out half a store.
    outcome.data.clear();
    return outcome;
  };
  if (!m_converter) return fail("no file cipher");
  CodecResult<LocalFileReader> data = LocalFileReader::Open(dataPath);
  if (!data.Ok()) return fail(data.Error().message);
  CodecResult<LocalFileReader> signatureFile = LocalFileReader::Open(signaturePath);
  if (!signatureFile.Ok()) return fail(signatureFile.Error().message);

  LocalFileReader::Line signatureLine = signatureFile.Value().ReadLine();
  if (!signatureLine.Ok()) return fail(signatureLine.Error().message);
  CodecResult<std::string> signature = m_converter->Decrypt(signatureLine.Value().value_or(""));
  if (!signature.Ok()) return fail("signature: " + signature.Error().message);

  std::string signedText = m_fileSalt;
  for (;;) {
    LocalFileReader::Line line = data.Value().ReadLine();
    if (!line.Ok()) return fail(line.Error().message);
    if (!line.Value().has_value()) break;
    CodecResult<std::string> plain = m_converter->Decrypt(*line.Value());
    if (!plain.Ok()) return fail(plain.Error().message);
    // The signature covers the decrypted text exactly as stored, without line ends. A single line
    // {"a":"1"} is hashed as salt, {"a":"1"}, salt, which is what WriteLocked signs.
    signedText += plain.Value();
    const nlohmann::json object = nlohmann::json::parse(plain.Value(), nullptr, false);
    if (object.is_discarded() || !object.is_object()) return fail("a line is not a JSON object");
    for (const auto& [key, value] : object.items()) {
      if (!value.is_string()) return fail("the value of \"" + key + "\" is not a text");
      // When a key occurs on several lines, the last one wins.
      outcome.data[key] = value.get<std::string>();
    }
  }
  signedText += m_fileSalt;
  outcome.valid = MD5Tool::CalculateMD5Hash(signedText) == signature.Value();
  data.Value().Close();
  signatureFile.Value().Close();
  return outcome;
}

void DictionaryFile::Load() {
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_filePath.empty()) return;
  ReadOutcome outcome = ReadPair(m_filePath, m_fileSignaturePath);
  if (!outcome.valid) {
    // A write killed between its two replaces leaves the new data beside the old signature, with the
    // new signature still in its temporary file.
    ReadOutcome interrupted = ReadPair(m_filePath, TmpOf(m_fileSignaturePath));
    // The second result is taken only when it verifies, so otherwise the messages below describe
    // the regular pair.
    if (interrupted.valid) outcome = std::move(interrupted);
  }
  if (outcome.readError && !std::filesystem::exists(m_filePath)) {
    // No file yet: the first start of an installation, not a fault.
    m_logger.Info("[Analytics] Error reading analytics '" + m_filePath + "' file. First launch?",
                  std::runtime_error(*outcome.readError));
  } else if (outcome.readError) {
    m_logger.Error("[Analytics] Error reading analytics '" + m_filePath + "' file. First launch?",
                   std::runtime_error(*outcome.readError));
  } else {
    m_logger.Info("[Analytics] Successfully restored analytics file '" + m_filePath + "'.");
  }
  if (!outcome.valid) {
    m_logger.Info("[Analytics] Loading file " + m_filePath + " failed.");
    m_dataDict.clear();
    return;
  }
  m_dataDict = std::move(outcome.data);
}

void DictionaryFile::Write() {
  std::lock_guard<std::mutex> guard(m_lock);
  WriteLocked();
}

// m_lock must be held by the caller. Remove calls this directly because it already holds the lock,
// and std::mutex must not be locked twice by one thread.
void DictionaryFile::WriteLocked() {
  if (m_filePath.empty()) return;
  const std::string dataTmp = TmpOf(m_filePath);
  const std::string signatureTmp = TmpOf(m_fileSignaturePath);
  auto fatal = [&](const std::string& why) {
    m_logger.Fatal("[Analytics] Error writing to file '" + m_filePath + "'", std::runtime_error(why));
  };
  if (!m_converter) {
    fatal("no file cipher");
    return;
  }
  nlohmann::json object = nlohmann::json::object();
  for (const auto& [key, value] : m_dataDict) object[key] = value;
  // The entire store becomes one line. Values have to be valid UTF-8, since dump throws on
  // anything else, here before either file is touched.
  const std::string json = object.dump();
  CodecResult<std::string> dataLine = m_converter->Encrypt(json);
  CodecResult<std::string> signatureLine =
      m_converter->Encrypt(MD5Tool::CalculateMD5Hash(m_fileSalt + json + m_fileSalt));
  if (!dataLine.Ok() || !signatureLine.Ok()) {
    fatal(!dataLine.Ok() ? dataLine.Error().message : signatureLine.Error().message);
    return;
  }
  // Both lines go to temporary files first, then replace the old files: data first, then the
  // signature. Load finds the signature of a write killed between the two replaces in its temporary
  // file. The temporary files keep the previous contents after the replace, for the next write.
  std::error_code error;
  // A failure here returns with the current data and signature files untouched.
  if (!platform::WriteWhole(dataTmp, dataLine.Value() + "\n", error) ||
      !platform::WriteWhole(signatureTmp, signatureLine.Value() + "\n", error)) {
    fatal(error.message());
    return;
  }
  // Returning here keeps the old signature beside the old data; replacing the signature alone
  // would break the pair.
  if (!platform::ReplaceFile(dataTmp, m_filePath, error)) {
    fatal(error.message());
    return;
  }
  // On failure the new signature stays in its temporary file, where Load looks for it.
  if (!platform::ReplaceFile(signatureTmp, m_fileSignaturePath, error)) fatal(error.message());
}

bool DictionaryFile::HasKey(const std::string& key) const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_dataDict.contains(key);
}

// The inner scope releases the lock before Write takes it again. With write false the change stays
// in memory until a later write, which then saves all changes made so far.
void DictionaryFile::PutData(const std::string& key, const std::string& value, bool write) {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_dataDict[key] = value;
  }
  if (write) Write();
}

void DictionaryFile::SetInt(const std::string& key, std::int32_t value, bool write) {
  PutData(key, std::to_string(value), write);
}

void DictionaryFile::SetLong(const std::string& key, std::int64_t value, bool write) {
  PutData(key, std::to_string(value), write);
}

void DictionaryFile::SetFloat(const std::string& key, float value, bool write) {
  char buffer[32];
  // to_chars gives the shortest text that reads back as the same float, whatever the locale: 0.1f
  // becomes "0.1". It adds no terminating zero, hence the string built up to result.ptr.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  PutData(key, std::string(buffer, result.ptr), write);
}

void DictionaryFile::SetBool(const std::string& key, bool value, bool write) {
  PutData(key, value ? "True" : "False", write);
}

// Returns a copy, so callers can parse it after the lock is released.
std::optional<std::string> DictionaryFile::Lookup(const std::string& key) const {
  std::lock_guard<std::mutex> guard(m_lock);
  const auto it = m_dataDict.find(key);
  if (it == m_dataDict.end()) return std::nullopt;
  return it->second;
}

std::string DictionaryFile::GetString(const std::string& key, const std::string& defaultValue) const {
  return Lookup(key).value_or(defaultValue);
}

// The default stands in only for a missing key; a stored text that is no 32-bit integer throws.
// After SetLong with 3000000000, GetInt throws while GetLong returns the value.
std::int32_t DictionaryFile::GetInt(const std::string& key, std::int32_t defaultValue) const {
  const std::optional<std::string> text = Lookup(key);
  return text ? ParseNumber<std::int32_t>(*text) : defaultValue;
}

std::int64_t DictionaryFile::GetLong(const std::string& key, std::int64_t defaultValue) const {
  const std::optional<std::string> text = Lookup(key);
  return text ? ParseNumber<std::int64_t>(*text) : defaultValue;
}

float DictionaryFile::GetFloat(const std::string& key, float defaultValue) const {
  const std::optional<std::string> text = Lookup(key);
  return text ? ParseNumber<float>(*text) : defaultValue;
}

// Accepts "True" and "False" in any letter case; other texts, "1" included, throw instead of
// giving the default.
bool DictionaryFile::GetBool(const std::string& key, bool defaultValue) const {
  const std::optional<std::string> text = Lookup(key);
  if (!text) return defaultValue;
  if (EqualsIgnoreCase(*text, "true")) return true;
  if (EqualsIgnoreCase(*text, "false")) return false;
  throw std::invalid_argument("not a boolean: \"" + *text + "\"");
}

// Erasing and writing happen under one lock, so no other change slips in between. The files are
// rewritten even if the key was absent.
void DictionaryFile::Remove(const std::string& key) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_dataDict.erase(key);
  WriteLocked();
}

}  // namespace ashvale
