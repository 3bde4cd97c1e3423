// Sprite-sheet descriptions (the plist beside a sheet picture).
#include "engine/base/ref.h"
#include "engine/render/sprite_frame.h"
#include "engine/image/image.h"
#include "engine/render/texture.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::quiet();
    ve::AutoreleasePool pool;
    const std::string path = fuzzing::writeScratch("sheet.plist", data, size);
    // A sheet picture of 64 x 64: frames outside it must be refused, not read.
    static ve::RefPtr<ve::Texture> texture = ve::Texture::create(ve::Image(64, 64));
    ve::SpriteFrameCache& cache = ve::SpriteFrameCache::instance();
    cache.addSpriteFramesWithFile(path, texture.get());
    cache.removeSpriteFrames();
    return 0;
}
