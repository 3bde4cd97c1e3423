// The sound list's own files: "Choose a sound file…" opens the desktop's file chooser
// (through the host), the file is kept when the audio engine can read it, and Fajr can
// have a file of its own. The alarm service plays what is kept (alarms/AlarmTexts).
#include <filesystem>

#include "core/DialogUtils.h"
#include "core/GlobalVariables.h"
#include "engine/base/log.h"
#include "engine/services/audio/duration.h"
#include "home/MainScene.h"
#include "orvlib/ORV_Function.h"

namespace {

constexpr float kSoundToastSeconds = 4;
constexpr int kSoundToastFontSize = 26;

std::string fileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

}  // namespace

void MainScene::addSoundFileRows() {
    const GlobalVariables* s = GlobalVariables::getInstance();
    addRow(kChooseSoundFile, GlobalVariables::getString("choose_sound_file"));
    if (s->fajrSoundFile.empty()) {
        addRow(kChooseFajrFile, GlobalVariables::getString("choose_fajr_sound_file"));
    } else {
        addRow(kChooseFajrFile, GlobalVariables::getString("fajr_sound") + ": " + fileName(s->fajrSoundFile));
        addRow(kFajrSameSound, GlobalVariables::getString("fajr_same_sound"));
    }
}

void MainScene::soundFileRowChosen(int key) {
    GlobalVariables* s = GlobalVariables::getInstance();
    if (key == kFajrSameSound) {
        s->fajrSoundFile.clear();
        s->saveSetting();
        return;
    }
    if (key != kChooseSoundFile && key != kChooseFajrFile) return;
    choosingSoundFor_ = key;
    ORV_Function::chooseSoundFile(GlobalVariables::getString(key == kChooseFajrFile ? "choose_fajr_sound_file"
                                                                                    : "choose_sound_file"),
                                  GlobalVariables::getString("sound_files"), this);
}

void MainScene::standardSuccessed(std::string first, std::string path, int) {
    const int row = choosingSoundFor_;
    choosingSoundFor_ = 0;
    if (first != "sound_file" || row == 0) return;
    auto toast = [this](const std::string& text) {
        DialogUtils::getInstance()->showToast(this, kSoundToastSeconds, GlobalVariables::getInstance()->fontName, text,
                                              kSoundToastFontSize);
    };
    // Kept only when the audio engine can read it: a file that will not play at the
    // prayer is no sound to choose.
    if (!ve::audio::durationOfFile(path)) {
        ve::log("Sound file %s cannot be played", path.c_str());
        toast(GlobalVariables::getString("sound_file_unplayable") + ": " + fileName(path));
        return;
    }
    GlobalVariables* s = GlobalVariables::getInstance();
    if (row == kChooseFajrFile) {
        s->fajrSoundFile = path;
    } else {
        s->adhanSoundFile = path;
        s->adhanSound = velmira::alarms::UserFile;
    }
    s->saveSetting();
    refreshSoundChoices();
    setTitle("suaraAzanButton", adhanSoundNames[static_cast<size_t>(soundRow(s->adhanSound))]);
    toast((row == kChooseFajrFile ? GlobalVariables::getString("fajr_sound") : GlobalVariables::getString("adhansound")) +
          ": " + fileName(path));
}

void MainScene::standardFailed(std::string first, std::string, int) {
    choosingSoundFor_ = 0;
    if (first != "no_chooser") return;  // cancelled: nothing changes
    DialogUtils::getInstance()->showToast(this, kSoundToastSeconds, GlobalVariables::getInstance()->fontName,
                                          GlobalVariables::getString("no_file_chooser"), kSoundToastFontSize);
}
