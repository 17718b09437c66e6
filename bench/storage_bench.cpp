// Structured storage: writing and reading one 10 MB stream and 10^4 small streams, the
// 10 MB stream read again in small pieces (8 and 512 bytes a Read, as an object stream
// reads its fields; with the ratio to reading it in 64 KiB pieces), and, in the same run on
// the same files, two independent readers run as programs (gsf cat and python3-olefile),
// with the ratio of their time to ours.
#include "platform/memstream.h"
#include "platform/storage.h"
#include "support/scratch_dir.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Declared here because POSIX leaves the declaration to the program. RunQuietly hands it to
// posix_spawn, so the tools start with this process's environment.
extern char** environ;

namespace {

// Transacted mode holds changes back until Commit, so both writers end with one. STGM_CREATE
// replaces a file that is already there, which lets an iteration write the scratch path again.
constexpr DWORD kSaveMode = STGM_TRANSACTED | STGM_CREATE | STGM_SHARE_DENY_WRITE | STGM_READWRITE;
constexpr DWORD kNewStreamMode = STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;
constexpr DWORD kReadStreamMode = STGM_SHARE_EXCLUSIVE | STGM_READ;
// 10u << 20 is 10,485,760 bytes, exactly 160 pieces of kChunk. The read benchmarks compare their
// totals with this figure.
constexpr std::size_t kLargeSize = 10u << 20;
constexpr int kSmallCount = 10000;
constexpr std::size_t kChunk = 64 * 1024;
constexpr char kPython[] = "/usr/bin/python3";
constexpr char kGsf[] = "/usr/bin/gsf";
// Reads every stream of the file named by argv[1] and prints the bytes read.
constexpr char kOlefileReader[] =
    "import olefile, sys\n"
    "with olefile.OleFileIO(sys.argv[1]) as ole:\n"
    "    print(sum(len(ole.openstream(e).read()) for e in ole.listdir()))\n";

// Member order matters: the three paths are initialised from dir, so dir has to stay declared
// first. large and small are written once by main and then only read, while scratch is overwritten
// by the write benchmarks.
struct Files {
  test_support::ScratchDir dir{"stratix-storage-bench"};
  std::string large = (dir.path() / "large.stg").string();
  std::string small = (dir.path() / "small.stg").string();
  std::string scratch = (dir.path() / "scratch.stg").string();
};
// The directory is made on the first call, which comes from main, and the one object is shared by
// all the benchmarks until the process exits.
Files& BenchFiles() {
  static Files files;
  return files;
}

// Widens char by char without decoding UTF-8, so it gives the right name only for ASCII text. That
// holds for the stream names built here, and the scratch path has to meet it too.
std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

std::u16string SmallName(int i) { return Wide("Keyframe" + std::to_string(i)); }
// Sizes run from 40 to 239 bytes: i = 0 gives 40, i = 1 gives 77, and i = 6 gives 40 + 222 % 200 =
// 62. They must stay within the 256-byte buffer that WriteSmall writes from.
std::size_t SmallSize(int i) { return 40 + (i * 37) % 200; }

// The cast keeps the low eight bits, and because 31 is odd the pattern repeats every 256 bytes.
// The same size and seed give the same content, so the file and the memory stream can hold equal
// bytes.
std::vector<uint8_t> Bytes(std::size_t size, uint8_t seed) {
  std::vector<uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = uint8_t(i * 31 + seed);
  return bytes;
}

bool WriteLarge(const std::string& path) {
  // Built once, on the call main makes before any timing, so the timed writes do not pay for
  // generating the data.
  static const std::vector<uint8_t> bytes = Bytes(kLargeSize, 1);
  ComPtr<IStorage> storage;
  if (StgCreateDocfile(Wide(path).c_str(), kSaveMode, 0, storage.put()) != S_OK) return false;
  ComPtr<IStream> stream;
  if (storage->CreateStream(u"Animation", kNewStreamMode, 0, 0, stream.put()) != S_OK) return false;
  // The last piece is cut to what remains. With the present sizes all 160 pieces are full, but the
  // min keeps the loop within the buffer if kLargeSize stops being a multiple of kChunk.
  for (std::size_t done = 0; done < bytes.size(); done += kChunk)
    if (stream->Write(bytes.data() + done, ULONG(std::min(kChunk, bytes.size() - done)), nullptr) !=
        S_OK)
      return false;
  return storage->Commit(STGC_DEFAULT) == S_OK;
}

bool WriteSmall(const std::string& path) {
  static const std::vector<uint8_t> bytes = Bytes(256, 2);
  ComPtr<IStorage> storage;
  if (StgCreateDocfile(Wide(path).c_str(), kSaveMode, 0, storage.put()) != S_OK) return false;
  for (int i = 0; i < kSmallCount; ++i) {
    // Scoped to the loop body, so each stream is released before the next is created and 10^4 of
    // them are never open together.
    ComPtr<IStream> stream;
    if (storage->CreateStream(SmallName(i).c_str(), kNewStreamMode, 0, 0, stream.put()) != S_OK ||
        stream->Write(bytes.data(), ULONG(SmallSize(i)), nullptr) != S_OK)
      return false;
  }
  // The single Commit covers all the streams, so its cost is part of what BM_WriteSmallStreams
  // measures.
  return storage->Commit(STGC_DEFAULT) == S_OK;
}

// Bytes read from every named stream; 0 on any failure.
uint64_t ReadStreams(const std::string& path, const std::vector<std::u16string>& names) {
  ComPtr<IStorage> storage;
  if (StgOpenStorage(Wide(path).c_str(), nullptr, STGM_TRANSACTED, nullptr, 0, storage.put()) !=
      S_OK)
    return 0;
  // Static, so the 64 KiB are allocated once rather than for each call. This makes the function
  // unfit for use from several threads at once.
  static std::vector<uint8_t> buffer(kChunk);
  uint64_t total = 0;
  for (const std::u16string& name : names) {
    ComPtr<IStream> stream;
    if (storage->OpenStream(name.c_str(), nullptr, kReadStreamMode, 0, stream.put()) != S_OK)
      return 0;
    // got starts at 1 only to enter the loop. The end shows as S_OK with zero bytes, so a 10 MB
    // stream takes 160 full reads and one empty one.
    for (ULONG got = 1; got > 0;) {
      if (stream->Read(buffer.data(), ULONG(buffer.size()), &got) != S_OK) return 0;
      total += got;
    }
  }
  return total;
}

// The whole "Animation" stream of the file read `piece` bytes a Read; 0 on any failure.
uint64_t ReadInPieces(const std::string& path, ULONG piece) {
  ComPtr<IStorage> storage;
  ComPtr<IStream> stream;
  if (StgOpenStorage(Wide(path).c_str(), nullptr, STGM_TRANSACTED, nullptr, 0, storage.put()) !=
          S_OK ||
      storage->OpenStream(u"Animation", nullptr, kReadStreamMode, 0, stream.put()) != S_OK)
    return 0;
  // The buffer is exactly one piece long. Pieces of 8 bytes mean 1,310,720 reads of the large
  // stream and pieces of 512 bytes mean 20,480, plus the empty read that ends the loop.
  std::vector<uint8_t> buffer(piece);
  uint64_t total = 0;
  for (ULONG got = 1; got > 0;) {
    if (stream->Read(buffer.data(), piece, &got) != S_OK) return 0;
    total += got;
  }
  return total;
}

const std::vector<std::u16string>& SmallNames() {
  // The list is built on the first call and reused, so later iterations of the read benchmark do
  // not build 10^4 names again.
  static const std::vector<std::u16string> names = [] {
    std::vector<std::u16string> n;
    for (int i = 0; i < kSmallCount; ++i) n.push_back(SmallName(i));
    return n;
  }();
  return names;
}

// Runs a program with its output sent to /dev/null; its exit status, -1 when it did not run.
int RunQuietly(const std::vector<std::string>& argv) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args;
  // posix_spawn takes char* const[], hence the const_cast. The pointers refer into the caller's
  // strings, which outlive the call.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawn does not search PATH, so argv[0] must be a full path. It returns an error number
  // directly, and zero means success.
  const int spawned = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  // A signal can interrupt waitpid before the child ends, so the wait is repeated. Leaving early
  // would stop the clock while the tool still runs.
  while (waitpid(pid, &status, 0) < 0) {
  }
  // A child ended by a signal has no exit status and is reported as -1, which RunTool treats as a
  // failure.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Checks for the program first, so that a machine without it reports a skipped benchmark and the
// others still run. An iteration covers the whole life of the process, including its start and
// exit.
void RunTool(benchmark::State& state, const std::vector<std::string>& argv) {
  if (access(argv[0].c_str(), X_OK) != 0) return state.SkipWithError("tool not installed");
  for (auto _ : state)
    if (RunQuietly(argv) != 0) return state.SkipWithError("tool failed");
}

// ---- ours ---------------------------------------------------------------------------

void BM_WriteLargeStream(benchmark::State& state) {
  for (auto _ : state)
    if (!WriteLarge(BenchFiles().scratch)) return state.SkipWithError("write failed");
  state.SetBytesProcessed(int64_t(state.iterations() * kLargeSize));
}
// UseRealTime appends "/real_time" to the run's name, and RatioReporter::Ratio relies on that
// suffix to find the figures.
BENCHMARK(BM_WriteLargeStream)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadLargeStream(benchmark::State& state) {
  for (auto _ : state)
    if (ReadStreams(BenchFiles().large, {u"Animation"}) != kLargeSize)
      return state.SkipWithError("read failed");
  state.SetBytesProcessed(int64_t(state.iterations() * kLargeSize));
}
BENCHMARK(BM_ReadLargeStream)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadLargeStreamInPieces(benchmark::State& state) {
  for (auto _ : state)
    if (ReadInPieces(BenchFiles().large, ULONG(state.range(0))) != kLargeSize)
      return state.SkipWithError("read failed");
  state.SetBytesProcessed(int64_t(state.iterations() * kLargeSize));
}
// ArgName makes the run names end in "bytes:8" and "bytes:512" before the suffix. Finalize spells
// these names out, so a change here must be made there too.
BENCHMARK(BM_ReadLargeStreamInPieces)
    ->ArgName("bytes")
    ->Arg(8)
    ->Arg(512)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The bare baseline of small reads: the same bytes in a memory stream, read the same way.
void BM_ReadMemoryStreamInPieces(benchmark::State& state) {
  static const std::vector<uint8_t> bytes = Bytes(kLargeSize, 1);
  ComPtr<IStream> stream;
  if (FAILED(CreateMemoryStream(stream.put())) ||
      stream->Write(bytes.data(), ULONG(bytes.size()), nullptr) != S_OK)
    return state.SkipWithError("memory stream failed");
  const ULONG piece = ULONG(state.range(0));
  std::vector<uint8_t> buffer(piece);
  for (auto _ : state) {
    // The initial write leaves the position at the end, and so does every pass, so without this
    // seek the first read would return nothing.
    stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr);
    uint64_t total = 0;
    for (ULONG got = 1; got > 0;) {
      if (stream->Read(buffer.data(), piece, &got) != S_OK)
        return state.SkipWithError("read failed");
      total += got;
    }
    if (total != kLargeSize) return state.SkipWithError("read failed");
  }
  state.SetBytesProcessed(int64_t(state.iterations() * kLargeSize));
}
BENCHMARK(BM_ReadMemoryStreamInPieces)
    ->ArgName("bytes")
    ->Arg(8)
    ->Arg(512)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_WriteSmallStreams(benchmark::State& state) {
  for (auto _ : state)
    if (!WriteSmall(BenchFiles().scratch)) return state.SkipWithError("write failed");
  state.SetItemsProcessed(state.iterations() * kSmallCount);
}
BENCHMARK(BM_WriteSmallStreams)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadSmallStreams(benchmark::State& state) {
  for (auto _ : state)
    if (ReadStreams(BenchFiles().small, SmallNames()) == 0)
      return state.SkipWithError("read failed");
  state.SetItemsProcessed(state.iterations() * kSmallCount);
}
BENCHMARK(BM_ReadSmallStreams)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- the independent readers, on the same files ------------------------------------

void BM_GsfCatLargeStream(benchmark::State& state) {
  RunTool(state, {kGsf, "cat", BenchFiles().large, "Animation"});
}
BENCHMARK(BM_GsfCatLargeStream)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GsfCatSmallStreams(benchmark::State& state) {
  // The arguments are assembled before RunTool starts its loop, so building 10^4 names is not
  // timed.
  std::vector<std::string> argv = {kGsf, "cat", BenchFiles().small};
  for (int i = 0; i < kSmallCount; ++i) argv.push_back("Keyframe" + std::to_string(i));
  RunTool(state, argv);
}
BENCHMARK(BM_GsfCatSmallStreams)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OlefileLargeStream(benchmark::State& state) {
  RunTool(state, {kPython, "-c", kOlefileReader, BenchFiles().large});
}
BENCHMARK(BM_OlefileLargeStream)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OlefileSmallStreams(benchmark::State& state) {
  RunTool(state, {kPython, "-c", kOlefileReader, BenchFiles().small});
}
BENCHMARK(BM_OlefileSmallStreams)->Unit(benchmark::kMillisecond)->UseRealTime();

// What a reader program costs before it reads anything: its start.
void BM_GsfStartOnly(benchmark::State& state) { RunTool(state, {kGsf, "--version"}); }
BENCHMARK(BM_GsfStartOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OlefileStartOnly(benchmark::State& state) {
  RunTool(state, {kPython, "-c", "import olefile"});
}
BENCHMARK(BM_OlefileStartOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// The console report, then each independent reader's time over ours.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Runs are kept by name, and a later run of the same name replaces the earlier one. Failed runs
  // are left out, so their ratios print as not measured. The stored time is in the run's own unit,
  // so the benchmarks compared must share one; here all use milliseconds.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (!run.error_occurred) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nSmall reads over 64 KiB reads (ours, the 10 MB stream, real time)\n");
    Ratio("8 bytes a Read", "BM_ReadLargeStreamInPieces/bytes:8", "BM_ReadLargeStream");
    Ratio("512 bytes a Read", "BM_ReadLargeStreamInPieces/bytes:512", "BM_ReadLargeStream");
    std::printf("\nSmall reads over the same reads from a memory stream (real time)\n");
    Ratio("8 bytes a Read", "BM_ReadLargeStreamInPieces/bytes:8",
          "BM_ReadMemoryStreamInPieces/bytes:8");
    Ratio("512 bytes a Read", "BM_ReadLargeStreamInPieces/bytes:512",
          "BM_ReadMemoryStreamInPieces/bytes:512");
    std::printf("\nIndependent readers over ours (same files, real time; >1: ours is faster)\n");
    Ratio("gsf cat, one 10 MB stream", "BM_GsfCatLargeStream", "BM_ReadLargeStream",
          "BM_GsfStartOnly");
    Ratio("gsf cat, 10^4 small streams", "BM_GsfCatSmallStreams", "BM_ReadSmallStreams",
          "BM_GsfStartOnly");
    Ratio("python3-olefile, one 10 MB stream", "BM_OlefileLargeStream", "BM_ReadLargeStream",
          "BM_OlefileStartOnly");
    Ratio("python3-olefile, 10^4 small streams", "BM_OlefileSmallStreams", "BM_ReadSmallStreams",
          "BM_OlefileStartOnly");
  }

 private:
  // Divides their time by ours, and with a start benchmark also prints the figure with the start
  // taken off. With theirs 50 ms, ours 10 ms and start 30 ms it prints 5.0x and then (50 - 30) /
  // 10 = 2.0x.
  void Ratio(const char* what, const std::string& theirs, const std::string& ours,
             const std::string& start = {}) {
    const auto t = times_.find(theirs + "/real_time");
    const auto o = times_.find(ours + "/real_time");
    const auto s = times_.find(start + "/real_time");
    // Either run can be absent, through a benchmark filter, a missing tool or a failure.
    if (t == times_.end() || o == times_.end())
      return (void)std::printf("  %-38s not measured\n", what);
    std::printf("  %-38s %8.1fx", what, t->second / o->second);
    // Noise can make the start alone measure as long as the full run; the second figure is then
    // dropped instead of printing zero or a negative ratio.
    if (s != times_.end() && t->second > s->second)
      std::printf("   (%6.1fx without the program's start)", (t->second - s->second) / o->second);
    std::printf("\n");
  }
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  // The shared files are written before any benchmark runs, since the readers only open them. The
  // directory is tested first, and the || chain stops at the first failure.
  if (!BenchFiles().dir.ok() || !WriteLarge(BenchFiles().large) ||
      !WriteSmall(BenchFiles().small)) {
    std::fprintf(stderr, "storage_bench: cannot write the benchmark's files\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
