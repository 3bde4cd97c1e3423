#include "quran/AyatView.h"

#include <cmath>
#include <string>

#include "core/Theme.h"
#include "quran/ArabicSpritePool.h"
#include "quran/QuranVariable.h"

namespace {

bool isWaqafCode(int code) {
    for (int c : QuranVariable::getInstance()->waqafCodes)
        if (c == code) return true;
    return false;
}

bool containsPauseMark(const NewHuruf& letter) {
    for (auto& m : letter.marks)
        if (isWaqafCode(m.code)) return true;
    return false;
}

void detach(ve::Node* node) {
    if (node->getParent()) node->removeFromParent(false);
}

}  // namespace

AyatView* AyatView::create() { return ve::makeAutoreleased<AyatView>(); }

AyatView::AyatView() {
    QuranVariable* qv = QuranVariable::getInstance();
    zoom = qv->arabicZoom;
    ornament = ve::Sprite::createWithSpriteFrameName("ayyahnonbook.png");
    ornament->setAnchorPoint({1, 1});
    ornament->setVisible(false);
    bookmarkedOrnament = ve::Sprite::createWithSpriteFrameName("ayyah.png");
    bookmarkedOrnament->setAnchorPoint({1, 1});
    bookmarkedOrnament->setVisible(false);
    numberLabel = ve::Label::create("01", qv->labelFontPath, 22);
    numberLabel->setColor(ve::colors::black);
    numberLabel->setVisible(false);
    sajdahSign = ve::Sprite::createWithSpriteFrameName("sajdah.png");
    sajdahSign->setAnchorPoint({1, 1});
    sajdahSign->setVisible(false);
    glyphBatch = ve::SpriteBatchNode::create("glyphspacker.png", 1500);
    glyphBatch->setAnchorPoint({0, 1});
    addChild(glyphBatch.get());
    glyphSprites = ve::Array<ve::Sprite>::create();
}

AyatView::~AyatView() {
    // Glyph sprites go back to the pool; the ornaments, label and sign go with the view.
    removeFromView();
}

void AyatView::removeFromView() {
    ornament->setVisible(false);
    bookmarkedOrnament->setVisible(false);
    sajdahSign->setVisible(false);
    glyphBatch->removeAllChildren();
    ArabicSpritePool* pool = ArabicSpritePool::getInstance();
    for (ve::Sprite* sprite : *glyphSprites) pool->addToPool(sprite);
    glyphSprites->clear();
}

void AyatView::generateAyatINA2() {
    removeFromView();
    height = 0;
    if (!ayat) return;
    const float z = zoom, W = width;
    const bool bottomAnchoredMarks = QuranVariable::getInstance()->mushafStyle == 1;
    ArabicSpritePool* pool = ArabicSpritePool::getInstance();
    float lineX = W - 15;  // right edge of the next word
    float y = -30;         // top of the current line
    for (std::size_t wi = 0; wi < ayat->words.size(); ++wi) {
        const NewWords& word = ayat->words[wi];
        float wordX = lineX, pen = lineX, wordWidth = 0;
        std::vector<ve::Sprite*> wordSprites;
        for (std::size_t li = 0; li < word.letters.size(); ++li) {
            const NewHuruf& letter = word.letters[li];
            ve::Sprite* ls = pool->createArabicSprite(letter.code);
            glyphSprites->push(ls);
            wordSprites.push_back(ls);
            ls->setAnchorPoint({1, 1});
            ls->setColor(Theme::tajwid(letter.colourClass));
            ls->setPosition(pen, y);
            ls->setScale(z);
            glyphBatch->addChild(ls);
            const float pictureWidth = ls->getContentSize().width;
            pen -= pictureWidth * z;
            if (letter.code == 175 && letter.containsTandaBaca(244)) pen -= 2 * z;
            for (const NewTandaBaca& mark : letter.marks) {
                ve::Sprite* ms = pool->createArabicSprite(mark.code);
                wordSprites.push_back(ms);
                glyphSprites->push(ms);
                ms->setScale(z);
                ms->setColor(Theme::tajwid(mark.colourClass));
                ms->setAnchorPoint(bottomAnchoredMarks ? ve::Vec2(0.5f, 0) : ve::Vec2(0.5f, 0.5f));
                ms->setPosition(ls->getPositionX() + mark.dx * z, ls->getPositionY() + mark.dy * z);
                glyphBatch->addChild(ms);
            }
            bool lastLetter = li + 1 == word.letters.size();
            if (letter.containsTandaBaca(251) && (letter.code == 62 || letter.code == 176) &&
                (lastLetter || word.letters[li + 1].code != 164))
                pen -= 10 * z;
            if (containsPauseMark(letter)) {
                pen -= 20 * z;
                wordWidth += 20 * z;
            }
            wordWidth += pictureWidth * z;
        }
        // A word that does not fit starts the next line (even when it is the line's first).
        if ((wordX - wordWidth) - 10 < 15) {
            for (ve::Sprite* s : wordSprites)
                s->setPosition(s->getPositionX() + (W - 15 - wordX), s->getPositionY() - 130 * z);
            wordX = W - 15;
            y -= 130 * z;
        }
        bool lastWord = wi + 1 == ayat->words.size();
        if (lastWord && ayat->ayah > 0) {
            if (ayat->isSajdah) {
                wordWidth += sajdahSign->getContentSize().width * z;
                sajdahSign->setVisible(true);
                detach(sajdahSign.get());
                sajdahSign->setPosition(wordX - wordWidth + 5, y);
                sajdahSign->setScale(z);
                addChild(sajdahSign.get());
            }
            wordWidth += 15 * z;
            wordWidth += 20 * z;
            ve::Sprite* orn = ayat->isBookmarked ? bookmarkedOrnament.get() : ornament.get();
            orn->setScale(z);
            orn->setVisible(ornamentVisible);
            detach(orn);
            orn->setPosition(wordX - wordWidth, y);
            addChild(orn);
            numberLabel->setVisible(true);
            detach(numberLabel.get());
            numberLabel->setString(std::to_string(ayat->ayah));
            numberLabel->setPosition(orn->getContentSize().width / 2, orn->getContentSize().height / 2);
            orn->addChild(numberLabel.get());
            const float ornamentWidth = orn->getContentSize().width;
            wordWidth += ornamentWidth * z;
            if (wordX - wordWidth <= 15) {
                lineX = W - 15;
                y -= 130 * z;
                if (ayat->isSajdah) {
                    sajdahSign->setPosition(lineX, y);
                    orn->setPosition(sajdahSign->getPositionX() - ornamentWidth - 5, y);
                } else {
                    orn->setPosition(lineX, y);
                }
                lineX -= ornamentWidth;
            } else {
                lineX = wordX - (wordWidth + 20);
            }
        } else {
            lineX = wordX - (wordWidth + 20);
        }
    }
    height = std::trunc(std::fabs(y)) + 130 * z;
}
