// The embedded music and sound effects against the game's list of shipped
// sounds and the sound tool's manifest: every shipped name is an effect that
// decodes through the real mixer, is short, audible (but the menu's silent
// first sound) and unlike every other effect; nothing else lies in the
// effects folder; the nine tracks decode with their lengths.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "gridvale/data/SFXTypes.h"
#include "platform/app/Assets.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/Sound.h"
#include "platform/audio/AudioTestSupport.h"

namespace {

using platform::Assets;
using platform::audio::AudioDevice;

// Joins three views of the same audio by asset path: the embedded files, the manifest rows and
// what the mixer decodes. readManifest and embeddedUnder supply the paths; the effects test then
// reduces each decoded effect, except the silent one, to a Print and compares the prints pairwise
// with difference. The music test makes no prints: it decodes each track on the device and checks
// that the sound's own length, the stream's and the manifest's agree. Every test reads the
// manifest again, so none depends on another having run.
struct Row {
    std::string group;
    double seconds = 0;
    std::string what;
};

// Splits each line at its first three tabs; the rest of the line, further tabs included, becomes
// the text. A file that cannot be opened yields an empty map, which shows up later as rows not
// found. A length that is not a number makes std::stod throw, and a path listed twice keeps its
// last row.
std::map<std::string, Row> readManifest() {
    std::map<std::string, Row> rows;
    std::ifstream in(std::string(GRIDVALE_SOURCE_DIR) + "/tools/sfxgen/manifest.tsv");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream f(line);
        std::string file, group, secs, what;
        std::getline(f, file, '\t');
        std::getline(f, group, '\t');
        std::getline(f, secs, '\t');
        std::getline(f, what);
        rows[file] = Row{group, std::stod(secs), what};
    }
    return rows;
}

// Asks for all five asset types, so that a text or picture left in a sound folder turns up as an
// unexpected path. The rfind with position 0 matches only at the start of the path.
std::set<std::string> embeddedUnder(const std::string& folder) {
    std::set<std::string> out;
    for (auto type : {Assets::Type::Image, Assets::Type::Music, Assets::Type::Sound, Assets::Type::Text,
                      Assets::Type::Binary})
        for (const auto& p : Assets::list(type))
            if (p.rfind(folder, 0) == 0) out.insert(p);
    return out;
}

// A coarse picture of a sound: its length and, at 32 points across it, the
// level (dB) and the zero-crossing rate (brightness, pitch) of 20 ms frames.
struct Print {
    std::size_t frames = 0;
    std::vector<double> db, zcr;
    double peak = 0;
    double loudDb = -200;
};

Print printOf(std::span<const std::int16_t> stereo) {
    std::vector<double> mono(stereo.size() / 2);
    // Averages left and right and scales to -1..1 in one division: two samples of -32768 sum to
    // -65536 and give -1.
    for (std::size_t i = 0; i < mono.size(); ++i) mono[i] = (stereo[2 * i] + stereo[2 * i + 1]) / 65536.0;
    Print p;
    p.frames = mono.size();
    for (double v : mono) p.peak = std::max(p.peak, std::abs(v));
    const std::size_t w = 882;
    // The division rounds down, so a tail shorter than one window is left out of the levels: 2000
    // samples make 2 windows and drop 236. A sound shorter than a window still gets one, cut to
    // its end by b.
    const std::size_t k = std::max<std::size_t>(1, mono.size() / w);
    std::vector<double> db(k), zc(k), rms(k);
    for (std::size_t f = 0; f < k; ++f) {
        double sum = 0;
        int crossings = 0;
        const std::size_t a = f * w, b = std::min(mono.size(), a + w);
        for (std::size_t i = a; i < b; ++i) {
            sum += mono[i] * mono[i];
            if (i > a && (mono[i] >= 0) != (mono[i - 1] >= 0)) ++crossings;
        }
        rms[f] = std::sqrt(sum / std::max<std::size_t>(1, b - a));
        // The added 1e-3 puts silence at -60 dB instead of minus infinity, which would spoil the
        // interpolation and the differences below.
        db[f] = 20 * std::log10(rms[f] + 1e-3);
        zc[f] = static_cast<double>(crossings) / std::max<std::size_t>(1, b - a);
    }
    // Loudness: the frames within 20 dB of the loudest.
    const double top = *std::max_element(rms.begin(), rms.end());
    double sum = 0;
    int n = 0;
    // A tenth of the amplitude is 20 dB down, so pauses and fading tails do not lower the figure.
    // In pure silence every frame passes but the sum stays 0, and loudDb keeps its -200.
    for (double r : rms)
        if (r >= top * 0.1) sum += r * r, ++n;
    if (n && sum > 0) p.loudDb = 10 * std::log10(sum / n);
    for (int i = 0; i < 32; ++i) {
        // Spreads 32 points evenly from the first window to the last, so sounds of different
        // lengths compare point by point. With k = 11, point 10 falls at 3.23 and mixes windows 3
        // and 4 at about 77 and 23 percent. With k = 1 every point reads window 0.
        const double x = (k - 1) * i / 31.0;
        const std::size_t lo = static_cast<std::size_t>(x), hi = std::min(k - 1, lo + 1);
        const double t = x - lo;
        p.db.push_back(db[lo] * (1 - t) + db[hi] * t);
        p.zcr.push_back(zc[lo] * (1 - t) + zc[hi] * t);
    }
    return p;
}

// 0 for the same audio; two effects under 0.5 would sound alike.
double difference(const Print& a, const Print& b) {
    // The cast comes before the subtraction because the frame counts are unsigned and would wrap
    // when b is the longer. At least one print must have frames, or this divides zero by zero; the
    // caller has already refused empty samples.
    const double lr = std::abs(static_cast<double>(a.frames) - b.frames) / std::max(a.frames, b.frames);
    double dd = 0, dz = 0, za = 0, zb = 0;
    for (int i = 0; i < 32; ++i) {
        dd += std::abs(a.db[i] - b.db[i]) / 32;
        dz += std::abs(a.zcr[i] - b.zcr[i]) / 32;
        za += a.zcr[i] / 32;
        zb += b.zcr[i] / 32;
    }
    // Each term reaches 1 at its own yardstick: 3 dB of mean level difference, 15 percent of the
    // mean crossing rate, 20 percent of the longer length. Lengths of 80 and 100 frames alone thus
    // add 1. The floor of 1e-3 keeps two sounds without crossings from dividing by zero.
    return dd / 3 + dz / std::max(1e-3, (za + zb) / 2) / 0.15 + lr / 0.2;
}

class SoundManifest : public gridvale::test::AudioDeviceTest {};

TEST_F(SoundManifest, EveryShippedEffectIsThereShortAudibleAndUnlikeTheOthers) {
    const auto manifest = readManifest();
    std::set<std::string> expected;
    for (const auto& name : gridvale::data::SFXTypes::shippedSounds()) expected.insert("assets/sfx/" + name + ".ogg");
    // The set merges equal names, so a name shipped twice would also lower this count.
    ASSERT_EQ(expected.size(), 239u);
    EXPECT_EQ(embeddedUnder("assets/sfx/"), expected) << "exactly the shipped effects, letter case and all";

    std::map<std::string, Print> prints;
    for (const auto& path : expected) {
        SCOPED_TRACE(path);
        auto sound = Assets::getSound(path);
        ASSERT_TRUE(sound);
        ASSERT_FALSE(sound->isMusic());
        auto samples = sound->samples();
        ASSERT_FALSE(samples.empty()) << "decodes through the mixer";
        const double secs = samples.size() / 2.0 / AudioDevice::kRate;
        EXPECT_GE(secs, 0.03);
        EXPECT_LE(secs, 4.0);
        EXPECT_NEAR(sound->length(), secs * 1000, 2.0) << "the length read from the file is the decoded one";
        auto row = manifest.find(path);
        ASSERT_NE(row, manifest.end()) << "listed in the manifest";
        EXPECT_NEAR(row->second.seconds, secs, 0.002);
        // The folder prefix is 11 characters long and has no underscore, so the group is the file
        // name up to its first one: common_blank.ogg belongs to "common".
        EXPECT_EQ(row->second.group, path.substr(11, path.find('_') - 11));
        EXPECT_FALSE(row->second.what.empty());

        Print p = printOf(samples);
        // The silent effect leaves the loop before the loudness limits, which it could not meet,
        // and stays out of the pairwise comparison.
        if (path == "assets/sfx/common_blank.ogg") {
            EXPECT_LT(p.peak, 1e-3) << "the menu's first sound is silence";
            continue;
        }
        EXPECT_GT(p.peak, 0.1) << "audible";
        EXPECT_LT(p.peak, 0.75) << "peaks at about -3 dBFS or lower";
        EXPECT_GT(p.loudDb, -30) << "as loud as the rest";
        EXPECT_LT(p.loudDb, -12) << "as loud as the rest";
        prints.emplace(path, std::move(p));
    }

    double closest = 1e9;
    std::string pair;
    // Starting b after a visits each unordered pair once and never compares an effect with itself.
    for (auto a = prints.begin(); a != prints.end(); ++a)
        for (auto b = std::next(a); b != prints.end(); ++b) {
            const double d = difference(a->second, b->second);
            EXPECT_GT(d, 0.5) << a->first << " and " << b->first << " hold the same audio";
            if (d < closest) closest = d, pair = a->first + " / " + b->first;
        }
    RecordProperty("closest_pair", pair);
}

TEST_F(SoundManifest, TheNineTracksDecodeWithTheirLengths) {
    const auto manifest = readManifest();
    std::set<std::string> expected;
    for (int i = 0; i < 9; ++i) expected.insert("assets/bgm/" + std::to_string(i) + ".ogg");
    EXPECT_EQ(embeddedUnder("assets/bgm/"), expected);
    for (int i = 0; i < 9; ++i) {
        const std::string path = "assets/bgm/" + std::to_string(i) + ".ogg";
        SCOPED_TRACE(path);
        auto sound = Assets::getSound(path);
        ASSERT_TRUE(sound);
        EXPECT_TRUE(sound->isMusic());
        auto bytes = Assets::getBytes(path);
        auto device = AudioDevice::device();
        void* stream = device->decode(*bytes, true);
        ASSERT_TRUE(stream) << "decodes through the mixer";
        // The length has to be taken while the stream is still held; the release follows at once,
        // before any check on the figures.
        const double decodedMs = AudioDevice::streamLengthMs(stream);
        device->release(stream, true);
        EXPECT_NEAR(sound->length(), decodedMs, 2.0);
        const bool accompanies = i != 3 && i != 5 && i != 6;  // play or the menu, not a short cue
        EXPECT_GE(sound->length(), accompanies ? 60000 : 8000);
        EXPECT_LE(sound->length(), 150000);
        auto row = manifest.find(path);
        ASSERT_NE(row, manifest.end());
        EXPECT_EQ(row->second.group, "bgm");
        EXPECT_NEAR(row->second.seconds * 1000, sound->length(), 2.0);
    }
}

// The other tests look rows up from the files they expect, so a row left behind for a removed file
// would pass them; comparing the whole sets catches it.
TEST_F(SoundManifest, TheManifestListsExactlyTheFilesOfBothFolders) {
    std::set<std::string> listed;
    for (const auto& [file, row] : readManifest()) listed.insert(file);
    auto files = embeddedUnder("assets/sfx/");
    auto music = embeddedUnder("assets/bgm/");
    files.insert(music.begin(), music.end());
    EXPECT_EQ(listed, files);
}

}  // namespace
