#include <CLI/CLI.hpp>

#include "platform/engine/EngineLog.h"

int main(int argc, char** argv) {
  CLI::App cli{"ashvale: the merge game, headless"};
  int frames = 0;
  cli.add_option("--frames", frames, "Run this many frames, then exit");
  CLI11_PARSE(cli, argc, argv);
  platform::EngineLog::SetConsoleEcho(true);
  platform::EngineLog::Log("ashvale host started");
  return 0;
}
