#pragma once
// Scenes the program can start on by name (velmira --scene NAME) instead of its first
// screen: views made to look at and drive parts of the program by script.
#include <string>
#include <vector>

#include "engine/scene/layer.h"

namespace velmira {

struct NamedScene {
    const char* name;
    const char* about;
    ve::Scene* (*create)();
};

const std::vector<NamedScene>& namedScenes();
// The scene of that name, or null when the program has none.
ve::Scene* createNamedScene(const std::string& name);

}  // namespace velmira
