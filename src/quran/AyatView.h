#pragma once
// One ayah drawn right to left from pooled glyph sprites: letters placed edge to edge
// by their picture widths, words broken into lines of 130 units (at zoom 1), marks at
// their stored offsets, letters and marks tinted by their tajwid class, and the ayah
// closed by its numbered ornament (and the prostration sign where there is one).
// The view's origin is its top-left corner; everything in it has y <= 0.
#include "engine/base/array.h"
#include "engine/base/ref.h"
#include "engine/render/label.h"
#include "engine/render/sprite.h"
#include "engine/scene/node.h"
#include "quran/AyahModel.h"

class AyatView : public ve::Node {
public:
    static AyatView* create();
    const char* typeName() const override { return "AyatView"; }

    void setAyat(NewAyat* ayat) { this->ayat = ayat; }
    void setWidth(float width) { this->width = width; }
    float getHeight() const { return height; }

    // Lays the ayah out (see the class comment); sets `height`.
    void generateAyatINA2();
    // Hides the ornaments and the sign and gives every glyph sprite back to the pool.
    void removeFromView();

    float width = 614;
    float height = 0;
    float zoom = 0.7f;
    bool ornamentVisible = true;
    ve::RefPtr<ve::Sprite> ornament;            // "ayyahnonbook.png"
    ve::RefPtr<ve::Sprite> bookmarkedOrnament;  // "ayyah.png"
    ve::RefPtr<ve::Label> numberLabel;
    ve::RefPtr<ve::Sprite> sajdahSign;          // "sajdah.png"
    ve::RefPtr<ve::SpriteBatchNode> glyphBatch; // on "glyphspacker.png", capacity 1500
    ve::RefPtr<ve::Array<ve::Sprite>> glyphSprites;
    NewAyat* ayat = nullptr;

    AyatView();
    ~AyatView() override;
};
