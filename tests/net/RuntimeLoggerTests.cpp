#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "net/RuntimeLogger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "support/LogCapture.h"

namespace ashvale {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Polls until the condition holds; the limit is generous for a loaded machine.
bool WaitFor(const std::function<bool()>& condition,
             std::chrono::milliseconds limit = std::chrono::milliseconds(60000)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// "#" stands for one digit, every other character for itself.
bool MatchesShape(const std::string& text, const std::string& shape) {
  if (text.size() != shape.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (shape[i] == '#' ? !std::isdigit(static_cast<unsigned char>(text[i])) : text[i] != shape[i]) return false;
  }
  return true;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> FileNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class RuntimeLoggerTest : public testing::Test {
 protected:
  void SetUp() override {
    m_dir = fs::temp_directory_path() / ("ashvale_runtime_log_" + std::to_string(::getpid()));
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
    m_engine.application().persistentDataPath = m_dir;
  }
  void TearDown() override {
    RuntimeLogger::StopLogging();
    fs::remove_all(m_dir);
  }

  // One run of the game: start, one line, stop (which writes everything out).
  void Run(const std::string& line) {
    RuntimeLogger::StartLogging(m_dir);
    platform::EngineLog::Log(line);
    RuntimeLogger::StopLogging();
  }

  platform::Engine m_engine;
  fs::path m_dir;
};

TEST_F(RuntimeLoggerTest, ThreeStartsRotateCurrentPreviousAndArchive) {
  Run("run one");
  EXPECT_EQ(FileNames(m_dir), (std::vector<std::string>{"av_runtime.log"}));
  Run("run two");
  EXPECT_EQ(FileNames(m_dir), (std::vector<std::string>{"av_runtime.log", "av_runtime_prev.log"}));
  EXPECT_NE(ReadText(m_dir / "av_runtime_prev.log").find("run one"), std::string::npos);
  Run("run three");

  const auto names = FileNames(m_dir);
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[0], "av_runtime.log");
  EXPECT_EQ(names[2], "av_runtime_prev.log");
  EXPECT_TRUE(MatchesShape(names[1], "av_runtime_######_######.log")) << names[1];
  EXPECT_NE(ReadText(m_dir / names[1]).find("run one"), std::string::npos);
  EXPECT_NE(ReadText(m_dir / "av_runtime_prev.log").find("run two"), std::string::npos);
  const std::string current = ReadText(m_dir / "av_runtime.log");
  EXPECT_NE(current.find("run three"), std::string::npos);
  EXPECT_EQ(current.find("run two"), std::string::npos);

  // A fourth start, most likely within the same second: the first archive is kept.
  Run("run four");
  int archives = 0;
  std::string archived;
  for (const auto& name : FileNames(m_dir)) {
    if (name != "av_runtime.log" && name != "av_runtime_prev.log") {
      ++archives;
      archived += ReadText(m_dir / name);
    }
  }
  EXPECT_EQ(archives, 2);
  EXPECT_NE(archived.find("run one"), std::string::npos);
  EXPECT_NE(archived.find("run two"), std::string::npos);
}

TEST_F(RuntimeLoggerTest, EntriesFollowTheFileFormat) {
  platform::EngineLog::Log("before the start");
  RuntimeLogger::StartLogging(m_dir);
  EXPECT_TRUE(RuntimeLogger::IsLogging());
  platform::EngineLog::Write(platform::LogType::Error, "boom", "at Board.Tap()\nat Game.Update()");
  platform::EngineLog::LogWarning("careful");
  platform::EngineLog::Log("");
  platform::EngineLog::LogException("std::runtime_error", "bad");
  RuntimeLogger::StopLogging();
  EXPECT_FALSE(RuntimeLogger::IsLogging());
  platform::EngineLog::Log("after the stop");

  const auto lines = Lines(ReadText(m_dir / "av_runtime.log"));
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_TRUE(MatchesShape(lines[0], "[##:##:##.####] [Log] [AV v1.0.0 - build: - ##/##/##]")) << lines[0];
  EXPECT_TRUE(MatchesShape(lines[1], "[##:##:##.####] [Error] boom")) << lines[1];
  EXPECT_EQ(lines[2], "at Board.Tap()");
  EXPECT_EQ(lines[3], "at Game.Update()");
  EXPECT_TRUE(MatchesShape(lines[4], "[##:##:##.####] [Warning] careful")) << lines[4];
  EXPECT_TRUE(MatchesShape(lines[5], "[##:##:##.####] [Exception] std::runtime_error: bad")) << lines[5];
  EXPECT_EQ(lines[6], "");  // the exception's empty stack trace
}

TEST_F(RuntimeLoggerTest, CurrentFileIsReadableWhileLoggingGoesOn) {
  RuntimeLogger::StartLogging(m_dir);
  platform::EngineLog::Log("first line");
  RuntimeLogger::LogFiles files;
  ASSERT_TRUE(WaitFor([&files] {
    files = RuntimeLogger::GetLogFiles(LogFileOption::Current);
    return files.size() == 1 && files[0].second.find("first line") != std::string::npos;
  }));
  EXPECT_TRUE(MatchesShape(files[0].first, "av_runtime_######_######.log")) << files[0].first;

  platform::EngineLog::Log("second line");
  RuntimeLogger::StopLogging();
  const std::string text = ReadText(m_dir / "av_runtime.log");
  EXPECT_EQ(text.find("first line"), text.rfind("first line"));  // appended, not rewritten
  EXPECT_NE(text.find("second line"), std::string::npos);
}

TEST_F(RuntimeLoggerTest, PreviousFileOnAFirstRunIsNone) {
  RuntimeLogger::StartLogging(m_dir);
  EXPECT_FALSE(RuntimeLogger::GetLogFile(LogFileOption::Previous).has_value());
  // The writer thread creates the current file shortly after the start.
  EXPECT_TRUE(WaitFor([] { return RuntimeLogger::GetLogFile(LogFileOption::Current).has_value(); }));
}

TEST_F(RuntimeLoggerTest, ArchivesGoToThePersistentFolderAndDeleteOldLogsKeepsTheCurrentFile) {
  const fs::path logs = m_dir / "logs";
  const fs::path data = m_dir / "data";
  fs::create_directories(logs);
  fs::create_directories(data);
  m_engine.application().persistentDataPath = data;
  for (const char* line : {"one", "two", "three"}) {
    RuntimeLogger::StartLogging(logs);
    platform::EngineLog::Log(line);
    RuntimeLogger::StopLogging();
  }
  EXPECT_EQ(FileNames(logs), (std::vector<std::string>{"av_runtime.log", "av_runtime_prev.log"}));
  const auto archived = FileNames(data);
  ASSERT_EQ(archived.size(), 1u);

  RuntimeLogger::StartLogging(logs);  // rotates once more: a second archive
  RuntimeLogger::LogFiles all;
  // Current, previous and the two archives of the data folder, once the writer has its file.
  ASSERT_TRUE(WaitFor([&all] {
    all = RuntimeLogger::GetLogFiles(LogFileOption::All);
    return all.size() == 4u;
  }));  // current, previous and the two archives of the data folder
  EXPECT_EQ(all[2].first, FileNames(data)[0]);
  EXPECT_NE(all[2].second.find("one"), std::string::npos);
  RuntimeLogger::StopLogging();

  // In the persistent folder itself the previous file goes too.
  m_engine.application().persistentDataPath = logs;
  testing_support::LogCapture log;
  RuntimeLogger::DeleteOldLogs();
  EXPECT_EQ(FileNames(logs), (std::vector<std::string>{"av_runtime.log"}));
  EXPECT_TRUE(log.Contains("Deleted old log files!"));
}

TEST_F(RuntimeLoggerTest, AWriterThatCannotOpenItsFileTurnsLoggingOff) {
  testing_support::LogCapture log;
  RuntimeLogger::StartLogging(m_dir / "missing" / "folder");
  // The thread turns logging off, then reports why.
  ASSERT_TRUE(WaitFor([&log] { return log.Contains("Runtime logger thread exception: "); }));
  EXPECT_FALSE(RuntimeLogger::IsLogging());

  RuntimeLogger::StartLogging(m_dir);
  EXPECT_TRUE(RuntimeLogger::IsLogging());
  platform::EngineLog::Log("back again");
  RuntimeLogger::StopLogging();
  EXPECT_NE(ReadText(m_dir / "av_runtime.log").find("back again"), std::string::npos);
}

// The crash runs in a fresh process (the death-test child re-executes this binary), which starts
// logging, writes a line and dies without stopping, closing or running exit handlers. The folder
// reaches the child through the environment.
TEST(RuntimeLoggerCrash, TheLastLinesBeforeACrashAreOnTheDisk) {
  constexpr const char* kFolderVariable = "ASHVALE_RUNTIME_LOG_CRASH_DIR";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const char* inherited = std::getenv(kFolderVariable);
  const fs::path dir = inherited ? fs::path(inherited)
                                 : fs::temp_directory_path() / ("ashvale_runtime_crash_" + std::to_string(::getpid()));
  if (!inherited) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    ::setenv(kFolderVariable, dir.c_str(), 1);
  }
  EXPECT_EXIT(
      {
        RuntimeLogger::StartLogging(dir);
        platform::EngineLog::Log("last words before the crash");
        // Dies once the logger's thread has written the line to the file (no stop, close or flush
        // of its own comes after): a line held in a buffer of the process would be lost.
        (void)WaitFor([&dir] {
          return ReadText(dir / "av_runtime.log").find("last words before the crash") != std::string::npos;
        });
        ::_exit(3);
      },
      testing::ExitedWithCode(3), "");
  ::unsetenv(kFolderVariable);
  EXPECT_NE(ReadText(dir / "av_runtime.log").find("last words before the crash"), std::string::npos);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace ashvale
