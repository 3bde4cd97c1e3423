#pragma once
// The pooled glyph sprites: one bucket of idle sprites per glyph code (32..281). A
// sprite is made once from the frame "<code>.png" of the glyph sheet, carries its code
// as its user object, is retained by the pool for the life of the process, and is only
// ever parked in its bucket or a child of one glyph batch.
#include <vector>

#include "engine/base/ref.h"
#include "engine/render/sprite.h"

// The glyph code a pooled sprite carries as its user object.
class GlyphCode : public ve::Ref {
public:
    explicit GlyphCode(int code) : code(code) {}
    const int code;
};

class ArabicSpritePool {
public:
    static ArabicSpritePool* getInstance();

    // The last idle sprite of the code's bucket, or a new one from the frame
    // code + ".png". A code outside the buckets gets a sprite that is not pooled.
    ve::Sprite* createArabicSprite(int code);
    // Parks the sprite in the bucket of the code it carries.
    void addToPool(ve::Sprite* sprite);

    std::size_t idleCount(int code) const;

    const int firstCode = 32;
    std::vector<std::vector<ve::Sprite*>> buckets = std::vector<std::vector<ve::Sprite*>>(250);
};
