#include "engine/render/render_texture.h"

#include "engine/base/log.h"
#include "engine/render/renderer.h"
#include "engine/render/software_renderer.h"
#include "engine/scene/director.h"
#include "engine/services/file_utils.h"

namespace ve {

RenderTexture* RenderTexture::create(int width, int height) {
    auto* rt = makeAutoreleased<RenderTexture>();
    rt->w_ = std::max(1, width);
    rt->h_ = std::max(1, height);
    Size win = Director::instance().getWinSize();
    rt->capture_ = Rect((win.width - rt->w_) / 2, (win.height - rt->h_) / 2, rt->w_, rt->h_);
    rt->setContentSize({static_cast<float>(rt->w_), static_cast<float>(rt->h_)});
    rt->setAnchorPoint({0.5f, 0.5f});
    return rt;
}

RenderTexture::~RenderTexture() { delete ownRenderer_; }

void RenderTexture::begin(Color4B clear) {
    if (target_) return;  // already drawing
    target_ = Director::instance().renderer();
    if (!target_) {
        if (!ownRenderer_) ownRenderer_ = new SoftwareRenderer(1, 1);
        target_ = ownRenderer_;
    }
    target_->beginOffscreen(w_, h_, clear);
}

void RenderTexture::drawNode(Node* node) {
    if (!target_ || !node) return;
    // World → target pixels: the capture rectangle fills the target, y down.
    AffineTransform worldToTarget{1, 0, 0, -1, -capture_.minX(), capture_.maxY()};
    AffineTransform parent = node->getParent() ? node->getParent()->nodeToWorldTransform() : AffineTransform();
    node->visit(*target_, worldToTarget.after(parent), 255);
}

void RenderTexture::end() {
    changed();
    if (!target_) return;
    image_ = target_->endOffscreen();
    target_ = nullptr;
    texture_ = image_.empty() ? nullptr : RefPtr<Texture>::adopt(new Texture(image_));
}

std::string RenderTexture::outputPath(const std::string& name) {
    if (!name.empty() && name[0] == '/') return name;
    return FileUtils::instance().writablePath() + name;
}

bool RenderTexture::saveToFile(const std::string& name, ImageFormat format) const {
    std::string path = outputPath(name);
    if (image_.empty()) {
        log("RenderTexture: nothing drawn to save as '%s'", path.c_str());
        return false;
    }
    std::string error;
    bool ok = format == ImageFormat::Jpeg ? image_.saveJpeg(path, 90, &error) : image_.savePng(path, &error);
    if (!ok) log("RenderTexture: cannot save '%s': %s", path.c_str(), error.c_str());
    return ok;
}

void RenderTexture::draw(Renderer& renderer, const AffineTransform& m, uint8_t opacity) {
    if (!texture_ || opacity == 0) return;
    Rect tex(0, 0, texture_->width(), texture_->height());
    Quad q = quadFor(m, Rect(0, 0, size_.width, size_.height), tex, Color4B(color_, opacity));
    renderer.drawQuads(texture_.get(), &q, 1);
}

}  // namespace ve
