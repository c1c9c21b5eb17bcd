// The event SDK's buffer: tracking offline (queues, worker thread, one appended line per event and
// the final write), a cold load of its file, and draining it through an accepting sender; each against
// a plain single-threaded baseline doing the same file work (encipher, append, rewrite, read).
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BenchRatio.h"
#include "core/RijndaelConverter.h"
#include "platform/engine/Engine.h"
#include "services/analytics/sdk/BufferAsyncThreadOptimized.h"
#include "services/analytics/sdk/Event.h"
#include "services/analytics/sdk/GAConfig.h"
#include "services/analytics/sdk/HttpAdapter.h"
#include "services/analytics/sdk/SceneAdapter.h"

namespace {

namespace fs = std::filesystem;
using ashvale::Event;

// The buffer and the plain baselines take the same fileCipher from here. WriteBufferFile enciphers
// with it the lines a buffer then loads, so both sides must keep using this one value. The hosts
// end in .invalid, a reserved name that does not resolve; uploads go to a Sender instead.
const ashvale::SdkSettings kSettings{
    {"00112233445566778899aabbccddeeff", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
    "https://events.bench.invalid/",
    "https://sandbox.bench.invalid/"};

// Creates the directory on the first call and hands out the same path afterwards. The process id
// in the name keeps two runs at the same time from sharing files; main removes the directory at
// the end.
const fs::path& Dir() {
  static const fs::path dir = [] {
    fs::path made = fs::temp_directory_path() / ("bench-event-buffer-" + std::to_string(::getpid()));
    fs::create_directories(made);
    return made;
  }();
  return dir;
}

// The result depends on i alone, so the buffer and its baseline encipher the same texts. Only t,
// st and level change: for i = 53, t is 1767225653, st is "53" and level is "3" (53 % 50).
Event MakeEvent(int i) {
  Event event;
  event.t = 1767225600 + i;
  event.u = "4f1c2a9e-user";
  event.a = "ashvalecna";
  event.e = "c";
  event.s = ashvale::EventMap{{"i", "3"}, {"st", std::to_string(i)}};
  event.d = ashvale::EventMap{{"ev", "level_up"}, {"app_version", "9.1.0"}};
  event.p = ashvale::EventMap{{"level", std::to_string(i % 50)}, {"coins", "1200"}, {"o", "0"}, {"t", std::to_string(event.t)}};
  return event;
}

// Takes every upload and never answers (offline), or accepts each at once.
class Sender final : public ashvale::IHttpAdapter {
 public:
  explicit Sender(bool accept) : m_accept(accept) {}
  // An accepting sender calls onSuccess before it returns, on the caller's own thread. Otherwise
  // neither callback runs: offline is silence here and not a reported failure, which is why the
  // failure callback has no name.
  void SendEvent(const ashvale::GAConfig&, const Event&, Callback onSuccess, FailureCallback) override {
    if (m_accept) onSuccess();
  }
  // Attribution events take the same path, so accept decides for both kinds of upload.
  void SendAttribution(const ashvale::GAConfig& c, const Event& e, Callback s, FailureCallback f) override {
    SendEvent(c, e, std::move(s), std::move(f));
  }

 private:
  bool m_accept;
};

// engine must stay declared before adapter, whose initializer uses it. The benchmarks declare
// their Scene before the buffer, so the buffer, which is given the adapter by reference, is
// destroyed first.
struct Scene {
  platform::Engine engine;
  ashvale::SceneAdapter* adapter = engine.CreateGameObject("_bench")->AddComponent<ashvale::SceneAdapter>();
};

// User plus system time of all threads of the process, so a worker's time counts even while the
// calling thread sleeps. 1 s 250,000 us of user time and 500,000 us of system time give 1.75.
double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Timed are the buffer's construction, the Send calls and DestroyBuffer. Removing the old file,
// waiting for the worker and measuring its idle time all fall between PauseTiming and
// ResumeTiming.
void BM_BufferTrackOffline(benchmark::State& state) {
  Scene scene;
  ashvale::GAConfig config(kSettings);
  Sender sender(false);
  const fs::path file = Dir() / "offline_buffer";
  const int events = static_cast<int>(state.range(0));
  double idleCpu = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Without this, the new buffer would start from the events the previous iteration left in the
    // file, and the wait on Events().size() below could end before this iteration's events are in.
    fs::remove(file);
    state.ResumeTiming();
    ashvale::BufferAsyncThreadOptimized buffer(file.string(), kSettings.fileCipher, config, *scene.adapter, sender);
    for (int i = 0; i < events; ++i) buffer.Send(MakeEvent(i));
    state.PauseTiming();
    // The worker idles once the events are in: the CPU the process spends over 50 ms then.
    while (buffer.Events().size() < static_cast<std::size_t>(events)) std::this_thread::yield();
    // Gives the worker time to finish with the last event, so that its tail does not count as idle
    // CPU.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const double before = ProcessCpuSeconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Overwritten in each iteration: the counter reports the last one.
    idleCpu = ProcessCpuSeconds() - before;
    state.ResumeTiming();
    buffer.DestroyBuffer();
  }
  // An iteration-invariant rate multiplies the value by the iterations and divides by the measured
  // time: 1,000 events in 4 iterations over 2 s read as 2,000 per second.
  state.counters["sends_per_s"] =
      benchmark::Counter(static_cast<double>(events), benchmark::Counter::kIsIterationInvariantRate);
  // file_size throws if the file is missing, so this relies on the last DestroyBuffer having left
  // it in place with the events that were never accepted.
  state.counters["file_bytes"] = static_cast<double>(fs::file_size(file));
  state.counters["idle_cpu_ms_per_50ms"] = idleCpu * 1000;
}

// The baseline for offline tracking, on one thread: encipher each event, append its line, then
// write the whole file once more as the counterpart of DestroyBuffer's final write.
void BM_PlainTrackOffline(benchmark::State& state) {
  const auto converter = ashvale::RijndaelConverter::Create(kSettings.fileCipher.keyHex, kSettings.fileCipher.iv);
  const fs::path file = Dir() / "plain_offline";
  const int events = static_cast<int>(state.range(0));
  for (auto _ : state) {
    fs::remove(file);
    std::vector<std::string> lines;
    for (int i = 0; i < events; ++i) {
      lines.push_back(converter.Value().Encrypt(MakeEvent(i).ToJson()).Value());
      // The stream is a temporary, so the file is opened, flushed and closed once per event.
      // Keeping it open across the loop would make the baseline cheaper and change the ratio.
      std::ofstream(file, std::ios::binary | std::ios::app) << lines.back() << '\n' << std::flush;
    }
    std::ofstream out(Dir() / "plain_offline.tmp", std::ios::binary | std::ios::trunc);
    for (const auto& line : lines) out << line << '\n';
    // The close puts the last buffered lines into the temporary file before the rename gives it
    // the real name. Both names lie in Dir(), so the rename stays within one directory.
    out.close();
    fs::rename(Dir() / "plain_offline.tmp", file);
  }
}

// Writes one enciphered JSON text per line and replaces what the file held. The stream closes on
// return, so a reader opened afterwards finds every line.
void WriteBufferFile(const fs::path& file, int events) {
  const auto converter = ashvale::RijndaelConverter::Create(kSettings.fileCipher.keyHex, kSettings.fileCipher.iv);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  for (int i = 0; i < events; ++i) out << converter.Value().Encrypt(MakeEvent(i).ToJson()).Value() << '\n';
}

// The file is written once, before the loop, and Sender(false) accepts nothing, so no event leaves
// the buffer as uploaded. The buffer's destruction at the end of each pass is timed too.
void BM_BufferColdLoad(benchmark::State& state) {
  Scene scene;
  ashvale::GAConfig config(kSettings);
  Sender sender(false);
  const fs::path file = Dir() / "cold_buffer";
  WriteBufferFile(file, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    ashvale::BufferAsyncThreadOptimized buffer(file.string(), kSettings.fileCipher, config, *scene.adapter, sender);
    benchmark::DoNotOptimize(buffer.Events().size());
  }
}

// Reads, deciphers and parses line by line in file order. A line whose JSON gives no event is left
// out.
void BM_PlainColdLoad(benchmark::State& state) {
  const auto converter = ashvale::RijndaelConverter::Create(kSettings.fileCipher.keyHex, kSettings.fileCipher.iv);
  const fs::path file = Dir() / "cold_plain";
  WriteBufferFile(file, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::vector<Event> events;
    std::ifstream in(file, std::ios::binary);
    for (std::string line; std::getline(in, line);)
      if (auto event = Event::FromJson(converter.Value().Decrypt(line).Value())) events.push_back(std::move(*event));
    benchmark::DoNotOptimize(events.size());
  }
}

void BM_BufferDrain(benchmark::State& state) {
  Scene scene;
  ashvale::GAConfig config(kSettings);
  Sender sender(true);
  const fs::path file = Dir() / "drain_buffer";
  const int events = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    // A drain uses up the events, so every iteration needs a fresh file, written while the clock
    // is stopped.
    WriteBufferFile(file, events);
    state.ResumeTiming();
    ashvale::BufferAsyncThreadOptimized buffer(file.string(), kSettings.fileCipher, config, *scene.adapter, sender);
    // Starts the uploads; the frames run below carry them on until nothing is pending. That loop
    // has no frame limit and counts on the sender accepting every event.
    buffer.KickQueue();
    while (buffer.HasPendingEvents()) scene.engine.RunFrames(1, 0.016);
    buffer.DestroyBuffer();
  }
  state.counters["events_per_s"] =
      benchmark::Counter(static_cast<double>(events), benchmark::Counter::kIsIterationInvariantRate);
}

// The same uploads, the file rewritten (through a temporary file) after each accepted event.
void BM_PlainDrain(benchmark::State& state) {
  const fs::path file = Dir() / "drain_plain";
  const int events = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    WriteBufferFile(file, events);
    state.ResumeTiming();
    std::vector<std::string> lines;
    {
      std::ifstream in(file, std::ios::binary);
      for (std::string line; std::getline(in, line);) lines.push_back(line);
    }
    // head is the number of events accepted so far, and the file keeps the lines from there on.
    // Three lines lead to files of 2, 1 and 0 lines; 1,000 events write 499,500 lines in total, so
    // the cost grows with the square of the count.
    for (std::size_t head = 1; head <= lines.size(); ++head) {
      std::ofstream out(Dir() / "drain_plain.tmp", std::ios::binary | std::ios::trunc);
      for (std::size_t i = head; i < lines.size(); ++i) out << lines[i] << '\n';
      out.close();
      fs::rename(Dir() / "drain_plain.tmp", file);
    }
  }
}

// The argument becomes part of the benchmark's name, as in BM_BufferTrackOffline/1000. The pairs
// in main refer to these names, so a changed argument must be changed there as well.
BENCHMARK(BM_BufferTrackOffline)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainTrackOffline)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BufferColdLoad)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainColdLoad)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BufferDrain)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainDrain)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

// Above 1: how much slower the buffer is than the plain file work of the same events.
int main(int argc, char** argv) {
  const int result = bench_support::RunWithRatios(argc, argv,
                                                  {{"BM_BufferTrackOffline/1000", "BM_PlainTrackOffline/1000"},
                                                   {"BM_BufferTrackOffline/10000", "BM_PlainTrackOffline/10000"},
                                                   {"BM_BufferColdLoad/10000", "BM_PlainColdLoad/10000"},
                                                   {"BM_BufferDrain/1000", "BM_PlainDrain/1000"}});
  // With an error_code, remove_all does not throw for a failed removal, so the benchmarks' result
  // is still returned.
  std::error_code ignored;
  fs::remove_all(Dir(), ignored);
  return result;
}
