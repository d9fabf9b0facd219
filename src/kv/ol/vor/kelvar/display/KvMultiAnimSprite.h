#pragma once
// A container of one frame clip per animation id, all cut from one atlas
// (the frames whose names begin with the id, in name order), showing one of
// them at a time. The clip on show is in the framework's juggler; the
// others are hidden, stopped and out of it. It forwards play, loop, pause
// and stop to the clip it shows, carries the tween shortcuts and a hit area,
// installs per-render modifiers on every clip and listens for given frames.
//
// An id the atlas has no frames for gets a clip of one empty frame (it draws
// nothing; the id is logged once), so a missing frame never fails a board.
// Every operation that names an animation checks the id and throws
// std::out_of_range with the message below for an unknown one. Destroy ends
// the sprite's life (its hub listeners, tweens and timed calls die with it)
// and takes down its clips; a second Destroy in the same life does nothing.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kv/ol/vor/kelvar/display/KvAnimatedSprite.h"
#include "kv/ol/vor/kelvar/display/KvDisplayShortcuts.h"
#include "kv/ol/vor/kelvar/display/KvHitArea.h"
#include "kv/ol/vor/kelvar/display/KvHubKey.h"
#include "kv/ol/vor/kelvar/display/KvLife.h"
#include "kv/ol/vor/kelvar/ntrfaces/IKvHitTestable.h"
#include "platform/scene/DisplayObjectContainer.h"
#include "platform/textures/TextureAtlas.h"

namespace kv::ol::vor::kelvar::display {

class KvMultiAnimSprite : public platform::DisplayObjectContainer,
                          public KvDisplayShortcuts<KvMultiAnimSprite>,
                          public ntrfaces::IKvHitTestable {
public:
    KvMultiAnimSprite(const platform::TextureAtlas& atlas, const std::vector<std::string>& animIds, double x = 0,
                      double y = 0, const std::string& name = "", int fps = 30, int clipX = 0, int clipY = 0,
                      const ::core::ListPtr& fpsList = nullptr, double scale = 1, bool withId = true);

    static std::string unknownIdMessage(const std::string& id);

    const std::string& id() const { return id_; }
    KvAnimatedSprite* currVisible() const { return currVisible_.get(); }
    KvAnimatedSprite* clip(const std::string& animId) const;
    bool hitEnabled() const { return hitEnabled_; }
    bool destroying() const { return destroying_; }

    void showAnim(const std::string& animId);
    void hideCurrVisible(const std::string& exceptId = "");
    void play(const std::string& animId, bool fromCurrent = false, const ::core::Callback& onComplete = {},
              const ::core::ListPtr& args = nullptr);
    void playBackwards(const std::string& animId, bool flag = false, const ::core::Callback& onComplete = {},
                       const ::core::ListPtr& args = nullptr);
    void playFwdThenBack(const std::string& animId, bool flag = false, const ::core::Callback& onComplete = {},
                         const ::core::ListPtr& args = nullptr);
    void loop(const std::string& animId, bool keepFrame = true);
    void pause(const std::string& animId, int frame = -1);
    // An empty id stops the clip on show (or, with none on show, counts as
    // an id like any other).
    void stop(const std::string& animId = "");
    void setFrameDuration(const std::string& animId, int frame, int ms);
    double setuniformFPS(int fps);
    double getAnimFPS(const std::string& animId) const;
    void setAnimFPS(const std::string& animId, int fps);
    std::string getAnimFrameChangeEvt(const std::string& animId);
    // Calls the callback, with the argument list spread, every time the
    // clip of the id reports that frame. Replaces the earlier frame listener
    // when it watched the same animation.
    void listenOnceForFrame(const std::string& animId, int frame, const ::core::Callback& callback,
                            const ::core::ListPtr& args = nullptr);
    void addModCallToAnims(const ::core::Callback& modifier);
    void rmvModCallFromAnims();

    void setHitArea(int width, int height, int offsetX = 0, int offsetY = 0) override;
    ntrfaces::KvHitRect* getHitArea() override;
    bool kvHitTest(ntrfaces::IKvHitTestable* other) override;
    void debugDrawHitArea() override;
    void generateRectangularHitArea(const ntrfaces::KvHitRect& rect, bool centred = false);
    void clearHitArea() { hitArea_.clear(); }
    void alterHitPosOffsets(int x, int y);
    void alterVisibleOffsets(int x, int y);

    void Destroy() override;

    std::optional<::core::Value> getProperty(std::string_view name) const override;

private:
    KvAnimatedSprite& clipOf(const std::string& animId) const;

    std::string id_;
    std::map<std::string, std::shared_ptr<KvAnimatedSprite>> animations_;
    std::shared_ptr<KvAnimatedSprite> currVisible_;
    KvHitArea hitArea_;
    ::core::Callback listenForFrameFn_;
    std::string listenForFrameType_;
    bool hitEnabled_ = true;
    bool destroying_ = false;
    KvHubKey hubKey_;
    KvLife life_;
};

}  // namespace kv::ol::vor::kelvar::display
