#pragma once
// A button of a texture per state, with an optional text label. Pressed, its
// contents shrink about their centre; disabled, they fade. It sends
// "triggered" (bubbling) when tapped. Subclasses may veto touches
// (touchDisabled) before the button reacts to them.
//
// Pooled: the button listens to its own touches with a listener tied to its
// life; when a pool takes it out again (onTakenFromPool) it listens anew and
// stands up (or disabled), whatever state it went back in.

#include <memory>
#include <string>

#include "platform/scene/ButtonBehavior.h"
#include "platform/scene/DisplayObjectContainer.h"

namespace platform {

class Image;
class Sprite;
class TextField;
class Texture;
struct TextFormat;

class Button : public DisplayObjectContainer {
public:
    explicit Button(std::shared_ptr<Texture> upState, const std::string& text = "",
                    std::shared_ptr<Texture> downState = nullptr, std::shared_ptr<Texture> overState = nullptr,
                    std::shared_ptr<Texture> disabledState = nullptr);
    ~Button() override;

    // Whether the button ignores this touch; the base answers false.
    virtual bool touchDisabled(Touch& touch);

    ButtonState state() const { return behavior_.state(); }
    void setState(ButtonState state) { behavior_.setState(state); }
    bool enabled() const { return behavior_.enabled(); }
    void setEnabled(bool e) { behavior_.setEnabled(e); }
    ButtonBehavior& behavior() { return behavior_; }

    const std::string& text() const;
    void setText(const std::string& text);
    TextFormat& textFormat();
    void setTextFormat(const TextFormat& format);

    void setUpState(std::shared_ptr<Texture> t);
    void setDownState(std::shared_ptr<Texture> t);
    void setOverState(std::shared_ptr<Texture> t);
    void setDisabledState(std::shared_ptr<Texture> t);

    double scaleWhenDown = 0.9;
    double scaleWhenOver = 1.0;
    double alphaWhenDown = 1.0;
    double alphaWhenDisabled = 0.5;

    // The container of the body and the label.
    Sprite& contents() { return *contents_; }
    // The contents' width, cut to a whole number toward zero.
    int contentsWidth() const;
    Image& body() { return *body_; }

    DisplayObject* hitTest(const Point& localPoint) override;
    void dispose() override;
    void onTakenFromPool() override;

private:
    void listenToOwnTouches();
    void onTouch(TouchEvent* event);
    void refreshState(ButtonState state);
    void ensureLabel();

    std::shared_ptr<Texture> up_, down_, over_, disabled_;
    std::shared_ptr<Sprite> contents_;
    std::shared_ptr<Image> body_;
    std::shared_ptr<TextField> label_;
    std::string text_;
    ButtonBehavior behavior_;
};

}  // namespace platform
