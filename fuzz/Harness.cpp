// One libFuzzer harness: ASHVALE_FUZZ_ENTRY names the parser entry it runs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzEntries.h"

namespace {

const ashvale::fuzz::FuzzEntry& Entry() {
  static const ashvale::fuzz::FuzzEntry* entry = ashvale::fuzz::FindFuzzEntry(ASHVALE_FUZZ_ENTRY);
  if (entry == nullptr) std::abort();
  return *entry;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return Entry().run(data, size);
}
