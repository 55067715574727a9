// Reading a 10,000-line scrambled project and applying a state of 200 element blocks, each
// against the time of only reading the same file and splitting it into lines, in the same run.
// Target: each within 3 times the splitting time.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ProjectFiles.h"
#include "ProjectLines.h"
#include "ProjectValues.h"
#include "Scrambler.h"
#include "TMWModel.h"

namespace hk {
namespace {

// Number of element blocks at top level, and again inside each state.
constexpr int kElements = 200;
// Number of State objects, each repeating every element in a shorter form.
constexpr int kStates = 4;
// The GlobalVars lines pad the file to exactly this many lines.
constexpr std::size_t kTotalLines = 10000;

// A window host that draws nothing. It only counts AddControl calls since the last ClearList, and
// the state benchmark reports that count.
class NullWindow : public TMWindowHost {
 public:
  void ClearList() override { added = 0; }
  void AddControl(VisualControl&, std::string_view) override { ++added; }
  void ApplyOrder() override {}
  void Repaint() override {}
  void SetSize(int, int) override {}
  void PreloadBitmap(std::string_view) override {}
  VisualControl* MainWindowControl() override { return nullptr; }
  VisualControl* MainBrowserControl() override { return nullptr; }
  int added = 0;
};

// An element with the kind of keys real ones have: numbers, names of pictures, a z-order.
class BenchElement : public TMControl {
 public:
  using TMControl::TMControl;
  // Name is taken only in Load mode, so applying a state never renames the element. The other
  // listed keys overwrite their values each time, and unknown keys are ignored.
  void ReadProperty(std::string_view line, ReadMode mode) override {
    const std::string_view key = KeyOf(line);
    const std::string_view value = ValueOf(line);
    if (key == "Name") {
      if (mode == ReadMode::Load) TakeName(value);
    } else if (key == "Left") {
      left_ = ToInteger(value);
    } else if (key == "Top") {
      top_ = ToInteger(value);
    } else if (key == "Width") {
      width_ = ToInteger(value);
    } else if (key == "Mask" || key == "Touched" || key == "Pressed") {
      pictures_[std::string(key)] = value;
    } else if (key == "Hint") {
      hint_ = value;
    } else if (key == "ZOrder") {
      static char control;
      // NullWindow::AddControl only counts the call and never touches the control it is given.
      Owner().Window().AddControl(*reinterpret_cast<VisualControl*>(&control), value);
    }
  }
  void RunStateSteps() override { ++steps_; }

 private:
  int left_ = 0, top_ = 0, width_ = 0, steps_ = 0;
  std::string hint_;
  std::map<std::string, std::string> pictures_;
};

// Behaviour factory for the model: a plain TMMox made by the control's owner.
TMMox& MakePlainBehaviour(TMControl& control) { return control.Owner().Make<TMMox>(); }

// A top-level block has 13 lines: 7 properties, Touched, Pressed, Hint, a nested Behaviour object
// with its own end, then the element's end. A state block has the first 7 plus end, 8 lines.
void AddElementBlock(std::vector<std::string>& lines, int number, bool inState) {
  const char* kinds[] = {"Button", "Label", "Panel"};
  const std::string name = "Element" + std::to_string(number);
  lines.push_back(std::string("Object=") + kinds[number % 3]);
  lines.push_back("Name=" + name);
  // Left differs by one inside states, so applying a state changes something; element 5 has 15 at
  // top level and 16 in a state.
  lines.push_back("Left=" + std::to_string(number * 3 + (inState ? 1 : 0)));
  lines.push_back("Top=" + std::to_string(number * 2));
  lines.push_back("Width=" + std::to_string(40 + number % 17));
  lines.push_back("Mask=skin\\" + name + "_normal.bmp");
  lines.push_back("ZOrder=" + std::to_string(number % 7));
  if (!inState) {
    lines.push_back("Touched=skin\\" + name + "_over.bmp");
    lines.push_back("Pressed=skin\\" + name + "_down.bmp");
    lines.push_back("Hint=Runs the action of " + name);
    lines.push_back("Object=Behaviour");
    lines.push_back("end");
  }
  lines.push_back("end");
}

// Writes the scrambled project and returns its path.
std::string WriteProject() {
  std::vector<std::string> lines = {"Moxweb=V3.0E", "Harbor Kite benchmark project"};
  lines.insert(lines.end(), {"Object=MainDialog", "Width=800", "Height=600",
                             "NormalState=State0", "end"});
  for (int i = 0; i < kElements; ++i) AddElementBlock(lines, i, false);
  for (int s = 0; s < kStates; ++s) {
    lines.push_back("Object=State");
    lines.push_back("Name=State" + std::to_string(s));
    for (int i = 0; i < kElements; ++i) AddElementBlock(lines, i, true);
    lines.push_back("endState");
  }
  lines.push_back("Object=GlobalVars");
  // Before padding there are 7 + 200*13 + 4*(2 + 200*8 + 1) + 1 = 9020 lines. The loop stops at
  // 9999, and the final end makes 10,000.
  while (lines.size() + 1 < kTotalLines)
    lines.push_back("Var" + std::to_string(lines.size()) + "=http://example.org/page.htm");
  lines.push_back("end");
  ScrambleLines(lines);
  const std::string path =
      (std::filesystem::temp_directory_path() / "hk-project-bench-Config.MOX").string();
  std::ofstream file(path, std::ios::binary);
  // Each line ends in CRLF.
  for (const auto& line : lines) file << line << "\r\n";
  return path;
}

const std::string& ProjectPath() {
  // Written once on first use, shared by all benchmarks and deleted at the end of main.
  static const std::string path = WriteProject();
  return path;
}

// Each of the three kinds the file uses is registered as BenchElement, so every element block is
// read by BenchElement::ReadProperty.
std::unique_ptr<TMWModel> NewModel(NullWindow& window) {
  auto model = std::make_unique<TMWModel>(window, &MakePlainBehaviour);
  model->SetFixedObjects(std::make_unique<BenchElement>(*model),
                         std::make_unique<BenchElement>(*model));
  for (const char* kind : {"Button", "Label", "Panel"}) model->RegisterKind<BenchElement>(kind);
  return model;
}

void BM_SplitFileIntoLines(benchmark::State& state) {
  std::size_t count = 0;
  for (auto _ : state) {
    // The baseline only reads the file and splits it into lines, with no parsing.
    auto lines = SplitLines(ReadWholeFile(ProjectPath()));
    count = lines.size();
    benchmark::DoNotOptimize(lines);
  }
  state.counters["lines"] = static_cast<double>(count);
}

void BM_LoadProject(benchmark::State& state) {
  NullWindow window;
  for (auto _ : state) {
    // Each iteration loads into a fresh model, so building the model is part of the time.
    auto model = NewModel(window);
    model->LoadProject(ProjectPath());
    benchmark::DoNotOptimize(model);
  }
}

void BM_ApplyStateOf200Elements(benchmark::State& state) {
  NullWindow window;
  auto model = NewModel(window);
  // Loading happens once, outside the timed loop.
  model->LoadProject(ProjectPath());
  int next = 0;
  // The four states are applied in turn, so each iteration switches to a state different from the
  // one before.
  for (auto _ : state) model->SetState("State" + std::to_string(next++ % kStates));
  state.counters["zorder"] = window.added;
}

BENCHMARK(BM_SplitFileIntoLines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadProject)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ApplyStateOf200Elements)->Unit(benchmark::kMicrosecond);

// Keeps the mean time per iteration of every benchmark for the comparison at the end.
class Collector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // Only plain iteration runs with at least one iteration are kept, as average seconds per
    // iteration keyed by the full name; aggregate rows are skipped.
    for (const auto& run : runs)
      if (run.run_type == Run::RT_Iteration && run.iterations > 0)
        times[run.benchmark_name()] = {run.real_accumulated_time / run.iterations,
                                       run.cpu_accumulated_time / run.iterations};
    ConsoleReporter::ReportRuns(runs);
  }
  struct Time {
    double real = 0;
    double cpu = 0;
  };
  std::map<std::string, Time> times;
};

}  // namespace
}  // namespace hk

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  hk::Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  const auto split = collector.times["BM_SplitFileIntoLines"];
  for (const char* name : {"BM_LoadProject", "BM_ApplyStateOf200Elements"}) {
    const auto time = collector.times[name];
    if (split.real <= 0 || time.real <= 0) continue;
    // For example, 300 us to load against 120 us to split gives 2.50, which meets the 3x target.
    const double ratio = time.real / split.real;
    std::printf("%s: %.1f us = %.2f x splitting the file into lines (%.1f us; CPU time %.2f x);"
                " target within 3x: %s\n",
                name, time.real * 1e6, ratio, split.real * 1e6, time.cpu / split.cpu,
                ratio <= 3.0 ? "met" : "MISSED");
  }
  // Calling ProjectPath here writes the file first if no benchmark created it, so the removal
  // always finds it.
  std::filesystem::remove(hk::ProjectPath());
  benchmark::Shutdown();
}
