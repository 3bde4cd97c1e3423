#include "engine/base/shared_library.h"

#include <dlfcn.h>

namespace ve {

SharedLibrary::SharedLibrary(const char* soname) {
    // Its symbols stay its own: nothing else in the program resolves to them by accident.
    handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = dlerror();
        error_ = why ? why : std::string("cannot load ") + soname;
    }
}

void* SharedLibrary::symbol(const char* name) {
    if (!handle_) return nullptr;
    dlerror();
    void* s = dlsym(handle_, name);
    if (!s) error_ = std::string("no ") + name + " in the library";
    return s;
}

}  // namespace ve
