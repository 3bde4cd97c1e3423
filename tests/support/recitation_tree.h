#pragma once
// The test tree of tiny recitations (made at build time by make_recitation_tree into
// ${CMAKE_BINARY_DIR}/test-data/recitations): whole surahs of the catalogue's reciter
// folder, each ayah a silent MP3 of its own length. Test data only.
#include <string>
#include <utility>

#include "support/tiny_mp3.h"

namespace testing_support {

inline constexpr const char* kTreeReciterFolder = "Abdurrahmaan_As-Sudais_64kbps";
// (surah, ayah count) of the surahs in the tree.
inline constexpr std::pair<int, int> kTreeSurahs[] = {{1, 7}, {2, 286}, {9, 129}, {108, 3}, {112, 4}, {113, 5}, {114, 6}};

// Frames of an ayah's file: 6 to 16 (0.16 s to 0.42 s).
inline int treeRecitationFrames(int surah, int ayah) { return 6 + (surah * 7 + ayah) % 11; }
inline double treeRecitationSeconds(int surah, int ayah) {
    return treeRecitationFrames(surah, ayah) * kTinyMp3FrameSeconds;
}
// The bytes of an ayah's file.
inline std::string treeRecitation(int surah, int ayah) {
    return tinyMp3(treeRecitationFrames(surah, ayah), ayah % 2 == 0);
}

}  // namespace testing_support
