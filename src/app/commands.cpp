#include "app/commands.h"

namespace velmira {

const std::vector<Command>& commands() {
    static const std::vector<Command> table = {
    };
    return table;
}

}  // namespace velmira
