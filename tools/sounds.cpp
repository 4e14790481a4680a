/*
 * Synthesises the game's sound effects, two drum kits, bass, lead and accompaniment instruments
 * and a jingle as waves, and supplies the text of a song. Tones come from Sweep, which runs an
 * oscillator and an envelope per sample while gliding the pitch; noise comes from Dice seeded with
 * fixed numbers, so every run gives the same samples. Parts are layered with MixInto at offsets of
 * seconds times SampleRate, filtered, and passed through Finish, which normalises to a peak and
 * fades both ends.
 */
#include "tools/sounds.h"

#include <cmath>

namespace {

constexpr float Pi = 3.14159265358979f;
constexpr float NoteC3 = 130.8128f;

// Falls to 1/e, about 0.37, after the given seconds: Decay(0.09, 0.09) is 0.37.
float Decay(float t, float seconds) { return std::exp(-t / seconds); }

// A tone whose frequency moves from f0 to f1 over the sound, with its own
// amplitude shape.
template <typename Osc, typename Env>
Wave Sweep(float seconds, float f0, float f1, Osc osc, Env env) {
  Wave w = NewWave(seconds);
  float phase = 0;
  size_t n = w.s.size();
  for (size_t i = 0; i < n; i++) {
    float t = static_cast<float>(i) / SampleRate;
    // The pitch glides exponentially, so equal times give equal musical intervals: from 280 to 760
    // Hz, halfway is 280 * sqrt(760 / 280), about 461 Hz.
    float f = f0 * std::pow(f1 / f0, static_cast<float>(i) / n);
    // Phase is summed rather than computed from f * t, so a changing frequency never makes the
    // waveform jump.
    phase += f / SampleRate;
    w.s[i] = osc(phase, t) * env(t);
  }
  return w;
}

Wave Noise(float seconds, std::uint32_t seed) {
  Wave w = NewWave(seconds);
  Dice d = NewDice(seed);
  for (float& v : w.s) v = RollFloat(d, -1, 1);
  return w;
}

// Subtracting a low-passed copy leaves the part of the wave above the cutoff.
void HighPass(Wave& w, float cutoff) {
  Wave low = w;
  LowPass(low, cutoff);
  for (size_t i = 0; i < w.s.size(); i++) w.s[i] -= low.s[i];
}

template <typename Env>
void Shape(Wave& w, Env env) {
  for (size_t i = 0; i < w.s.size(); i++) w.s[i] *= env(static_cast<float>(i) / SampleRate);
}

Wave Bell(float seconds, float freq, float ring) {
  return Sweep(seconds, freq, freq,
               [](float p, float t) {
                 return SineAt(p) + 0.35f * SineAt(2.0f * p) * Decay(t, 0.08f) + 0.15f * SineAt(3.01f * p);
               },
               [&](float t) { return Decay(t, ring) * std::fmin(1.0f, t * 400); });
}

Wave Finish(Wave w, float peak) {
  Normalise(w, peak);
  FadeEnds(w, 0.002f, 0.01f);
  return w;
}

const int Effects[] = {2, 3, 4, 5, 6, 7, 8, 9, 98, 99};

}  // namespace

// Gives the effect numbers MakeEffect knows, ten of them, with their count through the argument.
const int* EffectNumbers(int& count) {
  count = static_cast<int>(sizeof(Effects) / sizeof(Effects[0]));
  return Effects;
}

Wave MakeEffect(int number) {
  switch (number) {
    case 2: {  // soft tick of the game's beat
      Wave w = Noise(0.05f, 2);
      HighPass(w, 3000);
      Shape(w, [](float t) { return Decay(t, 0.008f); });
      MixInto(w, Sweep(0.05f, 2400, 2200, [](float p, float) { return SineAt(p); },
                       [](float t) { return Decay(t, 0.012f); }), 0, 0.6f);
      return Finish(w, 0.8f);
    }
    case 3:  // jump: a quick rising chirp
      return Finish(Sweep(0.18f, 280, 760, [](float p, float) { return SquareAt(p, 0.25f); },
                          [](float t) { return Decay(t, 0.09f); }), 0.7f);
    case 4: {  // gem: two bright bell notes
      Wave w = NewWave(0.5f);
      MixInto(w, Bell(0.3f, 1318.5f, 0.09f), 0, 0.7f);
      // The second note starts 0.07 s later and lasts 0.42 s, ending at 0.49 s, inside the 0.5 s
      // wave.
      MixInto(w, Bell(0.42f, 1975.5f, 0.14f), static_cast<int>(0.07f * SampleRate), 0.8f);
      return Finish(w, 0.85f);
    }
    case 5: {  // fire: a breathy whoosh with crackles
      Wave w = Noise(0.5f, 5);
      LowPass(w, 1400);
      Shape(w, [](float t) { return std::fmin(1.0f, t / 0.03f) * Decay(t, 0.16f); });
      Dice d = NewDice(55);
      // Fourteen crackles at seeded places in the first 0.4 s, each 60 samples of alternating sign
      // fading with a 0.8 ms time; the bound keeps the last ones inside the wave.
      for (int k = 0; k < 14; k++) {
        int at = RollInt(d, 0, static_cast<int>(0.4f * SampleRate));
        float g = RollFloat(d, 0.3f, 0.9f);
        for (int i = 0; i < 60 && at + i < static_cast<int>(w.s.size()); i++)
          w.s[at + i] += g * (i % 2 ? -1.0f : 1.0f) * Decay(i / static_cast<float>(SampleRate), 0.0008f);
      }
      return Finish(w, 0.9f);
    }
    case 6: {  // zap of a lit hazard: buzzing, falling
      Wave w = Sweep(0.32f, 420, 110,
                     [](float p, float t) { return SawAt(p + 0.3f * SineAt(t * 45)); },
                     [](float t) { return Decay(t, 0.12f); });
      Wave n = Noise(0.32f, 6);
      Shape(n, [](float t) { return Decay(t, 0.05f); });
      MixInto(w, n, 0, 0.5f);
      return Finish(w, 0.85f);
    }
    case 7: {  // air warning: two urgent beeps
      Wave w = NewWave(0.32f);
      // Beeps start at 0 and 0.17 s; the envelope cuts each off at 0.1 s, leaving a 0.07 s gap.
      for (int k = 0; k < 2; k++)
        MixInto(w, Sweep(0.11f, 988, 988, [](float p, float) { return SquareAt(p, 0.5f); },
                         [](float t) { return t < 0.1f ? 1.0f : 0.0f; }),
                static_cast<int>(k * 0.17f * SampleRate), 1.0f);
      return Finish(w, 0.6f);
    }
    case 8: {  // game over: a falling four-note phrase
      const float notes[4] = {392.0f, 329.6f, 261.6f, 196.0f};
      const float lengths[4] = {0.2f, 0.2f, 0.2f, 0.8f};
      Wave w = NewWave(1.45f);
      float at = 0;
      // Notes start at 0, 0.2, 0.4 and 0.6 s; each sweep runs 0.1 s past its length but the
      // envelope is zero there, so the last note, bending 3% flat, stops at 1.4 s, within the 1.45
      // s wave.
      for (int k = 0; k < 4; k++) {
        float len = lengths[k];
        MixInto(w, Sweep(len + 0.1f, notes[k], notes[k] * (k == 3 ? 0.97f : 1.0f),
                         [](float p, float) { return 0.6f * TriangleAt(p) + 0.4f * SquareAt(p, 0.5f); },
                         [len](float t) { return std::fmin(1.0f, t * 200) * (t < len ? Decay(t, len) : 0.0f); }),
                static_cast<int>(at * SampleRate), 1.0f);
        at += len;
      }
      LowPass(w, 3000);
      return Finish(w, 0.8f);
    }
    case 9:  // lift: a round bloop, pitched by the game as the player climbs
      return Finish(Sweep(0.16f, 330, 520, [](float p, float) { return SineAt(p) + 0.2f * TriangleAt(2 * p); },
                          [](float t) { return std::fmin(1.0f, t * 150) * Decay(t, 0.06f); }), 0.7f);
    case 98:  // title screen click
      return Finish(Sweep(0.07f, 1100, 900, [](float p, float) { return SquareAt(p, 0.5f); },
                          [](float t) { return Decay(t, 0.02f); }), 0.5f);
    case 99: {  // soft two-tone ding
      Wave w = NewWave(0.4f);
      MixInto(w, Bell(0.2f, 660, 0.06f), 0, 0.7f);
      MixInto(w, Bell(0.3f, 990, 0.1f), static_cast<int>(0.08f * SampleRate), 0.7f);
      return Finish(w, 0.6f);
    }
  }
  // Any number not in the table gives a 0.01 s wave from NewWave with nothing added.
  return NewWave(0.01f);
}

Wave MakeJingle() {
  // A rising major arpeggio that settles on a held chord.
  const float notes[5] = {523.25f, 659.26f, 783.99f, 1046.5f, 1318.5f};
  Wave w = NewWave(1.8f);
  // Note k starts at k * 0.11 s and lasts 1.8 - k * 0.11 s, so all five end together at 1.8 s;
  // higher notes ring longer, from 0.35 to 0.75.
  for (int k = 0; k < 5; k++)
    MixInto(w, Bell(1.8f - k * 0.11f, notes[k], 0.35f + 0.1f * k), static_cast<int>(k * 0.11f * SampleRate), 0.5f);
  // A saw on the root with a quieter one at 1.5 times, entering at 0.45 s and ending at 1.75 s.
  Wave pad = Sweep(1.3f, 261.63f, 261.63f,
                   [](float p, float) { return SawAt(p) * 0.5f + SawAt(p * 1.5f + 0.2f) * 0.4f; },
                   [](float t) { return std::fmin(1.0f, t / 0.3f) * Decay(t, 0.5f); });
  LowPass(pad, 1200);
  MixInto(w, pad, static_cast<int>(0.45f * SampleRate), 0.5f);
  Normalise(w, 0.8f);
  FadeEnds(w, 0.002f, 0.25f);
  return w;
}

Wave MakeDrum(int kit, int sound) {
  // The seed depends on kit and sound, e.g. kit 2 sound 7 gives 207, so each drum has its own
  // noise and the same one every run.
  std::uint32_t seed = static_cast<std::uint32_t>(kit * 100 + sound);
  // A filter frequency of 0 or less skips that filter; the low-pass runs before the high-pass.
  auto noiseHit = [&](float seconds, float decay, float low, float high) {
    Wave w = Noise(seconds, seed);
    if (high > 0) LowPass(w, high);
    if (low > 0) HighPass(w, low);
    Shape(w, [decay](float t) { return Decay(t, decay); });
    return w;
  };
  auto thump = [](float seconds, float f0, float f1, float decay) {
    return Sweep(seconds, f0, f1, [](float p, float) { return SineAt(p); },
                 [decay](float t) { return std::fmin(1.0f, t * 1000) * Decay(t, decay); });
  };
  Wave w;
  // Kit 1 has its own set; any other kit number gets the second set, and any other sound number
  // the last case of its set.
  if (kit == 1) {
    switch (sound) {
      case 1: w = thump(0.35f, 150, 45, 0.12f); break;  // kick
      case 2:                                           // snare
        w = noiseHit(0.25f, 0.06f, 800, 7000);
        MixInto(w, thump(0.12f, 200, 170, 0.04f), 0, 0.8f);
        break;
      case 3: w = noiseHit(0.06f, 0.012f, 6000, 0); break;  // closed hat
      case 4: w = noiseHit(0.35f, 0.1f, 5000, 0); break;    // open hat
      case 5: w = thump(0.3f, 120, 80, 0.1f); break;        // low tom
      case 6: w = thump(0.25f, 200, 140, 0.08f); break;     // high tom
      case 7: {                                             // clap
        w = NewWave(0.2f);
        for (int k = 0; k < 3; k++) {
          Wave hit = noiseHit(0.12f, 0.02f, 900, 5000);
          MixInto(w, hit, static_cast<int>(k * 0.012f * SampleRate), 1.0f);
        }
        break;
      }
      default: w = noiseHit(1.1f, 0.35f, 3000, 0); break;  // crash
    }
  } else {
    switch (sound) {
      case 1: w = thump(0.6f, 90, 48, 0.22f); break;  // deep electronic kick
      case 2:                                         // rim
        w = Sweep(0.05f, 1700, 1600, [](float p, float) { return SquareAt(p, 0.5f); },
                  [](float t) { return Decay(t, 0.008f); });
        break;
      case 3:  // shaker
        w = noiseHit(0.09f, 0.03f, 7000, 0);
        Shape(w, [](float t) { return std::fmin(1.0f, t / 0.02f); });
        break;
      case 4:  // cowbell
        w = Sweep(0.3f, 540, 540,
                  [](float p, float) { return SquareAt(p, 0.5f) + SquareAt(p * 1.48f, 0.5f); },
                  [](float t) { return Decay(t, 0.08f); });
        LowPass(w, 4000);
        break;
      case 5: w = thump(0.25f, 420, 90, 0.08f); break;  // falling zap tom
      case 6: w = thump(0.12f, 1200, 1150, 0.03f); break;  // blip
      case 7: w = noiseHit(0.12f, 0.025f, 1500, 8000); break;  // snap
      default:                                                 // rising swell
        // A 10 s decay is nearly flat over 0.45 s; the square-law shape then makes the noise rise
        // from silence to full at the end.
        w = noiseHit(0.45f, 10.0f, 1500, 9000);
        Shape(w, [](float t) { return t / 0.45f * t / 0.45f; });
        break;
    }
  }
  return Finish(w, 0.9f);
}

Wave MakeBass(int variant) {
  // Every bass, lead and accompaniment wave sounds a C: C3 here, two octaves up (523.25 Hz) for
  // the lead and one up for the accompaniment.
  float f = NoteC3;
  Wave w;
  if (variant == 1) {
    // A second saw 0.5% sharp, about 0.65 Hz above, beats against the first.
    w = Sweep(0.7f, f, f, [](float p, float) { return SawAt(p) + 0.5f * SawAt(p * 1.005f); },
              [](float t) { return std::fmin(1.0f, t * 300) * Decay(t, 0.35f); });
    LowPass(w, 700);
  } else {
    w = Sweep(0.7f, f, f, [](float p, float) { return 0.6f * SquareAt(p, 0.5f) + SineAt(p); },
              [](float t) { return std::fmin(1.0f, t * 300) * Decay(t, 0.3f); });
    LowPass(w, 900);
  }
  return Finish(w, 0.85f);
}

Wave MakeLead(int variant) {
  float f = NoteC3 * 4;
  Wave w;
  if (variant == 1) {
    // The vibrato term grows in over the first 0.25 s, as t * 4 reaches 1.
    w = Sweep(0.6f, f, f,
              [](float p, float t) { return SquareAt(p + 0.004f * SineAt(t * 5.5f) * std::fmin(1.0f, t * 4), 0.25f); },
              [](float t) { return std::fmin(1.0f, t * 200) * (0.7f + 0.3f * Decay(t, 0.1f)) * Decay(t, 0.5f); });
    LowPass(w, 5000);
  } else {
    // two-operator FM: a glassy bell
    w = Sweep(0.8f, f, f,
              [](float p, float t) { return SineAt(p + 0.8f * Decay(t, 0.25f) * SineAt(p * 3.0f)); },
              [](float t) { return std::fmin(1.0f, t * 400) * Decay(t, 0.35f); });
  }
  return Finish(w, 0.8f);
}

Wave MakeAccompany(int variant) {
  float f = NoteC3 * 2;
  Wave w;
  if (variant == 1) {  // soft pad of detuned saws
    w = Sweep(1.0f, f, f,
              [](float p, float) { return SawAt(p) + SawAt(p * 1.006f + 0.3f) + 0.5f * SawAt(p * 2.003f); },
              [](float t) { return std::fmin(1.0f, t / 0.08f) * Decay(t, 0.6f); });
    LowPass(w, 1500);
  } else {  // plucked string by a short delay loop
    w = NewWave(0.9f);
    // The loop holds one period of the pitch; each pass replaces a sample by 0.497 times its sum
    // with the next, an average scaled by 0.994, so the tone dies away and its high partials fade
    // first.
    int period = static_cast<int>(std::lround(SampleRate / f));
    Dice d = NewDice(4242);
    std::vector<float> loop(static_cast<size_t>(period));
    for (float& v : loop) v = RollFloat(d, -1, 1);
    for (size_t i = 0; i < w.s.size(); i++) {
      size_t k = i % static_cast<size_t>(period);
      float next = loop[(k + 1) % static_cast<size_t>(period)];
      w.s[i] = loop[k];
      loop[k] = 0.497f * (loop[k] + next);
    }
    LowPass(w, 3000);
  }
  return Finish(w, 0.8f);
}

std::string SongText() {
  const char* lines[] = {
      "; Zorvel Keep - a steady march for the keep",
      "; note \"q\" is each instrument's own pitch; chords move the whole band",
      "; written for tempo 250: a step is a sixteenth at 120 beats a minute,",
      "; a bar of 64 steps is four measures and each chord character one measure",
      "",
      "[DRUMS]",
      "Stretch = False",
      "\"1 3 2 3 1 3 2 3 \"",
      "\"1 3 2 3 1 1 2 34\"",
      "\"1 3 3 2 3 1 2 3 \"",
      "\"1   2   1 1 2   \"",
      "\"1 3 2 3 1 3 2 78\"",
      "\"3 3 3 3 3 3 3 3 \"",
      "",
      "[CHORDS]",
      "\"qqnnvvbb\"",
      "\"qqvvnnbb\"",
      "\"nnvvqqbb\"",
      "",
      "[BASS]",
      "Stretch = False",
      "\"q  q  t q  q  t \"",
      "\"q   i   q   t   \"",
      "\"q q t t q q y t \"",
      "",
      "[MELODY]",
      "Stretch = Random",
      "\"t   e   w   q   e   w   q       \"",
      "\"q w e t   e t i t   e w q   w   \"",
      "\"i   t   y   t   e   w   e       \"",
      "",
      "[ACCOMPANY]",
      "Stretch = False",
      "\"q       e       t       e       \"",
      "\"q   t   i   t   q   t   i   t   \"",
  };
  std::string text;
  // Every line, the last included, ends in CR LF.
  for (const char* l : lines) text += std::string(l) + "\r\n";
  return text;
}
