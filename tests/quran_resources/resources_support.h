#pragma once
// What the Quran resource tests share: reading a generated file whole, and loading the
// glyph sheet and the reader's sheet the ayah view draws from.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/render/sprite_frame.h"
#include "engine/services/file_utils.h"

namespace quran_test {

inline std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Points the file search at the generated resources and loads glyphspacker.plist and
// ReadQuranImage.plist; false when either cannot be read.
inline bool loadReaderSheets() {
    ve::FileUtils::instance().setSearchPaths({VELMIRA_GENERATED_RESOURCES, VELMIRA_SOURCE_RESOURCES});
    return ve::SpriteFrameCache::instance().addSpriteFramesWithFile("glyphspacker.plist") &&
           ve::SpriteFrameCache::instance().addSpriteFramesWithFile("ReadQuranImage.plist");
}

}  // namespace quran_test
