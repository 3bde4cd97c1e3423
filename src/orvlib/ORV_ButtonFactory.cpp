#include "orvlib/ORV_ButtonFactory.h"

#include "orvlib/ORV_ApplicationVariable.h"

using namespace ve;

namespace {

// The common steps: delegate, position, registration with the parent layer.
template <class B>
B* placed(B* widget, ORV_ParentLayer* parent, ORV_ClickSpriteDelegate* delegate, Point position) {
    widget->delegate = delegate;
    widget->setPosition(position);
    if (parent) parent->addClickedSprite(widget);
    return widget;
}

const ORV_ApplicationVariable& links() { return *ORV_ApplicationVariable::getInstance(); }

}  // namespace

ORV_ClickSprite* ORV_ButtonFactory::createClickedSpriteWithSpriteFrameName(const char* frame, Layer* parent,
                                                                          Delegate* delegate, Point position) {
    return placed(ORV_ClickSprite::createWithSpriteFrameName(frame), parent, delegate, position);
}

ORV_ClickSprite* ORV_ButtonFactory::createClickedSpriteWithFile(const char* file, Layer* parent, Delegate* delegate,
                                                               Point position) {
    return placed(ORV_ClickSprite::create(file), parent, delegate, position);
}

ORV_ClickSprite* ORV_ButtonFactory::createClickedSpriteWithScale9Sprite(const char* frame, Layer* parent,
                                                                       Delegate* delegate, Point position, Size size) {
    return placed(ORV_ClickSprite::createWithScale9Sprite(frame, size), parent, delegate, position);
}

ORV_FacebookShareButton* ORV_ButtonFactory::createFacebookShareButtonWithSpriteFrameName(
    const char* frame, Layer* parent, Delegate* delegate, SocialDelegate* social, Point position, std::string message) {
    auto* b = ORV_FacebookShareButton::createWithSpriteFrameName(frame, social);
    b->setMessage(std::move(message));
    return placed(b, parent, delegate, position);
}

ORV_FacebookShareButton* ORV_ButtonFactory::createFacebookShareButtonWithFile(const char* file, Layer* parent,
                                                                             Delegate* delegate, SocialDelegate* social,
                                                                             Point position, std::string message) {
    auto* b = ORV_FacebookShareButton::create(file, social);
    b->setMessage(std::move(message));
    return placed(b, parent, delegate, position);
}

ORV_TwitterShareButton* ORV_ButtonFactory::createTwitterShareButtonWithSpriteFrameName(
    const char* frame, Layer* parent, Delegate* delegate, SocialDelegate* social, Point position, std::string message) {
    return placed(ORV_TwitterShareButton::createWithSpriteFrameName(frame, std::move(message), social), parent,
                  delegate, position);
}

ORV_TwitterShareButton* ORV_ButtonFactory::createTwitterShareButtonWithFile(const char* file, Layer* parent,
                                                                           Delegate* delegate, SocialDelegate* social,
                                                                           Point position, std::string message) {
    return placed(ORV_TwitterShareButton::create(file, std::move(message), social), parent, delegate, position);
}

ORV_OpenUrlButton* ORV_ButtonFactory::createOpenUrlButtonWithSpriteFrameName(const char* frame, Layer* parent,
                                                                            Delegate* delegate, Point position,
                                                                            std::string url) {
    return placed(ORV_OpenUrlButton::createWithSpriteFrameName(frame, std::move(url)), parent, delegate, position);
}

ORV_OpenUrlButton* ORV_ButtonFactory::createOpenUrlButtonWithFile(const char* file, Layer* parent, Delegate* delegate,
                                                                 Point position, std::string url) {
    return placed(ORV_OpenUrlButton::create(file, std::move(url)), parent, delegate, position);
}

std::string ORV_ButtonFactory::rateLink() {
    return links().rateUrl.empty() ? links().storePageUrl : links().rateUrl;
}

ORV_OpenUrlButton* ORV_ButtonFactory::createRateUseButtonWithSpriteFrameName(const char* frame, Layer* parent,
                                                                            Delegate* delegate, Point position) {
    return createOpenUrlButtonWithSpriteFrameName(frame, parent, delegate, position, rateLink());
}

ORV_OpenUrlButton* ORV_ButtonFactory::createRateUseButtonWithFile(const char* file, Layer* parent, Delegate* delegate,
                                                                 Point position) {
    return createOpenUrlButtonWithFile(file, parent, delegate, position, rateLink());
}

ORV_OpenUrlButton* ORV_ButtonFactory::createFacebookPageButtonWithSpriteFrameName(const char* frame, Layer* parent,
                                                                                 Delegate* delegate, Point position) {
    return createOpenUrlButtonWithSpriteFrameName(frame, parent, delegate, position, links().facebookPageUrl);
}

ORV_OpenUrlButton* ORV_ButtonFactory::createFacebookPageButtonWithFile(const char* file, Layer* parent,
                                                                      Delegate* delegate, Point position) {
    return createOpenUrlButtonWithFile(file, parent, delegate, position, links().facebookPageUrl);
}

ORV_OpenUrlButton* ORV_ButtonFactory::createTwitterPageButtonWithSpriteFrameName(const char* frame, Layer* parent,
                                                                                Delegate* delegate, Point position) {
    return createOpenUrlButtonWithSpriteFrameName(frame, parent, delegate, position, links().twitterPageUrl);
}

ORV_OpenUrlButton* ORV_ButtonFactory::createTwitterPageButtonWithFile(const char* file, Layer* parent,
                                                                     Delegate* delegate, Point position) {
    return createOpenUrlButtonWithFile(file, parent, delegate, position, links().twitterPageUrl);
}

ORV_RateMeButton* ORV_ButtonFactory::createRateMeButtonWithSpriteFrameName(const char* frame, Layer* parent,
                                                                          Delegate* delegate, Point position) {
    return placed(ORV_RateMeButton::createWithSpriteFrameName(frame), parent, delegate, position);
}

ORV_RateMeButton* ORV_ButtonFactory::createRateMeButtonWithFile(const char* file, Layer* parent, Delegate* delegate,
                                                               Point position) {
    return placed(ORV_RateMeButton::create(file), parent, delegate, position);
}
