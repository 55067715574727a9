/*
 * Checks the trace file named by HARBOR_KITE_TRACE. Trace::ReadEnvironment reads the variable, and
 * load and state events then append one line each. RunEvents meets a passed-over kind at load, a
 * misspelt and an unknown block within a state, a state that applies and a name with no state.
 */
#include "Trace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "TempFolder.h"
#include "TestProject.h"

namespace hk {
namespace {

constexpr std::string_view kProject = R"(h
c
Object=Slider
end
Object=Panel
Name=Side
end
Object=State
Name=Night
Object=Panel
Name=Sid
end
Object=Gadget
end
endState)";

void RunEvents() {
  test::TestProject project;
  project.Load(kProject);
  project.model.SetState("Night");
  project.model.ChangeState("Day");
}

class TraceFile : public ::testing::Test {
 protected:
  // Unsetting the variable and rereading it keeps later tests from writing to this file.
  void TearDown() override {
    ::unsetenv("HARBOR_KITE_TRACE");
    Trace::ReadEnvironment();
  }
  test::TempFolder folder_;
};

TEST_F(TraceFile, WritesNothingWhenTheVariableIsUnset) {
  ::unsetenv("HARBOR_KITE_TRACE");
  Trace::ReadEnvironment();
  EXPECT_FALSE(Trace::On());
  RunEvents();
  Trace::Line("not written");
  // Nothing is created, not even an empty file.
  EXPECT_TRUE(std::filesystem::is_empty(folder_.path()));
}

TEST_F(TraceFile, AppendsOneLinePerEventToTheNamedFile) {
  const std::string file = folder_ / "trace.log";
  // The earlier line must survive, since the trace appends.
  test::WriteFile(file, "earlier\n");
  ::setenv("HARBOR_KITE_TRACE", file.c_str(), 1);
  Trace::ReadEnvironment();
  RunEvents();
  const std::vector<std::string> expected = {
      "earlier",
      "load: kind \"Slider\" passed over at test.mox: line 3",
      "state: \"Night\": block \"Panel\" at test.mox: line 10 passed over: no object named "
      "\"Sid\"",
      "state: \"Night\": block \"Gadget\" at test.mox: line 13 passed over: not an element kind",
      "state: \"Night\" applied (SetState)",
      "state: no state named \"Day\"",
  };
  EXPECT_EQ(SplitLines(test::ReadFile(file)), expected);
}

}  // namespace
}  // namespace hk
