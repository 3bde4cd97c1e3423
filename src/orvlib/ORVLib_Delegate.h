#pragma once
// The delegates through which the host reports the outcome of an action. The bridge
// never owns a delegate; a delegate that is destroyed leaves every slot of the
// bridge that held it, so a late answer reaches no destroyed object.
#include <string>

class ORVLib_Delegate {
public:
    virtual ~ORVLib_Delegate();
};

class SocialDelegate : public ORVLib_Delegate {
public:
    virtual void socialSuccessed(std::string message, int code) = 0;
    virtual void socialFailed(std::string message, int code) = 0;
};

class FileDownloadDelegate : public ORVLib_Delegate {
public:
    virtual void fileDownloadFailed(std::string message) = 0;
    virtual void fileDownloadProgress(std::string message) = 0;
    virtual void fileDownloadFinished(std::string message) = 0;
};

class StandardDelegate : public ORVLib_Delegate {
public:
    virtual void standardSuccessed(std::string first, std::string second, int code) = 0;
    virtual void standardFailed(std::string first, std::string second, int code) = 0;
};
