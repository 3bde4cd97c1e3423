#pragma once
// The desktop's compass. The desktop "faces" a heading (degrees clockwise from north):
// the setting "compass.heading" at first, turned by the Left and Right arrow keys while
// the program has a window. While the program has the compass sensor on (selector 1 of
// "enableAccelerometer"), the azimuth goes to it through the accelerometer channel ten
// times a second, as the raw x value in degrees: 360 - heading, so that the dial,
// turned clockwise by it, shows north where north lies (facing east, north is on the left).
#include <functional>
#include <limits>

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
    // What the program is sent for a heading.
    static double azimuthFor(float heading);

    // Frame time: the keys turn the heading; readings go out at their rate.
    void update(double dt);
    // Seconds until the next reading is due; infinity while the compass is off.
    double secondsToNextReading() const;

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
