/*
 * Checks the save encoding by running JSON, hashing and sync-object tests one after another and
 * collecting their outcomes in a single vector that is passed by reference through all of them.
 * The small helpers at the top write a line to the engine log and to that vector in the same call,
 * so the two hold the same text in the same order. A failed check is recorded and the run goes on,
 * which lets one run show several failures. Passed then needs nothing but the returned lines to
 * give the verdict, since the failed flag travels with each line.
 */
#include "save/QVSyncObject_TestBehaviour.h"

#include <openssl/evp.h>

#include <array>
#include <cmath>
#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>

#include "core/Base64.h"
#include "core/JsonInteger.h"
#include "platform/engine/EngineLog.h"
#include "save/QVSyncErrors.h"
#include "platform/engine/TextNesting.h"

namespace ashvale {
namespace {

using Json = nlohmann::ordered_json;

void Pass(std::vector<QVSyncObject_TestBehaviour::Line>& lines, const std::string& text) {
  platform::EngineLog::Log(text);
  lines.push_back({false, text});
}

void Fail(std::vector<QVSyncObject_TestBehaviour::Line>& lines, const std::string& text) {
  platform::EngineLog::LogError(text);
  lines.push_back({true, text});
}

// Has the same effect as Pass: the line carries failed = false, so headings and dumped values do
// not change what Passed returns.
void Info(std::vector<QVSyncObject_TestBehaviour::Line>& lines, const std::string& text) {
  platform::EngineLog::Log(text);
  lines.push_back({false, text});
}

// Uses the stream's default format: true prints as 1, and floats show six significant digits. Two
// floats that differ further down print alike in a failure line although Check tells them apart.
template <class T>
std::string Text(const T& value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// Both values must deduce the same T, which is why callers wrap literals in std::string. Floats
// are compared exactly, so this suits values that should come back bit for bit.
template <class T>
void Check(std::vector<QVSyncObject_TestBehaviour::Line>& lines, const std::string& name, const T& expected,
           const T& actual) {
  if (expected == actual) {
    Pass(lines, name + ": PASSED!");
  } else {
    Fail(lines, name + ": FAILED!  expected=" + Text(expected) + " actual=" + Text(actual));
  }
}

// The Base64 SHA-256 digest of the blocks, hashed as one computation; empty when hashing fails.
std::string Sha256Base64(std::initializer_list<std::string_view> blocks) {
  // The smart pointer frees the context on the early returns below as well as at the end.
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) return {};
  // The context carries its state from block to block, so where the text is cut does not matter:
  // "123", "456", "789" hashes like "123456789".
  for (const std::string_view block : blocks) {
    if (EVP_DigestUpdate(context.get(), block.data(), block.size()) != 1) return {};
  }
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(context.get(), digest.data(), &length) != 1) return {};
  // The array has room for the largest digest OpenSSL offers, but SHA-256 fills 32 bytes. Encoding
  // the whole array would add zero bytes and change the text.
  return Base64::Encode(std::span<const std::uint8_t>(digest.data(), length));
}

// Written without spaces and in a fixed key order because the re-encoded text is compared with it
// character by character. The ordered JSON type keeps the keys as they were read.
constexpr const char* kMiniJsonText =
    R"({"array":[1.44,2,3,"hello",15],"obj":{"key1":"value1","key2":256},"str":"say \"hi\"",)"
    R"("unicode":"Grüße, Ærø","int":65536,"float":3.1415926,"b":true,"n":null})";

}  // namespace

void QVSyncObject_TestBehaviour::Start() {
  (void)RunAll();
}

std::vector<QVSyncObject_TestBehaviour::Line> QVSyncObject_TestBehaviour::RunAll() {
  std::vector<Line> lines;
  RunTest_MiniJson(lines);
  RunTest_Sha256(lines);
  RunTest_QVSyncData(lines);
  return lines;
}

// An empty list counts as passed.
bool QVSyncObject_TestBehaviour::Passed(const std::vector<Line>& lines) {
  for (const Line& line : lines) {
    if (line.failed) return false;
  }
  return true;
}

void QVSyncObject_TestBehaviour::RunTest_MiniJson(std::vector<Line>& lines) {
  Info(lines, " ===== START TEST: MiniJson Encoding =====");
  // The false argument turns parse exceptions off: malformed text gives a discarded value, which
  // is not an object and so takes the failure branch.
  const Json root = Json::parse(kMiniJsonText, nullptr, false);
  if (!root.is_object()) {
    Fail(lines, "decode json: FAILED!");
  } else {
    // A missing or unreadable number becomes 0, which differs from 65536 and so shows up as an
    // ordinary failed check.
    Check(lines, "decode int", 65536, root.contains("int") ? JsonIntegerOf<int>(root["int"]).value_or(0) : 0);
    // The conditions run left to right, so element 0 is touched after the array is known to have
    // one. The tolerance absorbs rounding in the parsed double.
    const bool floatOk = root["array"].is_array() && !root["array"].empty() && root["array"][0].is_number() &&
                         std::fabs(root["array"][0].get<double>() - 1.44) < 1e-9;
    if (floatOk) {
      Pass(lines, "decode float: PASSED!");
    } else {
      Fail(lines, "decode float: FAILED!");
    }
    Check(lines, "decode string", std::string("say \"hi\""), root.value("str", std::string()));
    Check(lines, "decode unicode", std::string("Grüße, Ærø"), root.value("unicode", std::string()));
    // Null stands for a missing or misplaced "key2" and is then compared as 0 against 256.
    const Json* nested = root["obj"].is_object() && root["obj"].contains("key2") ? &root["obj"]["key2"] : nullptr;
    Check(lines, "decode nested int", 256, nested ? JsonIntegerOf<int>(*nested).value_or(0) : 0);
    // Both texts are logged before the comparison, so a mismatch can be seen side by side in the
    // log.
    const std::string encoded = platform::DumpJson(root);
    Info(lines, encoded);
    Info(lines, kMiniJsonText);
    if (encoded == kMiniJsonText) {
      Pass(lines, "re-encode json: PASSED!");
    } else {
      Fail(lines, "re-encode json: FAILED!");
    }
  }
  Info(lines, " ===== END TEST: MiniJson Encoding =====");
}

void QVSyncObject_TestBehaviour::RunTest_Sha256(std::vector<Line>& lines) {
  Info(lines, " ===== START TEST: SHA256 Hash =====");
  // The standard SHA-256 digest of "123456789".
  const std::string expected = "FeKw08M4keuw8e9gnsQZQgwg4yDOlMZfvIwzEkSOsiU=";
  const std::string multi = Sha256Base64({"123", "456", "789"});
  Info(lines, multi);
  if (multi == expected) {
    Pass(lines, "multi-hash: PASSED!");
  } else {
    Fail(lines, "multi-hash: FAILED!");
  }
  const std::string single = Sha256Base64({"123456789"});
  Info(lines, single);
  if (single == expected) {
    Pass(lines, "single-hash: PASSED!");
  } else {
    Fail(lines, "single-hash: FAILED!");
  }
  Info(lines, " ===== END TEST: SHA256 Hash =====");
}

void QVSyncObject_TestBehaviour::RunTest_QVSyncData(std::vector<Line>& lines) {
  using Keys = Test_SyncData::Keys;
  Info(lines, " ===== START TEST: QVSyncData =====");
  try {
    Test_SyncData nested;
    nested.SetValue(Keys::TestInt, 345);
    nested.SetValue(Keys::TestFloat, 7.89f);
    nested.SetValue(Keys::TestBool, true);
    Test_SyncData data;
    data.SetValue(Keys::TestInt, 3);
    data.SetValue(Keys::TestFloat, 3.14159f);
    data.SetValue(Keys::TestBool, true);
    data.SetValue(Keys::TestNested, static_cast<const QVSyncObject&>(nested));

    Check(lines, "int", 3, data.GetInt(Keys::TestInt));
    Check(lines, "float", 3.14159f, data.GetFloat(Keys::TestFloat));
    Check(lines, "bool", true, data.GetBool(Keys::TestBool));
    // Has its own handler so that a throwing read of the absent key fails this one check; the
    // outer handler would skip the checks that follow.
    try {
      Check(lines, "missing value", 0, data.GetInt(Keys::TestMissing));
    } catch (const std::exception& error) {
      Fail(lines, std::string("missing value: FAILED!  Exception caught: ") + error.what());
    }
    const QVSyncObject inner = data.GetSyncObject(Keys::TestNested);
    Check(lines, "nested int", 345, inner.GetInt(Keys::TestInt));
    Check(lines, "nested float", 7.89f, inner.GetFloat(Keys::TestFloat));
    Check(lines, "nested bool", true, inner.GetBool(Keys::TestBool));

    const std::string json = data.WriteToJson();
    // The keys are the enumerators' numbers as text, so TestNested appears as "3". The order
    // follows the SetValue calls above, and reordering those would break this comparison.
    const std::string expected = R"({"0":3,"1":3.14159,"2":true,"3":{"0":345,"1":7.89,"2":true}})";
    if (json == expected) {
      Pass(lines, "json encoding: PASSED!");
    } else {
      Fail(lines, "json encoding: FAILED!  expected=" + expected + " actual=" + json);
    }
    Test_SyncData decoded;
    decoded.ReadFromJson(json);
    Check(lines, "decoded int", 3, decoded.GetInt(Keys::TestInt));
    Check(lines, "decoded float", 3.14159f, decoded.GetFloat(Keys::TestFloat));
    Check(lines, "decoded bool", true, decoded.GetBool(Keys::TestBool));

    // The typed read of an integer as a float must refuse it.
    try {
      (void)data.GetValue<float>(Keys::TestInt);
      Fail(lines, "invalid value: FAILED!  expected InvalidCastException, got nothing.");
    } catch (const QVSyncReadError& error) {
      // Being refused is not enough: a read error of another kind fails the check too, as does any
      // other standard exception below.
      if (error.Kind() == QVSyncReadErrorKind::InvalidCast) {
        Pass(lines, std::string("invalid value: PASSED!  Exception caught: ") + error.what());
      } else {
        Fail(lines, std::string("invalid value: FAILED!  expected InvalidCastException, received: ") + error.what());
      }
    } catch (const std::exception& error) {
      Fail(lines, std::string("invalid value: FAILED!  expected InvalidCastException, received: ") + error.what());
    }
  } catch (const std::exception& error) {
    // An exception that gets this far ends the remaining checks of this test, but it still leaves
    // a failed line and the closing heading is still written.
    Fail(lines, std::string("QVSyncData: FAILED!  Exception caught: ") + error.what());
  }
  Info(lines, " ===== END TEST: QVSyncData =====");
}

}  // namespace ashvale
