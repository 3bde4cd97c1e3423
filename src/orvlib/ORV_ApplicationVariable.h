#pragma once
// The share and link settings read when a share or link action is sent. Filled at
// launch (appName and storePageUrl); the other entries are empty in this application.
#include <string>

class ORV_ApplicationVariable {
public:
    static ORV_ApplicationVariable* getInstance();

    std::string appName;
    std::string shareDescription;
    std::string shareUrl;
    std::string sharePictureUrl;
    std::string shareHashtag;
    std::string storePageUrl;
    std::string rateUrl;
    std::string facebookPageUrl;
    std::string twitterPageUrl;

private:
    ORV_ApplicationVariable() = default;
};
