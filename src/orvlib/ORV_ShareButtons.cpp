#include "orvlib/ORV_ShareButtons.h"

#include "orvlib/ORV_ApplicationVariable.h"
#include "orvlib/ORV_Function.h"

using namespace ve;

namespace {

// A button of the class made from nothing, an image file or a sheet frame.
template <class B>
B* made(const char* file, const char* frame) {
    B* b = makeAutoreleased<B>();
    if (file) b->initWithFile(file);
    else if (frame) b->initWithSpriteFrameName(frame);
    else b->init();
    return b;
}

}  // namespace

// ---- Facebook

ORV_FacebookShareButton* ORV_FacebookShareButton::create() { return made<ORV_FacebookShareButton>(nullptr, nullptr); }

ORV_FacebookShareButton* ORV_FacebookShareButton::create(const char* file, SocialDelegate* social) {
    auto* b = made<ORV_FacebookShareButton>(file ? file : "", nullptr);
    b->socialDelegate = social;
    return b;
}

ORV_FacebookShareButton* ORV_FacebookShareButton::createWithSpriteFrameName(const char* frame, SocialDelegate* social) {
    auto* b = made<ORV_FacebookShareButton>(nullptr, frame ? frame : "");
    b->socialDelegate = social;
    return b;
}

void ORV_FacebookShareButton::touchAnimationEnded() {
    isAnimating = false;
    if (delegate) delegate->clickSpriteClicked(this);
    const ORV_ApplicationVariable* app = ORV_ApplicationVariable::getInstance();
    ORV_Function::shareFeedToFacebook(message, app->appName, app->appName, app->shareDescription, app->shareUrl,
                                      app->sharePictureUrl, socialDelegate);
}

// ---- Twitter

ORV_TwitterShareButton* ORV_TwitterShareButton::create() { return made<ORV_TwitterShareButton>(nullptr, nullptr); }

ORV_TwitterShareButton* ORV_TwitterShareButton::create(const char* file, std::string message, SocialDelegate* social) {
    auto* b = made<ORV_TwitterShareButton>(file ? file : "", nullptr);
    b->message = std::move(message);
    b->socialDelegate = social;
    return b;
}

ORV_TwitterShareButton* ORV_TwitterShareButton::createWithSpriteFrameName(const char* frame, std::string message,
                                                                          SocialDelegate* social) {
    auto* b = made<ORV_TwitterShareButton>(nullptr, frame ? frame : "");
    b->message = std::move(message);
    b->socialDelegate = social;
    return b;
}

void ORV_TwitterShareButton::touchAnimationEnded() {
    isAnimating = false;
    if (delegate) delegate->clickSpriteClicked(this);
    const ORV_ApplicationVariable* app = ORV_ApplicationVariable::getInstance();
    ORV_Function::shareFeedToTwitter(message + " #" + app->shareHashtag + " " + app->shareUrl, socialDelegate);
}

// ---- links

ORV_OpenUrlButton* ORV_OpenUrlButton::create() { return made<ORV_OpenUrlButton>(nullptr, nullptr); }

ORV_OpenUrlButton* ORV_OpenUrlButton::create(const char* file, std::string url) {
    auto* b = made<ORV_OpenUrlButton>(file ? file : "", nullptr);
    b->url = std::move(url);
    return b;
}

ORV_OpenUrlButton* ORV_OpenUrlButton::createWithSpriteFrameName(const char* frame, std::string url) {
    auto* b = made<ORV_OpenUrlButton>(nullptr, frame ? frame : "");
    b->url = std::move(url);
    return b;
}

void ORV_OpenUrlButton::touchAnimationEnded() {
    isAnimating = false;
    ORV_Function::openUrl(url);
}

ORV_RateMeButton* ORV_RateMeButton::create() { return made<ORV_RateMeButton>(nullptr, nullptr); }
ORV_RateMeButton* ORV_RateMeButton::create(const char* file) { return made<ORV_RateMeButton>(file ? file : "", nullptr); }

ORV_RateMeButton* ORV_RateMeButton::createWithSpriteFrameName(const char* frame) {
    return made<ORV_RateMeButton>(nullptr, frame ? frame : "");
}

void ORV_RateMeButton::touchAnimationEnded() {
    isAnimating = false;
    ORV_Function::openUrl(ORV_ApplicationVariable::getInstance()->storePageUrl);
}
