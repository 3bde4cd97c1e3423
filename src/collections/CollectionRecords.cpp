#include "collections/CollectionRecords.h"

KD_DoaMenuItem::KD_DoaMenuItem(int id, std::string image, std::string name0, std::string name1, std::string name2,
                               std::string audioFile)
    : id(id), image(std::move(image)), names{std::move(name0), std::move(name1), std::move(name2)},
      audioFile(std::move(audioFile)) {}

ListMenuEntityType::ListMenuEntityType(int kind, bool framed, int fontSize, std::string source, std::string font,
                                       std::string frameImage)
    : kind(kind), framed(framed), fontSize(fontSize), source(std::move(source)), font(std::move(font)),
      frameImage(std::move(frameImage)) {}

void ListMenuEntity::addContent(ListMenuEntityType* block) {
    if (block) contents.emplace_back(block);
}
