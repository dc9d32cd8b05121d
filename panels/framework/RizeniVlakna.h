// Control of a panel's worker thread: the request to end it, its pauses, its waits for the
// display calls it hands to the GUI, and its sleep between passes. The thread sleeps until a
// request is raised, it is asked to end, or its sleep runs out, and wakes at once for each.
//
// A request reaches the thread through a TPozadavek (or TPozadavekCislo): a value whose
// store wakes the sleeping panel threads whenever it moves the value away from its rest
// value (the value it was created with), so raising a request can never forget to wake.
#pragma once

#include <QtGlobal>
#include <atomic>
#include <condition_variable>
#include <mutex>

class TRizeniVlakna {
public:
    TRizeniVlakna();
    ~TRizeniVlakna();
    TRizeniVlakna(const TRizeniVlakna&) = delete;
    TRizeniVlakna& operator=(const TRizeniVlakna&) = delete;

    void Ukoncit();
    bool Ukonceno() const { return ukonceno_.load(); }
    // Waits ms milliseconds; false when the thread was asked to end meanwhile.
    bool Cekej(int ms);
    // Sleeps until a request was raised since the last sleep ended, the thread is asked to
    // end, or ms milliseconds pass; false when the thread was asked to end.
    bool Spi(int ms);
    // A request was raised: the next sleep (or the present one) ends at once.
    void Vzbudit();
    // Sleeps begun so far (for tests and measurements).
    quint64 Spanky() const;
    // Display calls: the thread numbers each call and waits until the GUI has served it.
    quint64 NovyVypis();
    void VypisHotov(quint64 id);
    bool CekejNaVypis(quint64 id);

private:
    mutable std::mutex m_;
    std::condition_variable cv_;
    std::atomic<bool> ukonceno_{false};
    bool buzeni_ = false;
    quint64 spanky_ = 0;
    quint64 posledni_ = 0;
    quint64 hotovo_ = 0;
};

// Wakes every panel thread that sleeps between passes (or makes its next sleep end at once).
void VzbudVlaknaPanelu();

// A request value shared by a panel's form and its thread.
template <class T>
class TPozadavekT {
public:
    constexpr TPozadavekT() noexcept : h_(T{}), klid_(T{}) {}
    constexpr TPozadavekT(T klid) noexcept : h_(klid), klid_(klid) {}
    TPozadavekT(const TPozadavekT&) = delete;
    TPozadavekT& operator=(const TPozadavekT&) = delete;

    TPozadavekT& operator=(T v) noexcept
    {
        store(v);
        return *this;
    }
    operator T() const noexcept { return h_.load(); }
    T load() const noexcept { return h_.load(); }
    void store(T v) noexcept { exchange(v); }
    T exchange(T v) noexcept
    {
        const T byla = h_.exchange(v);
        if (v != byla && v != klid_)
            VzbudVlaknaPanelu();
        return byla;
    }

private:
    std::atomic<T> h_;
    const T klid_;
};

using TPozadavek = TPozadavekT<bool>;      // a request flag: raised = true
using TPozadavekCislo = TPozadavekT<int>;  // an index request ("which one"), or a shown tab
