/*
 * Draws a button as one image inside an inner sprite and hands its touches to a ButtonBehavior,
 * which decides the state and calls back into refreshState when it changes. Scaling and fading go
 * on the inner sprite, so the button's own position, scale and alpha stay free for its owner. The
 * label is made the first time a text or a format needs it.
 */
#include "platform/scene/Button.h"

#include "core/Callback.h"
#include "core/Num.h"
#include "platform/scene/Image.h"
#include "platform/scene/Sprite.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "platform/textures/Texture.h"
#include "platform/input/TouchEvent.h"

namespace platform {

Button::Button(std::shared_ptr<Texture> upState, const std::string& text, std::shared_ptr<Texture> downState,
               std::shared_ptr<Texture> overState, std::shared_ptr<Texture> disabledState)
    : up_(std::move(upState)), down_(std::move(downState)), over_(std::move(overState)),
      disabled_(std::move(disabledState)),
      behavior_(*this, [this](ButtonState s) { refreshState(s); }) {
    contents_ = std::make_shared<Sprite>();
    body_ = std::make_shared<Image>(up_);
    contents_->addChild(body_);
    addChild(contents_);
    // Goes through the virtual method, so a subclass's override is the one asked.
    behavior_.touchDisabled = [this](Touch& t) { return touchDisabled(t); };
    listenToOwnTouches();
    if (!text.empty()) setText(text);
}

void Button::listenToOwnTouches() {
    // Tied to this life: made again for every life (onTakenFromPool).
    addEventListener(TouchEvent::TOUCH, core::Callback::method(this, &Button::onTouch));
}

void Button::onTakenFromPool() {
    DisplayObjectContainer::onTakenFromPool();
    listenToOwnTouches();
    // It may have gone back pressed.
    behavior_.setState(enabled() ? ButtonBehavior::UP : ButtonBehavior::DISABLED);
}

Button::~Button() = default;

bool Button::touchDisabled(Touch&) { return false; }

void Button::onTouch(TouchEvent* event) {
    if (event) behavior_.onTouch(*event);
}

// Answers the button itself, not the image or label under the point.
DisplayObject* Button::hitTest(const Point& localPoint) {
    return behavior_.hitTest(localPoint) ? this : nullptr;
}

void Button::refreshState(ButtonState state) {
    // Back to neutral first, as each state below sets only what it changes: the fade of DISABLED
    // would otherwise last into UP.
    contents_->setX(0);
    contents_->setY(0);
    contents_->setScale(1);
    contents_->setAlpha(1);
    std::shared_ptr<Texture> tex = up_;
    double w = body_->width(), h = body_->height();
    auto scaleAboutCentre = [&](double s) {
        contents_->setScale(s);
        // Half of the lost size goes on each side: a body 100 wide at scale 0.9 moves right by 5.
        contents_->setX((1 - s) / 2 * w);
        contents_->setY((1 - s) / 2 * h);
    };
    if (state == ButtonBehavior::DOWN) {
        if (down_) tex = down_;
        contents_->setAlpha(alphaWhenDown);
        scaleAboutCentre(scaleWhenDown);
    } else if (state == ButtonBehavior::OVER) {
        if (over_) tex = over_;
        scaleAboutCentre(scaleWhenOver);
    } else if (state == ButtonBehavior::DISABLED) {
        // The fade stands in for a missing disabled texture; with one, the contents keep full
        // alpha.
        if (disabled_) tex = disabled_;
        else contents_->setAlpha(alphaWhenDisabled);
    }
    body_->setTexture(tex);
}

void Button::ensureLabel() {
    if (label_) return;
    // Takes the body's size at the first call, cut to whole numbers.
    label_ = std::make_shared<TextField>(static_cast<int>(body_->width()), static_cast<int>(body_->height()), "");
    label_->setTouchable(false);
    contents_->addChild(label_);
}

const std::string& Button::text() const { return text_; }

void Button::setText(const std::string& text) {
    text_ = text;
    ensureLabel();
    label_->setText(text);
}

TextFormat& Button::textFormat() {
    ensureLabel();
    return label_->format();
}

void Button::setTextFormat(const TextFormat& format) {
    ensureLabel();
    label_->setFormat(format);
}

void Button::setUpState(std::shared_ptr<Texture> t) {
    up_ = std::move(t);
    // Called directly, since setState() does not call back for the state the button is already in.
    refreshState(state());
}
void Button::setDownState(std::shared_ptr<Texture> t) {
    down_ = std::move(t);
    refreshState(state());
}
void Button::setOverState(std::shared_ptr<Texture> t) {
    over_ = std::move(t);
    refreshState(state());
}
void Button::setDisabledState(std::shared_ptr<Texture> t) {
    disabled_ = std::move(t);
    refreshState(state());
}

void Button::dispose() {
    up_.reset();
    down_.reset();
    over_.reset();
    disabled_.reset();
    DisplayObjectContainer::dispose();
}

int Button::contentsWidth() const {
    // By way of text: 87.9 gives 87, and text that does not parse gives 0.
    return core::Num::parseInt(core::Num::toString(contents_->width())).value_or(0);
}

}  // namespace platform
