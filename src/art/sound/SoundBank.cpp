/*
 * Turns a sound's name into 16-bit samples and packs samples into a WAV file in memory. An effect
 * goes from its row in the table through play, which hands each layer to the Track method that
 * renders it, and then to finishEffect for filtering, fades and scaling. Layers share nothing but
 * the track, where they add up, and each random layer seeds its own generator, so one can be
 * edited without disturbing the others. The music is written straight onto a looping track of
 * fixed length and goes directly to toPcm, because added fades or samples would break the loop.
 */
#include "art/sound/SoundBank.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <variant>

// Every effect is a recipe: a row of layers drawn from a few primitives (glided sine tones,
// filtered noise, grains, bubbles, mallet and bell notes, a formant voice) mixed into a float
// track, then given soft edges and scaled to a gentle peak. The music is played from a score.
// Noise comes from seeded generators, so output is fixed.

namespace art {
namespace {

// Sample rate of every track. The music's kEighth is a count of samples worked out for this rate,
// so the two have to change together or the tempo shifts.
constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// Equal temperament with note 69 at 440 Hz; twelve notes up doubles the frequency. Note 72 gives
// 440 * 2^(3/12), about 523.25 Hz.
double midiHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Smooth S-shaped ramp from 0 to 1 over x in [0, 1] (zero slope at both ends).
double ramp(double x) {
    // Clamping lets callers pass times beyond the ramp, so a finished attack simply stays at 1 and
    // a time past the note's end gives 0.
    if (x <= 0.0) return 0.0;
    if (x >= 1.0) return 1.0;
    // A quarter of the way in gives 0.0625 * 2.5 = 0.156, halfway gives exactly 0.5. The flat ends
    // avoid the corners that a straight ramp would put into the waveform.
    return x * x * (3.0 - 2.0 * x);
}

// Attack and release ramps plus an optional exponential decay, at time t of a note lasting dur.
double envelope(double t, double dur, double attack, double release, double decay) {
    // A zero attack or release means no ramp at all and also keeps the division from seeing zero.
    // Attack and release multiply, so if together they exceed dur they overlap and the gain never
    // reaches 1.
    double g = attack > 0.0 ? ramp(t / attack) : 1.0;
    g *= release > 0.0 ? ramp((dur - t) / release) : 1.0;
    // After decay seconds the gain is down to about 0.37, after five times that to about 0.007.
    if (decay > 0.0) g *= std::exp(-t / decay);
    return g;
}

// Small xorshift generator. The same seed gives the same sequence, so adding or removing a single
// draw changes everything drawn after it.
class Rng {
public:
    // A state of zero would stay zero through all the shifts, so seed 0 is replaced by a fixed
    // nonzero value.
    explicit Rng(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // Keeps the upper 24 bits and divides by 2^24, so the largest result is just below 1.
    double unit() { return (next() >> 8) * (1.0 / 16777216.0); }  // [0, 1)
    double signedUnit() { return unit() * 2.0 - 1.0; }            // [-1, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * unit(); }

private:
    uint32_t state_;
};

// Second-order filter. The coefficients and the history of past samples are separate, which lets
// set be called in the middle of a sound to sweep the corner without resetting the output.
struct Biquad {
    enum class Kind { Low, High, Band };
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    void set(Kind kind, double fc, double q) {
        // The corner is held below half the sample rate, at 19845 Hz at most, where the formulas
        // still give a stable filter. q is not clamped and must be above zero.
        fc = std::clamp(fc, 20.0, kRate * 0.45);
        const double w = kTwoPi * fc / kRate;
        const double c = std::cos(w);
        const double alpha = std::sin(w) / (2.0 * q);
        const double a0 = 1.0 + alpha;
        switch (kind) {
        case Kind::Low:
            b0 = (1.0 - c) * 0.5;
            b1 = 1.0 - c;
            b2 = b0;
            break;
        case Kind::High:
            b0 = (1.0 + c) * 0.5;
            b1 = -(1.0 + c);
            b2 = b0;
            break;
        case Kind::Band:
            // This form of band-pass has gain 1 at its centre whatever q is, so a narrower band
            // does not get a louder peak, only less of the noise around it.
            b0 = alpha;
            b1 = 0.0;
            b2 = -alpha;
            break;
        }
        // Dividing by a0 here makes the feedback form in process valid with an implied leading
        // coefficient of 1.
        b0 /= a0;
        b1 /= a0;
        b2 /= a0;
        a1 = -2.0 * c / a0;
        a2 = (1.0 - alpha) / a0;
    }
    double process(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        // The older sample has to be moved before the newer one is overwritten, or both history
        // slots would hold the same value.
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// A sine with optional 2nd/3rd harmonics whose pitch glides exponentially from f0 to f1.
struct Tone {
    // Seconds from the start of the track; layers of one recipe may overlap freely.
    double start = 0.0;
    double dur = 0.1;
    double f0 = 440.0;
    double f1 = 440.0;
    double glide = 0.0;  // glide time; 0 = whole note
    // Matters only relative to the other layers of the same recipe, since the finished sound is
    // rescaled to a set peak.
    double amp = 1.0;
    double attack = 0.005;
    double decay = 0.0;  // exponential time constant; 0 = none
    double release = 0.01;
    // Strengths of the second and third harmonic relative to the fundamental. They are added on
    // top, so the tone can peak above amp.
    double h2 = 0.0;
    double h3 = 0.0;
};

using Shape = double (*)(double);  // extra gain over a layer's normalised time

// Filtered white noise; the filter corner moves exponentially from fc0 to fc1.
struct Noise {
    double start = 0.0;
    double dur = 0.1;
    double amp = 1.0;
    Biquad::Kind kind = Biquad::Kind::Band;
    // Both corners must be above zero, because the sweep is computed from their ratio.
    double fc0 = 1000.0;
    double fc1 = 1000.0;
    double q = 0.7;
    double attack = 0.005;
    double decay = 0.0;
    double release = 0.02;
    double crackle = 0.0;  // 0..1: random amplitude flicker, for rustle and rasp
    uint32_t seed = 1;
    // Multiplies the envelope, with time running from 0 at the layer's first sample to 1 at its
    // last; null leaves the envelope alone.
    Shape shape = nullptr;
};

// Harmonic source shaped by two moving formant peaks: mews, yips, chirps, squeaks.
struct Voice {
    using Curve = std::vector<std::pair<double, double>>;  // (normalised time, value)
    double start = 0.0;
    double dur = 0.4;
    double amp = 1.0;
    Curve pitch;
    Curve f1;
    Curve f2;
    // Width of the first formant in Hz: a harmonic this far from the peak gets 1/e, about 0.37, of
    // the peak's gain. bw2 does the same for the second.
    double bw1 = 500.0;
    double bw2 = 700.0;
    // Height of the second formant's peak, the first one counting as 1.
    double g2 = 0.5;
    double vibRate = 0.0;
    double vibDepth = 0.0;  // fraction of pitch
    double attack = 0.02;
    double decay = 0.0;
    double release = 0.08;
    double breath = 0.0;  // noise mixed in at the onset
    // Upper limit on harmonics summed per sample; Track::voice cuts it to 24. Fewer harmonics make
    // a thinner, purer voice.
    int maxHarm = 10;
    uint32_t seed = 7;
    Shape shape = nullptr;
};

// Straight-line interpolation between points, holding the first and last value outside them.
// Points must be in order of time, as the scan stops at the first one at or after u. With the
// points (0, 650) and (0.35, 980), u = 0.175 gives 815.
double curveAt(const Voice::Curve& c, double u) {
    if (c.empty()) return 0.0;
    if (u <= c.front().first) return c.front().second;
    for (size_t i = 1; i < c.size(); ++i) {
        if (u <= c[i].first) {
            const double span = c[i].first - c[i - 1].first;
            const double k = span > 0.0 ? (u - c[i - 1].first) / span : 1.0;
            return c[i - 1].second + (c[i].second - c[i - 1].second) * k;
        }
    }
    return c.back().second;
}

// Rounds to the nearest sample, so 0.006 s becomes 265. Seconds must not be negative, since the
// result is unsigned.
size_t toSamples(double seconds) { return static_cast<size_t>(std::lround(seconds * kRate)); }

// Mixing buffer. A looping track wraps writes past its end to its start, so note tails at the
// end of a loop continue into its beginning.
class Track {
public:
    // An effect track starts empty and grows as layers are laid on it, so its length ends up as
    // the end of its latest layer.
    Track() = default;
    // The length is fixed from here on and must be above zero, because add subtracts it until an
    // index fits.
    explicit Track(size_t loopLength) : data_(loopLength, 0.0f), loop_(true) {}

    std::vector<float>& data() { return data_; }

    // Sums into what is already there, so layers mix rather than replace each other. On a track
    // that does not loop the index is not checked: the caller must have reserved up to it first.
    void add(size_t i, double v) {
        if (loop_)
            while (i >= data_.size()) i -= data_.size();
        data_[i] += static_cast<float>(v);
    }

    // Keeps a running phase and changes only how fast it advances, so a gliding pitch leaves no
    // jumps in the wave.
    void tone(const Tone& t) {
        const size_t i0 = toSamples(t.start);
        const size_t n = toSamples(t.dur);
        reserve(i0 + n);
        const double glide = t.glide > 0.0 ? t.glide : t.dur;
        // At least one sample, so that the root taken on the next line is defined even for a tiny
        // glide.
        const double glideSamples = std::max(1.0, glide * kRate);
        // Factor applied to the frequency once per sample. A glide from 1100 to 420 Hz over 0.03 s
        // takes 1323 samples, so step is the 1323rd root of 420/1100. Both frequencies must be
        // above zero.
        const double step = std::pow(t.f1 / t.f0, 1.0 / glideSamples);
        double f = t.f0;
        double phase = 0.0;
        for (size_t i = 0; i < n; ++i) {
            const double ts = static_cast<double>(i) / kRate;
            const double e = envelope(ts, t.dur, t.attack, t.release, t.decay);
            const double s1 = std::sin(phase);
            double s = s1;
            // Uses sin 2x = 2 sin x cos x, and the next line sin 3x = sin x (3 - 4 sin² x), so the
            // harmonics stay locked to the fundamental without a phase of their own.
            if (t.h2 != 0.0) s += t.h2 * 2.0 * s1 * std::cos(phase);
            if (t.h3 != 0.0) s += t.h3 * s1 * (3.0 - 4.0 * s1 * s1);
            add(i0 + i, t.amp * e * s);
            phase += kTwoPi * f / kRate;
            // Taking off a whole turn changes none of the harmonics, as they are integer multiples
            // of this phase, and keeps the number small. One subtraction is enough while f is
            // below the sample rate.
            if (phase > kTwoPi) phase -= kTwoPi;
            // Once the glide time is over the pitch holds at about f1 for the rest of the note.
            if (static_cast<double>(i) < glideSamples) f *= step;
        }
    }

    // White noise goes through the filter first and gets its gain afterwards, so the envelope cuts
    // off the filter's ringing as well.
    void noise(const Noise& nz) {
        const size_t i0 = toSamples(nz.start);
        const size_t n = toSamples(nz.dur);
        reserve(i0 + n);
        Rng rng(nz.seed);
        Biquad filter;
        double flicker = 1.0, flickerTarget = 1.0;
        constexpr size_t kControl = 16;
        // A new flicker level is picked every 265 samples, about 6 ms.
        const size_t flickerPeriod = toSamples(0.006);
        for (size_t i = 0; i < n; ++i) {
            const double u = n > 1 ? static_cast<double>(i) / (n - 1) : 0.0;
            // Recomputing the filter only every 16 samples spares most of the trigonometry, and
            // the steps are too small to matter. Sample 0 counts, so the filter is set before its
            // first use. The sweep is even in pitch: from 700 to 2600 Hz it passes about 1349 Hz
            // halfway.
            if (i % kControl == 0) filter.set(nz.kind, nz.fc0 * std::pow(nz.fc1 / nz.fc0, u), nz.q);
            if (nz.crackle > 0.0) {
                if (i % flickerPeriod == 0) {
                    const double r = rng.unit();
                    // Squaring the draw keeps most levels near 1 with occasional deep dips. With
                    // crackle 0.8, a draw of 0.5 gives 0.8 and one near 1 gives about 0.2. The
                    // draws come from the same generator as the noise, so switching crackle on
                    // changes the noise too.
                    flickerTarget = 1.0 - nz.crackle * r * r;
                }
                // Moves 2% of the remaining way per sample, a time constant of about 50 samples,
                // so level changes do not click.
                flicker += (flickerTarget - flicker) * 0.02;
            }
            const double ts = static_cast<double>(i) / kRate;
            double g = envelope(ts, nz.dur, nz.attack, nz.release, nz.decay) * flicker;
            if (nz.shape) g *= nz.shape(u);
            add(i0 + i, nz.amp * g * filter.process(rng.signedUnit()));
        }
    }

    // A tiny decaying ping: the unit of rattles, crunches and fizz.
    void grain(double start, double freq, double amp, double decay) {
        // Five time constants are enough for the ping to die away, and the release brings the last
        // of it to zero. A glide of 0 spreads the 8% pitch drop over the whole grain.
        tone({.start = start,
              .dur = decay * 5.0,
              .f0 = freq,
              .f1 = freq * 0.92,
              .glide = 0.0,
              .amp = amp,
              .attack = 0.0008,
              .decay = decay,
              .release = decay});
    }

    // count grains spread over [start, start + dur] with a density following shape.
    void grains(double start, double dur, int count, double fLo, double fHi, double ampLo, double ampHi, double decayLo,
                double decayHi, uint32_t seed, Shape shape = nullptr) {
        // Rejection sampling: a position is drawn, then kept with a probability of shape at that
        // position. Shape should lie in 0 to 1 and must not be zero throughout, or count is never
        // reached. Only kept grains are counted, so the number placed is exact.
        Rng rng(seed);
        for (int placed = 0; placed < count;) {
            const double u = rng.unit();
            const double accept = rng.unit();
            if (shape && accept > shape(u)) continue;
            // Frequency is spread evenly in pitch rather than in Hz: between 1500 and 4500 Hz the
            // middle of the range is about 2598 Hz, not 3000.
            grain(start + u * dur, fLo * std::pow(fHi / fLo, rng.unit()), rng.range(ampLo, ampHi),
                  rng.range(decayLo, decayHi));
            ++placed;
        }
    }

    // A water bubble: a sine that rises quickly as it decays.
    void bubble(double start, double freq, double amp, double dur = 0.07) {
        // All times scale with dur, so a longer bubble keeps its character. For 0.07 s the pitch
        // climbs by a factor of 1.7 in 0.049 s, the decay constant is 0.028 s and the release
        // takes the last 0.021 s.
        tone({.start = start,
              .dur = dur,
              .f0 = freq,
              .f1 = freq * 1.7,
              .glide = dur * 0.7,
              .amp = amp,
              .attack = 0.003,
              .decay = dur * 0.4,
              .release = dur * 0.3});
    }

    // Mallet note with the stretched overtones of a tuned bar (music box / marimba colour).
    void mallet(double start, double freq, double amp, double decay, double bright = 1.0) {
        // Renders each overtone as its own decaying sine over the full note. Higher overtones have
        // shorter decays, which makes the strike bright and the tail nearly pure.
        const size_t i0 = toSamples(start);
        const double dur = decay * 5.0;
        const size_t n = toSamples(dur);
        reserve(i0 + n);
        // The attack is 132 samples and the release the last 30% of the note. Taking the minimum
        // keeps both marks inside a note shorter than that.
        const size_t attackEnd = std::min(n, toSamples(0.003));
        const size_t releaseStart = n - std::min(n, toSamples(dur * 0.3));
        struct Partial {
            double ratio, gain, decayScale;
        };
        // Each row is frequency ratio, gain and share of the note's decay time. bright scales all
        // but the fundamental, so 0 leaves a plain sine.
        const Partial partials[] = {
            {1.0, 1.0, 1.0}, {2.0, 0.12 * bright, 0.5}, {3.93, 0.22 * bright, 0.25}, {9.2, 0.05 * bright, 0.08}};
        for (const Partial& p : partials) {
            const double f = freq * p.ratio;
            // An overtone too near half the sample rate would fold back as a false lower pitch, so
            // it is dropped. The 9.2 overtone goes once freq is above roughly 2157 Hz.
            if (f > kRate * 0.45 || p.gain <= 0.0) continue;
            const double w = kTwoPi * f / kRate;
            const double cw = std::cos(w), sw = std::sin(w);
            double re = 1.0, im = 0.0;  // phasor rotated sample by sample
            // Gain lost per sample, chosen so that 1/e is left after decay * decayScale seconds.
            const double k = std::exp(-1.0 / (decay * p.decayScale * kRate));
            double g = amp * p.gain;
            const double floor = amp * 1e-5;  // inaudible from here on
            // Stopping early saves the silent part of the short overtones. The 9.2 one at bright 1
            // starts at 0.05 of amp and reaches the floor after 8.5 of its time constants, about
            // 0.68 of decay instead of the full 5.
            for (size_t i = 0; i < n && g > floor; ++i) {
                double e = 1.0;
                if (i < attackEnd)
                    e = ramp(static_cast<double>(i) / attackEnd);
                else if (i >= releaseStart)
                    e = ramp(static_cast<double>(n - i) / (n - releaseStart));
                // im is the sine part and starts at 0, so the overtone begins on a zero crossing.
                add(i0 + i, g * e * im);
                // One rotation by w replaces a sine call per sample. The new real part waits in r
                // because the imaginary part still needs the old one.
                const double r = re * cw - im * sw;
                im = re * sw + im * cw;
                re = r;
                g *= k;
            }
        }
    }

    // Two-operator FM bell: bright strike mellowing into a pure tone.
    void bell(double start, double freq, double amp, double decay, double ratio = 3.5, double index = 2.5) {
        // The modulator bends the phase of the carrier by idx radians, which adds partials around
        // freq. A ratio that is not a whole number puts them off the harmonic series, which gives
        // the metallic colour.
        const size_t i0 = toSamples(start);
        const double dur = decay * 5.0;
        const size_t n = toSamples(dur);
        reserve(i0 + n);
        for (size_t i = 0; i < n; ++i) {
            const double ts = static_cast<double>(i) / kRate;
            const double e = ramp(ts / 0.002) * ramp((dur - ts) / (dur * 0.3)) * std::exp(-ts / decay);
            // The modulation dies away in 0.3 of the decay time, faster than the loudness, so the
            // partials vanish while the note still rings.
            const double idx = index * std::exp(-ts / (decay * 0.3));
            const double m = std::sin(kTwoPi * freq * ratio * ts);
            add(i0 + i, amp * e * std::sin(kTwoPi * freq * ts + idx * m));
        }
    }

    // Sums harmonics of a moving pitch, weighting each by how near it lies to the two formants.
    // The vowel therefore follows f1 and f2 independently of the pitch curve.
    void voice(const Voice& v) {
        const size_t i0 = toSamples(v.start);
        const size_t n = toSamples(v.dur);
        reserve(i0 + n);
        constexpr int kMaxHarm = 24;
        const int harmonics = std::min(v.maxHarm, kMaxHarm);
        // Indexed by harmonic number, so slot 0 stays unused. The values persist between the
        // updates done every 32 samples.
        double gains[kMaxHarm + 1] = {};
        Rng rng(v.seed);
        Biquad breathFilter;
        double phase = 0.0, vibPhase = 0.0;
        constexpr size_t kControl = 32;
        for (size_t i = 0; i < n; ++i) {
            const double u = n > 1 ? static_cast<double>(i) / (n - 1) : 0.0;
            const double ts = static_cast<double>(i) / kRate;
            // Vibrato scales the pitch in proportion: a depth of 0.04 at 1900 Hz swings it by 76
            // Hz either way.
            double f0 = curveAt(v.pitch, u) * (1.0 + v.vibDepth * std::sin(vibPhase));
            if (i % kControl == 0) {
                const double fa = curveAt(v.f1, u), fb = curveAt(v.f2, u);
                for (int k = 1; k <= harmonics; ++k) {
                    const double fk = f0 * k;
                    // Distance from each formant centre in units of its width. The gain below is
                    // two bell curves plus a floor of 0.04, so no harmonic disappears between the
                    // peaks, then falls with the square root of k. The ramp is full up to 6500 Hz
                    // and zero at 9000; a harmonic at 8000 Hz keeps about 0.35.
                    const double da = (fk - fa) / v.bw1, db = (fk - fb) / v.bw2;
                    // Fade harmonics out towards 9 kHz so sweeps never switch one on or off.
                    gains[k] = (std::exp(-da * da) + v.g2 * std::exp(-db * db) + 0.04) /
                               std::sqrt(static_cast<double>(k)) * ramp((9000.0 - fk) / 2500.0);
                }
                // The breath noise sits at the second formant, so it follows the mouth shape of
                // the voice.
                if (v.breath > 0.0) breathFilter.set(Biquad::Kind::Band, fb, 1.2);
            }
            // sin(k*phase) by the Chebyshev recurrence.
            const double s1 = std::sin(phase), c2 = 2.0 * std::cos(phase);
            // Starts from sin 0 and sin(phase). Each step forms the next harmonic as 2 cos(phase)
            // times the current one minus the previous one, so a single sine and cosine serve them
            // all.
            double prev = 0.0, cur = s1, sum = 0.0;
            for (int k = 1; k <= harmonics; ++k) {
                sum += gains[k] * cur;
                const double next = c2 * cur - prev;
                prev = cur;
                cur = next;
            }
            // The breath fades with a time constant of 30 ms, so only the onset is airy whatever
            // the length of the voice.
            if (v.breath > 0.0) sum += v.breath * std::exp(-ts / 0.03) * breathFilter.process(rng.signedUnit()) * 4.0;
            double g = envelope(ts, v.dur, v.attack, v.release, v.decay);
            if (v.shape) g *= v.shape(u);
            add(i0 + i, v.amp * g * sum);
            // Advances by the pitch of this very sample, vibrato included, so the wave stays
            // continuous through every bend.
            phase += kTwoPi * f0 / kRate;
            if (phase > kTwoPi) phase -= kTwoPi;
            vibPhase += kTwoPi * v.vibRate / kRate;
        }
    }

private:
    // Only ever grows the buffer and fills the new part with silence, so a short layer laid after
    // a long one cuts nothing off. A looping track keeps its length and relies on the wrap in add.
    void reserve(size_t end) {
        if (!loop_ && data_.size() < end) data_.resize(end, 0.0f);
    }

    std::vector<float> data_;
    bool loop_ = false;
};

// Peak of the finished effects, as a fraction of full scale: well under -3 dBFS.
constexpr double kSoft = 0.32;
// As a sample value this is 0.40 * 32767, about 13107.
constexpr double kMedium = 0.40;
constexpr double kFull = 0.48;
// Voices and rubs are dense in harmonics: a lower peak keeps them level with the rest.
constexpr double kDense = 0.22;

// Scales so that the largest sample, of either sign, lands on peakFraction of full scale. The
// fraction must not exceed 1 or samples would leave the 16-bit range. Only the samples are filled
// in: the rate and channel count of PcmSound must already stand for kRate and a single channel.
PcmSound toPcm(const std::vector<float>& data, double peakFraction) {
    float peak = 0.0f;
    for (float v : data) peak = std::max(peak, std::fabs(v));
    // A silent track has no peak to divide by, so it is scaled by 0 and stays silent.
    const double scale = peak > 0.0f ? peakFraction * 32767.0 / peak : 0.0;
    PcmSound pcm;
    pcm.samples.reserve(data.size());
    for (float v : data) pcm.samples.push_back(static_cast<int16_t>(std::lround(v * scale)));
    return pcm;
}

// Removes DC, adds a short fade at both ends (no clicks even if a recipe starts hard) and
// scales to the given peak.
PcmSound finishEffect(Track& track, double peakFraction) {
    // Works in place on the track's own buffer. The order matters: filtering changes the level and
    // can leave a tail, the fades need the filtered wave, and the peak is measured last.
    std::vector<float>& d = track.data();
    d.resize(d.size() + toSamples(0.01), 0.0f);  // room for the release of the DC filter
    double x1 = 0.0, y1 = 0.0;
    // Pole of a one-pole high-pass with its corner near 20 Hz, about 0.997 here. Slow offsets
    // drain away while audible pitches pass almost unchanged.
    const double r = 1.0 - kTwoPi * 20.0 / kRate;
    for (float& v : d) {
        const double y = v - x1 + r * y1;
        // The unfiltered input must be saved before v is overwritten with the output, since the
        // next sample subtracts it.
        x1 = v;
        y1 = y;
        v = static_cast<float>(y);
    }
    const size_t in = std::min(d.size(), toSamples(0.002));
    // The fade covers 353 samples and the padding above added 441, so it falls wholly inside the
    // padding and leaves the recipe's own ending untouched.
    const size_t out = std::min(d.size(), toSamples(0.008));
    // The first factor is 0, so the sound starts at exactly zero; the loop below does the same for
    // the last sample.
    for (size_t i = 0; i < in; ++i) d[i] *= static_cast<float>(ramp(static_cast<double>(i) / in));
    for (size_t i = 0; i < out; ++i) d[d.size() - 1 - i] *= static_cast<float>(ramp(static_cast<double>(i) / out));
    return toPcm(d, peakFraction);
}

using Biq = Biquad::Kind;

// ---- effects: one row of layers a sound, played in order onto one track ----

// Gain curves over a layer's normalised time.
double swell(double u) { return std::pow(std::sin(kPi * u), 0.7); }
// The gain dips to 0.1 at 45% of the layer and is back at about 0.67 only 6% later. The dip has to
// stay in step with the pitch curve of the voice that uses it, which turns upward just after it.
double mewBreak(double u) {  // the gap between the two syllables of "mew-mew?"
    const double d = (u - 0.45) / 0.06;
    return 1.0 - 0.9 * std::exp(-d * d);
}
// Seven waves over the layer, with the gain moving between 0.5 and 1.
double pourWobble(double u) { return 0.75 + 0.25 * std::sin(kTwoPi * 7.0 * u); }
// The squared sine makes two strokes per layer, strongest at 0.25 and 0.75, with 0.15 left at the
// turns so the sound never stops.
double towelRub(double u) {
    const double s = std::sin(kTwoPi * u);
    return 0.15 + 0.85 * s * s;
}
// Seven teeth, each rising from 0.35 towards 1 and then dropping at once. At u = 0.1 the gain is
// 0.35 + 0.65 * 0.7 = 0.805.
double fileStrokes(double u) { return 0.35 + 0.65 * std::fmod(u * 7.0, 1.0); }

// count grains spread over [start, start + dur] with a density following shape.
struct Grains {
    // Table rows fill these by position, so reordering fields changes the sounds without a compile
    // error.
    double start, dur;
    int count;
    double fLo, fHi, ampLo, ampHi, decayLo, decayHi;
    uint32_t seed;
    Shape shape = nullptr;
};
// Unlike Track::bubble, dur has no default here: left out of a row it becomes 0 and the bubble is
// silent.
struct Bubble {
    double start, freq, amp, dur;
};
// count bubbles at random within the ranges; a range whose ends are equal is not drawn from.
struct Bubbles {
    // The ranges come in pairs of low and high for start, frequency, amplitude and duration.
    int count;
    uint32_t seed;
    double startLo, startHi, freqLo, freqHi, ampLo, ampHi, durLo, durHi;
};
// decay is the time constant of the fundamental; the note lasts five times as long.
struct Mallet {
    double start, freq, amp, decay, bright = 1.0;
};
// ratio and index must be given in each row, since play passes them on explicitly and the defaults
// of Track::bell never apply.
struct Bell {
    double start, freq, amp, decay, ratio, index;
};

using Layer = std::variant<Tone, Noise, Voice, Grains, Bubble, Bubbles, Mallet, Bell>;

// Layer times count from the start of the effect, so the order of layers in a row does not set
// when they sound.
struct Recipe {
    const char* name;
    double peak;  // of the finished effect, as a fraction of full scale
    std::vector<Layer> layers;
};

// std::visit picks the overload for the type the layer holds. A new layer type needs its own
// overload here, otherwise the code does not compile.
void play(Track& t, const Layer& layer) {
    struct Player {
        Track& t;
        void operator()(const Tone& x) { t.tone(x); }
        void operator()(const Noise& x) { t.noise(x); }
        void operator()(const Voice& x) { t.voice(x); }
        void operator()(const Grains& x) {
            t.grains(x.start, x.dur, x.count, x.fLo, x.fHi, x.ampLo, x.ampHi, x.decayLo, x.decayHi, x.seed, x.shape);
        }
        void operator()(const Bubble& x) { t.bubble(x.start, x.freq, x.amp, x.dur); }
        void operator()(const Bubbles& x) {
            // A fresh generator per layer, so the bubbles do not depend on what was played before.
            Rng rng(x.seed);
            const auto draw = [&rng](double lo, double hi) { return lo == hi ? lo : rng.range(lo, hi); };
            for (int i = 0; i < x.count; ++i) {
                // The four draws are separate statements to fix their order; swapping them would
                // give different bubbles from the same seed. Giving a range equal ends also drops
                // one draw per bubble, which shifts all the later values.
                const double dur = draw(x.durLo, x.durHi);
                const double amp = draw(x.ampLo, x.ampHi);
                const double freq = draw(x.freqLo, x.freqHi);
                const double start = draw(x.startLo, x.startHi);
                t.bubble(start, freq, amp, dur);
            }
        }
        void operator()(const Mallet& x) { t.mallet(x.start, x.freq, x.amp, x.decay, x.bright); }
        void operator()(const Bell& x) { t.bell(x.start, x.freq, x.amp, x.decay, x.ratio, x.index); }
    };
    std::visit(Player{t}, layer);
}

// Effect-number order.
// clang-format off
const std::vector<Recipe>& effects() {
    // Built once, on the first call, and kept for the life of the program, so references to it
    // stay valid. soundNames takes its order from these rows, so a new row in the middle moves
    // every later name by one place.
    static const std::vector<Recipe> table = {
    {"Sfx_clix", kSoft, {
        Tone{.start = 0, .dur = 0.07, .f0 = 1100, .f1 = 420, .glide = 0.03, .amp = 1, .attack = 0.0015, .decay = 0.018, .release = 0.01},
        Noise{.start = 0, .dur = 0.02, .amp = 0.3, .kind = Biq::Low, .fc0 = 3000, .fc1 = 1500, .attack = 0.001, .decay = 0.005, .release = 0.005, .seed = 11}}},
    {"Sfx_clickLink", kSoft, {
        Tone{.start = 0, .dur = 0.05, .f0 = 1320, .f1 = 1320, .amp = 1, .attack = 0.002, .decay = 0.015, .release = 0.01},
        Tone{.start = 0.055, .dur = 0.06, .f0 = 1760, .f1 = 1760, .amp = 0.9, .attack = 0.002, .decay = 0.018, .release = 0.012}}},
    {"Sfx_win", kFull, {
        Mallet{0.0, midiHz(72), 0.8, 0.12}, Mallet{0.1, midiHz(76), 0.8, 0.12}, Mallet{0.2, midiHz(79), 0.8, 0.12},
        Mallet{0.3, midiHz(84), 1.0, 0.22},
        Bell{0.42, midiHz(88), 0.35, 0.14, 2.0, 1.5},
        Bell{0.5, midiHz(91), 0.25, 0.12, 2.0, 1.2}}},
    {"Sfx_faild", kSoft, {
        Voice{.start = 0, .dur = 0.32, .amp = 1, .pitch = {{0, 392}, {1, 370}}, .f1 = {{0, 700}, {1, 520}}, .f2 = {{0, 1100}, {1, 850}},
              .bw1 = 350, .bw2 = 450, .g2 = 0.4, .vibRate = 5, .vibDepth = 0.01, .attack = 0.04, .release = 0.08, .maxHarm = 10},
        Voice{.start = 0.3, .dur = 0.62, .amp = 1, .pitch = {{0, 349}, {0.3, 330}, {1, 262}}, .f1 = {{0, 700}, {1, 520}}, .f2 = {{0, 1100}, {1, 850}},
              .bw1 = 350, .bw2 = 450, .g2 = 0.4, .vibRate = 5, .vibDepth = 0.015, .attack = 0.05, .release = 0.2, .maxHarm = 10}}},
    {"Sfx_drag", kSoft, {
        Noise{.start = 0, .dur = 0.18, .amp = 1, .kind = Biq::Band, .fc0 = 700, .fc1 = 2600, .q = 1.2, .attack = 0.06, .release = 0.09, .seed = 21}}},
    {"Sfx_drop", kMedium, {
        Noise{.start = 0, .dur = 0.09, .amp = 0.5, .kind = Biq::Band, .fc0 = 2200, .fc1 = 800, .q = 1.2, .attack = 0.03, .release = 0.05, .seed = 22},
        Tone{.start = 0.07, .dur = 0.11, .f0 = 420, .f1 = 200, .glide = 0.04, .amp = 1, .attack = 0.0015, .decay = 0.03, .release = 0.03}}},
    {"Sfx_faild2", kFull, {
        Tone{.start = 0, .dur = 0.28, .f0 = 300, .f1 = 200, .glide = 0.08, .amp = 1, .attack = 0.002, .decay = 0.07, .release = 0.05},
        Tone{.start = 0, .dur = 0.1, .f0 = 810, .f1 = 540, .glide = 0.08, .amp = 0.3, .attack = 0.002, .decay = 0.02, .release = 0.03}}},
    // Kittens: high mews, pitch 550-1100 Hz, formants moving from "mi" through "a" to "ow".
    {"Sfx_miau", kDense, {
        Voice{.start = 0, .dur = 0.55, .amp = 1, .pitch = {{0, 650}, {0.35, 980}, {1, 560}}, .f1 = {{0, 500}, {0.4, 1000}, {1, 700}},
              .f2 = {{0, 2300}, {0.5, 1600}, {1, 1200}}, .bw1 = 450, .bw2 = 600, .g2 = 0.35, .vibRate = 6, .vibDepth = 0.015,
              .attack = 0.03, .release = 0.12, .maxHarm = 10}}},
    {"Sfx_wtrDrink", kMedium, {
        Tone{.start = 0.0, .dur = 0.06, .f0 = 350 * 1.0, .f1 = 1000 * 1.0, .glide = 0.035, .amp = 1, .attack = 0.003, .decay = 0.02, .release = 0.015},
        Noise{.start = 0.0, .dur = 0.025, .amp = 0.25, .kind = Biq::Low, .fc0 = 1500, .fc1 = 1200, .attack = 0.002, .release = 0.015, .seed = 40},
        Tone{.start = 0.14, .dur = 0.06, .f0 = 350 * 1.12, .f1 = 1000 * 1.12, .glide = 0.035, .amp = 1, .attack = 0.003, .decay = 0.02, .release = 0.015},
        Noise{.start = 0.14, .dur = 0.025, .amp = 0.25, .kind = Biq::Low, .fc0 = 1500, .fc1 = 1200, .attack = 0.002, .release = 0.015, .seed = 41},
        Tone{.start = 0.29, .dur = 0.06, .f0 = 350 * 0.95, .f1 = 1000 * 0.95, .glide = 0.035, .amp = 1, .attack = 0.003, .decay = 0.02, .release = 0.015},
        Noise{.start = 0.29, .dur = 0.025, .amp = 0.25, .kind = Biq::Low, .fc0 = 1500, .fc1 = 1200, .attack = 0.002, .release = 0.015, .seed = 42},
        Tone{.start = 0.42, .dur = 0.06, .f0 = 350 * 1.06, .f1 = 1000 * 1.06, .glide = 0.035, .amp = 1, .attack = 0.003, .decay = 0.02, .release = 0.015},
        Noise{.start = 0.42, .dur = 0.025, .amp = 0.25, .kind = Biq::Low, .fc0 = 1500, .fc1 = 1200, .attack = 0.002, .release = 0.015, .seed = 43}}},
    {"Sfx_kormEat", kMedium, {
        Grains{0.0, 0.06, 30, 1500, 4500, 0.2, 0.6, 0.002, 0.004, 50},
        Noise{.start = 0.0, .dur = 0.07, .amp = 0.5, .kind = Biq::Band, .fc0 = 2500, .fc1 = 1800, .q = 0.8, .attack = 0.004, .release = 0.04, .crackle = 0.7, .seed = 60},
        Grains{0.16, 0.06, 30, 1500, 4500, 0.2, 0.6, 0.002, 0.004, 51},
        Noise{.start = 0.16, .dur = 0.07, .amp = 0.5, .kind = Biq::Band, .fc0 = 2500, .fc1 = 1800, .q = 0.8, .attack = 0.004, .release = 0.04, .crackle = 0.7, .seed = 61},
        Grains{0.34, 0.06, 30, 1500, 4500, 0.2, 0.6, 0.002, 0.004, 52},
        Noise{.start = 0.34, .dur = 0.07, .amp = 0.5, .kind = Biq::Band, .fc0 = 2500, .fc1 = 1800, .q = 0.8, .attack = 0.004, .release = 0.04, .crackle = 0.7, .seed = 62},
        Grains{0.5, 0.06, 30, 1500, 4500, 0.2, 0.6, 0.002, 0.004, 53},
        Noise{.start = 0.5, .dur = 0.07, .amp = 0.5, .kind = Biq::Band, .fc0 = 2500, .fc1 = 1800, .q = 0.8, .attack = 0.004, .release = 0.04, .crackle = 0.7, .seed = 63}}},
    {"Sfx_suhInCha", kMedium, {
        Grains{0.0, 0.9, 200, 900, 3200, 0.3, 1.0, 0.002, 0.005, 70, swell},
        Noise{.start = 0, .dur = 0.92, .amp = 0.15, .kind = Biq::High, .fc0 = 3000, .fc1 = 3000, .attack = 0.1, .release = 0.25, .crackle = 0.6, .seed = 71}}},
    {"Sfx_suhDrag", kMedium, {
        Grains{0.0, 0.1, 25, 1500, 4000, 0.3, 1.0, 0.002, 0.004, 80},
        Grains{0.15, 0.1, 25, 1500, 4000, 0.3, 1.0, 0.002, 0.004, 81},
        Noise{.start = 0, .dur = 0.28, .amp = 0.3, .kind = Biq::Low, .fc0 = 800, .fc1 = 600, .attack = 0.03, .release = 0.08, .seed = 82}}},
    {"Sfx_wtrTake", kMedium, {
        Bubble{0.0, 500, 1.0, 0.08}, Bubble{0.08, 650, 0.9, 0.08}, Bubble{0.17, 820, 0.8, 0.09},
        Noise{.start = 0, .dur = 0.3, .amp = 0.12, .kind = Biq::Low, .fc0 = 1000, .fc1 = 700, .attack = 0.03, .release = 0.1, .seed = 90}}},
    {"Sfx_wtrDrop", kMedium, {
        Bubble{0.0, 900, 1.0, 0.07}, Bubble{0.07, 700, 0.9, 0.07}, Bubble{0.14, 560, 1.0 - 0.1 * 2, 0.07},
        Bubble{0.21, 440, 1.0 - 0.1 * 3, 0.07},
        Tone{.start = 0.25, .dur = 0.12, .f0 = 300, .f1 = 120, .glide = 0.06, .amp = 0.9, .attack = 0.002, .decay = 0.035, .release = 0.04}}},
    {"Sfx_wtrPour", kMedium, {
        Noise{.start = 0, .dur = 1.2, .amp = 1, .kind = Biq::Low, .fc0 = 1800, .fc1 = 1400, .q = 0.9, .attack = 0.08, .release = 0.25, .seed = 100, .shape = pourWobble},
        Bubbles{40, 101, 0.05, 1.05, 400, 1400, 0.3, 0.8, 0.04, 0.08}}},
    {"Sfx_miau2", kDense, {
        Voice{.start = 0, .dur = 0.35, .amp = 1, .pitch = {{0, 820}, {0.6, 1080}, {1, 950}}, .f1 = {{0, 600}, {1, 1100}}, .f2 = {{0, 2500}, {1, 1900}},
              .bw1 = 450, .bw2 = 600, .g2 = 0.3, .attack = 0.025, .release = 0.1, .maxHarm = 8}}},
    // Two syllables, the second one higher: "mew-mew?".
    {"Sfx_miau3", kDense, {
        Voice{.start = 0, .dur = 0.75, .amp = 1, .pitch = {{0, 620}, {0.2, 820}, {0.42, 700}, {0.5, 760}, {0.75, 1000}, {1, 720}},
              .f1 = {{0, 450}, {0.25, 950}, {0.45, 600}, {0.7, 1000}, {1, 650}}, .f2 = {{0, 2400}, {0.3, 1500}, {0.5, 2200}, {1, 1100}},
              .bw1 = 450, .bw2 = 600, .g2 = 0.35, .vibRate = 7, .vibDepth = 0.025, .attack = 0.03, .release = 0.15, .maxHarm = 10, .shape = mewBreak}}},
    {"Sfx_bumpTake", kSoft, {
        Noise{.start = 0, .dur = 0.25, .amp = 1, .kind = Biq::Band, .fc0 = 2800, .fc1 = 3600, .q = 0.7, .attack = 0.02, .release = 0.08, .crackle = 0.8, .seed = 110}}},
    {"Sfx_bumpDrop", kMedium, {
        Noise{.start = 0, .dur = 0.1, .amp = 0.8, .kind = Biq::Band, .fc0 = 1800, .fc1 = 900, .q = 0.8, .attack = 0.01, .release = 0.05, .crackle = 0.5, .seed = 120},
        Tone{.start = 0.04, .dur = 0.15, .f0 = 260, .f1 = 130, .glide = 0.05, .amp = 0.6, .attack = 0.003, .decay = 0.04, .release = 0.05}}},
    {"Sfx_bumpLay", kMedium, {
        Noise{.start = 0, .dur = 0.3, .amp = 0.6, .kind = Biq::Band, .fc0 = 2200, .fc1 = 3000, .q = 0.7, .attack = 0.03, .release = 0.08, .crackle = 0.9, .seed = 130},
        Tone{.start = 0.28, .dur = 0.2, .f0 = 150, .f1 = 80, .glide = 0.06, .amp = 1, .attack = 0.003, .decay = 0.06, .release = 0.05}}},
    {"Sfx_suck", kMedium, {
        Noise{.start = 0.0, .dur = 0.12, .amp = 0.8, .kind = Biq::Band, .fc0 = 700, .fc1 = 1400, .q = 2.0, .attack = 0.03, .release = 0.06, .seed = 140},
        Tone{.start = 0.0, .dur = 0.1, .f0 = 250, .f1 = 400, .amp = 0.4, .attack = 0.02, .decay = 0.05, .release = 0.04},
        Noise{.start = 0.22, .dur = 0.12, .amp = 0.8, .kind = Biq::Band, .fc0 = 700, .fc1 = 1400, .q = 2.0, .attack = 0.03, .release = 0.06, .seed = 141},
        Tone{.start = 0.22, .dur = 0.1, .f0 = 250, .f1 = 400, .amp = 0.4, .attack = 0.02, .decay = 0.05, .release = 0.04},
        Noise{.start = 0.44, .dur = 0.12, .amp = 0.8, .kind = Biq::Band, .fc0 = 700, .fc1 = 1400, .q = 2.0, .attack = 0.03, .release = 0.06, .seed = 142},
        Tone{.start = 0.44, .dur = 0.1, .f0 = 250, .f1 = 400, .amp = 0.4, .attack = 0.02, .decay = 0.05, .release = 0.04}}},
    {"Sfx_kitnLay", kFull, {
        Tone{.start = 0, .dur = 0.3, .f0 = 120, .f1 = 65, .glide = 0.1, .amp = 1, .attack = 0.004, .decay = 0.07, .release = 0.06, .h2 = 0.2},
        Noise{.start = 0, .dur = 0.08, .amp = 0.5, .kind = Biq::Low, .fc0 = 500, .fc1 = 400, .attack = 0.003, .release = 0.04, .seed = 150}}},
    // Puppies: lower (230-650 Hz), short and percussive with a breathy onset.
    {"Sfx_p1", kMedium, {
        Voice{.start = 0, .dur = 0.16, .amp = 1, .pitch = {{0, 480}, {0.3, 640}, {1, 420}}, .f1 = {{0, 700}, {1, 600}}, .f2 = {{0, 1300}, {1, 1100}},
              .bw1 = 300, .bw2 = 400, .g2 = 0.5, .attack = 0.004, .decay = 0.08, .release = 0.03, .breath = 0.12, .maxHarm = 14, .seed = 31}}},
    {"Sfx_p2", kFull, {
        Voice{.start = 0, .dur = 0.26, .amp = 1, .pitch = {{0, 260}, {0.25, 340}, {1, 230}}, .f1 = {{0, 500}, {1, 450}}, .f2 = {{0, 900}, {1, 800}},
              .bw1 = 250, .bw2 = 350, .g2 = 0.5, .attack = 0.006, .decay = 0.1, .release = 0.05, .breath = 0.2, .maxHarm = 16, .seed = 32}}},
    {"Sfx_p3", kMedium, {
        Voice{.start = 0, .dur = 0.12, .amp = 1, .pitch = {{0, 420}, {0.3, 560}, {1, 380}}, .f1 = {{0, 650}, {1, 600}}, .f2 = {{0, 1200}, {1, 1050}},
              .bw1 = 300, .bw2 = 400, .g2 = 0.5, .attack = 0.004, .decay = 0.06, .release = 0.025, .breath = 0.12, .maxHarm = 14, .seed = 33},
        Voice{.start = 0.17, .dur = 0.14, .amp = 1, .pitch = {{0, 450}, {0.3, 600}, {1, 400}}, .f1 = {{0, 650}, {1, 600}}, .f2 = {{0, 1200}, {1, 1050}},
              .bw1 = 300, .bw2 = 400, .g2 = 0.5, .attack = 0.004, .decay = 0.06, .release = 0.03, .breath = 0.12, .maxHarm = 14, .seed = 34}}},
    // Fox cubs: thin, high chirps and squeaks (1200-2200 Hz), few harmonics, quick trills.
    {"Sfx_f1", kDense, {
        Voice{.start = 0, .dur = 0.22, .amp = 1, .pitch = {{0, 1300}, {0.4, 1900}, {1, 1500}}, .f1 = {{0, 1800}, {1, 1700}}, .f2 = {{0, 3800}, {1, 3600}},
              .bw1 = 900, .bw2 = 900, .g2 = 0.2, .vibRate = 28, .vibDepth = 0.04, .attack = 0.008, .decay = 0.15, .release = 0.05, .maxHarm = 5}}},
    {"Sfx_f2", kSoft, {
        Voice{.start = 0, .dur = 0.3, .amp = 1, .pitch = {{0, 2000}, {0.15, 2200}, {1, 1200}}, .f1 = {{0, 1900}, {1, 1500}}, .f2 = {{0, 4000}, {1, 3500}},
              .bw1 = 800, .bw2 = 900, .g2 = 0.2, .attack = 0.005, .decay = 0.12, .release = 0.06, .maxHarm = 4}}},
    {"Sfx_f3", kDense, {
        Voice{.start = 0.0, .dur = 0.07, .amp = 1, .pitch = {{0, 1400}, {0.7, 1400 * 1.3}, {1, 1400 * 1.2}}, .f1 = {{0, 1800}, {1, 2100}},
              .f2 = {{0, 3800}, {1, 3800}}, .bw1 = 900, .bw2 = 900, .g2 = 0.2, .attack = 0.006, .release = 0.03, .maxHarm = 4},
        Voice{.start = 0.1, .dur = 0.07, .amp = 1, .pitch = {{0, 1550}, {0.7, 1550 * 1.3}, {1, 1550 * 1.2}}, .f1 = {{0, 1800}, {1, 2100}},
              .f2 = {{0, 3800}, {1, 3800}}, .bw1 = 900, .bw2 = 900, .g2 = 0.2, .attack = 0.006, .release = 0.03, .maxHarm = 4},
        Voice{.start = 0.2, .dur = 0.07, .amp = 1, .pitch = {{0, 1700}, {0.7, 1700 * 1.3}, {1, 1700 * 1.2}}, .f1 = {{0, 1800}, {1, 2100}},
              .f2 = {{0, 3800}, {1, 3800}}, .bw1 = 900, .bw2 = 900, .g2 = 0.2, .attack = 0.006, .release = 0.03, .maxHarm = 4}}},
    // Tiny high bubbles popping all over, over a faint hiss.
    {"Sfx_foam2", kSoft, {
        Bubbles{140, 160, 0.0, 0.76, 2000, 4500, 0.2, 0.6, 0.012, 0.03},
        Noise{.start = 0, .dur = 0.8, .amp = 0.08, .kind = Biq::High, .fc0 = 5000, .fc1 = 5000, .attack = 0.05, .release = 0.2, .crackle = 1.0, .seed = 161}}},
    {"Sfx_polish1", kDense, {
        Voice{.start = 0, .dur = 0.5, .amp = 1, .pitch = {{0, 850}, {0.25, 1050}, {0.5, 880}, {0.75, 1080}, {1, 900}}, .f1 = {{0, 1800}, {1, 1800}},
              .f2 = {{0, 3500}, {1, 3500}}, .bw1 = 1200, .bw2 = 800, .g2 = 0.2, .attack = 0.03, .release = 0.08, .maxHarm = 6},
        Noise{.start = 0, .dur = 0.5, .amp = 0.15, .kind = Biq::Band, .fc0 = 2500, .fc1 = 2500, .q = 1.0, .attack = 0.03, .release = 0.08, .crackle = 0.5, .seed = 170}}},
    {"Sfx_polish2", kDense, {
        Voice{.start = 0, .dur = 0.16, .amp = 1, .pitch = {{0, 1150}, {1, 1600}}, .f1 = {{0, 2500}, {1, 2500}}, .f2 = {{0, 4500}, {1, 4500}},
              .bw1 = 1500, .bw2 = 800, .g2 = 0.2, .attack = 0.02, .release = 0.05, .maxHarm = 4},
        Voice{.start = 0.2, .dur = 0.16, .amp = 1, .pitch = {{0, 1250}, {1, 1750}}, .f1 = {{0, 2500}, {1, 2500}}, .f2 = {{0, 4500}, {1, 4500}},
              .bw1 = 1500, .bw2 = 800, .g2 = 0.2, .attack = 0.02, .release = 0.05, .maxHarm = 4}}},
    {"Sfx_water", kMedium, {
        Noise{.start = 0, .dur = 0.6, .amp = 1, .kind = Biq::Low, .fc0 = 7000, .fc1 = 900, .q = 0.8, .attack = 0.006, .decay = 0.18, .release = 0.15, .seed = 180},
        Bubbles{8, 181, 0.1, 0.6, 800, 2000, 0.15, 0.35, 0.05, 0.05}}},
    {"Sfx_towel", kSoft, {
        Noise{.start = 0, .dur = 0.55, .amp = 1, .kind = Biq::Low, .fc0 = 1400, .fc1 = 1100, .q = 0.7, .attack = 0.05, .release = 0.1, .crackle = 0.3, .seed = 190, .shape = towelRub}}},
    {"Sfx_winMicro7", kMedium, {
        Bell{0.0, midiHz(91), 1.0, 0.16, 1.4, 2.0},
        Bell{0.07, midiHz(96), 0.6, 0.14, 1.4, 1.6},
        Grains{0.05, 0.3, 12, 6000, 9000, 0.05, 0.12, 0.004, 0.01, 200}}},
    {"Sfx_take", kSoft, {
        Tone{.start = 0, .dur = 0.06, .f0 = 1700, .f1 = 2100, .glide = 0.02, .amp = 1, .attack = 0.003, .decay = 0.02, .release = 0.015}}},
    {"Sfx_file", kSoft, {
        Noise{.start = 0, .dur = 0.2, .amp = 1, .kind = Biq::Band, .fc0 = 2800, .fc1 = 3600, .q = 1.5, .attack = 0.03, .release = 0.05, .crackle = 0.3, .seed = 210, .shape = fileStrokes},
        Noise{.start = 0.26, .dur = 0.2, .amp = 1, .kind = Biq::Band, .fc0 = 3600, .fc1 = 2800, .q = 1.5, .attack = 0.03, .release = 0.05, .crackle = 0.3, .seed = 211, .shape = fileStrokes}}},
    {"Sfx_SpqPress", kMedium, {
        Noise{.start = 0, .dur = 0.28, .amp = 1, .kind = Biq::Band, .fc0 = 1400, .fc1 = 350, .q = 3.0, .attack = 0.02, .release = 0.08, .crackle = 0.4, .seed = 220},
        Grains{0.02, 0.2, 10, 300, 900, 0.15, 0.35, 0.006, 0.01, 221}}},
    {"Sfx_SpqUnpress", kFull, {
        Noise{.start = 0, .dur = 0.25, .amp = 1, .kind = Biq::Band, .fc0 = 350, .fc1 = 1300, .q = 3.0, .attack = 0.04, .release = 0.06, .crackle = 0.4, .seed = 230},
        Tone{.start = 0.18, .dur = 0.08, .f0 = 400, .f1 = 900, .glide = 0.05, .amp = 0.5, .attack = 0.004, .decay = 0.025, .release = 0.03}}},
    };
    return table;
}
// clang-format on

// ---- music: a score rather than layers, on a track that loops ----

// Eight bars of 4/4 at 100 bpm in C major (I vi IV V / I vi IV-V I); the last melody note
// steps up into the first one and every tail wraps into the start, so the loop has no seam.
PcmSound bgMusic() {
    // One eighth at 100 beats a minute, 60 / 100 / 2 = 0.3 s, is exactly this many samples. A
    // whole number keeps every beat on the sample grid and the loop length exact.
    constexpr size_t kEighth = 13230;  // 0.3 s
    constexpr int kBars = 8;
    // 13230 * 64 = 846720 samples, or 19.2 s.
    const size_t length = kEighth * 8 * kBars;
    Track t(length);
    const double eighth = static_cast<double>(kEighth) / kRate;

    struct Note {
        // len shapes only the decay and does not cut the note off. The notes may ring over one
        // another, and the next note's place comes from its own at.
        int at, len, midi;
    };  // in eighths
    const Note melody[] = {
        {0, 2, 76},  {2, 2, 79},  {4, 2, 84},  {6, 2, 79},                // C
        {8, 2, 81},  {10, 1, 79}, {11, 1, 76}, {12, 2, 72}, {14, 2, 76},  // Am
        {16, 2, 77}, {18, 2, 81}, {20, 2, 84}, {22, 1, 81}, {23, 1, 77},  // F
        {24, 3, 79}, {27, 1, 74}, {28, 2, 71}, {30, 2, 74},               // G
        {32, 1, 76}, {33, 1, 77}, {34, 2, 79}, {36, 2, 76}, {38, 2, 84},  // C
        {40, 1, 84}, {41, 1, 83}, {42, 2, 81}, {44, 2, 76}, {46, 2, 81},  // Am
        {48, 2, 77}, {50, 2, 81}, {52, 2, 79}, {54, 2, 83},               // F G
        {56, 4, 84}, {60, 2, 79}, {62, 1, 76}, {63, 1, 74},               // C
    };
    // The last note starts at 18.9 s with a decay of 0.26 s, so it rings for 1.3 s and its final
    // second wraps to the start of the track.
    for (const Note& n : melody) t.mallet(n.at * eighth, midiHz(n.midi), 0.5, 0.18 + 0.08 * n.len, 1.0);

    // One chord per half bar: root for the bass, triad for the off-beat accompaniment.
    struct Chord {
        int root;
        int tones[3];
    };
    // The triads are inverted so that their notes all lie between 55 and 67, which keeps the
    // accompaniment from leaping when the chord changes.
    const Chord C{48, {60, 64, 67}}, Am{45, {57, 60, 64}}, F{41, {57, 60, 65}}, G{43, {55, 59, 62}};
    // Two entries per bar, so the count must stay at 2 * kBars. Bar seven is the one that changes
    // chord in the middle.
    const Chord halves[] = {C, C, Am, Am, F, F, G, G, C, C, Am, Am, F, G, C, C};
    // Used only to give each shaker stroke a seed of its own.
    Rng rng(300);
    for (int h = 0; h < 2 * kBars; ++h) {
        const Chord& ch = halves[h];
        // Start of the half bar in seconds; h = 3 gives 12 eighths, 3.6 s.
        const double at = h * 4 * eighth;
        // The test for the first half bar must come first, as there is no entry before it.
        // Comparing roots is enough because the four chords have different ones.
        const bool newChord = h == 0 || halves[h - 1].root != ch.root;
        // A repeated chord gets its fifth, seven semitones up, so the bass keeps moving: C plays
        // 48 and then 55.
        const int bass = newChord ? ch.root : ch.root + 7;
        t.tone({.start = at,
                .dur = 2 * eighth,
                .f0 = midiHz(bass),
                .f1 = midiHz(bass),
                .amp = 0.45,
                .attack = 0.008,
                .decay = 0.35,
                .release = 0.06,
                .h2 = 0.35,
                .h3 = 0.1});
        // Plays on the second and fourth eighth of the half bar, between the bass notes. The index
        // walks on with h, so the first half bars use tones 0 and 1, then 1 and 2, then 2 and 0.
        for (int k = 0; k < 2; ++k) t.mallet(at + (2 * k + 1) * eighth, midiHz(ch.tones[(h + k) % 3]), 0.16, 0.16, 0.5);

        // Soft kick on each half bar, a gentle shaker on every eighth (off-beats a bit louder).
        t.tone({.start = at,
                .dur = 0.12,
                .f0 = 110,
                .f1 = 50,
                .glide = 0.08,
                .amp = 0.3,
                .attack = 0.002,
                .decay = 0.05,
                .release = 0.04});
        // Every stroke draws a new seed, so the noise bursts differ and do not sound like one
        // repeated sample.
        for (int e = 0; e < 4; ++e)
            t.noise({.start = at + e * eighth,
                     .dur = 0.05,
                     .amp = e % 2 ? 0.07 : 0.04,
                     .kind = Biq::High,
                     .fc0 = 6500,
                     .fc1 = 6500,
                     .q = 0.7,
                     .attack = 0.004,
                     .decay = 0.012,
                     .release = 0.02,
                     .seed = rng.next()});
    }
    // finishEffect is left out on purpose of the loop: its padding would add 10 ms of gap and its
    // fades would dip the level at the join.
    return toPcm(t.data(), 0.45);
}

// Kept outside the effect table because the music has no recipe; synthesize and soundNames both
// treat it apart.
constexpr char kMusic[] = "Sfx_bgMusic";

// Writes the low byte first, as WAV requires, whatever the machine's own byte order. Bits above
// the sixteenth are dropped.
void putU16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

// The low half goes first, so 44100, which is 0xAC44, is written as 44 AC 00 00.
void putU32(std::vector<uint8_t>& out, uint32_t v) {
    putU16(out, v & 0xFFFF);
    putU16(out, v >> 16);
}

// Copies exactly four characters without a terminator, so shorter names need padding, as in "fmt "
// with its space.
void putTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

// Derived from the effect table on the first call, so a new recipe is listed without a change
// here. The music comes last.
const std::vector<std::string>& soundNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const Recipe& r : effects()) v.emplace_back(r.name);
        v.emplace_back(kMusic);
        return v;
    }();
    return names;
}

// The name must match exactly, including case; an unknown one gives nullopt. Nothing is cached, so
// each call renders the sound again, and callers that need it often should keep the result.
std::optional<PcmSound> synthesize(std::string_view name) {
    if (name == kMusic) return bgMusic();
    for (const Recipe& r : effects())
        if (name == r.name) {
            // A new, empty track for each call, so no earlier sound can leak into this one.
            Track t;
            for (const Layer& layer : r.layers) play(t, layer);
            return finishEffect(t, r.peak);
        }
    return std::nullopt;
}

// Writes a 44-byte header and then the samples in the order given. With more than one channel they
// must already be interleaved. Sizes are 32-bit, which limits the data to under 4 GiB.
std::vector<uint8_t> encodeWav(const PcmSound& sound) {
    const uint32_t channels = static_cast<uint32_t>(sound.channels);
    const uint32_t rate = static_cast<uint32_t>(sound.sampleRate);
    const uint32_t dataBytes = static_cast<uint32_t>(sound.samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // Counts everything after this field: the whole file less its first 8 bytes, so 44 - 8 = 36
    // plus the data.
    putU32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    // Length of the format block that follows, up to the bits per sample.
    putU32(out, 16);
    putU16(out, 1);  // integer PCM
    putU16(out, channels);
    putU32(out, rate);
    // Bytes per second, then bytes per frame across all channels, then bits per sample. Mono at
    // 44100 Hz gives 88200, 2 and 16, and the three must agree with each other.
    putU32(out, rate * channels * 2);
    putU16(out, channels * 2);
    putU16(out, 16);
    putTag(out, "data");
    // Two bytes a sample make this even, so the chunk needs no padding byte at its end.
    putU32(out, dataBytes);
    // The cast keeps the two's complement bits, so -1 is written as FF FF.
    for (int16_t s : sound.samples) putU16(out, static_cast<uint16_t>(s));
    return out;
}

}  // namespace art
