#include "quran/MenuQuranDelegate.h"

#include "core/DialogUtils.h"
#include "core/GlobalVariables.h"
#include "engine/base/log.h"
#include "engine/services/audio_engine.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "quran/Downloader.h"
#include "quran/MenuListItem.h"
#include "quran/QuranVariable.h"
#include "quran/ReadQuranScene.h"

MenuQuranDelegate::MenuQuranDelegate(ReadQuranScene* scene) : scene(scene) {
    refreshFileAvailable();
    QuranVariable::getInstance()->loadBookmark();  // sets the count the rows follow
}

void MenuQuranDelegate::refreshFileAvailable() {
    Downloader* d = Downloader::getInstance();
    for (int n = 1; n <= 114; ++n) {
        recitationAvailable[n - 1] = d->checkReciterFileAvailable(0, n);
        ve::log("Surah %d : %s", n, recitationAvailable[n - 1] ? "true" : "false");
    }
}

bool MenuQuranDelegate::buttonsShown() const { return !(scene && scene->menuPlaying && !scene->menuPaused); }

unsigned int MenuQuranDelegate::numberOfItems(ORV_ListView*) {
    if (searching) return static_cast<unsigned int>(hits.size());
    // The list asks for its length several times a frame while it moves: the count kept
    // by loading and saving the bookmarks, not the stored list parsed again.
    bookmarkCount = QuranVariable::getInstance()->bookmarkCount;
    return 115 + (bookmarkCount > 0 ? 1 : 0);
}

int MenuQuranDelegate::rowForIndex(unsigned int index) const {
    if (index == 0) return 0;
    if (bookmarkCount > 0) return index == 1 ? MenuListItem::kBookmarksRow : static_cast<int>(index) - 1;
    return static_cast<int>(index);
}

ORV_ListViewItem* MenuQuranDelegate::itemForIndex(ORV_ListView* list, unsigned int index) {
    if (searching) {
        SearchHitItem* item = nullptr;
        // The pool may hold surah rows from before the search: take only hit rows.
        if (ORV_ListViewItem* reused = list->getReuseNode()) {
            item = dynamic_cast<SearchHitItem*>(reused);
            if (!item) reused->setVisible(false);
        }
        if (!item) item = SearchHitItem::create();
        if (index < hits.size()) item->setHit(hits[index], static_cast<int>(index));
        return item;
    }
    const int row = rowForIndex(index);
    MenuListItem* item = nullptr;
    if (ORV_ListViewItem* reused = list->getReuseNode()) {
        item = dynamic_cast<MenuListItem*>(reused);
        if (!item) reused->setVisible(false);
    }
    if (item) item->setMenuListItem(row);
    else item = MenuListItem::create(row, this);
    return item;
}

void MenuQuranDelegate::showHits(std::vector<QuranSearchHit> found, bool on) {
    hits = std::move(found);
    searching = on;
}

void MenuQuranDelegate::listItemClickedWithPoint(ORV_ListView* list, ORV_ListViewItem* item, ve::Point point) {
    if (!item || !scene) return;
    scene->selectedItem = item;
    QuranVariable* qv = QuranVariable::getInstance();
    auto silence = [&] {
        ve::AudioEngine& audio = ve::AudioEngine::getInstance();
        if (audio.isBackgroundMusicPlaying() || scene->menuPaused) audio.stopBackgroundMusic();
        scene->endMenuPlayback();
        scene->endReaderPlayback();
    };
    if (auto* hitItem = dynamic_cast<SearchHitItem*>(item)) {
        silence();
        scene->openAt(hitItem->hit.surah, hitItem->hit.openingAyah(), hitItem->hit.selectsAyah());
        return;
    }
    auto* row = dynamic_cast<MenuListItem*>(item);
    if (!row) return;
    if (row->row == 0) {
        ve::log("Selected LAST READ CLICKED ");
        silence();
        scene->openReader();
        return;
    }
    if (row->row == MenuListItem::kBookmarksRow) {
        scene->showBookmarkList();
        return;
    }
    qv->selectedSurahIndex = row->row - 1;
    ve::log("Selected Surah %d posx = %.f", row->row, point.x);
    if (point.x >= 440) {
        // The right part belongs to the buttons: each reports only when the point is on it.
        row->playButton->onTouchEnded(point);
        row->downloadButton->onTouchEnded(point);
        return;
    }
    silence();
    qv->currentSurah = row->row;
    qv->currentAyah = 1;
    scene->openReader();
}

void MenuQuranDelegate::clickSpriteClicked(ORV_ClickSprite* sprite) {
    ve::log("Click Sprite Clicked %d", sprite->getTag());
    QuranVariable* qv = QuranVariable::getInstance();
    if (!scene) return;
    if (qv->downloadInProgress) {
        DialogUtils::getInstance()->showToast(scene, 1, GlobalVariables::getInstance()->fontName,
                                              GlobalVariables::getString("cancel_download"), 25);
        return;
    }
    auto* row = dynamic_cast<MenuListItem*>(sprite->getParent());
    const int surah = row ? row->row : qv->selectedSurahIndex + 1;
    if (sprite->getTag() == MenuListItem::kDownloadTag) {
        qv->downloadInProgress = true;
        ve::log("Start DOWNLOAD FROM MENU");
        scene->showDownloadingStatus();
        Downloader::getInstance()->startDownloadReciter(0, surah);
    } else {
        scene->playingSurah = surah;
        scene->endReaderPlayback();
        scene->unschedule(&ReadQuranScene::audioManagerMenu);
        scene->menuPaused = false;
        scene->menuPlaying = true;
        scene->doMenuPlayAudio();
        scene->showMenuPlaybackStatus();
        scene->showPlayStatusMenu();
        if (scene->playMenuButton) {
            scene->playMenuButton->setTag(1);
            scene->playMenuButton->loadTextureNormal("button_pause.png");
        }
    }
    if (scene->menuList) scene->menuList->resetListView();
}
