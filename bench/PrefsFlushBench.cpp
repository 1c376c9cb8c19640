// Save time against save size: PrefsStore::Flush of N keys against writing and syncing the same bytes with
// plain stdio (fopen, fwrite, fflush, fsync, fclose). BM_FlushAgainstPlain reports the ratio flush / plain.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <chrono>
#include <string>

#include "engine/Log.h"
#include "engine/Platform.h"
#include "game/core/PrefsStore.h"

namespace {

std::filesystem::path BenchDir() {
  // The static runs the lambda once, so the benchmarks all work in the same folder however often
  // this is called.
  static const std::filesystem::path dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "morvantis-bench-XXXXXX").string();
    // mkdtemp writes the generated name over the X characters in place, so it needs the writable
    // buffer of a std::string.
    const char* made = mkdtemp(pattern.data());
    return std::filesystem::path(made != nullptr ? made : "/tmp");
  }();
  return dir;
}

// A store of `keys` entries shaped like the game's: prefixed keys, mostly integers, some texts and floats.
void FillStore(int keys) {
  engine::Platform::SetDataDir(BenchDir());
  // The old file goes before Reopen, so entries of an earlier, larger benchmark do not add to this
  // one's size.
  std::filesystem::remove(BenchDir() / "PlayerPrefs.txt");
  PrefsStore::Reopen();
  for (int i = 0; i < keys; ++i) {
    const std::string key = "Story.Bench.Entry" + std::to_string(i);
    // Of each four entries one is a text, one a float and two are integers: 100 keys give 25, 25
    // and 50. The largest product, 9999 * 7919 = 79182081, still fits an int.
    switch (i % 4) {
      case 0: PrefsStore::SetString(key, "text; with: separators \\ " + std::to_string(i)); break;
      case 1: PrefsStore::SetFloat(key, static_cast<float>(i) / 3.0f); break;
      default: PrefsStore::SetInt(key, i * 7919); break;
    }
  }
}

void BM_PrefsFlush(benchmark::State& state) {
  FillStore(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    if (!PrefsStore::Flush(false)) state.SkipWithError("flush failed");
  }
  // The file holds what the last flush wrote; its size times the iterations gives the bytes per
  // second.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(std::filesystem::file_size(BenchDir() / "PlayerPrefs.txt")));
}

// The baseline: the text is serialized once before the loop, so only opening, writing, syncing and
// closing are timed.
void BM_PlainWriteSync(benchmark::State& state) {
  FillStore(static_cast<int>(state.range(0)));
  const std::string text = PrefsStore::Serialize();
  const std::string path = (BenchDir() / "Plain.txt").string();
  for (auto _ : state) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    // The order matters: fflush hands the stdio buffer to the kernel, and fsync can push to disk
    // only what the kernel already has. The chain stops at the first failure, so a null file never
    // reaches fwrite.
    if (file == nullptr || std::fwrite(text.data(), 1, text.size(), file) != text.size() || std::fflush(file) != 0 ||
        fsync(fileno(file)) != 0) {
      state.SkipWithError("plain write failed");
    }
    if (file != nullptr) std::fclose(file);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

// Both writes in turn within each iteration, so that the ratio compares them under the same disk load.
void BM_FlushAgainstPlain(benchmark::State& state) {
  FillStore(static_cast<int>(state.range(0)));
  const std::string text = PrefsStore::Serialize();
  const std::string path = (BenchDir() / "Plain.txt").string();
  using Clock = std::chrono::steady_clock;
  Clock::duration flush{}, plain{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    PrefsStore::Flush(false);
    // t1 ends the flush and starts the plain write, so no time between the two goes uncounted.
    const auto t1 = Clock::now();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file != nullptr) {
      std::fwrite(text.data(), 1, text.size(), file);
      std::fflush(file);
      fsync(fileno(file));
      std::fclose(file);
    }
    const auto t2 = Clock::now();
    flush += t1 - t0;
    plain += t2 - t1;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["flush_ms"] = std::chrono::duration<double, std::milli>(flush).count() / n;
  state.counters["plain_ms"] = std::chrono::duration<double, std::milli>(plain).count() / n;
  // Both sums cover the same iterations, so their number cancels out: 6 ms against 4 ms per
  // iteration gives 1.5.
  state.counters["ratio"] = std::chrono::duration<double>(flush).count() / std::chrono::duration<double>(plain).count();
}

// The text alone, without any file.
void BM_Serialize(benchmark::State& state) {
  FillStore(static_cast<int>(state.range(0)));
  // The result is otherwise unused; DoNotOptimize keeps the compiler from dropping the work.
  for (auto _ : state) benchmark::DoNotOptimize(PrefsStore::Serialize());
}

BENCHMARK(BM_Serialize)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
// Syncing mostly waits for the disk, which CPU time would not show, so the benchmarks that write
// files are measured by real time. BM_Serialize above only computes and keeps CPU time.
BENCHMARK(BM_PrefsFlush)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainWriteSync)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FlushAgainstPlain)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  engine::Log::SetQuiet(true);
  benchmark::Initialize(&argc, argv);
  // Initialize has already taken the flags it knows out of argv; whatever is left is reported here
  // and ends the program before a benchmark runs.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(BenchDir(), ec);
  return 0;
}
