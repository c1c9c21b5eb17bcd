#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "save/QVSyncObject.h"

namespace ashvale {

// Developer tool: a scene component that, when it starts, runs three self-tests of the save encoding
// (the JSON reader and writer, SHA-256, the sync object's values and JSON text) and writes every
// result to the engine's log as a "PASSED!" line (information) or a "FAILED!" line (error). Nothing in
// the game creates it; the host's --self-test option runs the same tests.
class QVSyncObject_TestBehaviour : public platform::Component {
 public:
  struct Line {
    bool failed = false;  // written as an error
    std::string text;
  };

  // A sync object keyed by the test's keys.
  class Test_SyncData : public QVSyncObject {
   public:
    enum class Keys { TestInt = 0, TestFloat = 1, TestBool = 2, TestNested = 3, TestMissing = 4 };
    static std::string GetKey(Keys key) { return std::to_string(static_cast<int>(key)); }
  };

  void Start() override;

  // Runs the three tests in order, logs every line and returns them.
  static std::vector<Line> RunAll();
  // Whether no line failed.
  static bool Passed(const std::vector<Line>& lines);

 private:
  static void RunTest_MiniJson(std::vector<Line>& lines);
  static void RunTest_Sha256(std::vector<Line>& lines);
  static void RunTest_QVSyncData(std::vector<Line>& lines);
};

}  // namespace ashvale
