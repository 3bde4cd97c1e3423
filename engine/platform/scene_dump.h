#pragma once
// The scene tree as JSON: for each node its type, name, tag, visibility, position,
// size, anchor, scale, rotation, opacity, text, its box in world coordinates, and its
// children in drawing order.
#include <string>

namespace ve {

class Node;

std::string dumpSceneJson(const Node* root);

}  // namespace ve
