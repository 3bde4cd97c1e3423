// Writes the test tree of tiny recitation files, laid out as a recitation server's
// folder: <out>/<reciter folder>/SSSAAA.mp3 for a few whole surahs. Test data only:
// silent frames, a different length per ayah, every second file behind an ID3 tag.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/recitation_tree.h"
#include "support/tiny_mp3.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_recitation_tree <folder>\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path root = fs::path(argv[1]) / testing_support::kTreeReciterFolder;
    fs::create_directories(root);
    for (auto [surah, ayahs] : testing_support::kTreeSurahs) {
        for (int ayah = 1; ayah <= ayahs; ++ayah) {
            char name[32];
            std::snprintf(name, sizeof name, "%03d%03d.mp3", surah, ayah);
            std::ofstream out(root / name, std::ios::binary | std::ios::trunc);
            out << testing_support::treeRecitation(surah, ayah);
            if (!out) return 1;
        }
    }
    std::ofstream(fs::path(argv[1]) / "stamp") << "made\n";
    return 0;
}
