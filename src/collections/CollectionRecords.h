#pragma once
// Catalog records of the collections (daily prayers, hadith, names of God): a menu row,
// a detail record and its content blocks. Reference-counted engine objects, kept in
// engine arrays or held by the screen that shows them.
#include <string>
#include <vector>

#include "engine/base/ref.h"

// One row of a collection's menu.
class KD_DoaMenuItem : public ve::Ref {
public:
    KD_DoaMenuItem(int id, std::string image, std::string name0, std::string name1, std::string name2,
                   std::string audioFile);

    int id = 0;                  // id within the collection (0-based); detail records are found by it
    bool audioPresent = false;   // the recitation file is on the device (set by the screens)
    std::string image;           // picture kept with the row ("1-01.png", "arabic/1.png", "asma-1.png")
    std::vector<std::string> names;  // captions by language: 0 Indonesian, 1 English, 2 the third language
    std::string audioFile;       // recitation file name; "" for the names of God
};

// One content block of a detail record.
class ListMenuEntityType : public ve::Ref {
public:
    // Transliteration: the Latin letters of the Arabic block before it, drawn under it.
    enum Kind { Text = 0, Image = 1, ArabicGlyphs = 2, Transliteration = 3 };
    ListMenuEntityType(int kind, bool framed, int fontSize, std::string source, std::string font,
                       std::string frameImage);

    int kind = Text;
    bool framed = false;     // an image drawn centred inside frameImage
    int fontSize = 0;        // point size of a text block
    std::string source;      // the text, the picture's frame name, or the glyph resource path
    std::string font;        // font file of a text block; "" is the platform's default font
    std::string frameImage;  // frame picture of an image block
};

// The detail record of one item: its headers, its recitation and its blocks in display order.
class ListMenuEntity : public ve::Ref {
public:
    int id = 0;
    std::vector<std::string> titles;
    std::vector<std::string> audioFiles;
    std::vector<ve::RefPtr<ListMenuEntityType>> contents;

    // Appends a block (the record holds a reference to it).
    void addContent(ListMenuEntityType* block);
};
