#pragma once
// Textures (pictures the renderers draw from) and the texture cache.
//
// A texture keeps its pixels in memory (RGBA, straight alpha, rows top to bottom);
// the window backend uploads them on first use. The cache shares one texture per file.
// A file that is missing or cannot be decoded gives one log line naming it and no texture.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/base/ref.h"
#include "engine/image/image.h"

namespace ve {

class Texture : public Ref {
public:
    explicit Texture(Image image);
    ~Texture() override;
    static Texture* create(Image image);

    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    const Image& image() const { return image_; }
    // Unique for the process; backends key their uploads by it.
    uint64_t id() const { return id_; }
    // Where it was loaded from (empty for made textures).
    const std::string& path() const { return path_; }
    void setPath(const std::string& p) { path_ = p; }
    // Whether every pixel is fully opaque (lets the software renderer copy instead of blend).
    bool isOpaque() const { return opaque_; }

    // Backends hear when a texture goes away so that they can drop their copy.
    using DestroyListener = std::function<void(uint64_t id)>;
    static int addDestroyListener(DestroyListener l);
    static void removeDestroyListener(int handle);

private:
    Image image_;
    uint64_t id_;
    std::string path_;
    bool opaque_ = false;
};

class TextureCache {
public:
    static TextureCache& instance();

    // The texture of an image file (resource name or path), loaded on first use; null
    // when it cannot be read (one log line names the file).
    Texture* addImage(const std::string& file);
    // Loads a file on the loader thread (one file after another, in the order asked); the
    // texture is made and `done` called on the main thread during a later frame (with null when the file cannot be read). A file already
    // cached completes during the next frame too, never inside this call.
    void addImageAsync(const std::string& file, std::function<void(Texture*)> done);
    Texture* textureForKey(const std::string& file) const;
    void removeTexture(Texture* texture);
    void removeTextureForKey(const std::string& file);
    // Drops textures nobody else holds.
    void removeUnusedTextures();
    void removeAllTextures();
    size_t count() const { return textures_.size(); }
    // Loads waiting for their worker or their main-thread completion.
    int pendingAsyncLoads() const;

    // Resource name → cache key (the full path; the name itself when not found).
    static std::string keyFor(const std::string& file);

private:
    TextureCache() = default;
    std::map<std::string, RefPtr<Texture>> textures_;
    std::shared_ptr<int> pending_ = std::make_shared<int>(0);
};

}  // namespace ve
