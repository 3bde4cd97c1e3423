#pragma once
// The sound of an announcement, played with the audio engine. The sound device is
// opened only while a sound plays and closed when it ends or is silenced, so that a
// waiting service holds no device and runs no mixing thread.
#include <string>

namespace velmira::alarms {

class AlarmSound {
public:
    virtual ~AlarmSound() = default;
    // Starts the file; the seconds it lasts (at most ten minutes), 0 when nothing plays.
    virtual double play(const std::string& path);
    // Ends the sound and gives the device back.
    virtual void stop();
    virtual bool playing() const { return playing_; }

private:
    bool playing_ = false;
};

}  // namespace velmira::alarms
