#pragma once
// Off-screen render targets: a picture of part of the world drawn into memory, saved
// as JPEG or PNG, and shown as a node.
//
// A target of w × h pixels captures a w × h rectangle of world points, one pixel per
// point; by default the rectangle is centred in the design area (setCaptureRect moves
// it). Drawing goes through the director's renderer (a software one when there is none).
#include <string>

#include "engine/image/image.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"

namespace ve {

class Renderer;

enum class ImageFormat { Jpeg, Png };

class RenderTexture : public Node {
public:
    static RenderTexture* create(int width, int height);
    ~RenderTexture() override;
    const char* typeName() const override { return "RenderTexture"; }

    void setCaptureRect(const Rect& world) { capture_ = world; }
    const Rect& getCaptureRect() const { return capture_; }

    // Starts drawing into the target, cleared to the colour (transparent by default).
    void begin(Color4B clear = Color4B(0, 0, 0, 0));
    void beginWithClear(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { begin(Color4B(r, g, b, a)); }
    // Draws a node and its subtree as it stands in the world (between begin and end).
    void drawNode(Node* node);
    // Finishes; the picture is kept and shown by this node.
    void end();

    const Image& getImage() const { return image_; }
    Texture* getTexture() const { return texture_.get(); }
    // Writes the picture to a path, or a bare name into the writable folder; JPEG quality 90.
    bool saveToFile(const std::string& name, ImageFormat format = ImageFormat::Jpeg) const;
    // The full path saveToFile writes for a name.
    static std::string outputPath(const std::string& name);

    void draw(Renderer& renderer, const AffineTransform& toPixels, uint8_t opacity) override;

private:
    int w_ = 0, h_ = 0;
    Rect capture_;
    Renderer* target_ = nullptr;
    Renderer* ownRenderer_ = nullptr;
    Image image_;
    RefPtr<Texture> texture_;
};

}  // namespace ve
