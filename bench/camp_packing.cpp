// Packing the camp file for visitors (JSON text, gzip, Base64) against zlib's gzip of the same
// bytes alone, on a camp-sized level file of 2,000 saved objects.

#include <zlib.h>

#include <string>
#include <vector>

#include "BenchRatio.h"
#include "save/facade/QVSaveLoad.h"

namespace {

// A level save of the camp's shape: cells, then saved objects with positions and loot.
std::string MakeCampText(int objects) {
  std::string text = R"({"m_cellsData":[)";
  for (int i = 0; i < 40 * 40; ++i) {
    if (i) text += ',';
    text += R"({"m_xIndex":)" + std::to_string(i % 40) + R"(,"m_yIndex":)" + std::to_string(i / 40) +
            R"(,"m_exists_deathComponent":)" + (i % 17 == 0 ? "true" : "false") + "}";
  }
  text += R"(],"m_drawnObjectsData":[)";
  unsigned seed = 7;
  for (int i = 0; i < objects; ++i) {
    seed = seed * 1103515245u + 12345u;
    if (i) text += ',';
    text += R"({"m_templateName":"Dreamflower_)" + std::to_string(seed % 9) + R"(","m_position":{"x":)" +
            std::to_string((seed % 4000) / 100.0) + R"(,"y":)" + std::to_string((seed / 7 % 3000) / 100.0) +
            R"(,"z":0.5},"m_wasDeadWhenSaved":false,"m_customLootData":[]})";
  }
  return text + "]}";
}

const std::string& CampText() {
  static const std::string text = MakeCampText(2000);
  return text;
}

void BM_PackCamp(benchmark::State& state) {
  for (auto _ : state) {
    auto packed = ashvale::QVSaveLoad::Compress(CampText());
    if (!packed) {
      state.SkipWithError("packing failed");
      break;
    }
    benchmark::DoNotOptimize(packed);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * CampText().size()));
}

// zlib's gzip stream of the same bytes at the default level, into a buffer made once.
void BM_GzipAlone(benchmark::State& state) {
  const std::string& text = CampText();
  std::vector<Bytef> out(compressBound(static_cast<uLong>(text.size())) + 64);
  for (auto _ : state) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
      state.SkipWithError("deflateInit2 failed");
      break;
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    deflateEnd(&stream);
    if (result != Z_STREAM_END) {
      state.SkipWithError("deflate failed");
      break;
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

BENCHMARK(BM_PackCamp);
BENCHMARK(BM_GzipAlone);

}  // namespace

// Above 1: packing takes that much longer than the gzip stream alone (the rest is the UTF-8 and
// Base64 steps and their copies).
int main(int argc, char** argv) {
  return bench_support::RunWithRatios(argc, argv, {{"BM_PackCamp", "BM_GzipAlone"}});
}
