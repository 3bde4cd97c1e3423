#pragma once
// Armatures: frame-sequence animations from "<Name>.ExportJson" armature files
// (docs/layout-format.md). An armature file holds one or more armatures by name;
// each has numbered, named animations, every one a list of pictures shown at a frame
// rate, looping or not. An Armature node is a sprite that shows one picture at a time.
//
// play(n) starts animation n from its first picture (restarting it when it already
// plays); each picture stays 1 / fps seconds. A looping animation starts over; one
// that does not loop stops on its last picture and calls `done` on the frame it ends.
// stop() keeps the picture shown. show() and hide() set the visibility.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/sprite.h"

namespace ve::ui {

struct ArmatureAnimation {
    std::string name;
    float fps = 24;
    bool loop = true;
    std::vector<RefPtr<SpriteFrame>> frames;
};

struct ArmatureData {
    std::string name;
    std::vector<ArmatureAnimation> animations;
};

class ArmatureCache {
public:
    static ArmatureCache& instance();
    // Reads an armature file once (later calls answer from memory). False, with one
    // log line naming the file and the place, when it cannot be read or is malformed;
    // nothing of such a file is kept.
    bool addFile(const std::string& file);
    // Null when no loaded file has an armature of that name.
    std::shared_ptr<const ArmatureData> find(const std::string& name) const;
    void clear() { armatures_.clear(); files_.clear(); }

private:
    ArmatureCache() = default;
    std::map<std::string, std::shared_ptr<const ArmatureData>> armatures_;
    std::map<std::string, std::vector<std::string>> files_;  // full path → armature names
};

class Armature : public Sprite {
public:
    // The armature `name` of `file` (read through the cache); null, with a log line,
    // when the file is bad or has no such armature.
    static Armature* create(const std::string& file, const std::string& name);
    // An armature of a file already in the cache.
    static Armature* create(const std::string& name);
    explicit Armature(std::shared_ptr<const ArmatureData> data);
    const char* typeName() const override { return "Armature"; }

    // False when there is no animation of that number or name.
    bool play(int index, std::function<void()> done = {});
    bool play(const std::string& name, std::function<void()> done = {});
    void stop();
    void show() { setVisible(true); }
    void hide() { setVisible(false); }

    bool isPlaying() const { return playing_; }
    // The animation shown (playing or stopped), -1 before any.
    int currentAnimation() const { return current_; }
    // The picture of that animation now shown.
    int currentFrame() const { return frame_; }
    size_t animationCount() const { return data_->animations.size(); }
    const std::string& getArmatureName() const { return data_->name; }

    void update(float dt) override;

private:
    void showFrame(int index);
    std::shared_ptr<const ArmatureData> data_;
    int current_ = -1;
    int frame_ = 0;
    bool playing_ = false;
    float elapsed_ = 0;
    std::function<void()> done_;
};

}  // namespace ve::ui
