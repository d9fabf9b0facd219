#pragma once
// A framework instance on the virtual clock and a fresh hub for the display
// layer's tests. `frames(ms)` runs whole frames of 10 ms.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Oper.h"
#include "gridvale/events/FleetingObjEvt.h"
#include "kv/ol/vor/core/KvEvtKingpin.h"
#include "kv/ol/vor/kelvar/events/KvDisplayObjEvent.h"
#include "platform/events/EventDispatcher.h"
#include "platform/scene/Starling.h"
#include "platform/textures/ConcreteTexture.h"
#include "platform/textures/Texture.h"
#include "platform/textures/TextureAtlas.h"

namespace kelvar_test {

// A plain white texture of that size; no GPU is needed until it is drawn.
inline std::shared_ptr<platform::Texture> texture(int w, int h) { return platform::Texture::fromColor(w, h, 0xFFFFFFFF); }

// An atlas of frames of one size laid out in a row, in the order given.
inline std::shared_ptr<platform::TextureAtlas> atlas(const std::vector<std::string>& names, int w, int h) {
    std::string xml = "<TextureAtlas imagePath=\"t.png\">";
    int x = 0;
    for (const auto& n : names) {
        xml += "<SubTexture name=\"" + n + "\" x=\"" + std::to_string(x) + "\" y=\"0\" width=\"" + std::to_string(w) +
               "\" height=\"" + std::to_string(h) + "\"/>";
        x += w;
    }
    xml += "</TextureAtlas>";
    return std::make_shared<platform::TextureAtlas>(texture(x > 0 ? x : 1, h), xml);
}

class KelvarFixture : public ::testing::Test {
protected:
    void SetUp() override {
        starling = std::make_unique<platform::Starling>();
        Oper::initKvEvtObj(std::make_shared<platform::EventDispatcher>());
        Oper::registerEvtCls(kv::ol::vor::kelvar::events::KvDisplayObjEvent::cls());
        Oper::registerEvtCls(gridvale::events::FleetingObjEvt::cls());
    }
    void TearDown() override {
        kv::ol::vor::core::KvEvtKingpin::reset();
        Oper::Destroy();
        starling.reset();
    }
    void frames(int ms) {
        for (int t = 0; t < ms; t += 10) starling->advanceTime(0.01);
    }

    std::unique_ptr<platform::Starling> starling;
};

}  // namespace kelvar_test
