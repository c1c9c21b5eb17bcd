// The compressed text form (UTF-8 length prefix, gzip, Base64) against zlib's own one-shot
// compress2/uncompress of the same bytes at the same level. Throughput is in bytes of plain text.

#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "core/CompressUtils.h"

namespace {

// Save-like JSON: repetitive keys, varied numbers and a little non-ASCII text.
std::string MakeText(std::size_t size) {
  std::string text = "{";
  // The fixed seed gives both sides of a comparison identical text, and the unsigned arithmetic
  // wraps modulo 2^32 by definition. The first step yields 3554416254, so entry "0" gets item_370,
  // count 16254 and name number 26.
  unsigned seed = 12345;
  for (int i = 0; text.size() < size; ++i) {
    seed = seed * 1103515245u + 12345u;
    text.append("\"").append(std::to_string(i));
    text.append("\":{\"id\":\"item_").append(std::to_string(seed % 977));
    text.append("\",\"count\":").append(std::to_string(seed % 100000));
    text.append(",\"name\":\"Drache Nr. ").append(std::to_string(seed % 31)).append(" – größer\"},");
  }
  // The loop stops at the first entry that reaches the size, so the text is usually too long and
  // is cut here to the exact byte count. The cut can fall inside an entry or a multi-byte
  // character, so the result is input for compression, not JSON to parse.
  text.resize(size);
  return text;
}

void BM_CompressGzip(benchmark::State& state) {
  const std::string text = MakeText(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    auto compressed = ashvale::CompressUtils::CompressGzip(text);
    benchmark::DoNotOptimize(compressed);
    if (!compressed) {
      state.SkipWithError("compression failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void BM_Compress2(benchmark::State& state) {
  const std::string text = MakeText(static_cast<std::size_t>(state.range(0)));
  // compressBound gives the worst-case compressed size, so the buffer is large enough even for
  // text that does not shrink, and it is allocated once outside the timing.
  std::vector<Bytef> out(compressBound(static_cast<uLong>(text.size())));
  for (auto _ : state) {
    // compress2 reads the buffer's capacity from length and writes the compressed size back into
    // it. Set outside the loop, it would offer the second pass only the size the first one
    // produced.
    uLongf length = static_cast<uLongf>(out.size());
    if (compress2(out.data(), &length, reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK) {
      state.SkipWithError("compress2 failed");
      break;
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void BM_DecompressGzip(benchmark::State& state) {
  const std::string text = MakeText(static_cast<std::size_t>(state.range(0)));
  // Compressed once before the timing starts, so the loop measures decompression alone.
  const std::string compressed = ashvale::CompressUtils::CompressGzip(text).Value();
  for (auto _ : state) {
    auto restored = ashvale::CompressUtils::DecompressGzip(compressed);
    // The length comparison costs almost nothing beside the decompression; the bytes themselves
    // are not compared.
    if (!restored || restored.Value().size() != text.size()) {
      state.SkipWithError("round trip failed");
      break;
    }
    benchmark::DoNotOptimize(restored);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void BM_Uncompress(benchmark::State& state) {
  const std::string text = MakeText(static_cast<std::size_t>(state.range(0)));
  std::vector<Bytef> compressed(compressBound(static_cast<uLong>(text.size())));
  // Starts as the buffer's capacity and holds the real compressed size after the call; uncompress
  // below is given that size, not the size of the larger vector.
  uLongf compressedLength = static_cast<uLongf>(compressed.size());
  compress2(compressed.data(), &compressedLength, reinterpret_cast<const Bytef*>(text.data()),
            static_cast<uLong>(text.size()), Z_DEFAULT_COMPRESSION);
  // Exactly the plain size is enough because the original length is known here; a zlib stream does
  // not carry it.
  std::vector<Bytef> out(text.size());
  for (auto _ : state) {
    uLongf length = static_cast<uLongf>(out.size());
    if (uncompress(out.data(), &length, compressed.data(), compressedLength) != Z_OK || length != text.size()) {
      state.SkipWithError("uncompress failed");
      break;
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

constexpr std::int64_t kSmall = 16 << 10;
constexpr std::int64_t kLarge = 1 << 20;
BENCHMARK(BM_CompressGzip)->Arg(kSmall)->Arg(kLarge);
BENCHMARK(BM_Compress2)->Arg(kSmall)->Arg(kLarge);
BENCHMARK(BM_DecompressGzip)->Arg(kSmall)->Arg(kLarge);
BENCHMARK(BM_Uncompress)->Arg(kSmall)->Arg(kLarge);

}  // namespace

// Ratios are of times per iteration: above 1 means the compressed text form is that much slower
// (lower MB/s) than plain zlib on the same bytes.
int main(int argc, char** argv) {
  // The library appends an argument to a benchmark's name after a slash, so 16 << 10 registers as
  // "BM_CompressGzip/16384". Building the suffixes from the same constants keeps the pairs
  // matching the registered names.
  const std::string small = "/" + std::to_string(kSmall);
  const std::string large = "/" + std::to_string(kLarge);
  return bench_support::RunWithRatios(argc, argv,
                                      {{"BM_CompressGzip" + small, "BM_Compress2" + small},
                                       {"BM_CompressGzip" + large, "BM_Compress2" + large},
                                       {"BM_DecompressGzip" + small, "BM_Uncompress" + small},
                                       {"BM_DecompressGzip" + large, "BM_Uncompress" + large}});
}
