#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <span>
#include <string_view>

namespace ashvale::fuzz {

// One parser of outside or stored data, run over one input. The fuzz harnesses and the replay test
// call the same function, so an input found by fuzzing stays a test case.
using FuzzEntryFunction = int (*)(const std::uint8_t* data, std::size_t size);

struct FuzzEntry {
  std::string_view name;  // also the folder of its corpus and regression files
  FuzzEntryFunction run;
};

// Every entry, in a fixed order.
std::span<const FuzzEntry> FuzzEntries();
// The entry of that name, or none.
const FuzzEntry* FindFuzzEntry(std::string_view name);

// Quiet process set-up shared by every entry: an engine whose built-in resources are the content
// folder, and no console echo of the log. Called by each entry; only the first call does anything.
void EnsureFuzzEnvironment();

// The input as text.
inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Readers report bad input by exception where that is their contract; only what the sanitizers and
// the fuzzer's own limits catch counts as a finding.
template <class F>
int Guarded(F&& run) {
  EnsureFuzzEnvironment();
  try {
    run();
  } catch (const std::exception&) {
  }
  return 0;
}

}  // namespace ashvale::fuzz
