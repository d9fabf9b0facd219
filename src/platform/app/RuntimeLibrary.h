#pragma once
// A shared library opened at run time (dlopen) rather than linked, for the
// libraries that the start of the program does not need: it is opened when
// made, its functions are looked up one by one, and once they are all found
// it stays loaded for the rest of the run. When it cannot be opened or lacks
// a function, `complete` closes it again and `error` says why.

#include <dlfcn.h>

#include <string>

namespace platform {

class RuntimeLibrary {
public:
    // What a table of the library's functions keeps besides them.
    struct State {
        bool tried = false;
        bool opened = false;  // it was there, whether or not it had every function
        bool usable = false;
        std::string loadError;  // why it cannot be used
    };

    explicit RuntimeLibrary(const std::string& name) : name_(name) {
        dlerror();
        handle_ = dlopen(name.c_str(), RTLD_LAZY | RTLD_LOCAL);
        if (!handle_) {
            const char* e = dlerror();
            error_ = e ? e : "cannot open " + name;
        }
    }
    RuntimeLibrary(const RuntimeLibrary&) = delete;
    RuntimeLibrary& operator=(const RuntimeLibrary&) = delete;

    // Points `fn` at the library's function `symbol` (nullptr when missing).
    template <class Fn>
    void find(Fn& fn, const char* symbol) {
        fn = handle_ ? reinterpret_cast<Fn>(dlsym(handle_, symbol)) : nullptr;
        if (!fn && handle_ && error_.empty()) error_ = "no " + std::string(symbol) + " in " + name_;
    }
    // Whether it opened and every function looked up was found; when not,
    // nothing of it stays loaded.
    bool complete() {
        if (handle_ && !error_.empty()) {
            dlclose(handle_);
            handle_ = nullptr;
        }
        return handle_ != nullptr;
    }
    const std::string& error() const { return error_; }
    bool opened() const { return handle_ != nullptr; }

    // Loads `lib` (a table of functions, a State) from the library `name`
    // on the first call only: `findAll(library, lib)` looks them up.
    template <class Table, class FindAll>
    static Table& loadOnce(Table& lib, const std::string& name, FindAll findAll) {
        if (lib.tried) return lib;
        lib.tried = true;
        RuntimeLibrary loaded(name);
        lib.opened = loaded.opened();
        findAll(loaded, lib);
        lib.usable = loaded.complete();
        if (!lib.usable) lib.loadError = loaded.error();
        return lib;
    }

private:
    std::string name_;
    void* handle_ = nullptr;
    std::string error_;
};

}  // namespace platform
