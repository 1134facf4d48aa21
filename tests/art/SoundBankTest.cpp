/*
 * Synthesises each named sound once, keeps the samples in a map shared by the fixture's tests, and
 * measures them there. Small analysers turn a sound into figures: a coarse spectrogram to compare
 * recipes, a crossing rate for pitch, a gated loudness and a spectral balance, the spectral ones
 * through one in-place FFT. The tests hold those figures to limits, compare sounds with each other
 * and pin the exact samples by hash. Two tests outside the fixture check unknown names and the WAV
 * header without using the map. Several tests rely on the music being the last name in the list.
 */
#include "art/sound/SoundBank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr double kFullScale = 32767.0;
// The music is held to limits of its own for length, edges and loudness, so the tests pick it out
// by this name.
constexpr char kMusic[] = "Sfx_bgMusic";

// Every sound synthesised once for the whole suite.
class SoundBankTest : public ::testing::Test {
protected:
    // Runs once before the fixture's first test. The tests only read the map, so their order does
    // not matter.
    static void SetUpTestSuite() {
        sounds_ = new std::map<std::string, art::PcmSound>;
        for (const std::string& name : art::soundNames()) {
            auto pcm = art::synthesize(name);
            ASSERT_TRUE(pcm.has_value()) << name;
            (*sounds_)[name] = std::move(*pcm);
        }
    }
    static void TearDownTestSuite() {
        // Clearing the pointer after the delete leaves nothing dangling if the suite is set up
        // again in the same process, as when tests are repeated.
        delete sounds_;
        sounds_ = nullptr;
    }
    // at() throws for a name that was not synthesised, where operator[] would quietly add an empty
    // sound.
    static const art::PcmSound& sound(const std::string& name) { return sounds_->at(name); }

    static std::map<std::string, art::PcmSound>* sounds_;
};

std::map<std::string, art::PcmSound>* SoundBankTest::sounds_ = nullptr;

// samples counts the values of all channels together, hence the division by channels: 44100 mono
// values at 44100 Hz last one second.
double seconds(const art::PcmSound& s) { return static_cast<double>(s.samples.size()) / s.channels / s.sampleRate; }

int peakOf(const art::PcmSound& s) {
    int peak = 0;
    // Widened to int first, because the magnitude of -32768 is 32768, which int16_t cannot hold.
    for (int16_t v : s.samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
    return peak;
}

// Radix-2 transform in place. The length must be a power of two; the callers use 1024 and 4096.
void fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    // Puts the input in bit-reversed order, which the passes below need to work in place. With n =
    // 8, index 1 (001) changes places with 4 (100) and 3 with 6; i < j swaps each pair once, not
    // back again.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // Each pass joins neighbouring transforms of len / 2 into transforms of len, until one spans
    // the whole array.
    for (size_t len = 2; len <= n; len <<= 1) {
        const double ang = -2.0 * M_PI / static_cast<double>(len);
        const std::complex<double> wl(std::cos(ang), std::sin(ang));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w(1.0);
            for (size_t k = 0; k < len / 2; ++k) {
                // Both inputs are read before either is overwritten, since the two results go back
                // into the same places.
                const auto u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= wl;
            }
        }
    }
}

// Coarse spectrogram: octave-band levels (dB, relative to the loudest cell, floored 50 dB below
// it) in frames spread evenly over the sound, so sounds of different lengths line up. Each
// frame averages overlapping windows, which keeps noise-based sounds steady across seeds.
std::vector<double> fingerprint(const art::PcmSound& s) {
    constexpr int kFrames = 12;
    constexpr long kWindow = 1024;
    constexpr long kHop = 256;
    const double edges[] = {100, 200, 400, 800, 1600, 3200, 6400, 12800, 22050};
    constexpr int kBands = 8;
    std::vector<double> cells;
    const long n = static_cast<long>(s.samples.size());
    for (int f = 0; f < kFrames; ++f) {
        // Multiplying before dividing makes neighbouring frames meet without gap or overlap: 44100
        // samples give 0 to 3675, then 3675 to 7350.
        const long from = n * f / kFrames, to = n * (f + 1) / kFrames;
        double band[kBands] = {};
        // A frame of 3675 samples keeps the hop of 256, since a sixteenth of it is only 229; a
        // frame of 58800 moves by 3675 and so takes 16 windows.
        const long hop = std::max(kHop, (to - from) / 16);  // a long sound needs no more
        // Steps back from the frame's middle by whole hops, so one window always sits on the
        // middle. A frame from 0 to 3675 has its middle at 1837 and starts at 1837 - 7 * 256 = 45.
        for (long centre = (from + to) / 2 - ((to - from) / 2 / hop) * hop; centre < to; centre += hop) {
            std::vector<std::complex<double>> buf(kWindow);
            for (long i = 0; i < kWindow; ++i) {
                const long at = centre - kWindow / 2 + i;
                const double hann = 0.5 - 0.5 * std::cos(2.0 * M_PI * i / (kWindow - 1));
                // Places before the start or past the end of the sound stay zero, so windows may
                // hang over its edges.
                if (at >= 0 && at < n) buf[i] = hann * s.samples[at];
            }
            fft(buf);
            // Frequencies rise with the bin, so b only ever moves up. At 44100 Hz a bin is about
            // 43 Hz wide: bin 3 is the first above 100 Hz, and the last, 511, lies near 22007 Hz,
            // below the final edge. A higher sample rate would carry b past the eight bands.
            for (long bin = 1, b = 0; bin < kWindow / 2; ++bin) {
                const double hz = static_cast<double>(bin) * s.sampleRate / kWindow;
                if (hz < edges[0]) continue;
                while (hz >= edges[b + 1]) ++b;
                band[b] += std::norm(buf[bin]);
            }
        }
        // The small addend keeps the logarithm finite for a band with no energy.
        for (double e : band) cells.push_back(10.0 * std::log10(e + 1e-9));
    }
    const double top = *std::max_element(cells.begin(), cells.end());
    // Subtracting the loudest cell removes overall volume, so a copy at half amplitude keeps its
    // print. The floor stops differences between nearly silent cells from swamping the mean.
    for (double& c : cells) c = std::max(c - top, -50.0);
    return cells;
}

// Both lists must have the same length; fingerprint always gives 12 frames of 8 bands, 96 cells.
// The result is in dB.
double meanAbsDifference(const std::vector<double>& a, const std::vector<double>& b) {
    double sum = 0.0;
    for (size_t i = 0; i < a.size(); ++i) sum += std::fabs(a[i] - b[i]);
    return sum / static_cast<double>(a.size());
}

// Energy-weighted zero-crossing rate as a frequency: where most of a voice's energy sits.
double dominantHz(const art::PcmSound& s) {
    // A tail shorter than a frame is left out. The sound needs at least one whole frame that is
    // not silent, or the final division is by zero.
    constexpr size_t kFrame = 512;
    double weighted = 0.0, energy = 0.0;
    for (size_t start = 0; start + kFrame <= s.samples.size(); start += kFrame) {
        int crossings = 0;
        double e = 0.0;
        for (size_t i = start; i < start + kFrame; ++i) {
            e += static_cast<double>(s.samples[i]) * s.samples[i];
            // Pairs are compared only inside the frame, and zero counts as positive.
            if (i > start && (s.samples[i - 1] < 0) != (s.samples[i] < 0)) ++crossings;
        }
        weighted += e * crossings;
        energy += e;
    }
    // A wave crosses zero twice in each cycle, hence the half. 20 crossings in a frame of 512 at
    // 44100 Hz come to about 861 Hz.
    return weighted / energy / kFrame * s.sampleRate / 2.0;
}

// The top byte is made unsigned before the shift, so a value of 0x80 or more does not run into the
// sign bit of an int.
uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t le16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }
std::string tag(const std::vector<uint8_t>& b, size_t at) { return std::string(b.begin() + at, b.begin() + at + 4); }

TEST_F(SoundBankTest, NamesFollowTheEffectNumbersThenTheMusic) {
    const std::vector<std::string> effects = {
        "Sfx_clix",    "Sfx_clickLink", "Sfx_win",       "Sfx_faild",    "Sfx_drag",     "Sfx_drop",      "Sfx_faild2",
        "Sfx_miau",    "Sfx_wtrDrink",  "Sfx_kormEat",   "Sfx_suhInCha", "Sfx_suhDrag",  "Sfx_wtrTake",   "Sfx_wtrDrop",
        "Sfx_wtrPour", "Sfx_miau2",     "Sfx_miau3",     "Sfx_bumpTake", "Sfx_bumpDrop", "Sfx_bumpLay",   "Sfx_suck",
        "Sfx_kitnLay", "Sfx_p1",        "Sfx_p2",        "Sfx_p3",       "Sfx_f1",       "Sfx_f2",        "Sfx_f3",
        "Sfx_foam2",   "Sfx_polish1",   "Sfx_polish2",   "Sfx_water",    "Sfx_towel",    "Sfx_winMicro7", "Sfx_take",
        "Sfx_file",    "Sfx_SpqPress",  "Sfx_SpqUnpress"};
    // The comparison covers order as well as content, so a name moved within the list fails just
    // as a missing one does.
    std::vector<std::string> expected = effects;
    expected.push_back(kMusic);
    EXPECT_EQ(art::soundNames(), expected);
}

TEST_F(SoundBankTest, EverySoundIsAudibleGentleAndWithinItsLength) {
    for (const std::string& name : art::soundNames()) {
        SCOPED_TRACE(name);
        const art::PcmSound& s = sound(name);
        EXPECT_EQ(s.sampleRate, 44100);
        EXPECT_EQ(s.channels, 1);
        const int peak = peakOf(s);
        // The floor, about 3277, catches a sound that came out nearly silent.
        EXPECT_GT(peak, 0.1 * kFullScale);
        EXPECT_LT(peak, 0.8 * kFullScale);
        const double len = seconds(s);
        if (name == kMusic) {
            EXPECT_GE(len, 16.0);
            EXPECT_LE(len, 24.0);
        } else {
            EXPECT_GE(len, 0.05);
            EXPECT_LE(len, 1.5);
            // Soft edges: an effect starts and ends in silence, so playing it never clicks.
            EXPECT_LT(std::abs(s.samples.front()), 0.01 * kFullScale);
            EXPECT_LT(std::abs(s.samples.back()), 0.01 * kFullScale);
        }
    }
}

TEST_F(SoundBankTest, NoTwoSoundsShareARecipe) {
    // A copied recipe gives a near-equal coarse spectrogram even with another noise seed
    // (under 2 dB apart on average); distinct sounds here are more than 4 dB apart.
    const std::vector<std::string>& names = art::soundNames();
    std::vector<std::vector<double>> prints;
    for (const std::string& name : names) prints.push_back(fingerprint(sound(name)));
    for (size_t i = 0; i < names.size(); ++i)
        for (size_t j = i + 1; j < names.size(); ++j) {
            EXPECT_NE(sound(names[i]).samples, sound(names[j]).samples) << names[i] << " " << names[j];
            // The limit of 3 dB lies between the two figures above, leaving room on either side
            // for small changes to a recipe.
            EXPECT_GT(meanAbsDifference(prints[i], prints[j]), 3.0) << names[i] << " vs " << names[j];
        }
}

TEST_F(SoundBankTest, FingerprintTellsACopiedRecipeFromADifferentOne) {
    // The measure above must not pass a copy that is merely shorter or quieter.
    const art::PcmSound& mew = sound("Sfx_miau");
    // Halving costs about 6 dB everywhere, which the print cancels; what remains is the rounding
    // of odd samples.
    art::PcmSound copy = mew;
    for (int16_t& v : copy.samples) v = static_cast<int16_t>(v / 2);
    EXPECT_LT(meanAbsDifference(fingerprint(mew), fingerprint(copy)), 1.0);
    EXPECT_GT(meanAbsDifference(fingerprint(mew), fingerprint(sound("Sfx_miau2"))), 3.0);
}

TEST_F(SoundBankTest, PuppiesSitBelowKittensAndKittensBelowFoxCubs) {
    // Gives the lowest and the highest pitch of a group.
    const auto band = [&](std::initializer_list<const char*> names) {
        std::vector<double> hz;
        for (const char* n : names) hz.push_back(dominantHz(sound(n)));
        return std::make_pair(*std::min_element(hz.begin(), hz.end()), *std::max_element(hz.begin(), hz.end()));
    };
    const auto puppies = band({"Sfx_p1", "Sfx_p2", "Sfx_p3"});
    const auto kittens = band({"Sfx_miau", "Sfx_miau2", "Sfx_miau3"});
    const auto foxes = band({"Sfx_f1", "Sfx_f2", "Sfx_f3"});
    // The highest puppy is set against the lowest kitten, so the groups may not overlap at all;
    // comparing averages would let single voices cross.
    EXPECT_LT(puppies.second, kittens.first);
    EXPECT_LT(kittens.second, foxes.first);
}

TEST_F(SoundBankTest, MusicLoopsWithoutASeam) {
    const std::vector<int16_t>& m = sound(kMusic).samples;
    std::vector<int> steps;
    for (size_t i = 1; i < m.size(); ++i) steps.push_back(std::abs(m[i] - m[i - 1]));
    // Only the middle value has to be in its sorted place, which is cheaper than sorting every
    // step of a sound this long.
    std::nth_element(steps.begin(), steps.begin() + steps.size() / 2, steps.end());
    // Going from the last sample back to the first is no bigger a step than a typical one.
    EXPECT_LE(std::abs(m.back() - m.front()), steps[steps.size() / 2]);
    EXPECT_LT(std::abs(m.front()), 0.1 * kFullScale);
    EXPECT_LT(std::abs(m.back()), 0.1 * kFullScale);
    // The mean of all samples shows a constant shift from zero; the limit is about 66 of 32767.
    double sum = 0.0;
    for (int16_t v : m) sum += v;
    EXPECT_LT(std::fabs(sum / static_cast<double>(m.size())), 0.002 * kFullScale);  // no offset
}

TEST_F(SoundBankTest, SynthesisIsRepeatable) {
    // A second synthesis is set against the stored one, so a recipe whose result depended on
    // earlier calls would show here.
    for (const char* name : {"Sfx_kormEat", "Sfx_wtrPour", "Sfx_foam2"})
        EXPECT_EQ(art::synthesize(name)->samples, sound(name).samples) << name;
}

// Loudness as a listener hears it: K-weighted (a high shelf and a low cut), 400 ms blocks on a
// 100 ms hop, gated at -70 LUFS and 10 LU under the ungated mean. A sound shorter than a block
// is one block.
double loudnessLufs(const art::PcmSound& s) {
    // One second-order filter with its memory. The two instances are local, so every sound starts
    // from silent filters and no sound affects the next.
    struct Biquad {
        double b0, b1, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        double run(double x) {
            const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            // The order matters: each older value takes over the newer one before that is
            // replaced, and y is worked out before both.
            x2 = x1, x1 = x, y2 = y1, y1 = y;
            return y;
        }
    } shelf{1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241, 0.73248077421585},
        lowCut{1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621};
    std::vector<double> k;
    // The filters remember earlier samples, so each sample must pass through once and in order.
    for (int16_t v : s.samples) k.push_back(lowCut.run(shelf.run(v / 32768.0)));
    // At 44100 Hz a block is 17640 samples and the hop 4410, so one second gives seven blocks.
    // Taking the smaller size lets a short sound still yield one block.
    const size_t block = std::min(k.size(), static_cast<size_t>(0.4 * s.sampleRate));
    const size_t hop = static_cast<size_t>(0.1 * s.sampleRate);
    std::vector<double> power;
    for (size_t at = 0; at + block <= k.size(); at += hop) {
        double e = 0.0;
        for (size_t i = at; i < at + block; ++i) e += k[i] * k[i];
        power.push_back(e / static_cast<double>(block));
    }
    // The addend gives silence a finite level of about -120.7, which the -70 gate then shuts out.
    const auto lufs = [](double e) { return -0.691 + 10.0 * std::log10(e + 1e-12); };
    // Averages power, not decibels, over the blocks above the gate. If none pass it gives zero,
    // which lufs turns into the silent level.
    const auto gatedMean = [&](double gate) {
        double sum = 0.0;
        int n = 0;
        for (double e : power)
            if (lufs(e) > gate) sum += e, ++n;
        return n ? sum / n : 0.0;
    };
    // The inner pass finds the level with only the fixed gate, the outer one repeats it with a
    // gate 10 lower. A first result of -20 sets the gate at -30; it never drops below -70, however
    // quiet the sound.
    return lufs(gatedMean(std::max(-70.0, lufs(gatedMean(-70.0)) - 10.0)));
}

struct Spectrum {
    double centroidHz = 0, above8k = 0;  // share of energy above 8 kHz
};

Spectrum spectrumOf(const art::PcmSound& s) {
    constexpr long kWindow = 4096;
    double weighted = 0.0, total = 0.0, high = 0.0;
    // At most the first 30 seconds are measured, which takes in the whole of the music at its
    // permitted length.
    const long n = std::min<long>(static_cast<long>(s.samples.size()), 30L * s.sampleRate);
    // Windows follow each other without overlap, and the last is filled up with zeros.
    for (long from = 0; from < n; from += kWindow) {
        std::vector<std::complex<double>> buf(kWindow);
        for (long i = 0; i < kWindow && from + i < n; ++i)
            buf[i] = (0.5 - 0.5 * std::cos(2.0 * M_PI * i / (kWindow - 1))) * s.samples[from + i];
        fft(buf);
        for (long bin = 1; bin < kWindow / 2; ++bin) {
            const double hz = static_cast<double>(bin) * s.sampleRate / kWindow, e = std::norm(buf[bin]);
            weighted += hz * e;
            total += e;
            if (hz > 8000) high += e;
        }
    }
    // Both figures are ratios to the total, so volume does not affect them, but a silent sound
    // would divide by zero.
    return {weighted / total, high / total};
}

// Gentle on a phone's speaker: peaks at least 6 dB under full scale, loudness within 4 LU of the
// set's median so no effect jumps out, and the energy where small speakers turn shrill (above
// 8 kHz) a small share. The table of figures goes to the test's output.
TEST_F(SoundBankTest, EveryEffectIsLevelWithTheRestAndSoftOnTop) {
    std::vector<double> loud;
    // Stops before the last name, the music, so that the median describes the effects alone.
    for (size_t i = 0; i + 1 < art::soundNames().size(); ++i) loud.push_back(loudnessLufs(sound(art::soundNames()[i])));
    std::vector<double> sorted = loud;
    std::sort(sorted.begin(), sorted.end());
    // With an even number of effects this is the upper of the two middle values: 38 effects give
    // index 19.
    const double median = sorted[sorted.size() / 2];
    std::printf("%-15s %7s %8s %8s %9s %6s\n", "sound", "peak", "rms", "LUFS", "centroid", ">8k");
    for (const std::string& name : art::soundNames()) {
        SCOPED_TRACE(name);
        const art::PcmSound& s = sound(name);
        double sum = 0.0;
        for (int16_t v : s.samples) sum += static_cast<double>(v) * v;
        const double peakDb = 20.0 * std::log10(peakOf(s) / 32768.0);
        // The sum is of squares, so the reference is squared too and the factor is 10, where the
        // peak takes 20.
        const double rmsDb = 10.0 * std::log10(sum / static_cast<double>(s.samples.size()) / (32768.0 * 32768.0));
        const double lufs = loudnessLufs(s);
        const Spectrum sp = spectrumOf(s);
        std::printf("%-15s %7.1f %8.1f %8.1f %8.0f %5.1f%%\n", name.c_str(), peakDb, rmsDb, lufs, sp.centroidHz,
                    100.0 * sp.above8k);
        // A peak of 16384, half of 32768, is -6.02 dB and just passes; this is stricter than the
        // 0.8 limit in the earlier test.
        EXPECT_LE(peakDb, -6.0);
        EXPECT_LT(sp.above8k, 0.25);
        EXPECT_LT(sp.centroidHz, 6000.0);
        if (name == kMusic)
            EXPECT_LE(lufs, median);  // a bed under the effects, before its own 0.7 channel volume
        else
            EXPECT_NEAR(lufs, median, 4.0);
    }
}

// FNV-1a over the format and every sample: a recipe rewritten in another form must give these
// same samples to the bit.
uint64_t hashOf(const art::PcmSound& s) {
    // The start value and the multiplier are part of the expected figures: changing either changes
    // every hash in the table.
    uint64_t h = 1469598103934665603ull;
    const auto mix = [&h](uint32_t byte) { h = (h ^ (byte & 0xFF)) * 1099511628211ull; };
    // Numbers go in byte by byte, lowest first, so the hash does not depend on the machine's byte
    // order. Including the format tells apart equal samples at another rate or channel count.
    for (int v : {s.sampleRate, s.channels})
        for (int shift = 0; shift < 32; shift += 8) mix(static_cast<uint32_t>(v) >> shift);
    // The cast fixes the two bytes of a negative sample: -2 is mixed in as 0xFE, then 0xFF.
    for (int16_t v : s.samples) mix(static_cast<uint16_t>(v)), mix(static_cast<uint16_t>(v) >> 8);
    return h;
}

TEST_F(SoundBankTest, EverySoundKeepsItsExactSamples) {
#if !defined(__GLIBC__)
    // Other maths libraries may round sines and powers differently in the last bits, enough to
    // move a sample by one and change the whole hash.
    GTEST_SKIP() << "the hashes are the results of the desktop's maths library";
#endif
    const std::map<std::string, uint64_t> expected = {
        {"Sfx_clix", 0x186249f4388d5711ull},     {"Sfx_clickLink", 0xbf560ad1b14412eeull},
        {"Sfx_win", 0xa675c293ebe91111ull},      {"Sfx_faild", 0x925bf29c2e09d004ull},
        {"Sfx_drag", 0xd337140263dcf62dull},     {"Sfx_drop", 0x7490f68bfd23629aull},
        {"Sfx_faild2", 0x6aa4a675643ab35full},   {"Sfx_miau", 0x5af04b67d28fe98bull},
        {"Sfx_wtrDrink", 0x776726b19783114bull}, {"Sfx_kormEat", 0xf941f085f85cb931ull},
        {"Sfx_suhInCha", 0xda1a9b9211703528ull}, {"Sfx_suhDrag", 0xfc3a530993cc3d9dull},
        {"Sfx_wtrTake", 0xac776fffc93868cfull},  {"Sfx_wtrDrop", 0xda1b8d8c4e62021aull},
        {"Sfx_wtrPour", 0x59ff6428037c03f7ull},  {"Sfx_miau2", 0x27cb600c47525518ull},
        {"Sfx_miau3", 0x7b3a28e344378722ull},    {"Sfx_bumpTake", 0x9ddb789409dcdff7ull},
        {"Sfx_bumpDrop", 0xa9c5d552871d2e39ull}, {"Sfx_bumpLay", 0x51cce24c70057352ull},
        {"Sfx_suck", 0xfc52737c5d85bd83ull},     {"Sfx_kitnLay", 0x15ff5ec0d4f2452full},
        {"Sfx_p1", 0xe036999b264112edull},       {"Sfx_p2", 0xbf946a04a8f9136dull},
        {"Sfx_p3", 0x4eaba74885bc352eull},       {"Sfx_f1", 0xe9c3f2f2bfcdc05eull},
        {"Sfx_f2", 0xa1809d30f74ebdc5ull},       {"Sfx_f3", 0x908dde816a5dd483ull},
        {"Sfx_foam2", 0x388bc588ef253cb1ull},    {"Sfx_polish1", 0xca200776553f9a10ull},
        {"Sfx_polish2", 0x6d937856177b9f3dull},  {"Sfx_water", 0xa3d1156cf20c7448ull},
        {"Sfx_towel", 0xc878f302979fd5d4ull},    {"Sfx_winMicro7", 0xc1060d0c759cc7d7ull},
        {"Sfx_take", 0x785584a71566b3eaull},     {"Sfx_file", 0x0d5bc6c364caa7f2ull},
        {"Sfx_SpqPress", 0x6428c01623f84e7full}, {"Sfx_SpqUnpress", 0x2a8692078760fb94ull},
        {"Sfx_bgMusic", 0x4a5d7dbeb8e036a2ull},
    };
    for (const std::string& name : art::soundNames()) {
        const auto it = expected.find(name);
        ASSERT_NE(it, expected.end()) << name;
        // The message prints the hash found in hexadecimal, the form used in the table.
        EXPECT_EQ(hashOf(sound(name)), it->second) << name << " hash 0x" << std::hex << hashOf(sound(name));
    }
    // The loop finds sounds that lack an entry; the equal sizes find entries whose sound is gone.
    EXPECT_EQ(expected.size(), art::soundNames().size());
}

TEST(SoundBank, UnknownNameGivesNothing) {
    // Names must match exactly: another case, a trailing space or a number too many is refused,
    // not resolved to a near name.
    for (const char* name : {"", "Sfx_", "sfx_clix", "Sfx_clix ", "Sfx_miau4", "Sfx_bgMusic2"})
        EXPECT_FALSE(art::synthesize(name).has_value()) << '"' << name << '"';
}

TEST(SoundBank, WavHeaderDescribesTheSamples) {
    art::PcmSound pcm;
    pcm.sampleRate = 22050;
    pcm.channels = 2;
    // Both extremes and -1 test the sign, and 0x1234 has two different bytes, so swapped byte
    // order would show.
    pcm.samples = {0, 1, -1, 32767, -32768, 0x1234};
    const std::vector<uint8_t> wav = art::encodeWav(pcm);
    // A header of 44 bytes and six samples of two bytes each.
    ASSERT_EQ(wav.size(), 44u + 12u);
    EXPECT_EQ(tag(wav, 0), "RIFF");
    // The RIFF size leaves out its own tag and size field: 56 - 8 = 48.
    EXPECT_EQ(le32(wav, 4), wav.size() - 8);
    EXPECT_EQ(tag(wav, 8), "WAVE");
    EXPECT_EQ(tag(wav, 12), "fmt ");
    EXPECT_EQ(le32(wav, 16), 16u);
    EXPECT_EQ(le16(wav, 20), 1u);      // integer PCM
    EXPECT_EQ(le16(wav, 22), 2u);      // channels
    EXPECT_EQ(le32(wav, 24), 22050u);  // sample rate
    // Bytes per second: rate times two channels times two bytes, 88200.
    EXPECT_EQ(le32(wav, 28), 22050u * 2 * 2);
    EXPECT_EQ(le16(wav, 32), 4u);   // block align
    EXPECT_EQ(le16(wav, 34), 16u);  // bits per sample
    EXPECT_EQ(tag(wav, 36), "data");
    EXPECT_EQ(le32(wav, 40), 12u);
    // The samples as unsigned 16-bit patterns in two's complement: -1 is 0xFFFF and -32768 is
    // 0x8000.
    const std::vector<uint16_t> expected = {0x0000, 0x0001, 0xFFFF, 0x7FFF, 0x8000, 0x1234};
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(le16(wav, 44 + 2 * i), expected[i]) << i;
}

}  // namespace
