// ReadQuranScene: the reading record toward a khatam — the ayahs read as they stay in
// view, the menu footer's progress and today's portion, the plan choice and the reset.
#include <algorithm>

#include "core/DialogUtils.h"
#include "core/GlobalVariables.h"
#include "engine/ui/text.h"
#include "orvlib/ORV_Function.h"
#include "orvlib/ORV_ListView.h"
#include "quran/AyatAndTranslationView.h"
#include "quran/ReadQuranScene.h"
#include "quran/ReadingRecord.h"

using namespace ve;

namespace {

std::string filled(std::string text, std::initializer_list<std::pair<const char*, int>> values) {
    for (auto [name, value] : values) text = ORV_Function::replace(text, name, std::to_string(value));
    return text;
}

// The end dates a reader may choose, in days from today (today counted).
constexpr int kEndDateChoices[] = {7, 10, 14, 20, 30, 40, 60, 90, 180, 365};

}  // namespace

// ---------------------------------------------------------------- the ayahs read

void ReadQuranScene::trackReading(float dt) {
    const bool reading = lastAnimation != 0 && !animating && !(overlay && overlay->isVisible());
    if (!reading || !readingList || !readingList->items) {
        shownFor_.clear();
        return;
    }
    const Rect& view = readingList->viewRect;
    const float viewTop = view.origin.y + view.size.height, viewBottom = view.origin.y;
    std::map<NewAyat*, float> still;
    ReadingRecord& record = ReadingRecord::instance();
    for (ORV_ListViewItem* item : *readingList->items) {
        auto* row = dynamic_cast<AyatAndTranslationView*>(item);
        if (!row || !row->ayah || !row->isVisible()) continue;
        const float top = row->getPosition().y, height = row->getHeight();
        const float shown = std::min(top, viewTop) - std::max(top - height, viewBottom);
        // Most of the row, or most of the view for a row taller than it.
        if (shown < std::min(height, view.size.height) * kShownPart) continue;
        const float seconds = (shownFor_.count(row->ayah) ? shownFor_[row->ayah] : 0) + dt;
        if (seconds >= kReadSeconds && !record.isRead({row->ayah->surah, row->ayah->ayah}))
            record.markRead({row->ayah->surah, row->ayah->ayah}, ReadingRecord::today());
        still[row->ayah] = seconds;
    }
    shownFor_ = std::move(still);  // a row that left the view starts again from nothing
}

// ---------------------------------------------------------------- the menu footer

std::string ReadQuranScene::khatamProgressText() {
    ReadingRecord& record = ReadingRecord::instance();
    const int day = ReadingRecord::today();
    if (record.complete()) return GlobalVariables::getString("khatam_complete");
    std::string line = filled(GlobalVariables::getString("khatam_progress"),
                              {{"{p}", record.pagesRead()}, {"{j}", record.juzRead()}, {"{c}", record.percent()}});
    if (const int streak = record.streakOn(day); streak > 0)
        line += filled(GlobalVariables::getString(streak == 1 ? "khatam_streak_one" : "khatam_streak"), {{"{n}", streak}});
    return line;
}

std::string ReadQuranScene::khatamTodayText() {
    ReadingRecord& record = ReadingRecord::instance();
    if (record.complete()) return GlobalVariables::getString("khatam_again");
    if (record.plan() == ReadingRecord::kNoPlan) return GlobalVariables::getString("khatam_choose");
    const ReadingRecord::Today t = record.todayOn(ReadingRecord::today());
    std::string line = filled(GlobalVariables::getString("khatam_today"),
                              {{"{a}", t.fromPage}, {"{b}", t.toPage}, {"{r}", std::min(t.read, t.target)}, {"{t}", t.target}});
    if (t.met) line += GlobalVariables::getString("khatam_today_met");
    return line;
}

void ReadQuranScene::refreshKhatamFooter() {
    ui::Text* footer = text("Label_MenuFooter");
    if (!footer) return;
    footer->setString(khatamProgressText() + "\n" + khatamTodayText());
}

// ---------------------------------------------------------------- plan and reset

void ReadQuranScene::showKhatamChoices() {
    ReadingRecord& record = ReadingRecord::instance();
    auto entries = ve::make<ve::Array<DialogListViewEntity>>();
    entries->push(DialogListViewEntity::create(ReadingRecord::kNoPlan, GlobalVariables::getString("khatam_plan_none")));
    entries->push(DialogListViewEntity::create(ReadingRecord::kThirtyDays, GlobalVariables::getString("khatam_plan_30")));
    entries->push(DialogListViewEntity::create(ReadingRecord::kJuzADay, GlobalVariables::getString("khatam_plan_juz")));
    std::string until = GlobalVariables::getString("khatam_plan_date");
    if (record.plan() == ReadingRecord::kUntilDate)
        until = ORV_Function::replace(GlobalVariables::getString("khatam_plan_until"), "{d}",
                                      ReadingRecord::dateText(record.planEndDay()));
    entries->push(DialogListViewEntity::create(ReadingRecord::kUntilDate, until));
    entries->push(DialogListViewEntity::create(kKhatamResetEntry, GlobalVariables::getString("khatam_reset")));
    dialogMode = kKhatamDialog;
    DialogUtils::getInstance()->showDialogListView(this, kKhatamDialog, entries.get(), record.plan(), this,
                                                   khatamProgressText());
}

void ReadQuranScene::showKhatamDates() {
    auto entries = ve::make<ve::Array<DialogListViewEntity>>();
    const int day = ReadingRecord::today();
    for (int days : kEndDateChoices)
        entries->push(DialogListViewEntity::create(
            days, ORV_Function::replace(filled(GlobalVariables::getString("khatam_days"), {{"{n}", days}}), "{d}",
                                        ReadingRecord::dateText(day + days - 1))));
    dialogMode = kKhatamDateDialog;
    DialogUtils::getInstance()->showDialogListView(this, kKhatamDateDialog, entries.get(), 4, this,
                                                   GlobalVariables::getString("khatam_plan_date"));
}

bool ReadQuranScene::khatamChosen(int index) {
    ReadingRecord& record = ReadingRecord::instance();
    const int day = ReadingRecord::today();
    if (dialogMode == kKhatamDialog) {
        if (index == ReadingRecord::kUntilDate) {
            // The list dialog closes after this report: the dates open on the next frame.
            scheduleOnce([this](float) { showKhatamDates(); }, "khatam_dates", 0);
        } else if (index == kKhatamResetEntry) {
            DialogUtils::getInstance()->showDialog(this, kKhatamResetDialog, GlobalVariables::getString("khatam_reset_title"),
                                                   GlobalVariables::getString("khatam_reset_message"), true, true, false, this,
                                                   "", false, false);
        } else if (index >= ReadingRecord::kNoPlan && index <= ReadingRecord::kJuzADay) {
            record.choosePlan(static_cast<ReadingRecord::Plan>(index), day);
        }
        refreshKhatamFooter();
        return true;
    }
    if (dialogMode == kKhatamDateDialog) {
        const int count = static_cast<int>(std::size(kEndDateChoices));
        if (index >= 0 && index < count) record.choosePlan(ReadingRecord::kUntilDate, day, day + kEndDateChoices[index] - 1);
        refreshKhatamFooter();
        return true;
    }
    return false;
}

void ReadQuranScene::khatamResetAnswered(int button) {
    if (button == 1) ReadingRecord::instance().reset(ReadingRecord::today());
    refreshKhatamFooter();
}
