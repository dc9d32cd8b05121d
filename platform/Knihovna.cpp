#include "Knihovna.h"

#include <cstdlib>
#include <dlfcn.h>

Knihovna::~Knihovna()
{
    zavri();
}

bool Knihovna::otevri(const char* jmeno, const char* promenna)
{
    zavri();
    const char* soubor = jmeno;
    if (promenna) {
        const char* env = std::getenv(promenna);
        if (env && *env)
            soubor = env;
    }
    if (!soubor || !*soubor) {
        chyba_ = "no library name";
        return false;
    }
    soubor_ = soubor;
    // RTLD_NOW: a library whose own dependencies cannot be resolved fails here, at load
    // time, and not later in the middle of a call.
    handle_ = ::dlopen(soubor, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* e = ::dlerror();
        chyba_ = e ? e : "dlopen failed";
        return false;
    }
    chyba_.clear();
    return true;
}

void Knihovna::zavri()
{
    if (handle_) {
        ::dlclose(handle_);
        handle_ = nullptr;
    }
}

void* Knihovna::symbol(const char* nazev) const
{
    if (!handle_ || !nazev)
        return nullptr;
    ::dlerror();
    return ::dlsym(handle_, nazev);
}
