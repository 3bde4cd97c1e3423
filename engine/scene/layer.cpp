#include "engine/scene/layer.h"

#include "engine/render/renderer.h"
#include "engine/scene/director.h"

namespace ve {

Scene::Scene() {
    ignoreAnchor_ = true;
    anchor_ = {0.5f, 0.5f};
    size_ = Director::instance().getWinSize();
}

Scene* Scene::create() { return makeAutoreleased<Scene>(); }

Scene* Scene::holding(Node* layer, int layerTag, int sceneTag) {
    Scene* s = create();
    s->setTag(sceneTag);
    layer->setTag(layerTag);
    s->addChild(layer);
    return s;
}

Layer::Layer() {
    ignoreAnchor_ = true;
    anchor_ = {0.5f, 0.5f};
    size_ = Director::instance().getWinSize();
}

Layer::~Layer() {
    // A layer removed without leaving the stage must not stay registered.
    Director& d = Director::instance();
    d.touchDispatcher().removeDelegate(static_cast<StandardTouchDelegate*>(this));
    d.touchDispatcher().removeDelegate(static_cast<TargetedTouchDelegate*>(this));
    d.keypadDispatcher().removeDelegate(this);
    d.accelerometerDispatcher().removeDelegate(this);
}

Layer* Layer::create() { return makeAutoreleased<Layer>(); }

void Layer::registerTouches() {
    TouchDispatcher& t = Director::instance().touchDispatcher();
    if (touchMode_ == TouchMode::AllAtOnce) t.addStandardDelegate(this, touchPriority_);
    else t.addTargetedDelegate(this, touchPriority_, swallows_);
}

void Layer::unregisterTouches() {
    TouchDispatcher& t = Director::instance().touchDispatcher();
    t.removeDelegate(static_cast<StandardTouchDelegate*>(this));
    t.removeDelegate(static_cast<TargetedTouchDelegate*>(this));
}

void Layer::setTouchEnabled(bool on) {
    if (touchEnabled_ == on) return;
    touchEnabled_ = on;
    if (!running_) return;
    if (on) registerTouches();
    else unregisterTouches();
}

void Layer::setTouchMode(TouchMode mode) {
    if (touchMode_ == mode) return;
    touchMode_ = mode;
    if (touchEnabled_ && running_) { unregisterTouches(); registerTouches(); }
}

void Layer::setTouchPriority(int priority) {
    if (touchPriority_ == priority) return;
    touchPriority_ = priority;
    if (touchEnabled_ && running_) { unregisterTouches(); registerTouches(); }
}

void Layer::setSwallowsTouches(bool on) {
    if (swallows_ == on) return;
    swallows_ = on;
    if (touchEnabled_ && running_) { unregisterTouches(); registerTouches(); }
}

void Layer::setKeypadEnabled(bool on) {
    if (keypadEnabled_ == on) return;
    keypadEnabled_ = on;
    if (!running_) return;
    if (on) Director::instance().keypadDispatcher().addDelegate(this);
    else Director::instance().keypadDispatcher().removeDelegate(this);
}

void Layer::setAccelerometerEnabled(bool on, int sensor) {
    if (accelerometerEnabled_ == on) return;
    accelerometerEnabled_ = on;
    accelerometerSensor_ = sensor;
    AccelerometerDispatcher& a = Director::instance().accelerometerDispatcher();
    a.switchSensor(on, sensor);
    if (!running_) return;
    if (on) a.addDelegate(this);
    else a.removeDelegate(this);
}

void Layer::onEnter() {
    Director& d = Director::instance();
    if (touchEnabled_) registerTouches();
    Node::onEnter();
    if (keypadEnabled_) d.keypadDispatcher().addDelegate(this);
    if (accelerometerEnabled_) d.accelerometerDispatcher().addDelegate(this);
}

void Layer::onExit() {
    Director& d = Director::instance();
    if (touchEnabled_) unregisterTouches();
    if (keypadEnabled_) d.keypadDispatcher().removeDelegate(this);
    if (accelerometerEnabled_) d.accelerometerDispatcher().removeDelegate(this);
    Node::onExit();
}

// ---- colour layer

LayerColor* LayerColor::create() { return create(Color4B(0, 0, 0, 0)); }

LayerColor* LayerColor::create(const Color4B& color) {
    Size s = Director::instance().getWinSize();
    return create(color, s.width, s.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* l = makeAutoreleased<LayerColor>();
    l->initWithColor(color, width, height);
    return l;
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    color_ = {color.r, color.g, color.b};
    opacity_ = color.a;
    size_ = {width, height};
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& m, uint8_t opacity) {
    if (opacity == 0 || size_.width <= 0 || size_.height <= 0) return;
    Quad q;
    q.origin = m.apply({0, 0});
    q.axisX = m.apply({size_.width, 0}) - q.origin;
    q.axisY = m.apply({0, size_.height}) - q.origin;
    q.color = Color4B(color_, opacity);
    renderer.drawQuads(nullptr, &q, 1);
}

}  // namespace ve
