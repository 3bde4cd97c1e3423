#include "app/SettingsNotice.h"

#include <string>

#include "app/SplashScene.h"
#include "core/DialogUtils.h"
#include "core/GlobalVariables.h"
#include "engine/base/main_thread.h"
#include "engine/scene/director.h"
#include "engine/scene/layer.h"
#include "engine/services/user_default.h"

namespace velmira {

namespace {

constexpr int kSettingsNoticeDialog = 9401;

std::string filled(std::string text, const char* name, const std::string& value) {
    if (auto at = text.find(name); at != std::string::npos) text.replace(at, std::string(name).size(), value);
    return text;
}

struct Failure {
    ve::UserDefault::WriteFailure kind;
    std::string folder, reason;
};

// The notice's text, in the language of the screens at the time it is shown.
std::string noticeText(const Failure& f) {
    using Kind = ve::UserDefault::WriteFailure;
    const char* key = f.kind == Kind::ReadOnly ? "settings_unsaved_readonly"
                      : f.kind == Kind::Full   ? "settings_unsaved_full"
                                               : "settings_unsaved";
    return filled(filled(GlobalVariables::getString(key), "{folder}", f.folder), "{reason}", f.reason);
}

// Over the screen on top of the running scene, once there is one that stays: a scene
// changing has none for a frame or two, and the splash goes after its seconds.
void showWhenAScreenIsUp(Failure failure, int framesLeft) {
    ve::Scene* scene = ve::Director::instance().getRunningScene();
    ve::Layer* screen = nullptr;
    if (scene)
        for (ve::Node* child : scene->getChildren())
            if (auto* layer = dynamic_cast<ve::Layer*>(child)) screen = layer;
    if (!screen || dynamic_cast<SplashScene*>(screen)) {
        if (framesLeft > 0)
            ve::main_thread::post([failure, framesLeft] { showWhenAScreenIsUp(failure, framesLeft - 1); });
        return;
    }
    DialogUtils::getInstance()->showDialog(screen, kSettingsNoticeDialog, "", noticeText(failure), true, false, false,
                                           nullptr, "", false, false);
}

}  // namespace

void watchSettingsSaving() {
    ve::UserDefault::setWriteFailureHandler([](const ve::UserDefault& store) {
        Failure failure{store.writeFailure(), store.folder(), store.writeFailureReason()};
        // Not from inside the failed write: at a later frame, over the screen then open.
        ve::main_thread::post([failure] { showWhenAScreenIsUp(failure, 1800); });
    });
}

}  // namespace velmira
