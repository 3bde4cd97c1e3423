#pragma once
// The catalog of the collections (daily prayers, hadith, names of God): the menu lists,
// the detail records, the place of the downloaded recitations and the reader of the
// collections' Arabic glyph resources. Every list or record asked for is built afresh.
#include <string>

#include "collections/CollectionRecords.h"
#include "engine/base/array.h"
#include "quran/AyahModel.h"

class KD_GlobalVariables {
public:
    // Created on first use; lives for the process.
    static KD_GlobalVariables* getInstance();

    // The collection in menu order, as new rows owned by the caller.
    static ve::RefPtr<ve::Array<KD_DoaMenuItem>> getDoaList();
    static ve::RefPtr<ve::Array<KD_DoaMenuItem>> getHadithList();
    static ve::RefPtr<ve::Array<KD_DoaMenuItem>> getAsmaList();

    // The detail record of the active collection (`contentKind`: 0 prayers, 1 hadith,
    // 2 names), texts in the current `language`. An id outside the collection gives a
    // record with no titles, files or blocks.
    ve::RefPtr<ListMenuEntity> getEntityById(int id);
    ve::RefPtr<ListMenuEntity> getDoaEntityById(int id);
    ve::RefPtr<ListMenuEntity> getHadithEntityById(int id);
    ve::RefPtr<ListMenuEntity> getAsmaEntityById(int id);

    // The recitation of the row of `currentList` at index: its full path on the device
    // when fullPath, else its bare file name; "" past the end of the list.
    std::string getDoaFilename(int index, bool fullPath);
    std::string getHadithFilename(int index, bool fullPath);
    // The same for the first row with that id; "" when no row has it.
    std::string getDoaFilenameById(int id, bool fullPath);
    std::string getHadithFilenameById(int id, bool fullPath);
    // Full paths for `selectedId`, and for the id of the row at index.
    std::string getSelectedDoaFilename();
    std::string getSelectedHadithFilename();
    std::string getDoaFilenameByIndex(int index);
    std::string getHadithFilenameByIndex(int index);

    // The external storage folder "ORV_RizAvedoz" + "/" + file; "" when the host offers
    // no external storage (nothing is then on the device).
    static std::string recitationPath(const std::string& file);

    // Points the string tables at the reading language ("ina" for 0, else "en") afresh.
    static void loadStringData();

    // The lines of a collection glyph resource, each a line model for the ayah view: a
    // line ends at a line feed (text after the last one is not a line), words at spaces;
    // a mark before any letter is dropped. Only the first line has numbering (all 1).
    AyatList generateArabicBrutal(std::string path);

    int selectedId = 0;
    int selectedIndex = 0;
    int downloadIndex = 0;
    ve::RefPtr<ve::Array<KD_DoaMenuItem>> currentList;  // the active collection, as the menu last loaded it
    std::string storeLink;  // the store page sent as the link of a shared post

private:
    KD_GlobalVariables();
};
