#pragma once
// Delegates that write down what the host told them, one line per callback.
#include <string>
#include <vector>

#include "orvlib/ORVLib_Delegate.h"

namespace testing_support {

struct Heard {
    std::vector<std::string> lines;
};

struct HeardSocial : SocialDelegate {
    explicit HeardSocial(Heard* h) : heard(h) {}
    void socialSuccessed(std::string m, int c) override { heard->lines.push_back("socialSuccessed " + m + " " + std::to_string(c)); }
    void socialFailed(std::string m, int c) override { heard->lines.push_back("socialFailed " + m + " " + std::to_string(c)); }
    Heard* heard;
};

struct HeardStandard : StandardDelegate {
    explicit HeardStandard(Heard* h) : heard(h) {}
    void standardSuccessed(std::string a, std::string b, int c) override {
        heard->lines.push_back("standardSuccessed " + a + " " + b + " " + std::to_string(c));
    }
    void standardFailed(std::string a, std::string b, int c) override {
        heard->lines.push_back("standardFailed " + a + " " + b + " " + std::to_string(c));
    }
    Heard* heard;
};

struct HeardDownload : FileDownloadDelegate {
    explicit HeardDownload(Heard* h) : heard(h) {}
    void fileDownloadFailed(std::string m) override { heard->lines.push_back("failed " + m); }
    void fileDownloadProgress(std::string m) override { heard->lines.push_back("progress " + m); }
    void fileDownloadFinished(std::string m) override { heard->lines.push_back("finished " + m); }
    Heard* heard;
};

}  // namespace testing_support
