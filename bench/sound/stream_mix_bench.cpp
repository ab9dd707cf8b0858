// Decoding and mixing looping 44.1 kHz stereo music streams, against plain ov_read of the
// same data as the floor: CPU time per second of sound, and the decoder's ratio to ov_read
// with the equaliser off and on. The music is made with sox and oggenc when the run starts.

#include <benchmark/benchmark.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sound/ogg_player.h"

namespace nax {
namespace {

// The ring of one stream in bytes. A 16-bit stereo frame is four bytes, so half the ring is 131072
// / 8 = 16384 frames, and kHalfSeconds is 16384 / 44100 ≈ 0.3715 s: the sound that one ReadHalf or
// one MixHalf gives for each stream.
constexpr size_t kStreamLength = 131072;
constexpr size_t kHalfFrames = kStreamLength / 8;
constexpr double kHalfSeconds = double(kHalfFrames) / 44100.0;

// 20 seconds of pink noise, two low tones and two sweeping square waves under a tremolo,
// about 120 kbit/s at oggenc's quality 4, looping endlessly from 2 s to 18.5 s.
const std::vector<uint8_t>& Music() {
  // Built once, by the first call. If any command in the chain fails, the process ends with exit
  // code 1 before any benchmark runs.
  static const std::vector<uint8_t> bytes = [] {
    const auto dir = std::filesystem::temp_directory_path() / "nax-bench-sound";
    std::filesystem::create_directories(dir);
    const std::string d = dir.string();
    const std::string sox = "sox -D -V1 -n -r 44100 -c 2 -b 16 ";
    const std::string script =
        sox + d + "/a.wav synth 20 pinknoise vol 0.25 && " + sox + d +
        "/b.wav synth 20 sine 110 sine 165 vol 0.3 && " + sox + d +
        "/c.wav synth 20 square 55-880 square 880-55 vol 0.1 && " + "sox -D -V1 -m " + d +
        "/a.wav " + d + "/b.wav " + d + "/c.wav " + d + "/mix.wav tremolo 3 40 && " +
        "oggenc -Q -q 4 " + d + "/mix.wav -o " + d + "/music.ogg && " +
        "vorbiscomment -w -t 'COMMENT=*looptime,0,2.0,18.5' " + d + "/music.ogg";
    if (std::system(script.c_str()) != 0) {
      std::fprintf(stderr, "could not make the music with sox and oggenc\n");
      std::exit(1);
    }
    std::ifstream in(d + "/music.ogg", std::ios::binary);
    std::vector<uint8_t> data(std::istreambuf_iterator<char>(in), {});
    // The temporary folder is removed once the bytes are in memory, so every stream reads from
    // this vector and not from disk.
    std::filesystem::remove_all(dir);
    return data;
  }();
  return bytes;
}

// ---- The floor: libvorbisfile alone, reading the same amount per stream ----

struct MemoryFile {
  const std::vector<uint8_t>* bytes;
  size_t position = 0;
};

// Read callback for libvorbisfile. It copies at most size * count bytes from the position, or
// fewer near the end, and returns whole elements read. Returning 0 at the end is the end-of-file
// signal, and a size of 0 returns 0 rather than dividing by it.
size_t Read(void* out, size_t size, size_t count, void* source) {
  auto* file = static_cast<MemoryFile*>(source);
  const size_t bytes = std::min(size * count, file->bytes->size() - file->position);
  std::memcpy(out, file->bytes->data() + file->position, bytes);
  file->position += bytes;
  return size ? bytes / size : 0;
}

// The base is the start, the position or the end, chosen by whence. A target before the start or
// past the end returns -1 and leaves the position as it was.
int Seek(void* source, ogg_int64_t offset, int whence) {
  auto* file = static_cast<MemoryFile*>(source);
  const int64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? int64_t(file->position)
                                            : int64_t(file->bytes->size());
  if (base + offset < 0 || base + offset > int64_t(file->bytes->size())) return -1;
  file->position = size_t(base + offset);
  return 0;
}

long Tell(void* source) { return long(static_cast<MemoryFile*>(source)->position); }

struct PlainStream {
  MemoryFile file{&Music()};
  OggVorbis_File vf{};
  // The close callback is null because there is no handle to close: the bytes belong to Music()'s
  // static vector.
  PlainStream() { ov_open_callbacks(&file, &vf, nullptr, 0, {Read, Seek, nullptr, Tell}); }
  ~PlainStream() { ov_clear(&vf); }
  void ReadHalf(std::vector<char>& out) {
    size_t done = 0;
    int link = 0;
    // The loop fills out completely. The ov_read arguments 0, 2, 1 ask for little-endian, 16-bit,
    // signed samples. At the end of the stream (0), or on a negative result, it seeks back to the
    // first sample, so this floor loops the way the decoders do.
    while (done < out.size()) {
      const long got = ov_read(&vf, out.data() + done, int(out.size() - done), 0, 2, 1, &link);
      if (got <= 0) {
        ov_pcm_seek(&vf, 0);
        continue;
      }
      done += size_t(got);
    }
  }
};

// range(0) streams each read one half into the same buffer per iteration, matching one MixHalf of
// the same number of decoders.
void PlainOvRead(benchmark::State& state) {
  std::vector<std::unique_ptr<PlainStream>> streams;
  for (int i = 0; i < state.range(0); ++i) streams.push_back(std::make_unique<PlainStream>());
  std::vector<char> half(kStreamLength / 2);
  for (auto _ : state) {
    for (auto& stream : streams) stream->ReadHalf(half);
    benchmark::DoNotOptimize(half.data());
  }
}

// ---- The decoders in the mixer ----

void DecodeAndMix(benchmark::State& state) {
  const bool equaliser = state.range(1) != 0;
  TOggPlayer player(kStreamLength, nullptr);
  std::vector<std::unique_ptr<TOggData>> decoders;
  for (int i = 0; i < state.range(0); ++i) {
    auto decoder = std::make_unique<TOggData>(kStreamLength, [] { return 0u; });
    decoder->Open(std::make_unique<MemoryStream>(Music()));
    decoder->SetGainControl(255, 255, 50, 7);
    if (equaliser) {
      const float shape[] = {1.4f, 1.0f, 0.8f, 1.2f};
      decoder->ShapeBands(shape, 0.0);
    }
    decoder->Play(true);
    player.SetSlot(i, decoder.get());
    decoders.push_back(std::move(decoder));
  }
  // Each iteration mixes one half of the ring from every slot. The decoders vector keeps the
  // slots' decoders alive for the whole loop.
  for (auto _ : state) benchmark::DoNotOptimize(player.MixHalf().data());
}

BENCHMARK(PlainOvRead)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
// ArgsProduct gives six runs, 1, 4 and 16 streams each with the equaliser off and on. They are
// named as in "DecodeAndMix/streams:4/equaliser:1", the form MixName rebuilds.
BENCHMARK(DecodeAndMix)
    ->ArgNames({"streams", "equaliser"})
    ->ArgsProduct({{1, 4, 16}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// Keeps each run's CPU time per half so the summary can set them side by side.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  // Only iteration runs are kept, not aggregates such as means over repetitions. Each is stored as
  // CPU seconds per iteration under its full name, and then all runs still go to the normal
  // console table.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
        cpuSeconds_[run.benchmark_name()] = run.cpu_accumulated_time / double(run.iterations);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintSummary() const {
    std::printf("\nCPU milliseconds per second of sound (one half = %.4f s of every stream)\n",
                kHalfSeconds);
    std::printf("%8s %12s %14s %8s %14s %8s\n", "streams", "ov_read", "decoder+mix", "ratio",
                "with EQ", "ratio");
    for (int streams : {1, 4, 16}) {
      // PlainOvRead has one unnamed argument, so its run is named like "PlainOvRead/4".
      const double floor = PerSecond("PlainOvRead/" + std::to_string(streams));
      const double plain = PerSecond(MixName(streams, 0));
      const double eq = PerSecond(MixName(streams, 1));
      std::printf("%8d %12.2f %14.2f %8.3f %14.2f %8.3f\n", streams, floor, plain, plain / floor,
                  eq, eq / floor);
    }
  }

 private:
  static std::string MixName(int streams, int eq) {
    return "DecodeAndMix/streams:" + std::to_string(streams) + "/equaliser:" + std::to_string(eq);
  }
  // Turns seconds per half into milliseconds per second of sound. For example, 0.002 s per half
  // gives 2 / 0.3715 ≈ 5.38 ms. A run that did not take place gives 0.
  double PerSecond(const std::string& name) const {
    auto found = cpuSeconds_.find(name);
    return found == cpuSeconds_.end() ? 0.0 : found->second * 1000.0 / kHalfSeconds;
  }
  std::map<std::string, double> cpuSeconds_;
};

}  // namespace
}  // namespace nax

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // The music is made before any run, so the time sox and oggenc take falls outside every timed
  // loop. The summary prints after the console table.
  nax::Music();
  nax::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintSummary();
  benchmark::Shutdown();
  return 0;
}
