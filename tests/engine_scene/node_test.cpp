#include "scene_fixture.h"

using namespace ve;

class NodeTest : public SceneTest {};

TEST_F(NodeTest, HitTestUnderScaledAndRotatedParents) {
    // A 100×50 child at anchor (0.5, 0.5) inside parents that scale and rotate.
    struct Case { const char* what; float parentScale, parentRotation, childRotation; Vec2 world; bool hit; };
    const Case cases[] = {
        {"plain centre", 1, 0, 0, {300, 500}, true},
        {"plain right edge is inside", 1, 0, 0, {350, 500}, true},
        {"plain just past the right edge", 1, 0, 0, {350.5f, 500}, false},
        {"parent scaled 2: edge moves out", 2, 0, 0, {399, 500}, true},
        {"parent scaled 2: beyond", 2, 0, 0, {401, 500}, false},
        {"parent scaled 0.5: shrinks", 0.5f, 0, 0, {330, 500}, false},
        {"parent turned 90°: tall now", 1, 90, 0, {300, 545}, true},
        {"parent turned 90°: no longer wide", 1, 90, 0, {345, 500}, false},
        {"child turned 90°: tall now", 1, 0, 90, {300, 549}, true},
        {"child turned 90°: no longer wide", 1, 0, 90, {340, 500}, false},
        {"both turned 45°: the child is upright and wide", 1, 45, -45, {349, 500}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Node* parent = Node::create();
        parent->setPosition(300, 500);
        parent->setScale(c.parentScale);
        parent->setRotation(c.parentRotation);
        stage()->addChild(parent);
        Node* child = Node::create();
        child->setContentSize({100, 50});
        child->setAnchorPoint({0.5f, 0.5f});
        child->setRotation(c.childRotation);
        parent->addChild(child);
        EXPECT_EQ(child->hitTest(c.world), c.hit);
        parent->removeFromParent();
    }
}

TEST_F(NodeTest, RotationIsClockwise) {
    Node* n = Node::create();
    n->setPosition(300, 500);
    n->setRotation(90);
    // The node's x axis now points down the screen.
    Vec2 w = n->convertToWorldSpace({50, 25});
    EXPECT_NEAR(w.x, 325, 1e-3);
    EXPECT_NEAR(w.y, 450, 1e-3);
}

TEST_F(NodeTest, ConversionsRoundTrip) {
    Node* a = Node::create();
    a->setPosition(100, 200);
    a->setRotation(30);
    a->setScale(1.5f, 0.5f);
    Node* b = Node::create();
    b->setContentSize({40, 40});
    b->setAnchorPoint({1, 0});
    b->setPosition(10, 10);
    a->addChild(b);
    Vec2 w = b->convertToWorldSpace({7, 9});
    Vec2 back = b->convertToNodeSpace(w);
    EXPECT_NEAR(back.x, 7, 1e-3);
    EXPECT_NEAR(back.y, 9, 1e-3);
}

TEST_F(NodeTest, LayersIgnoreTheAnchorForPlacement) {
    Layer* l = Layer::create();
    l->setPosition(10, 20);
    EXPECT_EQ(l->convertToWorldSpace({0, 0}), Vec2(10, 20));
    EXPECT_EQ(l->getContentSize(), Size(614, 1024));
}

TEST_F(NodeTest, ChildrenDrawInZOrderThenArrival) {
    Node* p = Node::create();
    Node* a = Node::create(); a->setName("a");
    Node* b = Node::create(); b->setName("b");
    Node* c = Node::create(); c->setName("c");
    Node* d = Node::create(); d->setName("d");
    p->addChild(a, 1);
    p->addChild(b, -1);
    p->addChild(c, 1);
    p->addChild(d, 0);
    auto names = [&] { std::string s; for (Node* n : p->getChildren()) s += n->getName(); return s; };
    EXPECT_EQ(names(), "bdac");
    p->reorderChild(a, 1);  // re-sorting moves it behind equal z
    EXPECT_EQ(names(), "bdca");
}

TEST_F(NodeTest, LookUpsByTagAndName) {
    Node* root = Node::create();
    Node* mid = Node::create();
    Node* leaf = Node::create();
    leaf->setName("btnNext");
    root->addChild(mid, 0, 5);
    mid->addChild(leaf);
    EXPECT_EQ(root->getChildByTag(5), mid);
    EXPECT_EQ(root->getChildByName("btnNext"), nullptr);  // not a direct child
    EXPECT_EQ(root->findByName("btnNext"), leaf);
    EXPECT_TRUE(root->isAncestorOf(leaf));
}

TEST_F(NodeTest, ParentKeepsChildrenAliveAndCleanupStopsThem) {
    Node* parent = stage();
    Node* child = Node::create();
    parent->addChild(child);
    pool_.drain();
    EXPECT_EQ(child->referenceCount(), 1u);
    child->runAction(MoveBy::create(1, {1, 1}));
    child->retain();
    parent->removeChild(child, true);
    EXPECT_EQ(child->numberOfRunningActions(), 0u);
    EXPECT_FALSE(child->isRunning());
    child->release();
}

TEST_F(NodeTest, EnterAndExitReachTheWholeSubtree) {
    Node* a = Node::create();
    Node* b = Node::create();
    a->addChild(b);
    EXPECT_FALSE(b->isRunning());
    stage()->addChild(a);
    EXPECT_TRUE(b->isRunning());
    a->removeFromParent(false);
    EXPECT_FALSE(b->isRunning());
}

TEST_F(NodeTest, DisplayedOpacityCascadesOnlyWhenAsked) {
    Node* p = Node::create();
    Node* c = Node::create();
    p->addChild(c);
    p->setOpacity(128);
    c->setOpacity(128);
    EXPECT_EQ(c->getDisplayedOpacity(), 128);
    p->setCascadeOpacityEnabled(true);
    EXPECT_EQ(c->getDisplayedOpacity(), 64);
}
