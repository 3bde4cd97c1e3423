#include "engine/render/texture.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/main_thread.h"
#include "engine/services/file_utils.h"

namespace ve {

namespace {
std::atomic<uint64_t> textureSerial{0};
struct Listeners {
    std::vector<std::pair<int, Texture::DestroyListener>> list;
    int next = 0;
};
Listeners& listeners() {
    static Listeners* l = new Listeners();
    return *l;
}
// The one worker that decodes images for asynchronous loads, in the order asked.
// It is made after the main-thread queue exists, so it is stopped (and joined) before
// that queue goes away at exit.
class Loader {
public:
    Loader() {
        main_thread::pendingCount();
        thread_ = std::thread([this] { run(); });
    }
    ~Loader() {
        {
            std::lock_guard<std::mutex> l(m_);
            quit_ = true;
        }
        cv_.notify_all();
        thread_.join();
    }
    void push(std::function<void()> job) {
        {
            std::lock_guard<std::mutex> l(m_);
            jobs_.push_back(std::move(job));
        }
        cv_.notify_one();
    }

private:
    void run() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock<std::mutex> l(m_);
                cv_.wait(l, [&] { return quit_ || !jobs_.empty(); });
                if (quit_) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            job();
        }
    }
    std::thread thread_;
    std::mutex m_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> jobs_;
    bool quit_ = false;
};

Loader& loader() {
    static Loader l;
    return l;
}

bool allOpaque(const Image& img) {
    const uint8_t* p = img.pixels();
    size_t n = static_cast<size_t>(img.width()) * img.height();
    for (size_t i = 0; i < n; ++i) if (p[i * 4 + 3] != 255) return false;
    return n > 0;
}
}  // namespace

Texture::Texture(Image image) : image_(std::move(image)), id_(++textureSerial), opaque_(allOpaque(image_)) {}

Texture::~Texture() {
    for (auto& [h, l] : listeners().list) l(id_);
}

Texture* Texture::create(Image image) { return makeAutoreleased<Texture>(std::move(image)); }

int Texture::addDestroyListener(DestroyListener l) {
    auto& ls = listeners();
    ls.list.emplace_back(++ls.next, std::move(l));
    return ls.next;
}

void Texture::removeDestroyListener(int handle) {
    std::erase_if(listeners().list, [&](auto& e) { return e.first == handle; });
}

// ---- cache

TextureCache& TextureCache::instance() {
    static TextureCache* c = new TextureCache();
    return *c;
}

std::string TextureCache::keyFor(const std::string& file) {
    std::string full = FileUtils::instance().fullPathForFilename(file);
    return full.empty() ? file : full;
}

Texture* TextureCache::addImage(const std::string& file) {
    if (file.empty()) return nullptr;
    std::string key = keyFor(file);
    if (auto it = textures_.find(key); it != textures_.end()) return it->second.get();
    std::string full = FileUtils::instance().fullPathForFilename(file);
    if (full.empty()) {
        logWarning("Texture: cannot find image file '%s'", file.c_str());
        return nullptr;
    }
    Image img;
    std::string error;
    if (!img.loadFile(full, &error)) {
        logWarning("Texture: cannot read image file '%s': %s", full.c_str(), error.c_str());
        return nullptr;
    }
    auto tex = RefPtr<Texture>::adopt(new Texture(std::move(img)));
    tex->setPath(full);
    textures_[key] = tex;
    return tex.get();
}

void TextureCache::addImageAsync(const std::string& file, std::function<void(Texture*)> done) {
    std::string key = keyFor(file);
    ++*pending_;
    auto pending = pending_;
    if (textures_.count(key)) {
        main_thread::post([this, key, done, pending] {
            --*pending;
            auto it = textures_.find(key);
            Texture* t = it == textures_.end() ? nullptr : it->second.get();
            if (done) done(t);
        });
        return;
    }
    std::string full = FileUtils::instance().fullPathForFilename(file);
    loader().push([this, file, key, full, done, pending] {
        auto img = std::make_shared<Image>();
        std::string error;
        bool ok = !full.empty() && img->loadFile(full, &error);
        if (full.empty()) error = "not found";
        main_thread::post([this, file, key, full, done, pending, img, ok, error] {
            --*pending;
            Texture* t = nullptr;
            if (auto it = textures_.find(key); it != textures_.end()) {
                t = it->second.get();  // loaded meanwhile by another request
            } else if (ok) {
                auto tex = RefPtr<Texture>::adopt(new Texture(std::move(*img)));
                tex->setPath(full);
                textures_[key] = tex;
                t = tex.get();
            } else {
                log("Texture: cannot load image file '%s' asynchronously: %s", file.c_str(), error.c_str());
            }
            if (done) done(t);
        });
    });
}

int TextureCache::pendingAsyncLoads() const { return *pending_; }

Texture* TextureCache::textureForKey(const std::string& file) const {
    auto it = textures_.find(keyFor(file));
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture* texture) {
    std::erase_if(textures_, [&](auto& e) { return e.second.get() == texture; });
}

void TextureCache::removeTextureForKey(const std::string& file) { textures_.erase(keyFor(file)); }

void TextureCache::removeUnusedTextures() {
    std::erase_if(textures_, [](auto& e) { return e.second->referenceCount() == 1; });
}

void TextureCache::removeAllTextures() { textures_.clear(); }

}  // namespace ve
