/*
 * Checks that the enciphered key-value store survives a restart and that files which do not belong
 * together load as an empty store. A store reads its files when it is constructed, so the tests
 * write through one instance, change the files on disk where needed and look at the result through
 * a new one. The data file has a signature file beside it that ties the content to a salt, and
 * both pass through temporary files when written. The folder comes from the process-wide
 * PathProvider, which the fixture points at a temporary directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/RijndaelConverter.h"
#include "net/Logger.h"
#include "services/analytics/sdk/DictionaryFile.h"
#include "services/analytics/sdk/MD5Tool.h"
#include "services/analytics/sdk/PathProvider.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using ashvale::DictionaryFile;
using ashvale::MD5Tool;
namespace fs = std::filesystem;

// The golden lines below were enciphered under this key and vector, so changing either one breaks
// that test.
const ashvale::SdkFileCipher kCipher{"00112233445566778899aabbccddeeff",
                                     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}};

// Both paths give the same folder, so the files land there whichever of the two the store asks
// for.
struct FixedPaths : ashvale::IPathProvider {
  explicit FixedPaths(fs::path dir) : dir(std::move(dir)) {}
  std::string GetPersistentDataPath() const override { return dir.string(); }
  std::string GetDataPath() const override { return dir.string(); }
  fs::path dir;
};

// A file that cannot be opened reads as an empty string. Binary mode keeps the bytes as they are
// on platforms that translate line ends.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the old content; the temporary stream closes at the end of the statement, so the file
// is complete on return.
void WriteAll(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class DictionaryFileTest : public ::testing::Test {
 protected:
  fs::path dir = testing_support::UniqueTempPath("dictionary-file");
  ashvale::Logger& logger = ashvale::Logger::Factory::Create<DictionaryFile>();
  void SetUp() override {
    fs::create_directories(dir);
    ashvale::PathProvider::SetInstance(std::make_shared<FixedPaths>(dir));
    // The tests look for the store's log lines, so the level is lowered here and put back in
    // TearDown.
    logger.SetLevel(ashvale::LogLevel::Debug);
  }
  void TearDown() override {
    logger.SetLevel(ashvale::Logger::DefaultLogLevel);
    ashvale::PathProvider::SetInstance(nullptr);
    fs::remove_all(dir);
  }
  // Each call builds a new store from the files, so it sees what is on disk and not what an
  // earlier instance holds in memory.
  std::unique_ptr<DictionaryFile> Open(const std::string& salt = "") {
    return std::make_unique<DictionaryFile>(kCipher, "quor_analytics_store", "", salt);
  }
  fs::path Data() const { return dir / "quor_analytics_store"; }
  fs::path Signature() const { return dir / "quor_analytics_store.signature"; }
  // Enciphers with the store's own key but without the store, so a test can make a data line that
  // deciphers properly and yet has no matching signature.
  std::string Encrypt(const std::string& text) const {
    return ashvale::RijndaelConverter::Create(kCipher.keyHex, kCipher.iv).Value().Encrypt(text).Value();
  }
};

TEST_F(DictionaryFileTest, AFirstStartIsEmptyAndAWrittenStoreReadsBackInAFreshOne) {
  {
    testing_support::LogCapture log;
    auto store = Open();
    EXPECT_TRUE(log.Contains("[Analytics] Error reading analytics '" + Data().string() + "' file. First launch?"));
    EXPECT_TRUE(log.Contains("[Analytics] Loading file " + Data().string() + " failed."));
    EXPECT_FALSE(store->HasKey("session_num"));
    // The last argument asks for a write to disk. Only the final Set passes true, and that one
    // write has to carry the four earlier values too.
    store->SetInt("session_num", 7, false);
    // Too large for 32 bits, so a value cut down to an int on the way would show.
    store->SetLong("first_time", 1767225600123LL, false);
    store->SetFloat("ratio", 0.25f, false);
    store->SetBool("install", true, false);
    store->SetString("name", "Ember \xC3\xA9", true);
  }
  EXPECT_TRUE(fs::exists(Data()));
  EXPECT_TRUE(fs::exists(Signature()));
  // On a first write the temporary file is renamed to the data file, so none is left over.
  // Overwriting an existing store may keep the old data under this name.
  EXPECT_FALSE(fs::exists(dir / "quor_analytics_store.tmp"));
  testing_support::LogCapture log;
  auto again = Open();
  EXPECT_TRUE(log.Contains("[Analytics] Successfully restored analytics file '" + Data().string() + "'."));
  EXPECT_EQ(again->GetInt("session_num", 0), 7);
  EXPECT_EQ(again->GetLong("first_time", 0), 1767225600123LL);
  EXPECT_EQ(again->GetFloat("ratio", 0), 0.25f);
  // A bool is stored as the text "True", which GetString hands back as it is.
  EXPECT_EQ(again->GetString("install", ""), "True");
  EXPECT_TRUE(again->GetBool("install", false));
  EXPECT_EQ(again->GetString("name", ""), "Ember \xC3\xA9");
}

TEST_F(DictionaryFileTest, TypedGettersGiveTheDefaultForAnAbsentKeyAndRefuseUnparsableText) {
  auto store = Open();
  EXPECT_EQ(store->GetLong("absent", -5), -5);
  EXPECT_EQ(store->GetString("absent", "d"), "d");
  store->SetString("flag", "tRuE", false);
  EXPECT_TRUE(store->GetBool("flag", false));
  store->SetString("count", "12x", false);
  // The whole text has to be a number: "12x" is refused, although std::stoi alone would read 12
  // from it.
  EXPECT_THROW(store->GetInt("count", 0), std::invalid_argument);
  EXPECT_THROW(store->GetBool("count", false), std::invalid_argument);
}

TEST_F(DictionaryFileTest, RemovingAnAbsentKeyStillRewritesBothFiles) {
  auto store = Open();
  store->Remove("absent");
  // Nothing was set, so the files can only come from Remove itself.
  EXPECT_TRUE(fs::exists(Data()));
  EXPECT_TRUE(fs::exists(Signature()));
  EXPECT_TRUE(Open()->GetString("x", "none") == "none");
}

// Lines an independent cipher tool made: {"a":"1"} and the signature of salt "salt", under kCipher.
TEST_F(DictionaryFileTest, ReadsGoldenLinesAndSignsWithTheUpperCaseMD5OfSaltJsonSalt) {
  // A round trip would still pass if reading and writing changed together; lines made elsewhere
  // pin the file format itself.
  WriteAll(Data(), "KnVWyHE92EEh8Ib7jA/mkg==\n");
  WriteAll(Signature(), "2ycljT0EhIDp54YtwRe2/lDoTgawhxPC60t1/8eOgJoXfgUwlbKelKHjFORWyPuK\n");
  EXPECT_EQ(Open("salt")->GetString("a", ""), "1");
  // The signed text is the salt, the JSON and the salt again, here salt{"a":"1"}salt.
  EXPECT_EQ(MD5Tool::CalculateMD5Hash("salt{\"a\":\"1\"}salt"), "4E2AF2ACCBAC65B2E2A4AD5CDE844950");
  // Characters outside ASCII count as "?", one per UTF-16 unit.
  EXPECT_EQ(MD5Tool::CalculateMD5Hash("\xC3\xA9"), "D1457B72C3FB323A2671125AEF3EAB5D");
  EXPECT_EQ(MD5Tool::CalculateMD5Hash("\xF0\x9F\x90\x89"), "EA03FCB8C47822BCE772CF6C07D0EBBB");
}

struct TamperCase {
  const char* name;
  std::function<void(const fs::path& data, const fs::path& signature, const std::string& encryptedEdit)> tamper;
  // The salt for reopening; the store is first written with the default of Open, so a different
  // value here is itself the mismatch.
  const char* readSalt;
};

// Takes the files and helpers from the fixture and runs the test once for each case, each time in
// a new directory.
class DictionaryFileTamper : public DictionaryFileTest, public ::testing::WithParamInterface<TamperCase> {};

TEST_P(DictionaryFileTamper, LoadsAnEmptyStore) {
  const TamperCase& c = GetParam();
  {
    // The block ends the writing store before its files are changed, so it cannot touch them
    // afterwards.
    auto store = Open();
    store->SetString("session_num", "3", true);
  }
  // {"session_num":"3"} with one character changed, enciphered with the right key.
  c.tamper(Data(), Signature(), Encrypt("{\"session_num\":\"4\"}"));
  testing_support::LogCapture log;
  auto store = Open(c.readSalt);
  // The key must be gone altogether: neither the "3" that was written nor the "4" of the edit may
  // come through.
  EXPECT_FALSE(store->HasKey("session_num"));
  EXPECT_TRUE(log.Contains(" failed."));
}

// The first case keeps the old signature, made for "3", beside a valid cipher line holding "4", so
// only the signature check can reject it. "AnotherSalt" leaves both files alone and differs in the
// salt used to read them. The case names become part of the test names, where gtest wants letters
// and digits only.
INSTANTIATE_TEST_SUITE_P(
    Cases, DictionaryFileTamper,
    ::testing::Values(
        TamperCase{"OneCharacterChanged",
                   [](const fs::path& data, const fs::path&, const std::string& edit) { WriteAll(data, edit + "\n"); },
                   ""},
        TamperCase{"AnotherSalt", [](const fs::path&, const fs::path&, const std::string&) {}, "pepper"},
        TamperCase{"SignatureMissing",
                   [](const fs::path&, const fs::path& signature, const std::string&) { fs::remove(signature); }, ""},
        TamperCase{"LineNotCipherText",
                   [](const fs::path& data, const fs::path&, const std::string&) { WriteAll(data, "not base64!\n"); },
                   ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DictionaryFileTest, AnEmptySaltIsTheMD5OfTheFileName) {
  Open()->SetString("k", "v", true);
  // The store was signed with the default salt; it loads here only if the hash passed in is that
  // same salt, otherwise the getter returns its empty default.
  EXPECT_EQ(Open(MD5Tool::CalculateMD5Hash("quor_analytics_store"))->GetString("k", ""), "v");
}

// The files a write passes through, taken from a real old and new store, in every state a kill can
// leave them in: what loads is the old store or the new one.
TEST_F(DictionaryFileTest, AKillAtAnyPointOfAWriteLeavesTheOldStoreOrTheNew) {
  Open()->SetString("v", "old", true);
  const std::string oldData = ReadAll(Data());
  const std::string oldSignature = ReadAll(Signature());
  // This store loads the old files first, so the write is a real overwrite.
  Open()->SetString("v", "new", true);
  const std::string newData = ReadAll(Data());
  const std::string newSignature = ReadAll(Signature());
  struct State {
    const char* name;
    const std::string *data, *signature, *dataTmp, *signatureTmp;  // nullptr: no such file
    const char* expected;
  };
  // Half a line stands for a write cut off in the middle, in the data and in the signature file.
  const std::string partial = newData.substr(0, newData.size() / 2);
  // In every state the data file decides which store loads. Its signature may still be in the
  // temporary file: with the data renamed but the signature not, the new data pairs with
  // quor_analytics_store.signature.tmp. After a swap the old pair is still complete across the
  // other two files, and the new one must win.
  const State states[] = {
      {"writing the data line", &oldData, &oldSignature, &partial, nullptr, "old"},
      {"writing the signature line", &oldData, &oldSignature, &newData, &partial, "old"},
      {"both temporary files written", &oldData, &oldSignature, &newData, &newSignature, "old"},
      {"data renamed (the first write)", &newData, &oldSignature, nullptr, &newSignature, "new"},
      {"both renamed (the first write)", &newData, &newSignature, nullptr, nullptr, "new"},
      {"data swapped with the old file", &newData, &oldSignature, &oldData, &newSignature, "new"},
      {"both swapped", &newData, &newSignature, &oldData, &oldSignature, "new"},
      {"the next write half over the kept old file", &newData, &newSignature, &partial, &oldSignature, "new"},
  };
  for (const State& s : states) {
    SCOPED_TRACE(s.name);
    const std::pair<fs::path, const std::string*> files[] = {{Data(), s.data},
                                                             {Signature(), s.signature},
                                                             {dir / "quor_analytics_store.tmp", s.dataTmp},
                                                             {dir / "quor_analytics_store.signature.tmp", s.signatureTmp}};
    for (const auto& [path, text] : files) {
      // Removed first, so that a file from the previous state does not stay behind where this
      // state has none.
      fs::remove(path);
      if (text != nullptr) WriteAll(path, *text);
    }
    // The default "none" differs from both expected values, so a store that loads empty fails in
    // every state.
    EXPECT_EQ(Open()->GetString("v", "none"), s.expected);
  }
}

}  // namespace
