#include "Splashscreen.h"

#include "core/Log.h"
#include "platform/render/UploadQueue.h"
#include "platform/scene/Image.h"
#include "platform/scene/Stage.h"
#include "platform/textures/ConcreteTexture.h"
#include "platform/textures/Texture.h"

Splashscreen::Splashscreen(std::string path) : path_(std::move(path)) {
    addEventListener(platform::Event::ADDED_TO_STAGE, core::Callback::method(this, &Splashscreen::onAddedToStage));
}

void Splashscreen::onAddedToStage() {
    removeEventListener(platform::Event::ADDED_TO_STAGE, core::Callback::method(this, &Splashscreen::onAddedToStage));
    try {
        // Shown from the first frame: the picture goes up whole when drawn,
        // not a band a frame ahead of its draw as the large atlas pages do.
        auto texture = platform::Texture::fromAsset(path_);
        platform::uploadAtFirstDraw(texture);
        auto image = std::make_shared<platform::Image>(texture);
        image->setTextureSmoothing(platform::TextureSmoothing::NONE);
        addChild(image);
    } catch (const std::exception& e) {
        core::Log::warn("splash picture " + path_ + " cannot be shown: " + e.what());
        return;
    }
    if (auto* s = stage()) {
        setWidth(s->stageWidth());
        setHeight(s->stageHeight());
    }
}
