// The client's own work for one cloud-save upload of 50 records of 100 KB: the write request's
// text, the answer read back into the key-to-hash map the facade returns, and each acknowledged
// hash checked against the local value's hash. The baseline does the same with nlohmann-json
// directly and OpenSSL's MD5. Throughput is in bytes of record values.

#include <openssl/evp.h>

#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "save/NkStorageUtility.h"
#include "save/remote/NkReq.h"
#include "save/remote/NkResp.h"

namespace {

constexpr int kRecords = 50;
constexpr std::size_t kRecordSize = 100 * 1024;

// Base64-like text, the form of the compressed save files cloud save sends.
std::map<std::string, std::string> Records() {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::map<std::string, std::string> records;
  // The fixed seed gives both benchmarks identical records on every run. Unsigned arithmetic wraps
  // by definition, so the sequence is well defined.
  unsigned seed = 12345;
  for (int i = 0; i < kRecords; ++i) {
    std::string value(kRecordSize, 'A');
    for (char& c : value) {
      seed = seed * 1103515245u + 12345u;
      // The mask keeps the index within the alphabet's 64 characters. The first step makes seed
      // 3554416254; shifted by 16 that is 54236, and its low six bits are 28, so the first
      // character is 'c'.
      c = kAlphabet[(seed >> 16) & 63];
    }
    records.emplace("SaveFile_" + std::to_string(i), std::move(value));
  }
  return records;
}

// Returns the digest as lower-case hex, 32 characters for MD5's 16 bytes, or an empty string when
// OpenSSL reports failure.
std::string OpenSslMd5(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr) != 1) return {};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex(2 * length, '0');
  for (unsigned int i = 0; i < length; ++i) {
    // High four bits first: byte 0xA7 becomes "a7".
    hex[2 * i] = kHex[digest[i] >> 4];
    hex[2 * i + 1] = kHex[digest[i] & 15];
  }
  return hex;
}

// The server's answer to the write: every key with the hash it stored.
std::string Answer(const std::map<std::string, std::string>& records) {
  nlohmann::json hashes = nlohmann::json::object();
  // These hashes come from OpenSSL, so the client's own hashing is checked against an independent
  // implementation.
  for (const auto& [key, value] : records) hashes[key] = OpenSslMd5(value);
  return nlohmann::json{{"call", {{"errorCode", 12000000}, {"clientTxId", "bench-tx"}}},
                        {"content", {{"field_hashes", std::move(hashes)}}}}
      .dump();
}

const ashvale::NkSessionHeader& Header() {
  // Static because the write request is given this object's address; it outlives every request
  // built here.
  static const ashvale::NkSessionHeader header =
      ashvale::NkReqCall("4.7.33", "com.ashvale.game", "1.2.0", "Linux", "bench-suid");
  return header;
}

void BM_ClientWriteAndAnswer(benchmark::State& state) {
  // Records and answer are built before the loop, which keeps their cost out of the measured time.
  const auto records = Records();
  const std::string answer = Answer(records);
  for (auto _ : state) {
    std::vector<ashvale::NkReqWrite::Kv> kvs;
    kvs.reserve(records.size());
    for (const auto& [key, value] : records) kvs.emplace_back(key, value, false, false);
    const std::string request = ashvale::NkReqWrite(&Header(), false, std::move(kvs)).ToJson();
    benchmark::DoNotOptimize(request.data());
    const auto read = ashvale::NkRespWrite::FromJson(answer);
    // Every level is checked before the loop below dereferences it.
    if (!read || !read->Content || !read->Content->Records) {
      state.SkipWithError("answer not read");
      break;
    }
    ashvale::NkStorageUtility::Hashes written;
    // A key acknowledged without a hash is kept with an empty string.
    for (const auto& [key, hash] : *read->Content->Records) written[key] = hash.value_or("");
    for (const auto& [key, value] : records) {
      // A key absent from the answer is inserted here with an empty hash, so it fails against any
      // non-empty local hash.
      if (written[key] != ashvale::NkStorageUtility::HashLocalValue(value)) {
        state.SkipWithError("hash differs");
        break;
      }
    }
  }
  // One iteration counts 50 * 102400 = 5120000 bytes, values only, without keys or JSON syntax.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kRecords * kRecordSize);
}
BENCHMARK(BM_ClientWriteAndAnswer)->Unit(benchmark::kMillisecond);

void BM_NlohmannAndOpenSslMd5(benchmark::State& state) {
  const auto records = Records();
  const std::string answer = Answer(records);
  for (auto _ : state) {
    // The ordered variant writes fields in insertion order, where plain nlohmann::json would sort
    // them by key.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& [key, value] : records)
      list.push_back({{"key", key}, {"value", value}, {"public", false}, {"compressed", false}});
    const std::string request =
        nlohmann::ordered_json{{"call", nlohmann::ordered_json::parse(Header()->ToJson())},
                               {"content", {{"user_data", false}, {"records", std::move(list)}}}}
            .dump();
    benchmark::DoNotOptimize(request.data());
    const nlohmann::json read = nlohmann::json::parse(answer);
    std::map<std::string, std::string> written;
    // Unlike the client path's checks, at() and get() throw when a key is missing or a hash is not
    // a string.
    for (const auto& [key, hash] : read.at("content").at("field_hashes").items()) written[key] = hash.get<std::string>();
    for (const auto& [key, value] : records) {
      if (written[key] != OpenSslMd5(value)) {
        state.SkipWithError("hash differs");
        break;
      }
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kRecords * kRecordSize);
}
BENCHMARK(BM_NlohmannAndOpenSslMd5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Both names must match the registered functions, or the ratio prints as not measured. No goal
  // is set: 30 ms against 60 ms would just print 0.50.
  return bench_support::RunWithRatios(argc, argv, {{"BM_ClientWriteAndAnswer", "BM_NlohmannAndOpenSslMd5"}});
}
