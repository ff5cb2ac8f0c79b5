#include "sound_gen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <stdexcept>

namespace soundgen {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDt = 1.0 / kRate;

// Its own generator, so every platform's standard library gives the same noise.
class Noise {
 public:
  explicit Noise(uint32_t seed) : s_(seed ? seed : 1) {}
  // Uniform in -1..1.
  double Next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_ / 2147483647.5 - 1.0;
  }
  double Between(double lo, double hi) { return lo + (hi - lo) * (Next() * 0.5 + 0.5); }

 private:
  uint32_t s_;
};

// A one-pole low-pass: gentle, no ringing, which keeps noise soft rather than hissy.
class LowPass {
 public:
  explicit LowPass(double cutoff) : a_(1.0 - std::exp(-2.0 * kPi * cutoff * kDt)) {}
  double operator()(double x) { return y_ += a_ * (x - y_); }

 private:
  double a_, y_ = 0;
};

// A band-pass biquad (constant peak gain) for the voices of the crowd.
class BandPass {
 public:
  BandPass(double centre, double q) {
    double w = 2 * kPi * centre * kDt, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
    b0_ = alpha / a0;
    b2_ = -alpha / a0;
    a1_ = -2 * std::cos(w) / a0;
    a2_ = (1 - alpha) / a0;
  }
  double operator()(double x) {
    double y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  double b0_, b2_, a1_, a2_, x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

std::vector<double> Silence(double seconds) {
  return std::vector<double>(static_cast<size_t>(seconds * kRate), 0.0);
}

// A struck resonance: a sine that rises over `attack` and dies away with time constant `tau`.
void Strike(std::vector<double>& out, double at, double freq, double amp, double tau,
            double attack = 0.001, double glide = 1.0) {
  double phase = 0;
  for (size_t i = static_cast<size_t>(at * kRate); i < out.size(); ++i) {
    double t = static_cast<double>(i) * kDt - at;
    double env = amp * std::exp(-t / tau) * std::min(1.0, t / attack);
    if (env < 1e-5 && t > attack) break;
    // A glide below 1 drops the pitch as the note dies: a thud rather than a tone.
    double f = freq * (glide + (1 - glide) * std::exp(-t / tau));
    phase += 2 * kPi * f * kDt;
    out[i] += env * std::sin(phase);
  }
}

// A short puff of low-passed noise.
void Puff(std::vector<double>& out, Noise& rng, double at, double amp, double tau, double cutoff,
          double attack = 0.001) {
  LowPass lp(cutoff), lp2(cutoff * 1.5);
  for (size_t i = static_cast<size_t>(at * kRate); i < out.size(); ++i) {
    double t = static_cast<double>(i) * kDt - at;
    double env = amp * std::exp(-t / tau) * std::min(1.0, t / attack);
    if (env < 1e-5 && t > attack) break;
    out[i] += env * lp2(lp(rng.Next()));
  }
}

// Scales to the given peak and fades the last `fade` seconds to silence.
std::vector<float> Finish(std::vector<double> s, double peak, double fade = 0.01) {
  double top = 0;
  for (double x : s) top = std::max(top, std::fabs(x));
  double k = top > 0 ? peak / top : 0;
  size_t n = s.size(), f = std::min(n, static_cast<size_t>(fade * kRate));
  std::vector<float> out(n);
  for (size_t i = 0; i < n; ++i) {
    double g = k;
    if (i >= n - f) g *= 0.5 + 0.5 * std::cos(kPi * static_cast<double>(i - (n - f) + 1) / f);
    out[i] = static_cast<float>(s[i] * g);
  }
  return out;
}

// Bat on ball: a hollow, woody knock - a few low modes of a block of willow that die within
// tens of milliseconds, and a soft scuff of the ball's leather.
Sound Bat() {
  Noise rng(11);
  auto s = Silence(0.2);
  Strike(s, 0, 760, 1.0, 0.030);
  Strike(s, 0, 1290, 0.45, 0.018);
  Strike(s, 0, 2110, 0.16, 0.009);
  Strike(s, 0, 380, 0.35, 0.045);
  Puff(s, rng, 0, 0.9, 0.004, 2200);
  return {"bat", Finish(s, 0.8), false};
}

// Ball on stumps: a knock on the wood, the other stumps' answer and the bails clattering down.
Sound Stumps() {
  Noise rng(23);
  auto s = Silence(0.55);
  Strike(s, 0.0, 540, 1.0, 0.05);
  Strike(s, 0.0, 1170, 0.35, 0.025);
  Puff(s, rng, 0.0, 0.8, 0.005, 2000);
  Strike(s, 0.055, 620, 0.55, 0.04);
  Strike(s, 0.11, 470, 0.35, 0.04);
  // Bails: light ticks, each a little quieter.
  for (int k = 0; k < 5; ++k) {
    double at = 0.17 + 0.055 * k + rng.Between(0, 0.02);
    Strike(s, at, rng.Between(1400, 1750), 0.22 * std::pow(0.75, k), 0.012);
    Puff(s, rng, at, 0.2 * std::pow(0.75, k), 0.003, 1800);
  }
  return {"stumps", Finish(s, 0.75, 0.03), false};
}

// Many far-off voices: noise through a few vocal bands, each band's loudness wandering at the
// pace of speech. Modulation periods divide `seconds`, so a loop of it has no seam there.
std::vector<double> Crowd(Noise& rng, double seconds, double brightness, int bands) {
  auto s = Silence(seconds);
  for (int b = 0; b < bands; ++b) {
    BandPass bp(rng.Between(250, 600) * brightness, 1.2);
    LowPass soft(1800 * brightness);
    double rate[3], phase[3];
    for (int m = 0; m < 3; ++m) {
      // Whole cycles per loop, between 1 and 5 per second.
      rate[m] = std::round(rng.Between(1.0, 5.0) * seconds) / seconds;
      phase[m] = rng.Between(0, 2 * kPi);
    }
    for (size_t i = 0; i < s.size(); ++i) {
      double t = static_cast<double>(i) * kDt, mod = 1;
      for (int m = 0; m < 3; ++m) mod += 0.3 * std::sin(2 * kPi * rate[m] * t + phase[m]);
      s[i] += soft(bp(rng.Next())) * std::max(0.0, mod);
    }
  }
  return s;
}

// The murmur of the ground: a low, even babble that loops. Made longer than the loop, then the
// extra tail is cross-faded into the head so the filters' start-up is hidden too.
Sound Murmur() {
  Noise rng(37);
  const double loop = 6.0, extra = 0.5;
  auto s = Crowd(rng, loop + extra, 0.8, 10);
  size_t n = static_cast<size_t>(loop * kRate), x = s.size() - n;
  std::vector<double> out(s.begin(), s.begin() + static_cast<long>(n));
  for (size_t i = 0; i < x; ++i) {
    double t = static_cast<double>(i) / x;
    out[i] = s[n + i] * std::cos(t * kPi / 2) + s[i] * std::sin(t * kPi / 2);
  }
  return {"crowd_murmur", Finish(out, 0.5, 0), true};
}

// A swell of the crowd with voices rising over it.
std::vector<double> Swell(Noise& rng, double seconds, double attack, double release, int voices,
                          double brightness) {
  auto s = Crowd(rng, seconds, brightness, 14);
  for (size_t i = 0; i < s.size(); ++i) s[i] *= 0.35;
  for (int v = 0; v < voices; ++v) {
    double f0 = rng.Between(300, 620), start = rng.Between(0, attack), vib = rng.Between(4, 6.5);
    double len = rng.Between(0.5, seconds - start), amp = rng.Between(0.01, 0.025), phase = 0;
    LowPass soft(1500);
    for (size_t i = static_cast<size_t>(start * kRate); i < s.size(); ++i) {
      double t = static_cast<double>(i) * kDt - start;
      if (t > len) break;
      double env = std::sin(kPi * t / len);
      // "Whoa": each voice slides up a little and wavers.
      double f =
          f0 * (1 + 0.12 * std::min(1.0, t / 0.3)) * (1 + 0.015 * std::sin(2 * kPi * vib * t));
      phase += 2 * kPi * f * kDt;
      double voice = std::sin(phase) + 0.4 * std::sin(2 * phase) + 0.15 * std::sin(3 * phase);
      s[i] += amp * env * env * soft(voice);
    }
  }
  for (size_t i = 0; i < s.size(); ++i) {
    double t = static_cast<double>(i) * kDt;
    double rise = 0.5 - 0.5 * std::cos(kPi * std::min(1.0, t / attack));
    double fall = t < seconds - release
                      ? 1.0
                      : 0.5 + 0.5 * std::cos(kPi * (t - (seconds - release)) / release);
    s[i] *= rise * fall;
  }
  return s;
}

Sound Cheer() {
  Noise rng(41);
  return {"cheer", Finish(Swell(rng, 1.8, 0.25, 0.9, 14, 1.0), 0.6), false};
}

// A six: louder and longer than a four, with hands clapping through it.
Sound Roar() {
  Noise rng(53);
  auto s = Swell(rng, 3.0, 0.3, 1.4, 30, 0.9);
  for (int k = 0; k < 40; ++k)
    Puff(s, rng, rng.Between(0.4, 2.2), rng.Between(0.02, 0.05), 0.012, 1600);
  return {"roar", Finish(s, 0.85, 0.05), false};
}

// The bowler's run-up: footfalls on grass quickening into the delivery stride, whose front foot
// lands hardest (the bowler's release comes half a second into the run-up's animation), then
// two lighter steps of the follow-through.
Sound RunUp() {
  Noise rng(67);
  auto s = Silence(1.0);
  struct Step {
    double at, amp;
  };
  const Step steps[] = {{0.02, 0.45},  {0.15, 0.55}, {0.265, 0.62}, {0.365, 0.7},
                        {0.455, 0.78}, {0.5, 1.0},   {0.68, 0.5},   {0.85, 0.35}};
  for (const Step& f : steps) {
    // The thud of a foot, and the scuff of the spikes in the grass that small speakers carry.
    Strike(s, f.at, 95, f.amp, 0.045, 0.003, 0.6);
    Puff(s, rng, f.at, f.amp * 1.2, 0.02, 1100, 0.002);
  }
  return {"run_up", Finish(s, 0.6, 0.05), false};
}

// A menu press: a soft, short tick.
Sound Click() {
  auto s = Silence(0.05);
  Strike(s, 0, 1050, 1.0, 0.006, 0.0005);
  Strike(s, 0, 2100, 0.15, 0.003, 0.0005);
  return {"click", Finish(s, 0.45, 0.01), false};
}

void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

void WriteIfChanged(const std::filesystem::path& path, const std::vector<uint8_t>& bytes,
                    int& changed) {
  namespace fs = std::filesystem;
  {
    std::ifstream in(path, std::ios::binary);
    if (in) {
      std::vector<uint8_t> old((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
      if (old == bytes) return;
    }
  }
  // Written beside the target and renamed, so a reader never sees a torn file.
  fs::path tmp = path;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + tmp.string());
  }
  std::error_code ec;
  fs::rename(tmp, path, ec);
  if (ec) throw std::runtime_error("cannot replace " + path.string() + ": " + ec.message());
  changed++;
}

}  // namespace

std::vector<Sound> RenderSounds() {
  return {Bat(), Stumps(), Murmur(), Cheer(), Roar(), RunUp(), Click()};
}

std::vector<uint8_t> EncodeWav(const std::vector<float>& samples) {
  const uint32_t data = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> b;
  b.reserve(44 + data);
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  Put32(b, 36 + data);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(b, 16);
  Put16(b, 1);  // PCM
  Put16(b, 1);  // mono
  Put32(b, kRate);
  Put32(b, kRate * 2);
  Put16(b, 2);
  Put16(b, 16);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  Put32(b, data);
  for (float x : samples) {
    long v = std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f);
    Put16(b, static_cast<uint16_t>(static_cast<int16_t>(v)));
  }
  return b;
}

int WriteSounds(const std::string& dir, const std::vector<Sound>& sounds) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) throw std::runtime_error("cannot create " + dir + ": " + ec.message());
  int changed = 0;
  std::string manifest = "{\"sampleRate\": " + std::to_string(kRate) + ", \"clips\": [";
  for (size_t i = 0; i < sounds.size(); ++i) {
    const Sound& s = sounds[i];
    WriteIfChanged(fs::path(dir) / (s.name + ".wav"), EncodeWav(s.samples), changed);
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", static_cast<double>(s.samples.size()) / kRate);
    manifest += std::string(i ? ", " : "") + "{\"name\": \"" + s.name + "\", \"file\": \"" +
                s.name + ".wav\", \"seconds\": " + seconds +
                ", \"loops\": " + (s.loops ? "true" : "false") + "}";
  }
  manifest += "]}\n";
  WriteIfChanged(fs::path(dir) / "sounds.json",
                 std::vector<uint8_t>(manifest.begin(), manifest.end()), changed);
  return changed;
}

}  // namespace soundgen
