// ReadQuranScene: the memorisation controls of the audio bar — each ayah N times, a range
// of ayahs M times, the pause between ayahs and continuous recitation — chosen from a
// list dialog opened by the bar's "Button_Memorise", and stored at once.
#include "core/DialogUtils.h"
#include "core/GlobalVariables.h"
#include "engine/ui/button.h"
#include "orvlib/ORV_Function.h"
#include "quran/QuranVariable.h"
#include "quran/ReadQuranScene.h"

using namespace ve;

namespace {

std::string with(const std::string& key, std::initializer_list<std::pair<const char*, std::string>> values) {
    std::string text = GlobalVariables::getString(key);
    for (auto& [name, value] : values) text = ORV_Function::replace(text, name, value);
    return text;
}

// "once", "3 times", "without end".
std::string timesText(int n) {
    if (n == 0) return GlobalVariables::getString("memorise_endless");
    if (n == 1) return GlobalVariables::getString("memorise_once");
    return with("memorise_times", {{"{n}", std::to_string(n)}});
}

// The entries of the memorisation list, in order.
enum Entry { kEachAyah = 0, kRange = 1, kPause = 2, kContinuous = 3 };

}  // namespace

void ReadQuranScene::addMemoriseButton() {
    ui::Widget* bar = widget("Panel_Audio");
    if (!bar) return;
    ui::Button* b = ui::Button::create("btn_tool.png");
    b->setName("Button_Memorise");
    b->setPosition({150, 32});
    b->setScale(0.62f);
    b->setTitleFontName(QuranVariable::getInstance()->labelFontPath);
    b->setTitleFontSize(30);
    b->setTitleColor({255, 255, 255});
    b->addTouchEventListener([this](ui::Widget*, ui::TouchEventType t) {
        if (t == ui::TouchEventType::Ended) showMemoriseChoices();
    });
    bar->addChild(b);
    refreshMemoriseButton();
}

void ReadQuranScene::refreshMemoriseButton() {
    ui::Button* b = button("Button_Memorise");
    if (!b) return;
    const RecitationOptions& o = recitation_;
    const int surah = ayahs.empty() ? QuranVariable::getInstance()->currentSurah : ayahs.front()->surah;
    std::string title = o.ayahRepeat == 0 ? "\xE2\x88\x9E" : std::to_string(o.ayahRepeat) + "\xC3\x97";  // ∞, N×
    if (recitation::hasRange(o, surah)) title = std::to_string(o.rangeFrom) + "\xE2\x80\x93" + std::to_string(o.rangeTo);
    b->setTitleText(title);
    b->setTitleFontSize(title.size() > 4 ? 22 : 30);
}

void ReadQuranScene::showMemoriseChoices() {
    const RecitationOptions& o = recitation_;
    const int surah = ayahs.empty() ? QuranVariable::getInstance()->currentSurah : ayahs.front()->surah;
    auto entries = ve::make<ve::Array<DialogListViewEntity>>();
    entries->push(DialogListViewEntity::create(kEachAyah, with("memorise_each", {{"{n}", timesText(o.ayahRepeat)}})));
    const std::string range = recitation::hasRange(o, surah)
                                  ? with("memorise_range", {{"{a}", std::to_string(o.rangeFrom)},
                                                            {"{b}", std::to_string(o.rangeTo)},
                                                            {"{m}", timesText(o.rangeRepeat)}})
                                  : GlobalVariables::getString("memorise_no_range");
    entries->push(DialogListViewEntity::create(kRange, range));
    entries->push(DialogListViewEntity::create(kPause, with("memorise_pause", {{"{n}", std::to_string(o.pauseSeconds)}})));
    entries->push(DialogListViewEntity::create(
        kContinuous, GlobalVariables::getString(o.continuous ? "memorise_continuous_on" : "memorise_continuous_off")));
    dialogMode = kMemoriseDialog;
    DialogUtils::getInstance()->showDialogListView(this, kMemoriseDialog, entries.get(), 0, this,
                                                   GlobalVariables::getString("memorise_title"));
}

// A second list after the first has closed (it closes once its choice is reported).
void ReadQuranScene::showMemoriseList(int mode, const std::string& title, const std::vector<std::string>& labels,
                                      int initial) {
    auto entries = ve::make<ve::Array<DialogListViewEntity>>();
    for (std::size_t i = 0; i < labels.size(); ++i) entries->push(DialogListViewEntity::create(static_cast<int>(i), labels[i]));
    scheduleOnce(
        [this, mode, title, entries, initial](float) {
            dialogMode = mode;
            DialogUtils::getInstance()->showDialogListView(this, mode, entries.get(), initial, this, title);
        },
        "memorise_list", 0);
}

bool ReadQuranScene::memoriseChosen(int index) {
    if (dialogMode < kMemoriseDialog || dialogMode > kPauseDialog || index < 0) return false;
    RecitationOptions& o = recitation_;
    const int surah = ayahs.empty() ? QuranVariable::getInstance()->currentSurah : ayahs.front()->surah;
    const int count = recitation::ayahCount(surah);
    auto timesLabels = [] {
        std::vector<std::string> labels;
        for (int n = 1; n <= 10; ++n) labels.push_back(timesText(n));
        labels.push_back(timesText(0));
        return labels;
    };
    auto ayahLabels = [&](int from) {
        std::vector<std::string> labels;
        for (int a = from; a <= count; ++a) labels.push_back(with("memorise_ayah", {{"{n}", std::to_string(a)}}));
        return labels;
    };
    switch (dialogMode) {
        case kMemoriseDialog:
            if (index == kEachAyah) {
                showMemoriseList(kAyahRepeatDialog, GlobalVariables::getString("memorise_each_title"), timesLabels(),
                                 o.ayahRepeat == 0 ? 10 : o.ayahRepeat - 1);
            } else if (index == kRange) {
                std::vector<std::string> labels = ayahLabels(1);
                labels.insert(labels.begin(), GlobalVariables::getString("memorise_no_range_entry"));
                showMemoriseList(kRangeFromDialog, GlobalVariables::getString("memorise_from"), labels,
                                 recitation::hasRange(o, surah) ? o.rangeFrom : 0);
            } else if (index == kPause) {
                std::vector<std::string> labels;
                for (int s = 0; s <= 10; ++s) labels.push_back(with("memorise_seconds", {{"{n}", std::to_string(s)}}));
                showMemoriseList(kPauseDialog, GlobalVariables::getString("memorise_pause_title"), labels, o.pauseSeconds);
            } else if (index == kContinuous) {
                o.continuous = !o.continuous;
            }
            break;
        case kAyahRepeatDialog: o.ayahRepeat = index >= 10 ? 0 : index + 1; break;
        case kRangeFromDialog:
            if (index == 0) {
                o.rangeSurah = o.rangeFrom = o.rangeTo = 0;  // no range
            } else {
                o.rangeSurah = surah;
                o.rangeFrom = index;
                showMemoriseList(kRangeToDialog, GlobalVariables::getString("memorise_to"), ayahLabels(index), 0);
            }
            break;
        case kRangeToDialog:
            o.rangeTo = o.rangeFrom + index;
            showMemoriseList(kRangeRepeatDialog, GlobalVariables::getString("memorise_range_title"), timesLabels(), 0);
            break;
        case kRangeRepeatDialog: o.rangeRepeat = index >= 10 ? 0 : index + 1; break;
        case kPauseDialog: o.pauseSeconds = std::min(index, 10); break;
    }
    recitation::save(o);
    refreshMemoriseButton();
    return true;
}
