#include "quran/MenuListItem.h"

#include <algorithm>

#include "core/GlobalVariables.h"
#include "core/Theme.h"
#include "orvlib/ORV_Function.h"
#include "quran/MushafNavigation.h"
#include "quran/MenuQuranDelegate.h"
#include "quran/QuranVariable.h"

namespace {

ve::Color4B solid(ColourRole role) { return {Theme::colour(role), 255}; }

float widthOf(const std::string& text, const std::string& font) {
    ve::RefPtr<ve::Label> probe(ve::Label::create(text, font, 22));
    return probe->getContentSize().width;
}

}  // namespace

std::string SearchHitItem::cutToWidth(const std::string& text, float width, const std::string& font, bool more) {
    const std::string ellipsis = "…";
    if (!more && widthOf(text, font) <= width) return text;
    if (more && widthOf(text + ellipsis, font) <= width) return text + ellipsis;
    // The longest prefix ending at a word (else at a letter) that fits with the ellipsis.
    std::string best;
    for (std::size_t end = text.find(' '); end != std::string::npos; end = text.find(' ', end + 1)) {
        const std::string head = text.substr(0, end);
        if (widthOf(head + ellipsis, font) > width) break;
        best = head;
    }
    if (best.empty())
        for (std::size_t end = 1; end < text.size(); ++end) {
            if ((static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) continue;  // inside a letter
            if (widthOf(text.substr(0, end) + ellipsis, font) > width) break;
            best = text.substr(0, end);
        }
    return best + ellipsis;
}

namespace {

void recolour(ve::LayerColor* layer, const ve::Color4B& c) {
    layer->setColor({c.r, c.g, c.b});
    layer->setOpacity(c.a);
}

}  // namespace

MenuListItem* MenuListItem::create(int row, MenuQuranDelegate* delegate) {
    return ve::makeAutoreleased<MenuListItem>(row, delegate);
}

MenuListItem::MenuListItem(int row, MenuQuranDelegate* delegate) : row(row), delegate(delegate) {
    QuranVariable* qv = QuranVariable::getInstance();
    width = 614;
    height = kRowHeight;
    numberSquare = ve::LayerColor::create(solid(ColourRole::SquareOdd), 64, 64);
    numberSquare->setPosition({0, -64});
    addChild(numberSquare);
    nameBand = ve::LayerColor::create(solid(ColourRole::RowOdd), 550, 64);
    nameBand->setPosition({64, -64});
    addChild(nameBand);
    numberLabel = ve::Label::create("", qv->labelFontPath, 26);
    numberLabel->setAnchorPoint({0.5f, 0.5f});
    numberLabel->setPosition({32, -32});
    numberLabel->setColor(Theme::colour(ColourRole::Ink));
    addChild(numberLabel);
    nameLabel = ve::Label::create("", qv->labelFontPath, 26);
    nameLabel->setAnchorPoint({0, 0.5f});
    nameLabel->setPosition({74, -32});
    addChild(nameLabel);
    arabicName = ve::Sprite::create();
    arabicName->setAnchorPoint({1, 0.5f});
    arabicName->setPosition({400, -32});
    arabicName->setColor(Theme::colour(ColourRole::ArabicInk));
    addChild(arabicName);
    playButton = ORV_ClickSprite::createWithSpriteFrameName("btn_sound.png");
    playButton->setPosition({492, -32});
    playButton->setTag(kPlayTag);
    playButton->delegate = delegate;
    addChild(playButton);
    downloadButton = ORV_ClickSprite::createWithSpriteFrameName("btn_download.png");
    downloadButton->setPosition({565, -32});
    downloadButton->setTag(kDownloadTag);
    downloadButton->delegate = delegate;
    addChild(downloadButton);
    lastReadIcon = ve::Sprite::createWithSpriteFrameName("last_read.png");
    lastReadIcon->setAnchorPoint({0, 0});
    lastReadIcon->setTag(0);
    numberSquare->addChild(lastReadIcon);
    setMenuListItem(row);
}

void MenuListItem::setMenuListItem(int r) {
    row = r;
    QuranVariable* qv = QuranVariable::getInstance();
    if (row == 0 || row == kBookmarksRow) {
        const bool lastRead = row == 0;
        std::string text;
        if (lastRead) {
            SurahEntity* s = qv->getSurah(qv->currentSurah);
            text = GlobalVariables::getString("last_read_prefix") + (s ? s->name : std::string()) + " " +
                   GlobalVariables::getString("ayyah") + " " + std::to_string(qv->currentAyah);
        } else {
            text = GlobalVariables::getString("bookmarks") + " (" + std::to_string(delegate ? delegate->bookmarkCount : 0) + ")";
        }
        nameLabel->setString(text);
        nameLabel->setColor(Theme::colour(lastRead ? ColourRole::OnBand : ColourRole::Ink));
        recolour(numberSquare, lastRead ? solid(ColourRole::Band) : solid(ColourRole::SquareBookmarks));
        recolour(nameBand, lastRead ? solid(ColourRole::Band) : solid(ColourRole::RowBookmarks));
        lastReadIcon->setVisible(true);
        numberLabel->setVisible(false);
        arabicName->setVisible(false);
        playButton->setVisible(false);
        downloadButton->setVisible(false);
        return;
    }
    lastReadIcon->setVisible(false);
    const bool odd = row % 2 != 0;
    recolour(numberSquare, odd ? solid(ColourRole::SquareOdd) : solid(ColourRole::SquareEven));
    recolour(nameBand, odd ? solid(ColourRole::RowOdd) : solid(ColourRole::RowEven));
    numberLabel->setString(std::to_string(row));
    SurahEntity* s = qv->getSurah(row);
    nameLabel->setString(s ? s->name : std::string());
    nameLabel->setColor(Theme::colour(ColourRole::Body));
    if (shownPicture_ != row) {
        arabicName->initWithFile("suraharabic/sa_" + std::to_string(row) + ".png");
        arabicName->setAnchorPoint({1, 0.5f});
        arabicName->setColor(Theme::colour(ColourRole::ArabicInk));
        shownPicture_ = row;
    }
    numberLabel->setVisible(true);
    arabicName->setVisible(true);
    const bool buttons = !delegate || delegate->buttonsShown();
    const bool available = delegate && row >= 1 && row <= 114 && delegate->recitationAvailable[row - 1];
    playButton->setVisible(buttons && available);
    downloadButton->setVisible(buttons && !available);
}

// ---------------------------------------------------------------- search hits

SearchHitItem* SearchHitItem::create() { return ve::makeAutoreleased<SearchHitItem>(); }

SearchHitItem::SearchHitItem() {
    QuranVariable* qv = QuranVariable::getInstance();
    width = 614;
    height = kRowHeight;
    referenceSquare = ve::LayerColor::create(solid(ColourRole::SquareOdd), 96, kRowHeight);
    referenceSquare->setPosition({0, -kRowHeight});
    addChild(referenceSquare);
    band = ve::LayerColor::create(solid(ColourRole::RowOdd), 614 - 96, kRowHeight);
    band->setPosition({96, -kRowHeight});
    addChild(band);
    referenceLabel = ve::Label::create("", qv->labelFontPath, 24);
    referenceLabel->setAnchorPoint({0.5f, 0.5f});
    referenceLabel->setPosition({48, -kRowHeight / 2});
    referenceLabel->setColor(Theme::colour(ColourRole::Ink));
    addChild(referenceLabel);
    titleLabel = ve::Label::create("", qv->labelFontPath, 24);
    titleLabel->setAnchorPoint({0, 0.5f});
    titleLabel->setPosition({108, -24});
    titleLabel->setColor(Theme::colour(ColourRole::OnHighlight));
    addChild(titleLabel);
    snippetNode = ve::Node::create();
    snippetNode->setPosition({108, -58});
    addChild(snippetNode);
}

std::vector<SearchHitItem::Piece> SearchHitItem::snippet(const QuranSearchHit& hit, std::size_t before) {
    std::vector<Piece> pieces;
    const std::string& t = hit.text;
    std::size_t start = 0;
    if (!hit.spans.empty() && hit.spans.front().first > before) {
        // Start at a word boundary no more than `before` bytes ahead of the first match.
        start = t.find(' ', hit.spans.front().first - before);
        start = (start == std::string::npos || start >= hit.spans.front().first) ? hit.spans.front().first : start + 1;
    }
    std::size_t at = start;
    for (const auto& [a, b] : hit.spans) {
        if (b <= at) continue;
        const std::size_t from = std::max(a, at);
        if (from > at) pieces.push_back({t.substr(at, from - at), false});
        pieces.push_back({t.substr(from, b - from), true});
        at = b;
    }
    if (at < t.size()) pieces.push_back({t.substr(at), false});
    if (start > 0 && !pieces.empty()) pieces.front().text = "… " + pieces.front().text;
    return pieces;
}

void SearchHitItem::setHit(const QuranSearchHit& h, int position) {
    hit = h;
    QuranVariable* qv = QuranVariable::getInstance();
    const bool odd = position % 2 == 0;
    recolour(referenceSquare, odd ? solid(ColourRole::SquareOdd) : solid(ColourRole::SquareEven));
    recolour(band, odd ? solid(ColourRole::RowOdd) : solid(ColourRole::RowEven));
    SurahEntity* s = qv->getSurah(hit.surah);
    const std::string name = s ? s->name : std::string();
    snippetNode->removeAllChildren();
    if (hit.kind == QuranSearchHit::kSurah) {
        referenceLabel->setString(std::to_string(hit.surah));
        titleLabel->setString(name);
        ve::Label* info = ve::Label::create(QuranVariable::ayahCountText(s ? s->ayahCount : 0), qv->labelFontPath, 22);
        info->setAnchorPoint({0, 0.5f});
        info->setColor(Theme::colour(ColourRole::Body));
        snippetNode->addChild(info);
        return;
    }
    const std::string reference = std::to_string(hit.surah) + ":" + std::to_string(hit.ayah);
    if (hit.kind == QuranSearchHit::kPage || hit.kind == QuranSearchHit::kJuz) {
        // A page or a juz: its number, where it begins, and (a juz) its pages.
        const bool page = hit.kind == QuranSearchHit::kPage;
        const std::string number = std::to_string(hit.place);
        referenceLabel->setString(page ? GlobalVariables::getString("mushaf_page_short") + number : "Juz " + number);
        titleLabel->setString((page ? GlobalVariables::getString("mushaf_page") + " " : "Juz ") + number + " · " + name + " " +
                              reference);
        if (!page) {
            std::string info = GlobalVariables::getString("mushaf_pages");
            info = ORV_Function::replace(info, "{a}", std::to_string(mushaf::juzFirstPage(hit.place)));
            info = ORV_Function::replace(info, "{b}", std::to_string(mushaf::juzLastPage(hit.place)));
            ve::Label* l = ve::Label::create(info, qv->labelFontPath, 22);
            l->setAnchorPoint({0, 0.5f});
            l->setColor(Theme::colour(ColourRole::Body));
            snippetNode->addChild(l);
            return;
        }
    } else {
        referenceLabel->setString(reference);
        titleLabel->setString(name + " " + reference);
    }
    // One line of the text from a little before its first match, matches highlighted,
    // cut at the row's right edge.
    constexpr float kRight = 614 - 108 - 12;
    float x = 0;
    // A label cut to the row's end wraps, which drops the spaces it starts with: they are
    // given as room before it instead.
    static const float space = [&] {
        ve::RefPtr<ve::Label> two(ve::Label::create("a a", qv->labelFontPath, 22));
        ve::RefPtr<ve::Label> one(ve::Label::create("aa", qv->labelFontPath, 22));
        return two->getContentSize().width - one->getContentSize().width;
    }();
    static const float ellipsis = widthOf("…", qv->labelFontPath);
    const std::vector<Piece> pieces = snippet(hit);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Piece& p = pieces[i];
        if (x >= kRight) break;
        std::string piece = p.text;
        while (!piece.empty() && piece.front() == ' ') {
            piece.erase(0, 1);
            x += space;
        }
        if (piece.empty()) continue;
        ve::Label* l = ve::Label::create(piece, qv->labelFontPath, 22);
        l->setAnchorPoint({0, 0.5f});
        l->setColor(Theme::colour(p.matched ? ColourRole::OnHighlight : ColourRole::Body));
        float w = l->getContentSize().width;
        // Whatever is placed whole leaves room for the "…" of a piece that follows.
        const float limit = i + 1 < pieces.size() ? kRight - ellipsis : kRight;
        if (x + w > limit) {
            // The line ends at the edge with "…" after the last word that fits with it
            // (within a word when not even the first one does).
            x = std::min(x, kRight - ellipsis);
            l->setString(cutToWidth(piece, kRight - x, qv->labelFontPath, i + 1 < pieces.size()));
            w = kRight - x;  // nothing more after the cut
        }
        l->setPosition({x, 0});
        if (p.matched) {
            ve::LayerColor* mark = ve::LayerColor::create(solid(ColourRole::Highlight), l->getContentSize().width, l->getContentSize().height);
            mark->setPosition({x, -l->getContentSize().height / 2});
            snippetNode->addChild(mark);
        }
        snippetNode->addChild(l);
        x += w;
    }
}
