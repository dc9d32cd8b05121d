#include "RizeniVlakna.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace {
// The panel threads alive now. A raised request wakes all of them: there is seldom more than
// one, and a thread woken for another panel's request finds nothing to do and sleeps again.
struct TSpici {
    std::mutex m;
    std::vector<TRizeniVlakna*> vlakna;
};

TSpici& Spici()
{
    static TSpici* s = new TSpici;  // never destroyed: a store during exit still finds it
    return *s;
}
} // namespace

void VzbudVlaknaPanelu()
{
    TSpici& s = Spici();
    std::lock_guard<std::mutex> z(s.m);
    for (TRizeniVlakna* r : s.vlakna)
        r->Vzbudit();
}

TRizeniVlakna::TRizeniVlakna()
{
    TSpici& s = Spici();
    std::lock_guard<std::mutex> z(s.m);
    s.vlakna.push_back(this);
}

TRizeniVlakna::~TRizeniVlakna()
{
    TSpici& s = Spici();
    std::lock_guard<std::mutex> z(s.m);
    s.vlakna.erase(std::remove(s.vlakna.begin(), s.vlakna.end(), this), s.vlakna.end());
}

void TRizeniVlakna::Ukoncit()
{
    {
        std::lock_guard<std::mutex> z(m_);
        ukonceno_ = true;
    }
    cv_.notify_all();
}

bool TRizeniVlakna::Cekej(int ms)
{
    std::unique_lock<std::mutex> z(m_);
    if (ms > 0)
        cv_.wait_for(z, std::chrono::milliseconds(ms), [this] { return ukonceno_.load(); });
    return !ukonceno_;
}

bool TRizeniVlakna::Spi(int ms)
{
    std::unique_lock<std::mutex> z(m_);
    ++spanky_;
    if (ms > 0)
        cv_.wait_for(z, std::chrono::milliseconds(ms), [this] { return ukonceno_.load() || buzeni_; });
    buzeni_ = false;
    return !ukonceno_;
}

void TRizeniVlakna::Vzbudit()
{
    {
        std::lock_guard<std::mutex> z(m_);
        buzeni_ = true;
    }
    cv_.notify_all();
}

quint64 TRizeniVlakna::Spanky() const
{
    std::lock_guard<std::mutex> z(m_);
    return spanky_;
}

quint64 TRizeniVlakna::NovyVypis()
{
    std::lock_guard<std::mutex> z(m_);
    return ++posledni_;
}

void TRizeniVlakna::VypisHotov(quint64 id)
{
    {
        std::lock_guard<std::mutex> z(m_);
        if (id > hotovo_)
            hotovo_ = id;
    }
    cv_.notify_all();
}

bool TRizeniVlakna::CekejNaVypis(quint64 id)
{
    std::unique_lock<std::mutex> z(m_);
    cv_.wait(z, [&] { return ukonceno_.load() || hotovo_ >= id; });
    return !ukonceno_;
}
