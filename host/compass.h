#pragma once
// The desktop's compass. While the program has the compass sensor on (selector 1 of
// "enableAccelerometer"), the heading goes to it through the accelerometer channel ten
// times a second, as a phone's compass would: the azimuth in degrees as the raw x value.
// The heading starts at the setting "compass.heading" (degrees clockwise from north)
// and turns with the Left and Right arrow keys while the program has a window.
#include <functional>

namespace host {

class DesktopCompass {
public:
    static constexpr int kCompassSensor = 1;
    static constexpr double kReadingsPerSecond = 10;
    static constexpr float kTurnDegreesPerSecond = 90;

    static void defineSettings();
    DesktopCompass();

    void enable(int sensor);
    void disable(int sensor);
    bool enabled() const { return enabled_; }
    float heading() const { return heading_; }

    // Frame time: the keys turn the heading; readings go out at their rate.
    void update(double dt);

    // Where the readings go (default: the director's accelerometer queue) and where the
    // turning comes from (default: the arrow keys of the window; -1 left, 1 right).
    void setReadingSink(std::function<void(double azimuth)> sink) { sink_ = std::move(sink); }
    void setTurnSource(std::function<int()> source) { turn_ = std::move(source); }

private:
    bool enabled_ = false;
    float heading_ = 0;
    double sinceReading_ = 0;
    std::function<void(double)> sink_;
    std::function<int()> turn_;
};

}  // namespace host
