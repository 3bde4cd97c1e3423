#pragma once
// A system library loaded when it is first needed (dlopen) instead of at the program's
// start: the sound mixer and the HTTP client's library, with the many libraries they
// pull in, cost nothing to a run that never plays a sound or fetches a page.
#include <string>

namespace ve {

class SharedLibrary {
public:
    // Loads the library by its file name (its soname); error() says why when it cannot.
    // It stays loaded for the rest of the process (objects of it, such as the HTTP
    // client's transfers, may be torn down by the last static destructors).
    explicit SharedLibrary(const char* soname);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool loaded() const { return handle_ != nullptr; }
    const std::string& error() const { return error_; }
    // Points `function` at the library's symbol `name`; false (and error() says which)
    // when the library lacks it.
    template <class F>
    bool bind(F*& function, const char* name) {
        function = reinterpret_cast<F*>(symbol(name));
        return function != nullptr;
    }

private:
    void* symbol(const char* name);
    void* handle_ = nullptr;
    std::string error_;
};

}  // namespace ve
