#pragma once
// The display of a board entity (speck, enemy, protectee): an in-house
// container at the entity's stage position that shows one animation at a
// time by its id, a strip of status icons, a permanent tint, a facing and
// the hit flash.
//
// This form draws no frames yet: it keeps what it is told to show (the
// animation id and how it runs, the status icons by id, the tint, the
// facing, the hits taken), so the board plays and can be inspected with no
// atlas and no renderer. `play` runs its completion callback on the next
// juggler step. Destroy is the in-house container's: once per life, it ends
// the display's life (its tweens and timed calls die with it).

#include <string>
#include <vector>

#include "core/Callback.h"
#include "core/Value.h"
#include "kv/ol/vor/kelvar/display/KvDisplayObjContainer.h"

namespace gridvale::display {

class AnimatedEntityDisplay : public kv::ol::vor::kelvar::display::KvDisplayObjContainer {
public:
    enum class AnimMode { None, Playing, Looping, Paused, Stopped };

    explicit AnimatedEntityDisplay(double x = 0, double y = 0);

    // --- Animations ------------------------------------------------------------
    void play(const std::string& animId, bool fromCurrent = false, const ::core::Callback& onComplete = {},
              const ::core::ListPtr& args = nullptr);
    void loop(const std::string& animId, bool keepFrame = true);
    // Frame -1: the animation's first frame.
    void pause(const std::string& animId, int frame = -1);
    // An empty id stops whatever is shown.
    void stop(const std::string& animId = "");
    const std::string& animId() const { return animId_; }
    AnimMode animMode() const { return animMode_; }
    int animFrame() const { return animFrame_; }

    // --- Status strip ------------------------------------------------------------
    // Shows the icon of the status, replacing one of the same status.
    void addStatusEffect(int status);
    // Takes the icon of the status away; nothing when it is not shown.
    void rmvStatusEffect(int status);
    bool showsStatus(int status) const;
    const std::vector<int>& statusIcons() const { return statusIcons_; }

    // --- Hits, tint and facing ---------------------------------------------------
    void affected(int hitKind, const ::core::Value& value = ::core::Value());
    const std::vector<int>& hitsTaken() const { return hitsTaken_; }
    // 0xFFFFFF: no tint.
    void setPermaColour(int colour) { permaColour_ = colour; }
    int permaColour() const { return permaColour_; }
    void faceLeft() { facingRight_ = false; }
    void faceRight() { facingRight_ = true; }
    bool get_facingRight() const { return facingRight_; }

    std::optional<::core::Value> getProperty(std::string_view name) const override;

private:
    std::string animId_;
    AnimMode animMode_ = AnimMode::None;
    int animFrame_ = 0;
    std::vector<int> statusIcons_;
    std::vector<int> hitsTaken_;
    int permaColour_ = 0xFFFFFF;
    bool facingRight_ = true;
};

}  // namespace gridvale::display
