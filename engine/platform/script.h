#pragma once
// Scripts of inputs for headless runs (format: docs/headless-script.md).
//
// One command a line; '#' starts a comment. Points are design coordinates (y up).
// Each command steps the director itself: a tap is a touch down in one frame and up
// in the next, a drag or a two-finger gesture moves once per frame over its time.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/input/keys.h"

namespace ve {

struct ScriptCommand {
    int line = 0;
    std::string verb;
    std::vector<std::string> args;
};

// Parses a script; nothing on error, with `error` naming the line.
std::optional<std::vector<ScriptCommand>> parseScript(const std::string& text, std::string* error);

class ScriptRunner {
public:
    // `dt`: seconds per frame the runner steps.
    explicit ScriptRunner(float dt) : dt_(dt) {}
    // Runs the commands; false with `error` at the first that cannot be done
    // (a widget that is not there, a file that cannot be written).
    bool run(const std::vector<ScriptCommand>& commands, std::string* error);

    // Single steps, also used by tests.
    void frame();
    void frames(long n);
    void wait(double seconds);
    void tap(Vec2 world);
    bool tapNode(const std::string& name, std::string* error);
    void drag(Vec2 from, Vec2 to, double seconds);
    void pinch(Vec2 centre, float fromDistance, float toDistance, double seconds);
    void swipe2(Vec2 from, Vec2 to, double seconds);
    void back();
    void type(const std::string& utf8);
    // A key event (key::Down, 'a', ... going down, repeating or going up) in one frame.
    void key(const KeyEvent& e);
    // The wheel turned by dy notches over a world point, in one frame.
    void wheel(Vec2 world, float dy);
    bool screenshot(const std::string& path, std::string* error);
    bool dump(const std::string& path, std::string* error);

private:
    long framesFor(double seconds) const;
    float dt_;
};

// Decodes the escapes of a quoted script text: \n \r \t \" \\.
std::string unescapeScriptText(const std::string& quoted);

}  // namespace ve
