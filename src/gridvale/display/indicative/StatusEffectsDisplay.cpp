/*
 * Keeps a row of small status icons, using the child list itself as the record of what is shown.
 * An icon's name is its status's abbreviation, which is how rmv finds it again. Icons fade in and
 * out, and a removed one stays a child, holding its place in the row, until its fade ends and
 * removed takes it out and closes the gap.
 */
#include "gridvale/display/indicative/StatusEffectsDisplay.h"

#include <memory>
#include <vector>

#include "Oper.h"
#include "core/Callback.h"
#include "core/Object.h"
#include "gridvale/data/StatusTypes.h"
#include "gridvale/util/kvas/KvasUtil.h"
#include "kv/ol/vor/kelvar/display/KvImage.h"

namespace gridvale::display::indicative {

using kv::ol::vor::kelvar::display::KvImage;

KvImage* StatusEffectsDisplay::iconNamed(const std::string& name) const {
    for (int i = 0; i < numChildren(); ++i) {
        platform::DisplayObject* child = getChildAt(i);
        if (child->name() == name) return dynamic_cast<KvImage*>(child);
    }
    return nullptr;
}

void StatusEffectsDisplay::add(int statusType) {
    // An icon already there for this status starts fading out, and the new one joins at the end of
    // the row. This comes before the texture check, so the old icon goes even if no new one can be
    // made.
    rmv(statusType);
    const std::string abbr = data::StatusTypes::abbr(statusType);
    std::shared_ptr<platform::Texture> texture = util::kvas::KvasUtil::kvaUI("ministfx/" + abbr);
    if (!texture) {
        Oper::tr("StatusEffectsDisplay: no icon for the status " + abbr);
        return;
    }
    auto icon = std::make_shared<KvImage>(texture);
    addChild(icon);
    icon->setPivotX(0);
    icon->setPivotY(0);
    icon->setName(abbr);
    icon->setAlpha(0);
    icon->toAlpha(1, FADE_IN_MS, "linear");
    align();
}

void StatusEffectsDisplay::rmv(int statusType) {
    KvImage* icon = iconNamed(data::StatusTypes::abbr(statusType));
    if (!icon) return;
    // The icon leaves once its fade ends; a fade that dies with the icon or
    // the row calls nothing.
    ::core::WeakRef<KvImage> fading(icon);
    icon->toAlpha(0, FADE_OUT_MS, "", ::core::Callback::bound(this, [this, fading]() {
                      if (KvImage* i = fading.get()) removed(i);
                  }));
}

void StatusEffectsDisplay::removed(KvImage* icon) {
    // The icon may have left the row by other means, such as clear, before its fade ended.
    if (!icon || icon->parent() != this) return;
    // removeChild may drop the last reference, and Destroy still has to run on the icon.
    std::shared_ptr<::core::Object> hold = icon->shared_from_this();
    removeChild(icon);
    icon->Destroy();
    align();
}

void StatusEffectsDisplay::align() {
    // The first child sits at 0 and later ones run to the left: the third is at -2 * SPACING.
    for (int i = 0; i < numChildren(); ++i) getChildAt(i)->setX(-SPACING * i);
}

void StatusEffectsDisplay::clear() {
    // Gathers owning references first, because removeChildren empties the row and the icons must
    // outlive it to be destroyed, without fading.
    std::vector<std::shared_ptr<::core::Object>> icons;
    for (int i = 0; i < numChildren(); ++i) icons.push_back(getChildAt(i)->shared_from_this());
    removeChildren();
    for (auto& o : icons)
        if (auto* icon = dynamic_cast<KvImage*>(o.get())) icon->Destroy();
}

}  // namespace gridvale::display::indicative
