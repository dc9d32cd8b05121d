// Loading a shared library at run time (dlopen / dlsym / dlclose), as the driver
// transports need it: the library may be missing, and so may any of its functions;
// neither is ever an error that ends the program.
#pragma once

#include <string>

class Knihovna {
public:
    Knihovna() = default;
    ~Knihovna();
    Knihovna(const Knihovna&) = delete;
    Knihovna& operator=(const Knihovna&) = delete;

    // Loads the library. When the environment variable `promenna` is set and not empty,
    // its value names the file to load (a path, or a plain name searched as dlopen does);
    // otherwise `jmeno` is loaded. A library already open is closed first.
    // Returns false when it cannot be loaded.
    bool otevri(const char* jmeno, const char* promenna = nullptr);
    // Unloads the library (nothing happens when none is open).
    void zavri();
    bool otevrena() const { return handle_ != nullptr; }
    // The address of a function of the library, or nullptr when it has none of that name.
    void* symbol(const char* nazev) const;
    // Looks a function up and stores it in `f` (typed function pointer); false when missing.
    template <class F>
    bool najdi(F& f, const char* nazev) const
    {
        void* p = symbol(nazev);
        f = reinterpret_cast<F>(p);
        return p != nullptr;
    }
    // What was loaded (the name or path actually passed to dlopen).
    const std::string& soubor() const { return soubor_; }
    // The last loader message (why loading failed), for logs and tests.
    const std::string& chyba() const { return chyba_; }

private:
    void* handle_ = nullptr;
    std::string soubor_;
    std::string chyba_;
};
