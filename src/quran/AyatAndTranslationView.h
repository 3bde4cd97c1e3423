#pragma once
// The reader's list row: top to bottom an optional juz marker, an optional surah header,
// an optional bismillah picture, the Arabic ayah (AyatView), the transliteration line and
// the translation text, over a background tinted by selection, bookmark and parity.
// The row's origin is its top-left corner; its content hangs below.
#include <string>

#include "engine/base/ref.h"
#include "engine/render/bitmap_label.h"
#include "engine/render/label.h"
#include "engine/render/scale9_sprite.h"
#include "engine/render/sprite.h"
#include "orvlib/ORV_ListViewItem.h"
#include "quran/AyatView.h"

class AyatAndTranslationView : public ORV_ListViewItem {
public:
    static AyatAndTranslationView* create();
    AyatAndTranslationView();
    const char* typeName() const override { return "AyatAndTranslationView"; }

    float getHeight() override;
    // Rebuilds the row for the current ayah, settings and zoom.
    void invalidate() override;
    void removeFromListView() override {}

    // Stores the ayah (not owned) and the texts to show.
    void setAyatAndTranslation(NewAyat* ayah, const std::string& transliteration, const std::string& translation);
    void refreshPosition();
    void refreshBackground(int index);

    // Room kept free at the left and right of the texts.
    static constexpr float kTextMargin = 10;

    float translationFontSize = 30;
    bool selected = false;
    bool bookmarked = false;
    ve::RefPtr<ve::Sprite> surahHeader;   // "surahnameborder.png"
    ve::RefPtr<ve::Sprite> juzMarker;     // "juzzborder.png"
    ve::RefPtr<ve::Label> juzLabel;
    ve::RefPtr<ve::Sprite> bismillah;     // "bismillah.png"
    ve::RefPtr<ve::Scale9Sprite> background;  // "ayyah_netral.png"
    ve::RefPtr<ve::Sprite> pageMarker;    // "foldpage.png"
    ve::RefPtr<ve::Label> pageLabel;      // the page's number beside the fold ("p. 50")
    ve::RefPtr<AyatView> ayatView;
    NewAyat* ayah = nullptr;
    ve::RefPtr<ve::Label> translationLabel;
    float transliterationScaleBase = 1.5f;
    ve::RefPtr<ve::LabelBMFont> transliterationLabel;

private:
    bool juzShown() const;
    bool headerShown() const;
    bool bismillahShown() const;
    // The fold corner and the page number where a mushaf page begins.
    void showPageMarker();
    int headerSurah_ = 0;  // the surah whose name the header shows
};
