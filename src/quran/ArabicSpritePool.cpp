#include "quran/ArabicSpritePool.h"

#include <string>

#include "engine/base/log.h"

ArabicSpritePool* ArabicSpritePool::getInstance() {
    static ArabicSpritePool* pool = new ArabicSpritePool();
    return pool;
}

ve::Sprite* ArabicSpritePool::createArabicSprite(int code) {
    int index = code - firstCode;
    bool pooled = index >= 0 && index < int(buckets.size());
    if (pooled && !buckets[index].empty()) {
        ve::Sprite* sprite = buckets[index].back();
        buckets[index].pop_back();
        return sprite;
    }
    ve::Sprite* sprite = ve::Sprite::createWithSpriteFrameName(std::to_string(code) + ".png");
    GlyphCode* tag = new GlyphCode(code);
    sprite->setUserObject(tag);
    tag->release();
    if (pooled) {
        sprite->retain();  // the pool's reference: pooled sprites are never destroyed
    } else {
        ve::log("ArabicSpritePool: glyph code %d has no bucket", code);
    }
    return sprite;
}

void ArabicSpritePool::addToPool(ve::Sprite* sprite) {
    auto* tag = sprite ? dynamic_cast<GlyphCode*>(sprite->getUserObject()) : nullptr;
    if (!tag) return;
    int index = tag->code - firstCode;
    // A sprite outside the buckets was never retained by the pool: it just goes.
    if (index < 0 || index >= int(buckets.size())) return;
    buckets[index].push_back(sprite);
}

std::size_t ArabicSpritePool::idleCount(int code) const {
    int index = code - firstCode;
    return index >= 0 && index < int(buckets.size()) ? buckets[index].size() : 0;
}
