#pragma once
// The ayah model: an ayah holds its words, a word its letters (right to left), a
// letter its marks. Built from a surah's glyph stream by QuranGenerator and drawn
// glyph by glyph by the ayah view.
//
// Ownership: a generating operation returns an AyatList; each NewAyat is owned by the
// list (so that views may keep plain NewAyat* while the list lives), and everything
// below an ayah is held by value inside it.
//
// Glyph stream format (one ".res" file per surah, no header, read start to end):
//   1 G T        start a letter with glyph code G and colour class T; the open letter
//                is first appended to the current word
//   2 C T X Y    add a mark to the open letter: code C, class T, dx = X - 150, dy = Y - 150
//   32           end of word: the open letter joins the word, the word joins the ayah
//   10           end of ayah: as 32, then the ayah is complete
//   other        ignored
// Record markers are recognised only at record starts, so G, C, T, X and Y may take
// any byte value. Empty words are not kept; bytes after the last 10 are ignored.
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

struct NewTandaBaca {
    int code = 0;         // glyph code of the mark
    int colourClass = 0;  // tajwid colour class 0..8
    int dx = 0;           // offset from the letter in glyph units at zoom 1, x to the right
    int dy = 0;           // ... y upward; each in -150..105
};

// The marks of one letter, in stream order. Nearly every letter carries one or two
// marks, so two are kept inside the letter and only a letter with more uses the heap;
// a surah is then built with about one allocation per word.
class MarkList {
public:
    MarkList() = default;
    MarkList(std::initializer_list<NewTandaBaca> marks) {
        for (const auto& m : marks) push_back(m);
    }
    MarkList(const MarkList&) = default;
    MarkList& operator=(const MarkList&) = default;
    // A list moved from is left empty.
    MarkList(MarkList&& o) noexcept : size_(o.size_), local_(o.local_), heap_(std::move(o.heap_)) { o.clear(); }
    MarkList& operator=(MarkList&& o) noexcept {
        size_ = o.size_;
        local_ = o.local_;
        heap_ = std::move(o.heap_);
        o.clear();
        return *this;
    }
    void clear() {
        size_ = 0;
        heap_.clear();
    }

    void push_back(const NewTandaBaca& mark) {
        if (size_ < local_.size()) {
            local_[size_] = mark;
        } else {
            if (heap_.empty()) heap_.assign(local_.begin(), local_.end());
            heap_.push_back(mark);
        }
        ++size_;
    }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const NewTandaBaca* data() const { return heap_.empty() ? local_.data() : heap_.data(); }
    NewTandaBaca* data() { return heap_.empty() ? local_.data() : heap_.data(); }
    const NewTandaBaca* begin() const { return data(); }
    const NewTandaBaca* end() const { return data() + size_; }
    NewTandaBaca* begin() { return data(); }
    NewTandaBaca* end() { return data() + size_; }
    const NewTandaBaca& operator[](std::size_t i) const { return data()[i]; }
    NewTandaBaca& operator[](std::size_t i) { return data()[i]; }

private:
    std::size_t size_ = 0;
    std::array<NewTandaBaca, 2> local_{};
    std::vector<NewTandaBaca> heap_;  // every mark, once there are more than two
};

struct NewHuruf {
    int code = 0;         // glyph code, 32..255 in a sound stream
    int colourClass = 0;  // tajwid colour class 0..8
    MarkList marks;

    // One of the marks has this glyph code; code 73 always answers true.
    bool containsTandaBaca(int code) const;
    // One of the marks is a pause mark (a waqf sign).
    bool containsTandaBacaTambahan() const;
};

struct NewWords {
    std::vector<NewHuruf> letters;  // in reading order (right to left)
};

struct NewAyat {
    int surah = 0;
    int ayah = 0;
    int juz = 0;
    int page = 0;               // 1-based mushaf page holding the ayah
    bool isFirstInJuz = false;
    bool isSajdah = false;      // filled by the reader
    bool isBookmarked = false;
    bool isPageStart = false;   // first ayah of the surah or of a new mushaf page
    std::string transliteration = ".";
    std::string translation = ".";
    std::vector<NewWords> words;

    std::size_t letterCount() const;
    std::size_t markCount() const;
};

using AyatList = std::vector<std::unique_ptr<NewAyat>>;

// What a walk over a glyph stream found besides the ayahs.
struct GlyphStreamReport {
    int droppedMarks = 0;           // mark records with no open letter
    bool endsInsideRecord = false;  // the last record was cut short
    std::size_t trailingBytes = 0;  // bytes after the last end of ayah (ignored)
};

// The words of each complete ayah of a stream, in order. Never reads past the end:
// a record cut short by the end of the data is dropped. A mark with no open letter is
// dropped and counted in the report (the caller names the file once).
std::vector<std::vector<NewWords>> decodeGlyphStream(const uint8_t* data, std::size_t size,
                                                     GlyphStreamReport* report = nullptr);
