#pragma once
// Click sprites that send a host action when their tap bounce ends: share a link post
// (Facebook), share a short post (Twitter), open a link, open the store page. The texts
// they send come from ORV_ApplicationVariable, read at the moment of sending.
#include <string>

#include "orvlib/ORVLib_Delegate.h"
#include "orvlib/ORV_ClickSprite.h"

// "share_facebook": the message, the application's name, the share description, link
// and picture. The click-sprite delegate hears of the tap first.
class ORV_FacebookShareButton : public ORV_ClickSprite {
public:
    static ORV_FacebookShareButton* create();
    static ORV_FacebookShareButton* create(const char* file, SocialDelegate* socialDelegate);
    static ORV_FacebookShareButton* createWithSpriteFrameName(const char* frame, SocialDelegate* socialDelegate);
    const char* typeName() const override { return "ORV_FacebookShareButton"; }
    void setMessage(std::string text) { message = std::move(text); }
    void touchAnimationEnded() override;

    std::string message;
    SocialDelegate* socialDelegate = nullptr;  // registered with the action; not owned
};

// "share_twitter": the message, " #", the hashtag, a space and the share link. The
// click-sprite delegate hears of the tap first.
class ORV_TwitterShareButton : public ORV_ClickSprite {
public:
    static ORV_TwitterShareButton* create();
    static ORV_TwitterShareButton* create(const char* file, std::string message, SocialDelegate* socialDelegate);
    static ORV_TwitterShareButton* createWithSpriteFrameName(const char* frame, std::string message,
                                                             SocialDelegate* socialDelegate);
    const char* typeName() const override { return "ORV_TwitterShareButton"; }
    void setMessage(std::string text) { message = std::move(text); }
    void touchAnimationEnded() override;

    std::string message;
    SocialDelegate* socialDelegate = nullptr;
};

// "open_url" with its link.
class ORV_OpenUrlButton : public ORV_ClickSprite {
public:
    static ORV_OpenUrlButton* create();
    static ORV_OpenUrlButton* create(const char* file, std::string url);
    static ORV_OpenUrlButton* createWithSpriteFrameName(const char* frame, std::string url);
    const char* typeName() const override { return "ORV_OpenUrlButton"; }
    void setUrl(std::string link) { url = std::move(link); }
    void touchAnimationEnded() override;

    std::string url;
};

// "open_url" with the application's store page.
class ORV_RateMeButton : public ORV_ClickSprite {
public:
    static ORV_RateMeButton* create();
    static ORV_RateMeButton* create(const char* file);
    static ORV_RateMeButton* createWithSpriteFrameName(const char* frame);
    const char* typeName() const override { return "ORV_RateMeButton"; }
    void touchAnimationEnded() override;
};
