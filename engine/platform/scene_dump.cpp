#include "engine/platform/scene_dump.h"

#include <cstdio>

#include "engine/base/json_text.h"
#include "engine/scene/node.h"

namespace ve {


namespace {
std::string num(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

void dumpNode(const Node* n, int depth, std::string& out) {
    std::string pad(static_cast<size_t>(depth) * 2, ' ');
    Rect world = n->nodeToWorldTransform().applyToRect({0, 0, n->getContentSize().width, n->getContentSize().height});
    out += pad + "{\"type\": " + jsonQuote(n->typeName());
    out += ", \"name\": " + jsonQuote(n->getName());
    out += ", \"tag\": " + std::to_string(n->getTag());
    out += std::string(", \"visible\": ") + (n->isVisible() ? "true" : "false");
    out += ", \"position\": [" + num(n->getPosition().x) + ", " + num(n->getPosition().y) + "]";
    out += ", \"size\": [" + num(n->getContentSize().width) + ", " + num(n->getContentSize().height) + "]";
    out += ", \"anchor\": [" + num(n->getAnchorPoint().x) + ", " + num(n->getAnchorPoint().y) + "]";
    out += ", \"scale\": [" + num(n->getScaleX()) + ", " + num(n->getScaleY()) + "]";
    out += ", \"rotation\": " + num(n->getRotation());
    out += ", \"opacity\": " + std::to_string(n->getOpacity());
    out += ", \"z\": " + std::to_string(n->getZOrder());
    out += ", \"world\": [" + num(world.minX()) + ", " + num(world.minY()) + ", " + num(world.size.width) + ", " +
           num(world.size.height) + "]";
    std::string text = n->displayedText();
    if (!text.empty()) out += ", \"text\": " + jsonQuote(text);
    const auto& kids = n->getChildren();
    if (kids.empty()) { out += ", \"children\": []}"; return; }
    out += ", \"children\": [\n";
    for (size_t i = 0; i < kids.size(); ++i) {
        dumpNode(kids[i], depth + 1, out);
        out += i + 1 < kids.size() ? ",\n" : "\n";
    }
    out += pad + "]}";
}
}  // namespace

std::string dumpSceneJson(const Node* root) {
    if (!root) return "null\n";
    std::string out;
    dumpNode(root, 0, out);
    out += "\n";
    return out;
}

}  // namespace ve
