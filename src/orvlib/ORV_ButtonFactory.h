#pragma once
// One call to make a click sprite or a share or link button: it gets the click-sprite
// delegate and the position, and when a parent layer is given it is registered there
// (ORV_ParentLayer::addClickedSprite, which also adds it as a child). Each creator takes
// a sheet frame (…WithSpriteFrameName) or an image file (…WithFile).
#include <string>

#include "orvlib/ORV_ParentLayer.h"
#include "orvlib/ORV_ShareButtons.h"

class ORV_ButtonFactory {
public:
    using Layer = ORV_ParentLayer;
    using Delegate = ORV_ClickSpriteDelegate;

    static ORV_ClickSprite* createClickedSpriteWithSpriteFrameName(const char* frame, Layer* parent, Delegate* delegate,
                                                                   ve::Point position);
    static ORV_ClickSprite* createClickedSpriteWithFile(const char* file, Layer* parent, Delegate* delegate,
                                                        ve::Point position);
    // A click sprite of the size over a scale-9 background of the frame
    // (ORV_ClickSprite::createWithScale9Sprite).
    static ORV_ClickSprite* createClickedSpriteWithScale9Sprite(const char* frame, Layer* parent, Delegate* delegate,
                                                                ve::Point position, ve::Size size);

    static ORV_FacebookShareButton* createFacebookShareButtonWithSpriteFrameName(
        const char* frame, Layer* parent, Delegate* delegate, SocialDelegate* social, ve::Point position,
        std::string message);
    static ORV_FacebookShareButton* createFacebookShareButtonWithFile(const char* file, Layer* parent,
                                                                      Delegate* delegate, SocialDelegate* social,
                                                                      ve::Point position, std::string message);
    static ORV_TwitterShareButton* createTwitterShareButtonWithSpriteFrameName(const char* frame, Layer* parent,
                                                                               Delegate* delegate,
                                                                               SocialDelegate* social,
                                                                               ve::Point position, std::string message);
    static ORV_TwitterShareButton* createTwitterShareButtonWithFile(const char* file, Layer* parent, Delegate* delegate,
                                                                    SocialDelegate* social, ve::Point position,
                                                                    std::string message);

    static ORV_OpenUrlButton* createOpenUrlButtonWithSpriteFrameName(const char* frame, Layer* parent,
                                                                     Delegate* delegate, ve::Point position,
                                                                     std::string url);
    static ORV_OpenUrlButton* createOpenUrlButtonWithFile(const char* file, Layer* parent, Delegate* delegate,
                                                          ve::Point position, std::string url);
    // Link buttons to the rate page (rateUrl; the store page while that is empty), the
    // Facebook page and the Twitter page of ORV_ApplicationVariable, as they are now.
    static ORV_OpenUrlButton* createRateUseButtonWithSpriteFrameName(const char* frame, Layer* parent,
                                                                     Delegate* delegate, ve::Point position);
    static ORV_OpenUrlButton* createRateUseButtonWithFile(const char* file, Layer* parent, Delegate* delegate,
                                                          ve::Point position);
    static ORV_OpenUrlButton* createFacebookPageButtonWithSpriteFrameName(const char* frame, Layer* parent,
                                                                          Delegate* delegate, ve::Point position);
    static ORV_OpenUrlButton* createFacebookPageButtonWithFile(const char* file, Layer* parent, Delegate* delegate,
                                                               ve::Point position);
    static ORV_OpenUrlButton* createTwitterPageButtonWithSpriteFrameName(const char* frame, Layer* parent,
                                                                         Delegate* delegate, ve::Point position);
    static ORV_OpenUrlButton* createTwitterPageButtonWithFile(const char* file, Layer* parent, Delegate* delegate,
                                                              ve::Point position);
    // The store page, read when the button is tapped (ORV_RateMeButton).
    static ORV_RateMeButton* createRateMeButtonWithSpriteFrameName(const char* frame, Layer* parent,
                                                                   Delegate* delegate, ve::Point position);
    static ORV_RateMeButton* createRateMeButtonWithFile(const char* file, Layer* parent, Delegate* delegate,
                                                        ve::Point position);

    // The rate link the rate-use buttons open.
    static std::string rateLink();
};
