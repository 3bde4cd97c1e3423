// velmira-card-sheet: exported greeting cards side by side on one page, each at half
// size, four to a row — to look at every design at once.
//
//   velmira-card-sheet --out PAGE.png CARD.jpg ...
#include <cstdio>
#include <string>
#include <vector>

#include "engine/image/image.h"

namespace {

// Half size, each pixel the mean of a 2 × 2 block.
ve::Image half(const ve::Image& in) {
    ve::Image out(in.width() / 2, in.height() / 2);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = in.pixel(2 * x, 2 * y)[c] + in.pixel(2 * x + 1, 2 * y)[c] + in.pixel(2 * x, 2 * y + 1)[c] +
                          in.pixel(2 * x + 1, 2 * y + 1)[c];
                out.pixel(x, y)[c] = static_cast<uint8_t>((sum + 2) / 4);
            }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    std::vector<std::string> cards;
    for (int k = 1; k < argc; ++k) {
        std::string a = argv[k];
        if (a == "--out" && k + 1 < argc) out = argv[++k];
        else cards.push_back(a);
    }
    if (out.empty() || cards.empty()) {
        std::fprintf(stderr, "usage: velmira-card-sheet --out PAGE.png CARD.jpg ...\n");
        return 2;
    }
    constexpr int kColumns = 4, kGap = 16;
    std::vector<ve::Image> small;
    for (auto& path : cards) {
        ve::Image img;
        std::string why;
        if (!img.loadFile(path, &why)) {
            std::fprintf(stderr, "velmira-card-sheet: %s: %s\n", path.c_str(), why.c_str());
            return 1;
        }
        small.push_back(half(img));
    }
    const int w = small[0].width(), h = small[0].height();
    const int rows = (static_cast<int>(small.size()) + kColumns - 1) / kColumns;
    ve::Image page(kGap + kColumns * (w + kGap), kGap + rows * (h + kGap));
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            uint8_t* p = page.pixel(x, y);
            p[0] = 236, p[1] = 240, p[2] = 230, p[3] = 255;
        }
    for (size_t i = 0; i < small.size(); ++i)
        page.blit(small[i], kGap + static_cast<int>(i % kColumns) * (w + kGap),
                  kGap + static_cast<int>(i / kColumns) * (h + kGap));
    std::string why;
    if (!page.savePng(out, &why)) {
        std::fprintf(stderr, "velmira-card-sheet: %s\n", why.c_str());
        return 1;
    }
    return 0;
}
