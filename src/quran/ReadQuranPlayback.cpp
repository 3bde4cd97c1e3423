// ReadQuranScene: recitation playback (reader and menu), the download status bar and
// box, and the downloader's reports.
#include <algorithm>

#include "core/GlobalVariables.h"
#include "engine/base/log.h"
#include "engine/services/audio_engine.h"
#include "engine/ui/armature.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "orvlib/ORV_Function.h"
#include "quran/AyatAndTranslationView.h"
#include "quran/MenuQuranDelegate.h"
#include "quran/QuranGenerator.h"
#include "quran/QuranVariable.h"
#include "quran/ReadQuranScene.h"
#include "quran/RecitationSequence.h"

using namespace ve;

namespace {

const Vec2 kStatusShown(0, 777), kStatusHidden(0, -100);

}  // namespace

std::vector<NewAyat*> ReadQuranScene::ayahPointers() const {
    std::vector<NewAyat*> out;
    out.reserve(ayahs.size());
    for (const auto& a : ayahs) out.push_back(a.get());
    return out;
}

void ReadQuranScene::startRecitation(const std::string& path) {
    AudioEngine& audio = AudioEngine::getInstance();
    if (path.empty()) {
        log("No recitation file to play");
        return;
    }
    audio.preloadBackgroundMusic(path);
    audio.playBackgroundMusic(path, false);
}

// ---------------------------------------------------------------- reader playback

void ReadQuranScene::showAudioChange() {
    QuranVariable* qv = QuranVariable::getInstance();
    const bool present = !ayahs.empty() && Downloader::getInstance()->checkReciterFileAvailable(qv->reciterIndex, ayahPointers());
    if (present) setButtonPicture(button("Button_Play"), "button_play.png", 0);
    else setButtonPicture(button("Button_Play"), "btn_download.png", -1);
    for (const char* name : {"Button_Next", "Button_Prev"})
        if (ui::Button* b = button(name)) b->setEnabled(present);
}

void ReadQuranScene::playPressed() {
    ui::Button* play = button("Button_Play");
    const int tag = play ? play->getTag() : 0;
    log("Play Tag = %d", tag);
    if (tag == -1) {
        QuranVariable* qv = QuranVariable::getInstance();
        if (qv->downloadInProgress) return;
        qv->downloadInProgress = true;
        log("Mulai Download HARUSNYA NAMPILIN BAR STATUS");
        showDownloadingStatus();
        Downloader::getInstance()->startDownloadReciterByArray(qv->reciterIndex, ayahPointers());
        return;
    }
    doPlay();
}

void ReadQuranScene::doPlay() {
    QuranVariable* qv = QuranVariable::getInstance();
    ui::Button* play = button("Button_Play");
    if (!play || ayahs.empty() || !Downloader::getInstance()->checkReciterFileAvailable(qv->reciterIndex, ayahPointers()))
        return;
    if (play->getTag() == 0) {
        setButtonPicture(play, "button_pause.png", 1);
        if (selectedIndex < 0 || selectedIndex >= static_cast<int>(ayahs.size())) selectedIndex = 0;
        const NewAyat* from = ayahs[selectedIndex].get();
        startRecital(recitation::first({from->surah, from->ayah}, recitationOptions()));
        schedule(&ReadQuranScene::audioManager);
        ORV_Function::analyticsSendScreenName("event_play");
    } else {
        setButtonPicture(play, "button_play.png", 0);
        AudioEngine::getInstance().stopBackgroundMusic();
        unschedule(&ReadQuranScene::audioManager);
        recitalActive_ = false;
    }
}

RecitationOptions ReadQuranScene::recitationOptions() const {
    RecitationOptions o = recitation_;
    o.repeatMode = QuranVariable::getInstance()->repeatMode;
    return o;
}

std::string ReadQuranScene::recitalFile(const Recital& r) const {
    const int reciter = QuranVariable::getInstance()->reciterIndex;
    Downloader* d = Downloader::getInstance();
    return r.bismillah ? d->getReciterFileName(reciter, 1, 1) : d->getReciterFileName(reciter, r.ayah.surah, r.ayah.ayah);
}

void ReadQuranScene::startRecital(const Recital& r) {
    recital_ = r;
    recitalActive_ = true;
    recitalShown_ = false;
    queued_.reset();
    pauseLeft_ = -1;
    awaitingSurah_ = !surahRecitationReady(r.ayah.surah);
    if (awaitingSurah_) return;  // its files come first
    startRecitation(recitalFile(r));
    musicStarts_ = AudioEngine::getInstance().backgroundMusicStarts();
    queueFollowing();
    showRecital();
}

// The recital that follows is opened now and starts the moment this one ends, unless a
// pause lies between them or its surah's files are not on the device yet.
void ReadQuranScene::queueFollowing() {
    const RecitationOptions o = recitationOptions();
    const std::optional<Recital> next = recitation::following(recital_, o);
    if (!next) return;
    if (next->ayah.surah != recital_.ayah.surah && !surahRecitationReady(next->ayah.surah)) return;
    if (o.pauseSeconds > 0 && !recital_.bismillah) return;
    if (AudioEngine::getInstance().queueBackgroundMusic(recitalFile(*next))) queued_ = next;
}

bool ReadQuranScene::surahRecitationReady(int surah) {
    QuranVariable* qv = QuranVariable::getInstance();
    Downloader* d = Downloader::getInstance();
    if (d->checkReciterFileAvailable(qv->reciterIndex, surah)) return true;
    // Continuous recitation: the next surah's files come first, with the progress shown.
    if (!qv->downloadInProgress) {
        qv->downloadInProgress = true;
        showDownloadingStatus();
        d->startDownloadReciter(qv->reciterIndex, surah);
    }
    return false;
}

// The list shows the recited ayah, selected and in view. A recital of another surah
// has the list made anew first (the recitation goes on meanwhile).
void ReadQuranScene::showRecital() {
    QuranVariable* qv = QuranVariable::getInstance();
    const AyahRef a = recital_.ayah;
    if (ayahs.empty() || ayahs.front()->surah != a.surah) {
        if (!isScheduled(&ReadQuranScene::threadGenerateContent)) {
            qv->currentSurah = a.surah;
            qv->currentAyah = a.ayah;
            regenerate();
        }
        return;
    }
    const int index = std::clamp(a.ayah - 1, 0, static_cast<int>(ayahs.size()) - 1);
    audioIndex = index;
    const bool inView = recitedRowInView(index);
    selectedIndex = index;
    selectedAyah = ayahs[index].get();
    if (!inView) {
        readingList->jumpToIndex(index);
    } else {
        // In view already: the rows take the mark where it moved, the list stays put.
        for (ORV_ListViewItem* item : *readingList->items)
            if (auto* row = dynamic_cast<AyatAndTranslationView*>(item); row && row->selected != (row->index == index)) {
                row->selected = row->index == index;
                row->refreshBackground(row->index);
            }
    }
    if (menuList) menuList->resetListView();
    recitalShown_ = true;
}

bool ReadQuranScene::recitedRowInView(int index) const {
    if (!readingList || !readingList->items) return false;
    const Rect& view = readingList->viewRect;
    for (ORV_ListViewItem* item : *readingList->items)
        if (static_cast<int>(item->index) == index && item->isVisible()) {
            const float top = item->getPosition().y, bottom = top - item->getHeight();
            return top <= view.origin.y + view.size.height + 0.5f && bottom >= view.origin.y - 0.5f;
        }
    return false;
}

void ReadQuranScene::audioManager(float dt) {
    AudioEngine& audio = AudioEngine::getInstance();
    if (!recitalActive_) {
        unschedule(&ReadQuranScene::audioManager);
        return;
    }
    if (adoptQueued()) {
        recitalShown_ = false;
        queueFollowing();
        showRecital();
        return;
    }
    if (isScheduled(&ReadQuranScene::threadGenerateContent)) return;
    if (!recitalShown_) showRecital();  // the list of its surah has just been made
    if (awaitingSurah_) {
        // Waiting for the surah's files.
        if (Downloader::getInstance()->checkReciterFileAvailable(QuranVariable::getInstance()->reciterIndex,
                                                                 recital_.ayah.surah))
            startRecital(recital_);
        return;
    }
    if (audio.isBackgroundMusicPlaying()) return;
    const RecitationOptions o = recitationOptions();
    const std::optional<Recital> next = recitation::following(recital_, o);
    if (!next) {
        endReaderPlayback();
        if (menuList) menuList->resetListView();
        return;
    }
    if (pauseLeft_ < 0) pauseLeft_ = recital_.bismillah ? 0 : static_cast<float>(o.pauseSeconds);
    pauseLeft_ -= dt;
    if (pauseLeft_ > 0) return;  // the pause between ayahs
    startRecital(*next);
}

bool ReadQuranScene::adoptQueued() {
    AudioEngine& audio = AudioEngine::getInstance();
    if (!queued_ || audio.backgroundMusicStarts() == musicStarts_) return false;
    // The queued file followed without a gap: it is the recital now.
    musicStarts_ = audio.backgroundMusicStarts();
    recital_ = *queued_;
    queued_.reset();
    return true;
}

void ReadQuranScene::skipRecital(bool forward) {
    AudioEngine& audio = AudioEngine::getInstance();
    adoptQueued();
    const RecitationOptions o = recitationOptions();
    std::optional<Recital> to;
    if (!recitalActive_) {
        // Before any playback: Next starts at the first ayah, Prev ends.
        if (forward && !ayahs.empty()) to = recitation::first({ayahs.front()->surah, 1}, o);
    } else {
        to = forward ? recitation::skipForward(recital_, o) : recitation::skipBackward(recital_, o);
    }
    audio.stopBackgroundMusic();
    if (!to) {
        endReaderPlayback();
        return;
    }
    startRecital(*to);
    schedule(&ReadQuranScene::audioManager);
}

void ReadQuranScene::doAudioForward() { skipRecital(true); }
void ReadQuranScene::doAudioBackward() { skipRecital(false); }

void ReadQuranScene::endReaderPlayback() {
    unschedule(&ReadQuranScene::audioManager);
    recitalActive_ = false;
    awaitingSurah_ = false;
    queued_.reset();
    AudioEngine::getInstance().clearQueuedBackgroundMusic();
    ui::Button* play = button("Button_Play");
    if (play && play->getTag() == 1) setButtonPicture(play, "button_play.png", 0);
}

void ReadQuranScene::cycleRepeatMode() {
    QuranVariable* qv = QuranVariable::getInstance();
    qv->repeatMode = qv->repeatMode == 2 ? 0 : qv->repeatMode == 0 ? 1 : 2;
    setRepeatPicture();
    qv->saveAllSetting();
}

void ReadQuranScene::setRepeatPicture() {
    const int mode = QuranVariable::getInstance()->repeatMode;
    if (ui::Button* b = button("Button_Repeat"))
        b->loadTextureNormal(mode == 0 ? "button_repeat.png" : mode == 1 ? "button_repeat_1.png" : "button_no_repeat.png");
}

// ---------------------------------------------------------------- menu playback

void ReadQuranScene::doMenuPlayAudio() {
    QuranVariable* qv = QuranVariable::getInstance();
    AudioEngine::getInstance().stopBackgroundMusic();
    if (!Downloader::getInstance()->checkReciterFileAvailable(qv->reciterIndex, playingSurah)) return;
    SurahEntity* s = qv->getSurah(playingSurah);
    playingSurahName = std::to_string(playingSurah) + ". " + (s ? s->name : std::string());
    bismillahPending = playingSurah != 1 && playingSurah != 9;
    audioIndex = 0;
    schedule(&ReadQuranScene::audioManagerMenu);
}

void ReadQuranScene::audioManagerMenu(float) {
    QuranVariable* qv = QuranVariable::getInstance();
    AudioEngine& audio = AudioEngine::getInstance();
    Downloader* d = Downloader::getInstance();
    if (menuPaused || audio.isBackgroundMusicPlaying()) return;
    if (bismillahPending) {
        bismillahPending = false;
        startRecitation(d->getReciterFileName(qv->reciterIndex, 1, 1));
        return;
    }
    audioIndex += 1;
    SurahEntity* s = qv->getSurah(playingSurah);
    const int count = s ? s->ayahCount : 0;
    if (audioIndex > count) {
        if (qv->repeatMode == 2 || count == 0) {
            unschedule(&ReadQuranScene::audioManagerMenu);
            menuPlaying = false;
            if (menuList) menuList->resetListView();
            setButtonPicture(playMenuButton, "button_play.png", 0);
            return;
        }
        // Repeating: the surah starts again, with its bismillah.
        bismillahPending = playingSurah != 1 && playingSurah != 9;
        audioIndex = 0;
        return;
    }
    showMenuPlaybackStatus();
    startRecitation(d->getReciterFileName(qv->reciterIndex, playingSurah, audioIndex));
}

// "Playing 1. Al-Fātiḥah Ayah 3", or "Paused …" while menu playback is paused.
void ReadQuranScene::showMenuPlaybackStatus() {
    if (!statusLabel) return;
    statusLabel->setString(GlobalVariables::getString(menuPaused ? "paused" : "playing") + " " + playingSurahName + " " +
                           GlobalVariables::getString("ayyah") + " " + std::to_string(std::max(1, audioIndex)));
}

void ReadQuranScene::playMenuPressed() {
    if (!playMenuButton) return;
    QuranVariable* qv = QuranVariable::getInstance();
    AudioEngine& audio = AudioEngine::getInstance();
    const int tag = playMenuButton->getTag() == 0 ? 1 : 0;
    playMenuButton->setTag(tag);
    log("SPRITE NEW INDEX = %d", tag);
    if (tag == 1) {
        playMenuButton->loadTextureNormal("button_pause.png");
        if (menuPaused) {
            log(" ============ RESUME ========== ");
            audio.resumeBackgroundMusic();
        } else {
            log(" ============ PLAY ========== ");
            endReaderPlayback();
            playingSurah = std::clamp(qv->selectedSurahIndex + 1, 1, 114);
            menuPlaying = true;
            doMenuPlayAudio();
        }
        menuPaused = false;
        if (menuPlaying) showMenuPlaybackStatus();
    } else {
        log(" ============ PAUSED ========== ");
        menuPaused = true;
        audio.pauseBackgroundMusic();
        playMenuButton->loadTextureNormal("button_play.png");
        showMenuPlaybackStatus();
    }
    if (menuList) menuList->resetListView();
}

void ReadQuranScene::endMenuPlayback() {
    unschedule(&ReadQuranScene::audioManagerMenu);
    menuPaused = false;
    menuPlaying = false;
    if (menuList) menuList->resetListView();
    setButtonPicture(playMenuButton, "button_play.png", 0);
}

// ---------------------------------------------------------------- download status

void ReadQuranScene::setProgress(const std::string& barName, float fraction) {
    ui::Widget* bar = widget(barName);
    ui::Widget* fill = widget(barName + "Fill");
    if (!bar || !fill) return;
    const float w = bar->getContentSize().width * std::clamp(fraction, 0.0f, 1.0f);
    fill->setVisible(w >= 10);  // the fill's rounded ends need 10 points
    if (w >= 10) fill->setSize(Size(w, fill->getContentSize().height));
}

// The menu's area changes with the status bar; the row at the top stays there.
void ReadQuranScene::setMenuRect(const Rect& rect) {
    ORV_ListViewItem* top = menuList->firstVisibleItem();
    menuList->viewRect = rect;
    if (top) menuList->jumpToIndex(top->index);
    else menuList->bounceBack();
}

void ReadQuranScene::showDownloadProgress() {
    Downloader* d = Downloader::getInstance();
    const float p = d->getFilesNeeded() > 0 ? d->getProgress() : 0;
    for (const char* name : {"Progress_Status", "Progress_Detail"}) {
        if (ui::Widget* bar = widget(name)) bar->setVisible(true);
        setProgress(name, p);
    }
}

void ReadQuranScene::showDownloadingStatus() {
    for (ui::Armature* a : {statusArmature, detailArmature})
        if (a) {
            a->show();
            a->play(0);
        }
    if (detailBox) detailBox->setPosition({0, 0});
    if (statusBar) statusBar->setPosition(kStatusShown);
    setMenuRect(kMenuRectWithStatus);
    if (playMenuButton) playMenuButton->setEnabled(false);
    if (cancelButton) cancelButton->setEnabled(true);
    if (cancelDetailButton) cancelDetailButton->setEnabled(true);
    for (const char* name : {"Progress_Status", "Progress_Detail"}) {
        if (ui::Widget* bar = widget(name)) bar->setVisible(true);
        setProgress(name, 0);
    }
}

void ReadQuranScene::hideDownloadingStatus() {
    if (detailBox) detailBox->setPosition({1000, 0});
    if (detailArmature) detailArmature->stop();
    if (statusBar) statusBar->setPosition(kStatusHidden);
    setMenuRect(kMenuRect);
    if (statusArmature) statusArmature->stop();
    if (playMenuButton) playMenuButton->setEnabled(false);
    if (cancelButton) cancelButton->setEnabled(false);
}

void ReadQuranScene::showPlayStatusMenu() {
    if (statusBar) statusBar->setPosition(kStatusShown);
    if (statusArmature) statusArmature->hide();
    if (ui::Widget* bar = widget("Progress_Status")) bar->setVisible(false);
    setMenuRect(kMenuRectWithStatus);
    if (playMenuButton) playMenuButton->setEnabled(true);
    if (cancelButton) cancelButton->setEnabled(false);
}

void ReadQuranScene::cancelDownload() {
    log("cancel DOWNLOAD CLICKED");
    QuranVariable::getInstance()->downloadInProgress = false;
    Downloader::getInstance()->cancelDownload();
    hideDownloadingStatus();
}

// ---------------------------------------------------------------- downloader reports

void ReadQuranScene::downloadStart() {
    for (ui::Armature* a : {statusArmature, detailArmature})
        if (a) a->show();
    if (!QuranVariable::getInstance()->downloadInProgress) {
        unschedule(&ReadQuranScene::audioManager);
        ORV_Function::analyticsSendScreenName("event_download");
    }
}

// The downloader's text names the file and ends on its count; the bar shows the job's part.
void ReadQuranScene::downloadStatusChange(std::string message) {
    if (statusLabel) statusLabel->setString(message);
    if (detailLabel) detailLabel->setString(message);
    showDownloadProgress();
}

void ReadQuranScene::downloadError(std::string message) {
    if (statusLabel) statusLabel->setString(message);
    if (detailLabel) detailLabel->setString(message);
    for (ui::Armature* a : {statusArmature, detailArmature})
        if (a) a->hide();
    // The job has ended: another download may start (the bar stays until it is closed).
    QuranVariable::getInstance()->downloadInProgress = false;
}

void ReadQuranScene::downloadCanceled() {
    const std::string message = GlobalVariables::getString("downloadcanceled");
    if (statusLabel) statusLabel->setString(message);
    if (detailLabel) detailLabel->setString(message);
}

void ReadQuranScene::downloadFinish(int kind) {
    QuranVariable* qv = QuranVariable::getInstance();
    qv->downloadInProgress = false;
    selectedIndex = 0;
    if (detailBox) detailBox->setPosition({1000, -100});
    if (kind == Downloader::kFinishTranslation) {
        QuranGenerator::getInstance()->generateTranslation(qv->currentSurah, ayahs);
        readingList->invalidate();
        refreshSettingTexts();
        for (DialogListViewEntity* e : *translationChoices)
            if (e->key == qv->translationId) {
                e->active = true;
                if (auto* t = static_cast<TranslationEntity*>(e->extra)) t->available = true;
            }
    }
    if (statusLabel) statusLabel->setString(GlobalVariables::getString("downloadfinished"));
    menuDelegate->refreshFileAvailable();
    setMenuRect(kMenuRect);
    if (statusBar) statusBar->setPosition(kStatusHidden);
    if (detailArmature) detailArmature->stop();
    showAudioChange();
}
