#include "app/commands.h"

#include "quran/QuranCommand.h"

namespace velmira {

const std::vector<Command>& commands() {
    static const std::vector<Command> table = {
        {"quran", "quran --surah S [--ayah A]   the Quran model of a surah, ayah by ayah", runQuranCommand},
    };
    return table;
}

}  // namespace velmira
