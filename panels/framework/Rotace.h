// The live read of several channels in turn: each cycle reads the next few channels of a
// fixed list; a read that fails ends the cycle and its channel comes first next cycle.
// The state belongs to the thread that reads.
#pragma once

#include <numeric>
#include <utility>
#include <vector>

class TRotace {
public:
    // Channels 0 .. pocet - 1.
    explicit TRotace(int pocet = 1) { Nastav(pocet); }
    // The channels in the order they are read (register numbers, channels with gaps, ...).
    explicit TRotace(std::vector<int> kanaly) { Nastav(std::move(kanaly)); }

    void Nastav(int pocet)
    {
        std::vector<int> k(std::size_t(pocet > 0 ? pocet : 0));
        std::iota(k.begin(), k.end(), 0);
        Nastav(std::move(k));
    }
    // A new list; the channel due next stays due when it is still in the list.
    void Nastav(std::vector<int> kanaly)
    {
        const int dalsi = Dalsi();
        kanaly_ = std::move(kanaly);
        pozice_ = 0;
        for (std::size_t i = 0; i < kanaly_.size(); ++i)
            if (kanaly_[i] == dalsi)
                pozice_ = i;
    }

    // The channel read next; -1 for an empty list.
    int Dalsi() const { return kanaly_.empty() ? -1 : kanaly_[pozice_ % kanaly_.size()]; }
    const std::vector<int>& Kanaly() const { return kanaly_; }

    // Reads `kolik` channels from the one due on with cti(channel) -> bool. The first read
    // that fails stops the cycle with false and its channel stays due.
    template <class F>
    bool Cti(int kolik, F&& cti)
    {
        for (int n = 0; n < kolik && !kanaly_.empty(); ++n) {
            if (!cti(Dalsi()))
                return false;
            pozice_ = (pozice_ + 1) % kanaly_.size();
        }
        return true;
    }

private:
    std::vector<int> kanaly_;
    std::size_t pozice_ = 0;
};
