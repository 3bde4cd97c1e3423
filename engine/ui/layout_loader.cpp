#include "engine/ui/layout_loader.h"

#include <map>
#include <memory>
#include <set>

#include "engine/base/log.h"
#include "engine/services/file_utils.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/image_view.h"
#include "engine/ui/json_fields.h"
#include "engine/ui/list_view.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "engine/ui/timeline.h"

namespace ve::ui {

namespace {

std::function<Color3B(Color3B, bool)>& colourFilter() {
    static std::function<Color3B(Color3B, bool)> filter;
    return filter;
}

Color3B filtered(Color3B c, bool isText) { return colourFilter() ? colourFilter()(c, isText) : c; }

constexpr const char* kFormat = "velmira.layout";
constexpr int kVersion = 1;

struct ParsedLayout {
    std::shared_ptr<rapidjson::Document> doc;
    std::shared_ptr<const TimelineSet> timelines;
};

std::map<std::string, ParsedLayout>& cache() {
    static std::map<std::string, ParsedLayout> c;
    return c;
}

// ---- widgets

const char* const kKinds[] = {"panel", "button", "label", "image", "checkbox", "textfield", "scrollview", "listview"};

class Builder {
public:
    explicit Builder(ReadErrors& errors) : errors_(errors) {}

    RefPtr<Widget> build(const rapidjson::Value& v, const std::string& parentPath, size_t index) {
        std::string guess = parentPath.empty() ? "root" : parentPath + "/#" + std::to_string(index);
        Fields f(v, "widget " + guess, errors_);
        if (!f.isObject()) return nullptr;
        std::string kind = f.string("kind", "", true);
        std::string name = f.string("name");
        std::string path = parentPath.empty() ? (name.empty() ? "root" : name)
                                              : parentPath + "/" + (name.empty() ? "#" + std::to_string(index) : name);
        Fields w(v, "widget " + path + (kind.empty() ? "" : " (" + kind + ")"), errors_);
        w.string("kind");
        w.string("name");
        if (!f.ok()) return nullptr;

        RefPtr<Widget> widget;
        if (kind == "panel") widget = panel(w, Panel::create(), true);
        else if (kind == "button") widget = button(w);
        else if (kind == "label") widget = label(w);
        else if (kind == "image") widget = image(w);
        else if (kind == "checkbox") widget = checkBox(w);
        else if (kind == "textfield") widget = textField(w);
        else if (kind == "scrollview") widget = scrollView(w, ScrollView::create());
        else if (kind == "listview") widget = listView(w);
        else {
            std::string known;
            for (const char* k : kKinds) known += (known.empty() ? "" : ", ") + std::string(k);
            w.fail("unknown widget kind '" + kind + "' (known: " + known + ")");
            return nullptr;
        }
        if (!widget) return nullptr;
        widget->setName(name);
        common(w, widget.get(), kind);
        if (const rapidjson::Value* kids = w.array("children")) {
            for (rapidjson::SizeType i = 0; i < kids->Size(); ++i) {
                RefPtr<Widget> child = build((*kids)[i], path, i);
                if (!child) return nullptr;
                widget->addChild(child.get(), child->getZOrder(), child->getTag());
            }
        }
        w.finish();
        if (!w.ok()) return nullptr;
        return widget;
    }

private:
    bool picture(Fields& f, const char* key, bool required, std::string& name, TextureSource& source) {
        name.clear();
        if (!f.picture(key, name, source, required)) return false;
        if (std::string why = missingPicture(name, source); !why.empty()) {
            f.fail(std::string("'") + key + "': " + why);
            return false;
        }
        return true;
    }

    void common(Fields& f, Widget* w, const std::string& kind) {
        w->setAnchorPoint(f.vec2("anchor", w->getAnchorPoint()));
        if (kind != "label" && kind != "textfield" && kind != "panel" && kind != "scrollview" && kind != "listview")
            if (f.has("size")) w->setContentSize(f.size("size", w->getContentSize()));
        w->setPosition(f.vec2("position", Vec2()));
        w->setScale(f.scale("scale", {1, 1}).x, f.scale("scale", {1, 1}).y);
        w->setRotation(f.number("rotation", 0));
        w->setOpacity(static_cast<uint8_t>(f.integer("opacity", 255, 0, 255)));
        if (f.has("color")) {
            const bool text = kind == "label" || kind == "textfield";
            w->setColor(text ? filtered(f.color("color", w->getColor()), true) : f.color("color", w->getColor()));
        }
        w->setTag(f.integer("tag", kInvalidTag, -2147483647, 2147483647));
        w->setZOrder(f.integer("z", 0, -100000, 100000));
        w->setVisible(f.boolean("visible", true));
        w->setEnabled(f.boolean("enabled", true));
        w->setTouchEnabled(f.boolean("touchEnabled", w->isTouchEnabled()));
    }

    Panel* panel(Fields& f, Panel* p, bool needsSize) {
        p->setContentSize(f.size("size", Size(), needsSize));
        if (f.has("backgroundColor")) p->setBackgroundColor(filtered(f.color("backgroundColor", Color3B()), false));
        p->setBackgroundColorOpacity(static_cast<uint8_t>(f.integer("backgroundOpacity", 255, 0, 255)));
        p->setBackgroundImageScale9Enabled(f.boolean("scale9", false));
        p->setBackgroundImageCapInsets(f.rect("capInsets", Rect()));
        std::string name;
        TextureSource source;
        if (picture(f, "backgroundImage", false, name, source)) p->setBackgroundImage(name, source);
        p->setClippingEnabled(f.boolean("clip", p->isClippingEnabled()));
        return p;
    }

    Button* button(Fields& f) {
        Button* b = Button::create();
        b->setScale9Enabled(f.boolean("scale9", false));
        b->setCapInsets(f.rect("capInsets", Rect()));
        std::string name;
        TextureSource source;
        if (picture(f, "normal", true, name, source)) b->loadTextureNormal(name, source);
        if (picture(f, "pressed", false, name, source)) b->loadTexturePressed(name, source);
        if (picture(f, "disabled", false, name, source)) b->loadTextureDisabled(name, source);
        if (f.has("title")) b->setTitleText(f.string("title"));
        if (f.has("titleFont")) b->setTitleFontName(f.string("titleFont"));
        if (f.has("titleSize")) b->setTitleFontSize(f.number("titleSize", 20));
        if (f.has("titleColor")) b->setTitleColor(filtered(f.color("titleColor", b->getTitleColor()), true));
        b->setBright(f.boolean("bright", true));
        return b;
    }

    static TextHAlignment hAlign(Fields& f, const char* key) {
        return static_cast<TextHAlignment>(f.choice(key, {"left", "center", "right"}, 0));
    }

    Text* label(Fields& f) {
        Text* t = Text::create();
        if (f.has("font")) t->setFontName(f.string("font"));
        t->setFontSize(f.number("fontSize", 20));
        t->setTextAreaSize(f.size("size", Size()));
        t->setTextHorizontalAlignment(hAlign(f, "align"));
        t->setTextVerticalAlignment(static_cast<TextVAlignment>(f.choice("valign", {"top", "center", "bottom"}, 0)));
        t->setString(f.string("text"));
        return t;
    }

    ImageView* image(Fields& f) {
        ImageView* v = ImageView::create();
        v->setScale9Enabled(f.boolean("scale9", false));
        v->setCapInsets(f.rect("capInsets", Rect()));
        std::string name;
        TextureSource source;
        if (picture(f, "image", true, name, source)) v->loadTexture(name, source);
        return v;
    }

    CheckBox* checkBox(Fields& f) {
        CheckBox* c = CheckBox::create();
        std::string names[5];
        TextureSource sources[5] = {};
        const char* keys[5] = {"box", "boxPressed", "check", "boxDisabled", "checkDisabled"};
        for (int i = 0; i < 5; ++i) picture(f, keys[i], i == 0 || i == 2, names[i], sources[i]);
        if (!f.ok()) return c;
        for (int i = 1; i < 5; ++i)
            if (!names[i].empty() && sources[i] != sources[0]) {
                f.fail(std::string("'") + keys[i] + "' must come from the same kind of source as 'box'");
                return c;
            }
        c->loadTextures(names[0], names[1], names[2], names[3], names[4], sources[0]);
        c->setSelectedState(f.boolean("selected", false));
        c->setBright(f.boolean("bright", true));
        return c;
    }

    TextField* textField(Fields& f) {
        TextField* t = TextField::create();
        if (f.has("font")) t->setFontName(f.string("font"));
        t->setFontSize(f.number("fontSize", 20));
        if (f.has("size")) t->setContentSize(f.size("size", Size()));
        t->setTextHorizontalAlignment(hAlign(f, "align"));
        t->setPlaceHolder(f.string("placeholder"));
        t->setTextColor(filtered(f.color("textColor", Color3B(255, 255, 255)), true));
        t->setPlaceHolderColor(filtered(f.color("placeholderColor", Color3B(127, 127, 127)), true));
        t->setMaxLength(static_cast<size_t>(f.integer("maxLength", 0, 0, 1000000)));
        t->setText(f.string("text"));
        return t;
    }

    ScrollView* scrollView(Fields& f, ScrollView* s) {
        panel(f, s, true);
        s->setDirection(static_cast<ScrollDirection>(f.choice("direction", {"vertical", "horizontal", "both"}, 0)));
        s->setBounceEnabled(f.boolean("bounce", true));
        if (f.has("innerSize")) s->setInnerContainerSize(f.size("innerSize", Size()));
        return s;
    }

    ListView* listView(Fields& f) {
        ListView* l = ListView::create();
        panel(f, l, true);
        l->setBounceEnabled(f.boolean("bounce", true));
        l->setItemsMargin(f.number("margin", 0));
        l->setGravity(static_cast<ListGravity>(f.choice("gravity", {"left", "center", "right"}, 1)));
        return l;
    }

    ReadErrors& errors_;
};

// ---- animations

std::shared_ptr<const TimelineSet> readTimelines(Fields& top, ReadErrors& errors) {
    auto set = std::make_shared<TimelineSet>();
    float fps = top.number("fps", 60);
    if (fps <= 0) top.fail("'fps' must be above 0");
    const rapidjson::Value* list = top.array("animations");
    if (!list) return set;
    std::set<std::string> seen;
    for (rapidjson::SizeType i = 0; i < list->Size() && !errors.failed(); ++i) {
        Fields a((*list)[i], "animation #" + std::to_string(i), errors);
        Timeline t;
        t.name = a.string("name", "", true);
        Fields named((*list)[i], "animation '" + t.name + "'", errors);
        if (!seen.insert(t.name).second) { named.fail("a second animation of this name"); break; }
        t.fps = named.number("fps", fps);
        if (t.fps <= 0) named.fail("'fps' must be above 0");
        t.loop = named.boolean("loop", false);
        int length = named.integer("length", 0, 0, 1000000);
        named.string("name");
        const rapidjson::Value* tracks = named.array("tracks", true);
        for (rapidjson::SizeType j = 0; tracks && j < tracks->Size(); ++j) {
            Fields tf((*tracks)[j], named.place() + " track " + std::to_string(j), errors);
            Track track;
            track.widget = tf.string("widget", "", true);
            track.property = static_cast<TrackProperty>(
                tf.choice("property", {"position", "scale", "rotation", "opacity", "visible"}, 0));
            if (!tf.has("property")) tf.fail("'property' is missing (one of position, scale, rotation, opacity, visible)");
            const rapidjson::Value* keys = tf.array("keys", true);
            if (keys && keys->Empty()) tf.fail("'keys' must hold at least one keyframe");
            for (rapidjson::SizeType k = 0; keys && k < keys->Size(); ++k) {
                Fields kf((*keys)[k], tf.place() + " key " + std::to_string(k), errors);
                Keyframe key;
                key.frame = kf.integer("frame", 0, 0, 1000000, true);
                if (!track.keys.empty() && key.frame <= track.keys.back().frame)
                    kf.fail("frames must rise from key to key");
                switch (track.property) {
                    case TrackProperty::Position: {
                        Vec2 p = kf.vec2("value", Vec2(), true);
                        key.value[0] = p.x; key.value[1] = p.y;
                        break;
                    }
                    case TrackProperty::Scale: {
                        if (!kf.has("value")) kf.fail("'value' is missing (a number or [x, y])");
                        Vec2 s = kf.scale("value", {1, 1});
                        key.value[0] = s.x; key.value[1] = s.y;
                        break;
                    }
                    case TrackProperty::Rotation: key.value[0] = kf.number("value", 0, true); break;
                    case TrackProperty::Opacity: key.value[0] = static_cast<float>(kf.integer("value", 255, 0, 255, true)); break;
                    case TrackProperty::Visible:
                        if (!kf.has("value")) kf.fail("'value' is missing (true or false)");
                        key.value[0] = kf.boolean("value", true) ? 1.0f : 0.0f;
                        break;
                }
                std::string easing = kf.string("easing", "linear");
                if (!easingByName(easing, key.easing)) kf.fail("unknown easing '" + easing + "'");
                kf.finish();
                track.keys.push_back(key);
            }
            tf.finish();
            if (!track.keys.empty()) length = std::max(length, track.keys.back().frame);
            t.tracks.push_back(std::move(track));
        }
        t.length = length;
        named.finish();
        set->push_back(std::move(t));
    }
    return set;
}

bool checkTargets(const TimelineSet& set, Widget* root, ReadErrors& errors) {
    for (const Timeline& t : set)
        for (size_t i = 0; i < t.tracks.size(); ++i)
            if (!root->findWidget(t.tracks[i].widget)) {
                errors.fail("animation '" + t.name + "' track " + std::to_string(i),
                            "no widget named '" + t.tracks[i].widget + "' in the layout");
                return false;
            }
    return true;
}

}  // namespace

Widget* loadLayout(const std::string& file) {
    FileUtils& fu = FileUtils::instance();
    std::string full = fu.fullPathForFilename(file);
    if (full.empty()) {
        logWarning("layout '%s': file not found", file.c_str());
        return nullptr;
    }
    auto it = cache().find(full);
    if (it == cache().end()) {
        std::optional<std::string> text = fu.getString(full);
        if (!text) {
            logWarning("layout '%s': cannot read %s", file.c_str(), full.c_str());
            return nullptr;
        }
        std::string error;
        auto doc = parseJson(*text, error);
        if (!doc) {
            log("layout '%s': %s", file.c_str(), error.c_str());
            return nullptr;
        }
        ReadErrors errors;
        Fields top(*doc, "", errors);
        if (top.isObject()) {
            std::string format = top.string("format", "", true);
            if (!format.empty() && format != kFormat)
                top.fail("'format' must be \"" + std::string(kFormat) + "\" (this is \"" + format + "\")");
            if (top.integer("version", 1, 1, 1000000, true) > kVersion && !errors.failed())
                top.fail("version " + std::to_string(top.integer("version", 1, 1, 1000000)) + " is newer than this program reads");
            top.object("root", true);
        }
        auto timelines = errors.failed() ? nullptr : readTimelines(top, errors);
        top.finish();
        if (errors.failed()) {
            log("layout '%s': %s", file.c_str(), errors.first.c_str());
            return nullptr;
        }
        it = cache().emplace(full, ParsedLayout{doc, timelines}).first;
    }
    const ParsedLayout& parsed = it->second;
    ReadErrors errors;
    Builder builder(errors);
    RefPtr<Widget> root = builder.build((*parsed.doc)["root"], "", 0);
    if (root) checkTargets(*parsed.timelines, root.get(), errors);
    if (errors.failed() || !root) {
        log("layout '%s': %s", file.c_str(), errors.first.c_str());
        return nullptr;
    }
    root->setAnimator(Animator::create(root.get(), parsed.timelines, file));
    return root.get();  // still held by the autorelease pool
}

void clearLayoutCache() { cache().clear(); }

void setLayoutColourFilter(std::function<Color3B(Color3B, bool isText)> filter) { colourFilter() = std::move(filter); }

}  // namespace ve::ui
