// Helps render a score into a seamless music loop. Two steps around the synthesiser:
//   morvantis_musicloop extend IN.mid OUT.mid INFO
//     finds the loop (the whole piece in bars), writes the piece followed by its opening again (so what
//     rings past the end is rendered) and the loop's length in INFO.
//   morvantis_musicloop master RENDER.f32 INFO OUT.wav
//     takes the synthesiser's raw render (44.1 kHz stereo 32-bit float), folds the ringing tail onto the
//     start, brings the loop to the common loudness under a peak ceiling and writes a 16-bit WAV.
// Errors stop the build with "file: message".
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools/sound/LoopMaster.h"
#include "tools/sound/Smf.h"
#include "tools/sound/WavWriter.h"

namespace {

constexpr int kRate = 44100;
constexpr double kTailSeconds = 5.0;  // longer than any release and the reverb

int Fail(const std::string& file, const std::string& message) {
  std::cerr << file << ": " << message << "\n";
  return 1;
}

bool ReadFile(const std::string& path, std::vector<std::uint8_t>& data) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  data.resize(static_cast<std::size_t>(in.tellg()));
  in.seekg(0);
  return static_cast<bool>(in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size())));
}

int Extend(const std::string& in, const std::string& out, const std::string& info) {
  std::vector<std::uint8_t> data;
  if (!ReadFile(in, data)) return Fail(in, "cannot read");
  std::string error;
  auto smf = Smf::Parse(data, error);
  if (!smf) return Fail(in, error);
  auto loop = LoopTicks(*smf, error);
  if (!loop) return Fail(in, error);
  const double loopSeconds = smf->Seconds(*loop);
  const std::uint32_t tailTicks = std::min(*loop, smf->TickAt(kTailSeconds));
  const Smf extended = ExtendForLoop(*smf, *loop, tailTicks);
  const auto bytes = extended.Write();
  std::ofstream midi(out, std::ios::binary);
  midi.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!midi) return Fail(out, "cannot write");
  std::ofstream text(info);
  char line[160];
  std::snprintf(line, sizeof line, "loop_seconds %.6f\nloop_frames %ld\ntail_frames %ld\nbars %u\n", loopSeconds,
                std::lround(loopSeconds * kRate), static_cast<long>(std::floor(smf->Seconds(tailTicks) * kRate)),
                *loop / smf->BarTicks());
  text << line;
  if (!text) return Fail(info, "cannot write");
  return 0;
}

int Master(const std::string& renderPath, const std::string& infoPath, const std::string& out) {
  std::map<std::string, double> info;
  {
    std::ifstream in(infoPath);
    if (!in) return Fail(infoPath, "cannot read");
    std::string key;
    double value = 0.0;
    while (in >> key >> value) info[key] = value;
  }
  if (info.count("loop_frames") == 0 || info.count("tail_frames") == 0) return Fail(infoPath, "no loop length");
  std::vector<std::uint8_t> bytes;
  if (!ReadFile(renderPath, bytes)) return Fail(renderPath, "cannot read");
  std::vector<float> render(bytes.size() / sizeof(float));
  std::copy(bytes.begin(), bytes.begin() + static_cast<long>(render.size() * sizeof(float)),
            reinterpret_cast<std::uint8_t*>(render.data()));
  LoopMasterSettings settings;
  settings.rate = kRate;
  settings.loopFrames = static_cast<std::size_t>(info["loop_frames"]);
  settings.tailFrames = static_cast<std::size_t>(info["tail_frames"]);
  LoopMasterResult result;
  std::string error;
  if (!MasterLoop(render, settings, result, error)) return Fail(renderPath, error);
  if (!WriteWav16(out, result.samples, settings.channels, settings.rate, 20u, error)) return Fail(out, error);
  std::printf("%s: %.1f s loop, rendered at %.1f LUFS, gain %+.1f dB, limiter %.1f dB\n", out.c_str(),
              static_cast<double>(settings.loopFrames) / kRate, result.inputLufs, result.gainDb, result.limitedDb);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 4 && args[0] == "extend") return Extend(args[1], args[2], args[3]);
  if (args.size() == 4 && args[0] == "master") return Master(args[1], args[2], args[3]);
  std::cerr << "usage: morvantis_musicloop extend IN.mid OUT.mid INFO | master RENDER.f32 INFO OUT.wav\n";
  return 2;
}
