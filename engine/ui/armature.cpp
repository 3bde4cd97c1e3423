#include "engine/ui/armature.h"

#include <cmath>
#include <set>

#include "engine/base/log.h"
#include "engine/render/sprite_frame.h"
#include "engine/services/file_utils.h"
#include "engine/ui/json_fields.h"
#include "engine/ui/picture.h"

namespace ve::ui {

namespace {
constexpr const char* kFormat = "velmira.armature";
constexpr int kVersion = 1;
const char* const kTickKey = "ve.ui.armature";

}  // namespace

ArmatureCache& ArmatureCache::instance() {
    static ArmatureCache c;
    return c;
}

std::shared_ptr<const ArmatureData> ArmatureCache::find(const std::string& name) const {
    auto it = armatures_.find(name);
    return it == armatures_.end() ? nullptr : it->second;
}

bool ArmatureCache::addFile(const std::string& file) {
    FileUtils& fu = FileUtils::instance();
    std::string full = fu.fullPathForFilename(file);
    if (full.empty()) {
        logWarning("armature file '%s': file not found", file.c_str());
        return false;
    }
    if (files_.count(full)) return true;
    std::optional<std::string> text = fu.getString(full);
    if (!text) {
        logWarning("armature file '%s': cannot read %s", file.c_str(), full.c_str());
        return false;
    }
    std::string error;
    auto doc = parseJson(*text, error);
    if (!doc) {
        log("armature file '%s': %s", file.c_str(), error.c_str());
        return false;
    }
    ReadErrors errors;
    Fields top(*doc, "", errors);
    std::vector<std::shared_ptr<ArmatureData>> found;
    if (top.isObject()) {
        std::string format = top.string("format", "", true);
        if (!format.empty() && format != kFormat)
            top.fail("'format' must be \"" + std::string(kFormat) + "\" (this is \"" + format + "\")");
        if (top.integer("version", 1, 1, 1000000, true) > kVersion && !errors.failed()) top.fail("newer version than this program reads");
        if (const rapidjson::Value* sheets = top.array("sheets")) {
            for (rapidjson::SizeType i = 0; i < sheets->Size() && !errors.failed(); ++i) {
                std::string place = "sheet #" + std::to_string(i);
                if (!(*sheets)[i].IsString()) { errors.fail(place, "must be the name of an atlas plist"); break; }
                std::string plist = (*sheets)[i].GetString();
                if (!fu.isFileExist(plist)) errors.fail(place, "no atlas plist '" + plist + "'");
                else if (!SpriteFrameCache::instance().addSpriteFramesWithFile(plist))
                    errors.fail(place, "cannot read atlas plist '" + plist + "'");
            }
        }
        const rapidjson::Value* list = top.array("armatures", true);
        std::set<std::string> names;
        for (rapidjson::SizeType i = 0; list && i < list->Size() && !errors.failed(); ++i) {
            Fields a((*list)[i], "armature #" + std::to_string(i), errors);
            auto data = std::make_shared<ArmatureData>();
            data->name = a.string("name", "", true);
            Fields named((*list)[i], "armature '" + data->name + "'", errors);
            named.string("name");
            if (!names.insert(data->name).second) named.fail("a second armature of this name");
            const rapidjson::Value* anims = named.array("animations", true);
            if (anims && anims->Empty()) named.fail("'animations' must hold at least one animation");
            for (rapidjson::SizeType j = 0; anims && j < anims->Size() && !errors.failed(); ++j) {
                Fields af((*anims)[j], named.place() + " animation #" + std::to_string(j), errors);
                ArmatureAnimation anim;
                anim.name = af.string("name");
                anim.fps = af.number("fps", 24);
                if (anim.fps <= 0) af.fail("'fps' must be above 0");
                anim.loop = af.boolean("loop", true);
                const rapidjson::Value* frames = af.array("frames", true);
                if (frames && frames->Empty()) af.fail("'frames' must hold at least one picture");
                for (rapidjson::SizeType k = 0; frames && k < frames->Size() && !errors.failed(); ++k) {
                    std::string place = af.place() + " frame #" + std::to_string(k);
                    std::string name;
                    TextureSource source = TextureSource::Frame;
                    if (!readPicture((*frames)[k], name, source)) {
                        errors.fail(place, "must be a frame name or {\"file\": path} or {\"frame\": name}");
                        break;
                    }
                    if (std::string why = missingPicture(name, source); !why.empty()) { errors.fail(place, why); break; }
                    SpriteFrame* frame = Picture::frameFor(name, source);
                    if (!frame) { errors.fail(place, "cannot read picture '" + name + "'"); break; }
                    anim.frames.emplace_back(frame);
                }
                af.finish();
                data->animations.push_back(std::move(anim));
            }
            named.finish();
            found.push_back(data);
        }
        top.finish();
    }
    if (errors.failed()) {
        log("armature file '%s': %s", file.c_str(), errors.first.c_str());
        return false;
    }
    std::vector<std::string>& kept = files_[full];
    for (auto& d : found) {
        kept.push_back(d->name);
        armatures_[d->name] = d;
    }
    return true;
}

// ---- the node

Armature* Armature::create(const std::string& file, const std::string& name) {
    if (!ArmatureCache::instance().addFile(file)) return nullptr;
    auto data = ArmatureCache::instance().find(name);
    if (!data) {
        log("armature file '%s' has no armature '%s'", file.c_str(), name.c_str());
        return nullptr;
    }
    return makeAutoreleased<Armature>(data);
}

Armature* Armature::create(const std::string& name) {
    auto data = ArmatureCache::instance().find(name);
    if (!data) {
        log("no armature '%s' is loaded", name.c_str());
        return nullptr;
    }
    return makeAutoreleased<Armature>(data);
}

Armature::Armature(std::shared_ptr<const ArmatureData> data) : data_(std::move(data)) {
    init();
    if (!data_->animations.empty() && !data_->animations[0].frames.empty())
        setDisplayFrame(data_->animations[0].frames[0].get());
}

bool Armature::play(int index, std::function<void()> done) {
    if (index < 0 || static_cast<size_t>(index) >= data_->animations.size()) {
        log("armature '%s' has no animation %d", data_->name.c_str(), index);
        return false;
    }
    current_ = index;
    elapsed_ = 0;
    playing_ = true;
    done_ = std::move(done);
    showFrame(0);
    if (!isScheduled(kTickKey)) schedule([this](float dt) { update(dt); }, kTickKey);
    return true;
}

bool Armature::play(const std::string& name, std::function<void()> done) {
    for (size_t i = 0; i < data_->animations.size(); ++i)
        if (data_->animations[i].name == name) return play(static_cast<int>(i), std::move(done));
    log("armature '%s' has no animation '%s'", data_->name.c_str(), name.c_str());
    return false;
}

void Armature::stop() {
    playing_ = false;
    done_ = nullptr;
    unschedule(kTickKey);
}

void Armature::showFrame(int index) {
    frame_ = index;
    setDisplayFrame(data_->animations[static_cast<size_t>(current_)].frames[static_cast<size_t>(index)].get());
}

void Armature::update(float dt) {
    if (!playing_) return;
    const ArmatureAnimation& a = data_->animations[static_cast<size_t>(current_)];
    int n = static_cast<int>(a.frames.size());
    elapsed_ += dt;
    long step = static_cast<long>(std::floor(elapsed_ * a.fps + 1e-4f));
    if (a.loop) { showFrame(static_cast<int>(step % n)); return; }
    if (step < n) { showFrame(static_cast<int>(step)); return; }
    showFrame(n - 1);
    RefPtr<Armature> keep(this);
    std::function<void()> done = std::move(done_);
    playing_ = false;
    if (done) done();
    if (!playing_) unschedule(kTickKey);
}

}  // namespace ve::ui
