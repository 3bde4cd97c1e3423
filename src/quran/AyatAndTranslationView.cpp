#include "quran/AyatAndTranslationView.h"

#include <cmath>

#include "core/GlobalVariables.h"
#include "core/Theme.h"
#include "quran/QuranVariable.h"
#include "quran/RecitationSequence.h"

namespace {

constexpr float kHeaderGap = 10;     // below the juz marker
constexpr float kBismillahGap = 20;  // above and below the bismillah
constexpr float kTextGap = 10;       // between the transliteration and the translation

}  // namespace

AyatAndTranslationView* AyatAndTranslationView::create() { return ve::makeAutoreleased<AyatAndTranslationView>(); }

AyatAndTranslationView::AyatAndTranslationView() {
    QuranVariable* qv = QuranVariable::getInstance();
    width = 614;
    background = ve::Scale9Sprite::createWithSpriteFrameName("ayyah_netral.png");
    background->setAnchorPoint({0, 1});
    addChild(background.get(), -1);

    juzMarker = ve::Sprite::createWithSpriteFrameName("juzzborder.png");
    juzMarker->setAnchorPoint({0.5f, 1});
    juzLabel = ve::Label::create("1", qv->juzFontPath, 30);
    juzLabel->setAnchorPoint({0.5f, 0.5f});
    const ve::Size js = juzMarker->getContentSize();
    juzLabel->setPosition({js.width / 2, js.height / 2});
    juzMarker->addChild(juzLabel.get());
    addChild(juzMarker.get(), 4);

    surahHeader = ve::Sprite::createWithSpriteFrameName("surahnameborder.png");
    surahHeader->setAnchorPoint({0.5f, 1});
    surahHeader->setColor(Theme::colour(ColourRole::PictureTint));
    addChild(surahHeader.get(), 3);

    bismillah = ve::Sprite::createWithSpriteFrameName("bismillah.png");
    bismillah->setAnchorPoint({0.5f, 1});
    bismillah->setColor(Theme::colour(ColourRole::ArabicInk));
    addChild(bismillah.get(), 2);

    pageMarker = ve::Sprite::createWithSpriteFrameName("foldpage.png");
    pageMarker->setAnchorPoint({0, 1});
    pageMarker->setVisible(false);
    addChild(pageMarker.get(), 100);
    pageLabel = ve::Label::create("", qv->labelFontPath, 18);
    pageLabel->setAnchorPoint({0, 1});
    pageLabel->setPosition({pageMarker->getContentSize().width + 4, -4});
    pageLabel->setColor(Theme::colour(ColourRole::Accent));  // the page number beside the fold corner
    pageLabel->setVisible(false);
    addChild(pageLabel.get(), 100);

    ayatView = AyatView::create();
    addChild(ayatView.get(), 1);

    translationLabel = ve::Label::create("", qv->labelFontPath, translationFontSize, ve::Size(width - 2 * kTextMargin, 0));
    translationLabel->setAnchorPoint({0, 1});
    translationLabel->setColor(Theme::colour(ColourRole::Body));
    addChild(translationLabel.get(), 1);

    transliterationLabel = ve::LabelBMFont::create("transliteration", qv->transliterationFontPath, width - 2 * kTextMargin,
                                                   ve::TextHAlignment::Left);
    transliterationLabel->setAnchorPoint({0, 1});
    transliterationLabel->setColor(Theme::colour(ColourRole::Body));
    addChild(transliterationLabel.get(), 1);
}

void AyatAndTranslationView::setAyatAndTranslation(NewAyat* a, const std::string& transliteration,
                                                    const std::string& translation) {
    QuranVariable* qv = QuranVariable::getInstance();
    ayah = a;
    ayatView->setAyat(a);
    if (qv->showTransliteration && transliterationLabel->getString() != transliteration)
        transliterationLabel->setString(transliteration);
    if (qv->showTranslation && translationLabel->getString() != translation) translationLabel->setString(translation);
    showPageMarker();
}

void AyatAndTranslationView::showPageMarker() {
    const bool shown = ayah && ayah->isPageStart;
    pageMarker->setVisible(shown);
    pageLabel->setVisible(shown);
    if (!shown) return;
    const std::string text = GlobalVariables::getString("mushaf_page_short") + std::to_string(ayah->page);
    if (pageLabel->getString() != text) pageLabel->setString(text);
}

bool AyatAndTranslationView::juzShown() const { return ayah && ayah->isFirstInJuz; }
bool AyatAndTranslationView::headerShown() const { return ayah && (index == 0 || ayah->ayah == 1); }
bool AyatAndTranslationView::bismillahShown() const {
    return ayah && recitation::wantsBismillah({ayah->surah, ayah->ayah});
}

void AyatAndTranslationView::invalidate() {
    QuranVariable* qv = QuranVariable::getInstance();
    ayatView->setWidth(width);
    ayatView->zoom = qv->arabicZoom;
    ayatView->generateAyatINA2();
    if (!ayah) return;
    bookmarked = ayah->isBookmarked;
    if (qv->showTranslation && translationLabel->getString() != ayah->translation)
        translationLabel->setString(ayah->translation);
    const std::string& font = qv->transliterationStyle == kKemenagTransliteration ? qv->transliterationAltFontPath : qv->transliterationFontPath;
    if (transliterationLabel->getFntFile() != font) transliterationLabel->setFntFile(font);
    if (qv->showTransliteration && transliterationLabel->getString() != ayah->transliteration)
        transliterationLabel->setString(ayah->transliteration);
    refreshPosition();
    refreshBackground(index);
    showPageMarker();
}

void AyatAndTranslationView::refreshPosition() {
    QuranVariable* qv = QuranVariable::getInstance();
    const float W = width;
    float J = 0;
    juzMarker->setVisible(juzShown());
    if (juzShown()) {
        juzMarker->setPosition({W / 2, 0});
        juzLabel->setString(std::to_string(ayah->juz));
        J = juzMarker->getContentSize().height;
    }

    float H = 0;
    surahHeader->setVisible(headerShown());
    if (headerShown()) {
        surahHeader->setPosition({W / 2, juzShown() ? -(J + kHeaderGap) : 0});
        if (headerSurah_ != ayah->surah) {
            // A reused row shows only the new surah's name.
            surahHeader->removeAllChildren();
            const ve::Size hs = surahHeader->getContentSize();
            ve::Sprite* name = ve::Sprite::create("suraharabic/sa_" + std::to_string(ayah->surah) + ".png");
            ve::Sprite* word = ve::Sprite::create("suraharabic/sa_0.png");
            const float e = name->getContentSize().width;
            const float f = (e + 56) / 2;
            for (ve::Sprite* s : {name, word}) {
                s->setColor(Theme::colour(ColourRole::ArabicInk));
                s->setAnchorPoint({0.5f, 0.5f});
            }
            word->setPosition({f + 193 - 28, 27.5f});
            name->setPosition({193 - f + e / 2, hs.height / 2});
            surahHeader->addChild(word);
            surahHeader->addChild(name);
            headerSurah_ = ayah->surah;
        }
        H = surahHeader->getContentSize().height;
    }

    float B = 0;
    bismillah->setVisible(bismillahShown());
    if (bismillahShown()) {
        bismillah->setPosition({W / 2, -(juzShown() ? J + kHeaderGap : 0) - H - kBismillahGap});
        B = bismillah->getContentSize().height + kBismillahGap;
    }

    ayatView->setPosition({ayatView->getPosition().x, -J - H - B});
    const float ayatBottom = ayatView->getPosition().y - ayatView->getHeight();

    const float s = qv->latinZoom / transliterationScaleBase;
    transliterationLabel->setVisible(qv->showTransliteration);
    translationLabel->setVisible(qv->showTranslation);
    if (qv->showTranslation) {
        if (translationLabel->getFontSize() != translationFontSize * qv->latinZoom)
            translationLabel->setFontSize(translationFontSize * qv->latinZoom);
        if (translationLabel->getDimensions().width != W - 2 * kTextMargin)
            translationLabel->setDimensions(ve::Size(W - 2 * kTextMargin, 0));
    }
    if (qv->showTransliteration) {
        // The line is as wide as the row less its margins once scaled.
        transliterationLabel->setWidth(std::floor((W - 2 * kTextMargin) / s));
        transliterationLabel->setScale(s);
        transliterationLabel->setPosition({ayatView->getPosition().x + kTextMargin, ayatBottom});
        const float tlBottom = ayatBottom - transliterationLabel->getContentSize().height * s;
        translationLabel->setPosition({transliterationLabel->getPosition().x, tlBottom - kTextGap});
    } else {
        translationLabel->setPosition({ayatView->getPosition().x + kTextMargin, ayatBottom - 6});
    }
}

float AyatAndTranslationView::getHeight() {
    QuranVariable* qv = QuranVariable::getInstance();
    float h = ayatView->getHeight();
    if (juzShown()) h += juzMarker->getContentSize().height + kHeaderGap;
    if (bismillahShown()) h += bismillah->getContentSize().height + kBismillahGap;
    if (headerShown()) h += surahHeader->getContentSize().height;
    if (qv->showTranslation) h += translationLabel->getContentSize().height * translationLabel->getScale();
    if (qv->showTransliteration)
        h += transliterationLabel->getContentSize().height * transliterationLabel->getScale() + kTextGap;
    if (qv->showTranslation || qv->showTransliteration) h += 20;
    return std::floor(h);
}

void AyatAndTranslationView::refreshBackground(int i) {
    background->setContentSize(ve::Size(614, getHeight()));
    background->setPosition({0, 0});
    const ColourRole role = selected     ? ColourRole::PaperChosen
                            : bookmarked ? ColourRole::PaperMarked
                            : i % 2 != 0 ? ColourRole::PaperOdd
                                         : ColourRole::Paper;
    background->setColor(Theme::colour(role));
}
