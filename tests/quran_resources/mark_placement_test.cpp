// Mark placement over the whole text, in both glyph sets: every mark the ayah view draws
// lies where the shaper placed it relative to its letter (within 2 px at zoom 1), no two
// marks of one letter overlap, and no pause sign overlaps another mark of its word. The
// shaper's placements come from the pipeline's run (`quran_assets --placements`: each
// mark's ink box as shaped, before any rounding or record encoding); the drawn ones from
// the AyatView layout of each ayah at zoom 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/base/geometry_text.h"
#include "engine/base/plist.h"
#include "engine/image/image.h"
#include "quran/AyahModel.h"
#include "quran/AyatView.h"
#include "quran/QuranVariable.h"
#include "resources_support.h"

namespace fs = std::filesystem;

namespace {

const fs::path kResources = VELMIRA_GENERATED_RESOURCES;
constexpr float kEm = 60;       // sheet units per em
constexpr float kBoxTop = 57;   // baseline below a letter box's top
// The drawn mark's centre may differ from the shaper's by the rounding of the record's
// offsets to whole units (0.5), the pixel grid of the mark's picture (0.5) and its even
// padding (0.5): 1.5 at most; 2 is the reader's promise.
constexpr float kPlacementTolerance = 2;
// Marks overlap when their inks (pixels of at least half coverage) share more than 2 px:
// strokes the font sets touching (a dagger alef against its fatha) may share one or two
// once their offsets are rounded separately, a vowel drawn through a shadda shares 11.
constexpr int kOverlapTolerance = 2;

using quran_test::readAll;

struct Box {
    float left = 0, bottom = 0, right = 0, top = 0;  // y up
    float cx() const { return (left + right) / 2; }
    float cy() const { return (bottom + top) / 2; }
};

bool isWaqaf(int code) {
    const auto& codes = QuranVariable::getInstance()->waqafCodes;
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Reads the shaper's placements of one glyph set: per ayah, the marks' ink boxes in
// font units relative to their letters' origins.
struct Placements {
    int unitsPerEm = 0;
    std::vector<std::vector<Box>> ayahs;
};

Placements readPlacements(const fs::path& file) {
    Placements out;
    std::string b = readAll(file);
    size_t i = 4;
    auto next = [&]() -> int {
        int v = int16_t(uint16_t(uint8_t(b[i]) | (uint8_t(b[i + 1]) << 8)));
        i += 2;
        return v;
    };
    if (b.size() < 6 || b.compare(0, 4, "VMP1") != 0) return out;
    out.unitsPerEm = uint16_t(next());
    while (i + 2 <= b.size()) {
        int count = uint16_t(next());
        if (i + size_t(count) * 8 > b.size()) break;
        std::vector<Box> marks(static_cast<size_t>(count));
        for (Box& m : marks) {
            m.left = float(next());
            m.bottom = float(next());
            m.right = float(next());
            m.top = float(next());
        }
        out.ayahs.push_back(std::move(marks));
    }
    return out;
}

// A frame's ink: the pixels of at least half coverage, rows from the top.
struct Ink {
    int width = 0, height = 0;
    std::vector<bool> solid;
    bool at(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height && solid[size_t(y * width + x)]; }
};

std::map<int, Ink> inkOfFrames() {
    std::map<int, Ink> ink;
    ve::Image sheet;
    if (!sheet.loadFile((kResources / "glyphspacker.png").string())) return ink;
    auto root = ve::parsePlist(readAll(kResources / "glyphspacker.plist"));
    if (!root) return ink;
    for (auto& [name, frame] : (*root)["frames"].asDictionary()) {
        auto rect = ve::parseRectText(frame["frame"].asString());
        if (!rect) continue;
        Ink& i = ink[std::stoi(name)];
        i.width = int(rect->size.width);
        i.height = int(rect->size.height);
        i.solid.resize(size_t(i.width * i.height));
        for (int y = 0; y < i.height; ++y)
            for (int x = 0; x < i.width; ++x)
                i.solid[size_t(y * i.width + x)] = sheet.pixel(int(rect->origin.x) + x, int(rect->origin.y) + y)[3] >= 128;
    }
    return ink;
}

// A mark as drawn at zoom 1: its frame's ink with the picture's bottom-left corner at
// whole pixels (marks have even sizes and sit at whole units).
struct DrawnMark {
    int code = 0;
    int left = 0, bottom = 0;
    const Ink* ink = nullptr;
};

// The pixels two drawn marks both cover.
int sharedInk(const DrawnMark& a, const DrawnMark& b) {
    const int x0 = std::max(a.left, b.left), x1 = std::min(a.left + a.ink->width, b.left + b.ink->width);
    const int y0 = std::max(a.bottom, b.bottom), y1 = std::min(a.bottom + a.ink->height, b.bottom + b.ink->height);
    int shared = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (a.ink->at(x - a.left, a.bottom + a.ink->height - 1 - y) &&
                b.ink->at(x - b.left, b.bottom + b.ink->height - 1 - y))
                ++shared;
    return shared;
}

class MarkPlacement : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ve::AutoreleasePool scope;
        ASSERT_TRUE(quran_test::loadReaderSheets());
        ink = inkOfFrames();
        ASSERT_FALSE(ink.empty());
    }
    static std::map<int, Ink> ink;
};
std::map<int, Ink> MarkPlacement::ink;

}  // namespace

TEST_F(MarkPlacement, EveryMarkSitsWhereTheShaperPlacedItAndNoMarksOverlap) {
    QuranVariable* qv = QuranVariable::getInstance();
    struct Restore {
        int& style;
        int saved;
        ~Restore() { style = saved; }
    } restore{qv->mushafStyle, qv->mushafStyle};
    for (int set = 0; set < 2; ++set) {
        SCOPED_TRACE("glyph set " + std::to_string(set));
        qv->mushafStyle = set;
        Placements shaped = readPlacements(fs::path(QURAN_MARK_PLACEMENTS) / ("set" + std::to_string(set) + ".bin"));
        ASSERT_GT(shaped.unitsPerEm, 0);
        ASSERT_EQ(shaped.ayahs.size(), 6236u);
        const float unit = kEm / float(shaped.unitsPerEm);
        const char* folder = set ? "chapsInaNew" : "chapsEnNew";
        // One view lays out every ayah in turn, as a reading list's item does.
        ve::RefPtr<AyatView> view = AyatView::create();
        view->zoom = 1;
        view->setWidth(614);
        NewAyat ayah;
        view->setAyat(&ayah);
        size_t ayahIndex = 0, marks = 0;
        int misplaced = 0, overlapping = 0;
        float worst = 0;
        for (int s = 1; s <= 114; ++s) {
            std::string bytes = readAll(kResources / folder / (std::to_string(s) + ".res"));
            auto ayahs = decodeGlyphStream(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            for (size_t a = 0; a < ayahs.size(); ++a, ++ayahIndex) {
                ASSERT_LT(ayahIndex, shaped.ayahs.size());
                const std::vector<Box>& expected = shaped.ayahs[ayahIndex];
                const std::string where = std::to_string(s) + ":" + std::to_string(a + 1);
                ve::AutoreleasePool pool;
                ayah.surah = s;
                ayah.ayah = int(a + 1);
                ayah.words = std::move(ayahs[a]);
                view->generateAyatINA2();
                // The view pushes each letter's sprite, then its marks' sprites.
                size_t sprite = 0, mark = 0;
                for (const NewWords& word : ayah.words) {
                    std::vector<std::pair<size_t, DrawnMark>> drawn;  // letter index, mark
                    for (size_t li = 0; li < word.letters.size(); ++li) {
                        const NewHuruf& letter = word.letters[li];
                        ve::Sprite* ls = view->glyphSprites->at(sprite++);
                        // The letter's origin: its box's right edge less its width, on the baseline.
                        const float ox = ls->getPositionX() - ls->getContentSize().width;
                        const float oy = ls->getPositionY() - kBoxTop;
                        for (const NewTandaBaca& m : letter.marks) {
                            ve::Sprite* ms = view->glyphSprites->at(sprite++);
                            ASSERT_LT(mark, expected.size()) << where;
                            const Box& shapedInk = expected[mark++];
                            const ve::Size size = ms->getContentSize();
                            const float left = ms->getPositionX() - ms->getAnchorPoint().x * size.width;
                            const float bottom = ms->getPositionY() - ms->getAnchorPoint().y * size.height;
                            // The picture's centre as drawn against the centre of the shaper's ink box.
                            const float ex = ox + shapedInk.cx() * unit, ey = oy + shapedInk.cy() * unit;
                            const float error = std::hypot(left + size.width / 2 - ex, bottom + size.height / 2 - ey);
                            worst = std::max(worst, error);
                            if (error > kPlacementTolerance && ++misplaced <= 5)
                                ADD_FAILURE() << where << " mark " << m.code << " on letter " << letter.code
                                              << " drawn " << error << " px from the shaper's place";
                            drawn.push_back({li, {m.code, int(std::lround(left)), int(std::lround(bottom)), &ink.at(m.code)}});
                        }
                    }
                    for (size_t i = 0; i < drawn.size(); ++i)
                        for (size_t j = i + 1; j < drawn.size(); ++j) {
                            const bool sameLetter = drawn[i].first == drawn[j].first;
                            const bool pause = isWaqaf(drawn[i].second.code) || isWaqaf(drawn[j].second.code);
                            if (!sameLetter && !pause) continue;
                            const int shared = sharedInk(drawn[i].second, drawn[j].second);
                            if (shared > kOverlapTolerance && ++overlapping <= 5)
                                ADD_FAILURE() << where << ": marks " << drawn[i].second.code << " and "
                                              << drawn[j].second.code << (sameLetter ? " of one letter" : " of one word")
                                              << " share " << shared << " px";
                        }
                }
                marks += mark;
                EXPECT_EQ(mark, expected.size()) << where;
            }
        }
        view->removeFromView();
        EXPECT_EQ(ayahIndex, 6236u);
        EXPECT_EQ(misplaced, 0) << "of " << marks << " marks; the worst is " << worst << " px away";
        EXPECT_EQ(overlapping, 0) << "pairs of marks overlap, of " << marks << " marks";
    }
}
