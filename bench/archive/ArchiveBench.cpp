// Extraction speed of the archive reader against the limits of its format, and its memory use.
//
// Large entries: one 64 MiB entry, against a bare zlib inflate + crc32 loop over the same
// stored stream in memory (the fastest any reader of this format can be); target 0.9 of it.
// Many small files: 10,000 entries of 4 KiB, against `tar -xf` of the same files; target
// within 1.2 times tar's time. Peak memory: extracting a 256 MiB entry may add less than 16 MiB
// to what opening the archive needs; measured in child processes.
// The files are made in $HK_BENCH_DIR (else $TMPDIR, else /tmp): the disk behind it is part of
// what is measured, for tar as for us.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ByteSource.h"
#include "TZLBArchive.h"
#include "TZLBArchiveWriter.h"

extern char** environ;

namespace hk {
namespace {

namespace fs = std::filesystem;
constexpr std::size_t kLargeSize = 64u << 20;
constexpr std::size_t kHugeSize = 256u << 20;
constexpr int kSmallCount = 10000;
constexpr std::size_t kSmallSize = 4096;

// Text-like bytes that compress about as well as project files and pages do.
std::string SampleBytes(std::size_t size, std::uint32_t seed) {
  static const char* words[] = {"kite ", "harbor ", "<div class=\"panel\">", "skin ", "button ",
                                "state ", "0x1F2E3D ", "navigate ", "\n", "Moxweb ", "label ",
                                "</div>\n", "window ", "sound ", "42 ", "1337 "};
  std::string out;
  out.reserve(size + 32);
  std::uint32_t x = seed;
  while (out.size() < size) {
    x = x * 1664525u + 1013904223u;
    out += words[x >> 28];
    if ((x & 0xff) == 7) out += static_cast<char>('A' + (x >> 8) % 26);
  }
  out.resize(size);
  return out;
}

// Runs a program and waits for it. Throws when it fails.
void Spawn(const std::vector<std::string>& arguments) {
  std::vector<std::string> args = arguments;
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
    throw std::runtime_error("cannot start " + arguments[0]);
  int status = 0;
  if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error(arguments[0] + " failed");
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The fixtures, made once for the whole run in a folder of their own.
struct Fixtures {
  std::string root;
  std::string large, small, smallTar, huge;
  std::string largeStream;                // the 64 MiB entry's zlib stream
  std::vector<std::string> smallStreams;  // each small entry's zlib stream
  std::string self;

  Fixtures() {
    const char* tmp = std::getenv("HK_BENCH_DIR");
    if (!tmp || !*tmp) tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/hkbench-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temp folder");
    root = pattern;
    large = root + "/large.x";
    small = root + "/small.x";
    smallTar = root + "/small.tar";
    huge = root + "/huge.x";

    {
      TZLBArchiveWriter writer(large);
      writer.AddBytes(SampleBytes(kLargeSize, 1), "large.bin");
      writer.Finish();
    }
    fs::create_directory(root + "/files");
    TZLBArchiveWriter writer(small);
    for (int i = 0; i < kSmallCount; ++i) {
      const std::string name = "file" + std::to_string(i) + ".txt";
      std::ofstream(root + "/files/" + name, std::ios::binary) << SampleBytes(kSmallSize, 100 + i);
      writer.AddFile(root + "/files/" + name, name);
    }
    writer.Finish();
    Spawn({"tar", "-cf", smallTar, "-C", root + "/files", "."});
    fs::remove_all(root + "/files");

    largeStream = StoredStreams(large).front();
    smallStreams = StoredStreams(small);
  }

  ~Fixtures() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  static std::vector<std::string> StoredStreams(const std::string& archiveFile) {
    TZLBArchive archive;
    archive.OpenArchive(archiveFile);
    TFileByteSource source(archiveFile);
    std::vector<std::string> streams;
    for (int i = 0; i < archive.EntryCount(); ++i) {
      const TArchiveEntry e = archive.GetEntry(i);
      std::string bytes(e.StoredLength, '\0');
      source.ReadAt(e.Offset, bytes.data(), bytes.size());
      streams.push_back(std::move(bytes));
    }
    return streams;
  }
};

Fixtures& TheFixtures() {
  static Fixtures fixtures;
  return fixtures;
}

// Inflates a stream into a large buffer and computes the CRC-32 of the output.
std::uint32_t InflateAndCrc(const std::string& stream, std::size_t size, char* out, std::size_t outSize) {
  z_stream z{};
  inflateInit(&z);
  z.next_in = reinterpret_cast<const Bytef*>(stream.data());
  z.avail_in = static_cast<uInt>(stream.size());
  std::uint32_t crc = 0;
  std::size_t produced = 0;
  int result = Z_OK;
  while (result == Z_OK && produced < size) {
    z.next_out = reinterpret_cast<Bytef*>(out);
    z.avail_out = static_cast<uInt>(outSize);
    result = inflate(&z, Z_NO_FLUSH);
    const std::size_t got = outSize - z.avail_out;
    crc = crc32(crc, reinterpret_cast<const Bytef*>(out), static_cast<uInt>(got));
    produced += got;
  }
  inflateEnd(&z);
  if (produced != size) throw std::runtime_error("inflate failed");
  return crc;
}

void ExtractArchive(benchmark::State& state, const std::string& archiveFile, bool checkCRC) {
  const std::string dest = TheFixtures().root + "/out";
  for (auto _ : state) {
    fs::remove_all(dest);
    const auto start = std::chrono::steady_clock::now();
    TZLBArchive archive;
    archive.CheckCRC = checkCRC;
    archive.OpenArchive(archiveFile);
    archive.ExtractAll(dest);
    state.SetIterationTime(Seconds(std::chrono::steady_clock::now() - start));
  }
  fs::remove_all(dest);
}

void BM_LargeExtract(benchmark::State& state) { ExtractArchive(state, TheFixtures().large, false); }
void BM_LargeExtractCheckCRC(benchmark::State& state) { ExtractArchive(state, TheFixtures().large, true); }
void BM_LargeZlibLimit(benchmark::State& state) {
  std::vector<char> out(256 * 1024);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(InflateAndCrc(TheFixtures().largeStream, kLargeSize, out.data(), out.size()));
    state.SetIterationTime(Seconds(std::chrono::steady_clock::now() - start));
  }
}

void BM_SmallExtract(benchmark::State& state) { ExtractArchive(state, TheFixtures().small, false); }
void BM_SmallZlibLimit(benchmark::State& state) {
  std::vector<char> out(kSmallSize);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (const auto& stream : TheFixtures().smallStreams)
      benchmark::DoNotOptimize(InflateAndCrc(stream, kSmallSize, out.data(), out.size()));
    state.SetIterationTime(Seconds(std::chrono::steady_clock::now() - start));
  }
}
void BM_SmallTar(benchmark::State& state) {
  const std::string dest = TheFixtures().root + "/out";
  for (auto _ : state) {
    fs::remove_all(dest);
    fs::create_directory(dest);
    const auto start = std::chrono::steady_clock::now();
    Spawn({"tar", "-xf", TheFixtures().smallTar, "-C", dest});
    state.SetIterationTime(Seconds(std::chrono::steady_clock::now() - start));
  }
  fs::remove_all(dest);
}

// Repetitions of the benchmarks are interleaved at random (see main), so that a machine whose
// load changes during the run treats each of them alike; the medians are compared.
void Timing(benchmark::internal::Benchmark* b) {
  b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(9)->ReportAggregatesOnly(true);
}

BENCHMARK(BM_LargeZlibLimit)->Apply(Timing);
BENCHMARK(BM_LargeExtract)->Apply(Timing);
BENCHMARK(BM_LargeExtractCheckCRC)->Apply(Timing);
BENCHMARK(BM_SmallZlibLimit)->Apply(Timing);
BENCHMARK(BM_SmallTar)->Apply(Timing);
BENCHMARK(BM_SmallExtract)->Apply(Timing);

// Keeps each benchmark's mean time per iteration, in milliseconds, for the ratios.
class TRecordingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs)
      if (run.aggregate_name == "median") times[run.run_name.function_name] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

// Peak resident memory of this process in KiB.
long PeakMemory() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// Child process of the memory measurement: opens the archive and, unless only opening,
// extracts it; writes its peak memory to report.
int MemoryChild(const std::string& mode, const std::string& archiveFile, const std::string& dest,
                const std::string& report) {
  TZLBArchive archive;
  archive.OpenArchive(archiveFile);
  if (mode == "extract") archive.ExtractAll(dest);
  std::ofstream(report) << PeakMemory();
  return 0;
}

long ChildPeakMemory(const std::string& self, const std::string& mode, const std::string& archiveFile,
                     const std::string& dest) {
  const std::string report = dest + ".peak";
  Spawn({self, "--memory-child", mode, archiveFile, dest, report});
  long peak = -1;
  std::ifstream(report) >> peak;
  fs::remove(report);
  return peak;
}

void MeasureMemory(const std::string& self) {
  Fixtures& f = TheFixtures();
  {
    TZLBArchiveWriter writer(f.huge, TFileCompressionLevel::fcFastest);
    writer.AddBytes(SampleBytes(kHugeSize, 7), "huge.bin");
    writer.Finish();
  }
  const std::string dest = f.root + "/huge-out";
  const long opened = ChildPeakMemory(self, "open", f.huge, dest);
  const long extracted = ChildPeakMemory(self, "extract", f.huge, dest);
  const bool complete = fs::file_size(dest + "/huge.bin") == kHugeSize;
  fs::remove_all(dest);
  fs::remove(f.huge);
  const double added = (extracted - opened) / 1024.0;
  std::printf("Peak memory: open %.1f MiB, open + extract of a 256 MiB entry %.1f MiB, added %.1f MiB "
              "(target < 16 MiB: %s)%s\n",
              opened / 1024.0, extracted / 1024.0, added, added < 16 ? "met" : "MISSED",
              complete ? "" : " -- extraction incomplete!");
}

void PrintRatios(const std::map<std::string, double>& t) {
  auto at = [&t](const char* name) { return t.count(name) ? t.at(name) : 0.0; };
  const double largeLimit = at("BM_LargeZlibLimit");
  const double large = at("BM_LargeExtract");
  const double largeChecked = at("BM_LargeExtractCheckCRC");
  const double smallLimit = at("BM_SmallZlibLimit");
  const double tar = at("BM_SmallTar");
  const double small = at("BM_SmallExtract");
  if (large > 0 && largeLimit > 0) {
    std::printf("64 MiB entry: %.0f MB/s extracted, %.0f MB/s with CheckCRC, zlib limit %.0f MB/s\n",
                kLargeSize / 1e3 / large, kLargeSize / 1e3 / largeChecked, kLargeSize / 1e3 / largeLimit);
    std::printf("  speed / limit = %.2f (target >= 0.90: %s); with CheckCRC %.2f\n", largeLimit / large,
                largeLimit / large >= 0.9 ? "met" : "MISSED", largeLimit / largeChecked);
  }
  if (small > 0 && tar > 0) {
    std::printf("10,000 x 4 KiB: %.0f ms extracted, tar -xf %.0f ms, zlib limit %.0f ms\n", small, tar, smallLimit);
    std::printf("  time / tar time = %.2f (target <= 1.20: %s)\n", small / tar, small / tar <= 1.2 ? "met" : "MISSED");
  }
}

}  // namespace
}  // namespace hk

int main(int argc, char** argv) {
  if (argc == 6 && std::string(argv[1]) == "--memory-child")
    return hk::MemoryChild(argv[2], argv[3], argv[4], argv[5]);
  std::vector<char*> args(argv, argv + argc);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave.data());
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  hk::TheFixtures();  // made before any timing starts
  hk::TRecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  hk::PrintRatios(reporter.times);
  hk::MeasureMemory("/proc/self/exe");
  benchmark::Shutdown();
  return 0;
}
