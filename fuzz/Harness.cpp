// The libFuzzer harness of every parser entry: the program's name, fuzz_<entry>, picks the entry
// it runs (the build links each entry's name to this one program).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "FuzzEntries.h"

namespace {

const ashvale::fuzz::FuzzEntry* g_entry = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  std::string_view name = *argc > 0 ? (*argv)[0] : "";
  if (const auto slash = name.rfind('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
  constexpr std::string_view kPrefix = "fuzz_";
  if (name.starts_with(kPrefix)) g_entry = ashvale::fuzz::FindFuzzEntry(name.substr(kPrefix.size()));
  if (g_entry == nullptr) {
    std::fprintf(stderr, "run this harness as fuzz_<entry> (its links in the build folder), not as %.*s\n",
                 static_cast<int>(name.size()), name.data());
    std::exit(2);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return g_entry->run(data, size);
}
