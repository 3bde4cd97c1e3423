#pragma once
// Scenes and layers.
//
// A scene is the root of what the director shows; it covers the design area.
// A layer covers the design area too and carries the input switches: touches (all
// touches as sets, or one touch at a time with priority and swallowing), the back
// key and the accelerometer. A layer receives input only while it is on stage.
#include "engine/input/keys.h"
#include "engine/input/touch.h"
#include "engine/scene/node.h"

namespace ve {

class Scene : public Node {
public:
    Scene();
    static Scene* create();
    // A new scene holding one screen layer, each tagged (kInvalidTag: no tag), as every
    // screen's scene() builds it.
    static Scene* holding(Node* layer, int layerTag = kInvalidTag, int sceneTag = kInvalidTag);
    const char* typeName() const override { return "Scene"; }
};

enum class TouchMode { AllAtOnce, OneByOne };

class Layer : public Node,
              public StandardTouchDelegate,
              public TargetedTouchDelegate,
              public KeypadDelegate,
              public AccelerometerDelegate {
public:
    Layer();
    ~Layer() override;
    static Layer* create();
    const char* typeName() const override { return "Layer"; }

    bool isTouchEnabled() const { return touchEnabled_; }
    virtual void setTouchEnabled(bool on);
    TouchMode getTouchMode() const { return touchMode_; }
    void setTouchMode(TouchMode mode);
    int getTouchPriority() const { return touchPriority_; }
    void setTouchPriority(int priority);
    // One-by-one mode: whether a claimed touch is hidden from later receivers (default true).
    void setSwallowsTouches(bool on);
    bool isSwallowsTouches() const { return swallows_; }

    bool isKeypadEnabled() const { return keypadEnabled_; }
    virtual void setKeypadEnabled(bool on);

    bool isAccelerometerEnabled() const { return accelerometerEnabled_; }
    // `sensor` is handed to the platform's sensor switch (which sensor to start).
    virtual void setAccelerometerEnabled(bool on, int sensor = 0);

    // A hidden layer, or one off stage, claims no touch.
    bool canClaimTouches() const override { return running_ && visible_; }

    void onEnter() override;
    void onExit() override;

protected:
    void registerTouches();
    void unregisterTouches();

    bool touchEnabled_ = false;
    TouchMode touchMode_ = TouchMode::AllAtOnce;
    int touchPriority_ = 0;
    bool swallows_ = true;
    bool keypadEnabled_ = false;
    bool accelerometerEnabled_ = false;
    int accelerometerSensor_ = 0;
};

// A layer filled with one colour (its opacity is the colour's alpha times the node's).
class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    const char* typeName() const override { return "LayerColor"; }
    void draw(Renderer& renderer, const AffineTransform& toPixels, uint8_t opacity) override;
    bool initWithColor(const Color4B& color, float width, float height);
};

}  // namespace ve
