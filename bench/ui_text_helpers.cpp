// The engine-UI text helpers: converting a 10 KB term text with 200 colour codes of the older
// toolkit's markup into colour tags, against copying the same text; and a frame of 500 language
// togglers that poll the language code, against a frame of an empty engine.

#include <cstdint>
#include <string>

#include "BenchRatio.h"
#include "core/TermTable.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/LocalizationRuntime.h"
#include "platform/ui/TextLabel.h"
#include "ui/localisation/Localization_TextObjectToggler.h"
#include "ui/localisation/UITextHelper.h"

namespace {

constexpr int kColourCodes = 200;
constexpr int kTogglers = 500;

// About 10 KB: 100 coloured runs, each opened with a code and closed with "[-]", between plain text.
const std::string& MarkedText() {
  static const std::string text = [] {
    std::string out;
    for (int i = 0; i < kColourCodes / 2; ++i) {
      out += "Collect the treasure in the cloud isle and ";
      out += i % 2 ? "[ffcc00]" : "[63020B]";
      out += "bring it home before the";
      out += "[-] timer ends. ";
    }
    while (out.size() < 10 * 1024) out += "plain ";
    return out;
  }();
  return text;
}

void BM_ConvertColourCodes(benchmark::State& state) {
  const std::string& text = MarkedText();
  for (auto _ : state) {
    std::string converted = ashvale::UITextHelper::ConvertColorCodesFromNguiToUgui(text);
    benchmark::DoNotOptimize(converted);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ConvertColourCodes);

void BM_CopyText(benchmark::State& state) {
  const std::string& text = MarkedText();
  for (auto _ : state) {
    std::string copy = text;
    benchmark::DoNotOptimize(copy);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_CopyText);

void BM_FrameOf500PollingTogglers(benchmark::State& state) {
  if (!ashvale::TermTable::LoadFromJson(R"({"languages": ["zh-CN"], "terms": {"Script/Hello": {"zh-CN": "你好"}}})",
                                        "bench")) {
    state.SkipWithError("the term table did not load");
    return;
  }
  platform::LocalizationRuntime::SetCurrentLanguage("Chinese (PRC)", "zh-CN");
  platform::LocalizationRuntime::MarkInitialized();
  platform::Engine engine;
  for (int i = 0; i < kTogglers; ++i) {
    auto* label = engine.CreateGameObject("Label")->AddComponent<platform::TextLabel>();
    auto* toggler = engine.CreateGameObject("Toggler")->AddComponent<ashvale::Localization_TextObjectToggler>(
        ashvale::Localization_TextObjectToggler::Labels{label, {}}, ashvale::Localization_TextObjectToggler::Poll::Yes);
    toggler->SetText_ByLocKey("Script/Hello");
  }
  engine.Advance(1.0 / 60.0);
  for (auto _ : state) engine.Advance(1.0 / 60.0);
  state.SetItemsProcessed(state.iterations() * kTogglers);
}
BENCHMARK(BM_FrameOf500PollingTogglers);

void BM_EmptyFrame(benchmark::State& state) {
  platform::Engine engine;
  engine.Advance(1.0 / 60.0);
  for (auto _ : state) engine.Advance(1.0 / 60.0);
}
BENCHMARK(BM_EmptyFrame);

}  // namespace

int main(int argc, char** argv) {
  return bench_support::RunWithRatios(
      argc, argv, {{"BM_ConvertColourCodes", "BM_CopyText"}, {"BM_FrameOf500PollingTogglers", "BM_EmptyFrame"}});
}
