// The pictures a run asks for: "FRAME:FILE" read from the command line, each picture written once
// as its frame starts, and the ones whose frames the run never reached named in the log.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "PngRead.h"
#include "host/snapshot/UISnapshotSchedule.h"
#include "platform/engine/Engine.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using ashvale::host::ParseUISnapshotRequest;

// The first colon ends the frame number, so "0:/tmp/a:b.png" gives frame 0 and the file
// "/tmp/a:b.png" with its own colon kept. An empty half, a minus sign, a stray letter or a number
// too large for an int refuses the whole text instead of giving a partial request.
TEST(UISnapshotRequest, AFrameAndAFileSeparatedByTheFirstColonAreRead) {
  const struct {
    const char* text;
    std::optional<int> frame;
    const char* file;
  } cases[] = {
      {"120:map.png", 120, "map.png"},   {"0:/tmp/a:b.png", 0, "/tmp/a:b.png"},
      {"120", std::nullopt, ""},         {"120:", std::nullopt, ""},
      {":map.png", std::nullopt, ""},    {"-1:map.png", std::nullopt, ""},
      {"12x:map.png", std::nullopt, ""}, {"99999999999:map.png", std::nullopt, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto request = ParseUISnapshotRequest(c.text);
    ASSERT_EQ(request.has_value(), c.frame.has_value());
    if (!request) continue;
    EXPECT_EQ(request->frame, *c.frame);
    EXPECT_EQ(request->file, c.file);
  }
}

TEST(UISnapshotSchedule, EachPictureIsWrittenOnceAtItsFrameAndOnesNeverReachedAreLogged) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-snapshot-schedule");
  std::filesystem::create_directories(dir);
  testing_support::LogCapture log;
  platform::Engine engine;
  // Two pictures share frame 2, one names a folder that does not exist, and frame 5 lies beyond
  // the frames run below.
  ashvale::host::UISnapshotSchedule schedule(
      {{2, dir / "a.png"}, {2, dir / "b.png"}, {5, dir / "late.png"}, {1, dir / "missing" / "c.png"}});
  // Frame 1 tries c.png and fails; the checks below show that this does not keep the frame 2
  // pictures from being written.
  for (int frame = 0; frame < 2; ++frame) schedule.AtFrameStart(engine, frame);
  EXPECT_FALSE(std::filesystem::exists(dir / "a.png"));
  schedule.AtFrameStart(engine, 2);
  const auto picture = snapshot_test::ReadPng(dir / "a.png");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 1080);
  EXPECT_EQ(picture->height, 1920);
  EXPECT_TRUE(snapshot_test::ReadPng(dir / "b.png"));
  // With the file gone, a second write at frame 2 would bring it back and show up in the check
  // below.
  std::filesystem::remove(dir / "a.png");
  schedule.AtFrameStart(engine, 2);  // once only
  EXPECT_FALSE(std::filesystem::exists(dir / "a.png"));
  // Frames 0, 1 and 2 make a run of 3 frames, so only the picture of frame 5 was never due.
  schedule.LogMissed(3);

  EXPECT_EQ(log.Count("Host: UI snapshot of frame 2 written to "), 2);
  const std::vector<std::string> errors = log.Errors();
  ASSERT_EQ(errors.size(), 1u);
  // A result of 0 from rfind with start 0 means the line begins with this text; the reason after
  // it is left open.
  EXPECT_EQ(
      errors[0].rfind("Host: the UI snapshot " + (dir / "missing" / "c.png").string() + " cannot be written: ", 0), 0u);
  EXPECT_EQ(log.Messages(platform::LogType::Warning),
            (std::vector<std::string>{"Host: no UI snapshot " + (dir / "late.png").string() +
                                      ": the run stopped after 3 frames, before frame 5"}));
  std::filesystem::remove_all(dir);
}

}  // namespace
