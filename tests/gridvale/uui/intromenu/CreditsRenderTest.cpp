// The credits screen drawn by the GL ES renderer from the real atlas pages,
// in a booted game on the virtual clock: every line of every page reads at
// a contrast of at least 4.5 : 1 against what lies behind it, at every
// moment it shows (the menu's sky and mountains move behind the lines while
// the screen slides in and out). Skips without a GL ES context.
//
// The letters' texels are read from the intro atlas page; what lies behind
// each texel is the frame drawn with the credits hidden, and a texel that
// lets it through is laid over it. From every texel of a letter, in each of
// the four directions, the picture's own opaque texels are crossed up to
// the first that lets the ground through (or the frame's edge): the darkest
// of them as seen on the screen must stand 4.5 : 1 from the letter, so that
// on every side the letter meets a dark edge (its rim) before the ground.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "assets/AtlasPage.h"
#include "platform/render/GlBackend.h"
#include "platform/render/GlContext.h"
#include "platform/render/Painter.h"
#include "platform/scene/Sprite.h"
#include "platform/text/TextField.h"

namespace menutest {
namespace {

constexpr int kW = 320, kH = 480;

struct Rgb {
    double r = 0, g = 0, b = 0;
};

double luminance(const Rgb& c) { return atlastest::luminance(c.r, c.g, c.b); }

double contrast(const Rgb& a, const Rgb& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A credits picture on the screen: its frame, the colour its letters are
// drawn in and where the image stands.
struct Line {
    std::string frame;
    Rgb colour;
    platform::DisplayObject* image;
};

class CreditsRender : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        std::string why;
        gl_ = platform::GlContext::create(kW, kH, &why);
        if (!gl_) GTEST_SKIP() << "no GL ES 2 context: " << why;
        GridVale::ForTests::atlasPage = nullptr;  // the real pages, decoded
    }
    void TearDown() override {
        MenuTest::TearDown();
        gl_.reset();
    }

    std::vector<std::uint8_t> draw() {
        platform::GlBackend backend;
        platform::Painter painter(backend);
        painter.renderStage(starling->stage(), kW, kH);
        return gl_->readPixels();
    }

    // Every credits picture of the screen, in the order the screen adds
    // them: the title, then the lines of the three pages.
    std::vector<Line> lines(UIMenuIntro& m) {
        const Rgb white{255, 255, 255}, yellow{0xFF, 0xE4, 0x5C};
        std::vector<Line> out{{"intro/cred/title", yellow, m.screenCredits->getChildAt(4)}};
        for (int i = 0; i < 4; ++i)
            out.push_back({"intro/cred/who_" + std::to_string(i + 1), white, m.cred_whos->getChildAt(i)});
        out.push_back({"intro/cred/st", white, m.cred_st->getChildAt(0)});
        out.push_back({"intro/cred/who_5", white, m.cred_mk->getChildAt(0)});
        return out;
    }

    // The lines showing now, each against the frame drawn without the
    // credits: the least contrast of each is kept in `least`.
    void expectEveryLineReads(UIMenuIntro& m, const std::string& moment) {
        SCOPED_TRACE(moment);
        const std::vector<std::uint8_t> shown = draw();
        std::vector<Line> all = lines(m);
        std::vector<platform::DisplayObject*> hidden;
        for (platform::DisplayObject* o :
             {static_cast<platform::DisplayObject*>(m.cred_whos.get()), static_cast<platform::DisplayObject*>(m.cred_st.get()),
              static_cast<platform::DisplayObject*>(m.cred_mk.get()), all[0].image})
            if (o->visible()) o->setVisible(false), hidden.push_back(o);
        const std::vector<std::uint8_t> behind = draw();
        for (platform::DisplayObject* o : hidden) o->setVisible(true);
        for (const Line& line : all) {
            if (!line.image->visible() || !line.image->parent()->visible() || !m.screenCredits->visible()) continue;
            expectLineReads(line, shown, behind);
        }
    }

    void expectLineReads(const Line& line, const std::vector<std::uint8_t>& shown,
                         const std::vector<std::uint8_t>& behind) {
        SCOPED_TRACE(line.frame);
        atlastest::Page::Frame f;
        ASSERT_TRUE(page().frame(line.frame, f));
        const platform::Rectangle b = line.image->getBounds(&starling->stage());
        const double sx = b.width / f.width, sy = b.height / f.height;
        ASSERT_NEAR(sx, sy, 1e-6);
        // The stage pixel under a texel's centre, or -1 off the stage.
        auto pixel = [&](int tx, int ty) {
            const int px = static_cast<int>(std::floor(b.x + (tx + 0.5) * sx));
            const int py = static_cast<int>(std::floor(b.y + (ty + 0.5) * sy));
            return px < 0 || py < 0 || px >= kW || py >= kH ? -1 : py * kW + px;
        };
        // A texel as the screen shows it: laid over what lies behind.
        auto seen = [&](int tx, int ty, int at) {
            const double a = f.alpha(tx, ty) / 255.0;
            auto mixed = [&](int c) { return f.channel(tx, ty, c) * a + behind[std::size_t(at) * 4 + c] * (1 - a); };
            return Rgb{mixed(0), mixed(1), mixed(2)};
        };
        // A letter's own texel: opaque, in (or next to) the line's colour.
        auto letter = [&](int tx, int ty) {
            if (tx < 0 || ty < 0 || tx >= f.width || ty >= f.height || f.alpha(tx, ty) < 250) return false;
            return contrast(Rgb{double(f.channel(tx, ty, 0)), double(f.channel(tx, ty, 1)), double(f.channel(tx, ty, 2))},
                            line.colour) <= 1.25;
        };
        int letters = 0, failing = 0;
        double least = 1e9;
        const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (int ty = 0; ty < f.height; ++ty)
            for (int tx = 0; tx < f.width; ++tx) {
                if (!letter(tx, ty)) continue;
                const int at = pixel(tx, ty);
                if (at < 0) continue;
                ++letters;
                const Rgb ink = seen(tx, ty, at);
                // Where the line stands still on whole pixels, the screen
                // shows the texel itself: the check reads what is drawn.
                if (sx == 1.0 && b.x == std::floor(b.x) && b.y == std::floor(b.y)) {
                    for (int c = 0; c < 3; ++c)
                        ASSERT_NEAR(shown[std::size_t(at) * 4 + c], (&ink.r)[c], 3.0)
                            << "texel " << tx << ", " << ty << " is not what the screen shows";
                }
                for (const auto& step : steps) {
                    // Out across the picture's own opaque texels (the
                    // letter, its edge, its rim) to the first that lets the
                    // ground through, or past the frame.
                    double darkest = 2;
                    Rgb dark;
                    bool reached = false;  // the ground, on the stage
                    for (int k = 1; !reached; ++k) {
                        const int nx = tx + k * step[0], ny = ty + k * step[1];
                        const int nat = pixel(nx, ny);
                        if (nat < 0) break;
                        const bool inFrame = nx >= 0 && ny >= 0 && nx < f.width && ny < f.height;
                        const Rgb s = inFrame ? seen(nx, ny, nat)
                                              : Rgb{double(behind[std::size_t(nat) * 4]), double(behind[std::size_t(nat) * 4 + 1]),
                                                    double(behind[std::size_t(nat) * 4 + 2])};
                        if (luminance(s) < darkest) darkest = luminance(s), dark = s;
                        reached = !inFrame || f.alpha(nx, ny) < 250;
                    }
                    if (!reached) continue;
                    const double c = contrast(ink, dark);
                    least = std::min(least, c);
                    failing += c < 4.5;
                }
            }
        if (letters == 0) return;  // the line is off the stage
        EXPECT_EQ(failing, 0) << failing << " sides of letters' texels below 4.5 : 1, the least " << least << " : 1";
        double& kept = least_[line.frame];
        kept = kept == 0 ? least : std::min(kept, least);
    }

    static atlastest::Page& page() {
        static atlastest::Page intro("intro");
        return intro;
    }

    std::map<std::string, double> least_;

private:
    std::unique_ptr<platform::GlContext> gl_;
};

TEST_F(CreditsRender, EveryLineReadsAgainstTheMenuBehindItWhileItShows) {
    UIMenuIntro& m = coldStart();
    ASSERT_TRUE(page().loaded());
    // Sliding in on the first page, then each page still.
    m.toScreen(m.scrnid_credits);
    for (int t = 0; t <= 880; t += 40) {
        expectEveryLineReads(m, "sliding in, " + std::to_string(t) + " ms");
        wait(40);
    }
    expectEveryLineReads(m, "first page");
    m.credSwitch();
    wait(40);
    ASSERT_TRUE(m.cred_mk->visible());
    expectEveryLineReads(m, "second page");
    m.credSwitch();
    wait(40);
    ASSERT_TRUE(m.cred_st->visible());
    expectEveryLineReads(m, "third page");
    // Sliding out on the third page.
    m.toScreen(m.scrnid_intro);
    for (int t = 0; t <= 880; t += 40) {
        expectEveryLineReads(m, "sliding out, " + std::to_string(t) + " ms");
        wait(40);
    }
    EXPECT_EQ(least_.size(), 7u) << "every picture of the credits was seen";
    for (const auto& [frame, c] : least_) std::printf("%-20s least contrast %.1f : 1\n", frame.c_str(), c);
}

// The settings screen's version line, the screen at rest and drawn twice as
// large as the stage (two pixels a unit): its capitals at least 7 units
// high, counted in the rows the line covers at least half, and every pixel
// of its letters at least 4.5 : 1 against what the screen shows there
// without the line (at size 8 over the grass its capitals stood 6.5 units
// high at 2.9 : 1).
TEST_F(CreditsRender, TheVersionLineReadsOnTheSettingsScreen) {
    constexpr int kScale = 2, kW2 = kW * kScale, kH2 = kH * kScale;
    UIMenuIntro& m = coldStart();
    m.toScreen(m.scrnid_settings);
    wait(1500);
    platform::TextField* version = nullptr;
    for (int i = 0; i < m.screenSettings->numChildren(); ++i)
        if (auto* t = dynamic_cast<platform::TextField*>(m.screenSettings->getChildAt(i)))
            if (t->text() == std::string("VERSION ") + GridVale::gameVersion) version = t;
    ASSERT_NE(version, nullptr);
    std::string why;
    auto large = platform::GlContext::create(kW2, kH2, &why);
    ASSERT_TRUE(large) << why;
    auto drawLarge = [&] {
        platform::GlBackend backend;
        platform::Painter painter(backend);
        painter.renderStage(starling->stage(), kW2, kH2);
        return large->readPixels();
    };
    const std::vector<std::uint8_t> shown = drawLarge();
    version->setVisible(false);
    const std::vector<std::uint8_t> behind = drawLarge();
    version->setVisible(true);
    auto rgb = [](const std::vector<std::uint8_t>& p, int at) {
        return Rgb{double(p[std::size_t(at) * 4]), double(p[std::size_t(at) * 4 + 1]), double(p[std::size_t(at) * 4 + 2])};
    };
    int top = kH2, bottom = -1, letters = 0, failing = 0;
    double least = 1e9;
    for (int y = 0; y < kH2; ++y)
        for (int x = 0; x < kW2; ++x) {
            const int at = y * kW2 + x;
            const Rgb ink = rgb(shown, at), ground = rgb(behind, at);
            // How far the line took the pixel from the ground towards its
            // white: at least half, the pixel is the line's.
            const double lg = luminance(ground), toward = (luminance(ink) - lg) / std::max(1e-6, 1 - lg);
            if (toward < 0.5) continue;
            top = std::min(top, y), bottom = std::max(bottom, y);
            if (std::min({ink.r, ink.g, ink.b}) < 240) continue;  // a letter's own white
            ++letters;
            const double c = contrast(ink, ground);
            least = std::min(least, c);
            failing += c < 4.5;
        }
    ASSERT_GT(letters, 0) << "the version line draws nothing on the stage";
    EXPECT_GE(bottom - top + 1, 7 * kScale) << "capitals " << (bottom - top + 1.0) / kScale << " units high";
    EXPECT_EQ(failing, 0) << failing << " of " << letters << " letter pixels below 4.5 : 1, the least " << least << " : 1";
}

}  // namespace
}  // namespace menutest
