#include "orvlib/ORV_ApplicationVariable.h"

ORV_ApplicationVariable* ORV_ApplicationVariable::getInstance() {
    static ORV_ApplicationVariable* instance = new ORV_ApplicationVariable();  // never destroyed
    return instance;
}
