#pragma once

// One start of the game in a child process of its own (a start leaves the process's singletons
// behind), reporting what it saw back to the test through a JSON file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/FileText.h"

namespace host_test {

// Runs `play` in a forked child, which writes the JSON it returns to `report` and exits; the parent
// waits for it and answers that JSON, or null (with a failure) when the child reported nothing.
template <typename Play>
nlohmann::json InAChildProcess(const std::filesystem::path& report, Play&& play) {
  std::filesystem::remove(report);
  const pid_t child = fork();
  if (child == 0) {
    { std::ofstream(report) << nlohmann::json(play()).dump(); }
    std::_Exit(0);
  }
  int status = 0;
  EXPECT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::string text = testing_support::ReadFileText(report);
  if (text.empty()) {
    ADD_FAILURE() << "the start reported nothing back";
    return nullptr;
  }
  return nlohmann::json::parse(text);
}

}  // namespace host_test
