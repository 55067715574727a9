// Round trip of window.external.MW2GetValue: a trusted page calls it 1,000 times in a loop and
// the handler notes when each call arrives. The interval between two arrivals is one whole
// round trip (page to handler, answer back to the page, next call); its median is reported
// beside the time the same page needs for 1,000 calls of an empty function of its own.
// Needs an X display: scripts/with-xvfb.sh build/bench/web_bench
#include "GtkTest.h"
#include "TempFolder.h"
#include "WebTestWindow.h"

#include <benchmark/benchmark.h>
#include <glib.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace hk {
namespace {

using Clock = std::chrono::steady_clock;

class TimingHandler : public ScriptBridgeHandler {
 public:
  void MW2Command(const std::string&) override {}
  std::string MW2GetValue(const std::string& origin) override {
    arrivals.push_back(Clock::now());
    return origin;
  }
  std::vector<Clock::time_point> arrivals;
};

// The page: the bridge loop, and the empty-function loop, which is repeated until 50 ms have
// passed and averaged, because the page's clock has a coarse grain.
constexpr const char* kPage = R"(<title>bench</title><script>
function empty(v) { return v; }
function bridgeLoop() {
  let last = '';
  for (let i = 0; i < 1000; i++) last = window.external.MW2GetValue('value ' + i);
  return last;
}
function emptyLoops() {
  const start = performance.now();
  let rounds = 0, length = 0;
  while (performance.now() - start < 50) {
    for (let i = 0; i < 1000; i++) length += empty('value ' + i).length;
    rounds++;
  }
  return length > 0 ? (performance.now() - start) / rounds : -1;
}
</script>)";

struct Fixture {
  test::TempFolder folder;
  TimingHandler handler;
  test::WebTestWindow window{nullptr, 400, 300};

  Fixture() {
    test::WriteFile(folder / "bench.html", kPage);
    const std::string trusted = "file://" + folder.path() + "/";
    window.Browser().SetScriptBridge([trusted](const std::string& uri) { return uri.rfind(trusted, 0) == 0; },
                                     &handler);
    window.Load(folder / "bench.html");
  }
};

// Made on first use, dropped before GTK goes.
std::unique_ptr<Fixture>& SharedFixture() {
  static std::unique_ptr<Fixture> fixture;
  return fixture;
}

Fixture& Shared() {
  if (!SharedFixture()) SharedFixture() = std::make_unique<Fixture>();
  return *SharedFixture();
}

void BM_MW2GetValueRoundTrip(benchmark::State& state) {
  Fixture& f = Shared();
  std::vector<double> medians;
  double emptyMs = 0;
  for (auto _ : state) {
    f.handler.arrivals.clear();
    const auto start = Clock::now();
    const std::string last = f.window.Eval("bridgeLoop()");
    const auto end = Clock::now();
    if (last != "value 999" || f.handler.arrivals.size() != 1000) {
      state.SkipWithError("the bridge loop did not run to its end");
      return;
    }
    std::vector<double> intervals;
    for (size_t i = 1; i < f.handler.arrivals.size(); ++i)
      intervals.push_back(std::chrono::duration<double, std::micro>(f.handler.arrivals[i] - f.handler.arrivals[i - 1]).count());
    std::nth_element(intervals.begin(), intervals.begin() + intervals.size() / 2, intervals.end());
    medians.push_back(intervals[intervals.size() / 2]);
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    emptyMs = std::stod(f.window.Eval("String(emptyLoops())"));
  }
  std::sort(medians.begin(), medians.end());
  state.counters["median_round_trip_us"] = medians[medians.size() / 2];
  state.counters["empty_fn_1000_calls_us"] = emptyMs * 1000.0;
  state.counters["calls"] = benchmark::Counter(1000.0 * state.iterations());
}
BENCHMARK(BM_MW2GetValueRoundTrip)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hk

int main(int argc, char** argv) {
  g_setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", FALSE);
  hk::test::InitGtk();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  hk::SharedFixture().reset();
  return 0;
}
