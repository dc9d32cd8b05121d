// The digital outputs as every panel with outputs drives them: the pattern DOUT_W written to
// register 64, the state DOUT_R read from register 65, the initial read that makes DOUT_W
// the module's present pattern, and the walking-one test that moves a single set bit one
// output per pass while the live-values tab is shown. The panel's TModul_Aktual holds DOUT_R
// and DOUT_W (Byte or Cardinal); its state derives from TStavVystupu as well.
#pragma once

#include "RamecPanelu.h"

struct TStavVystupu {
    TPozadavek fZapisDOUT{false};  // write DOUT_W to register 64
    TPozadavek fBezici1{false};    // the walking-one test runs
};

template <class TStavT>
class TVystupyVlakno {
public:
    using TModul = typename TStavT::TModul;
    // sirka: outputs of the module; nejvyssi: the largest pattern the walking one keeps.
    TVystupyVlakno(int sirka, Cardinal nejvyssi) : sirka_(sirka), nejvyssi_(nejvyssi) {}

    // The walking-one step (only while the live-values tab is shown); raises the write.
    void Bezici1(TKomThreadZaklad& t, TStavT& s)
    {
        if (!s.fBezici1 || s.Zalozka != 2)
            return;
        t.Log(2, QStringLiteral("Bezici 1"));
        s.Uprav([&](TModul& m) {
            m.Aktual.DOUT_W = decltype(m.Aktual.DOUT_W)(DalsiBeziciJednicka(m.Aktual.DOUT_W, sirka_, nejvyssi_));
        });
        s.fZapisDOUT = true;
    }

    // The output write; false when it failed.
    bool ZapisDOUT(TKomThreadZaklad& t, TStavT& s)
    {
        if (!s.fZapisDOUT)
            return true;
        s.fZapisDOUT = false;
        const Cardinal v = s.Kopie().Aktual.DOUT_W;
        return t.ObsluzZapis(QStringLiteral("DOUT"), [&] {
            std::array<Byte, 5> d{0, Byte(v), Byte(v >> 8), Byte(v >> 16), Byte(v >> 24)};
            return t.Prikaz(1, 64, d);
        });
    }

    // The initial read: the module's outputs become both the read and the written pattern.
    bool CteniInit(TKomThreadZaklad& t, TStavT& s) { return Cti(t, s, true); }
    // The live read of the outputs.
    bool CtiVystupy(TKomThreadZaklad& t, TStavT& s) { return Cti(t, s, false); }

    // Modules that do not report their outputs: the state shown is the pattern last written,
    // taken over at each live read, and the initial read starts both patterns from 0 (nothing
    // is sent to the outputs).
    void ZrcadliZapis(TStavT& s)
    {
        s.Uprav([](TModul& m) { m.Aktual.DOUT_R = m.Aktual.DOUT_W; });
    }
    void NulujVzory(TStavT& s)
    {
        s.Uprav([](TModul& m) { m.Aktual.DOUT_R = m.Aktual.DOUT_W = 0; });
    }

private:
    bool Cti(TKomThreadZaklad& t, TStavT& s, bool takeZapis)
    {
        std::array<Byte, 5> d{};
        if (!t.Prikaz(0, 65, d))
            return false;
        const Cardinal maska = sirka_ >= 32 ? 0xFFFFFFFFu : (1u << sirka_) - 1;
        const Cardinal v = BajtyNaCardinal(d[1], d[2], d[3], d[4]) & (sirka_ > 8 ? maska : 0xFFu);
        s.Uprav([&](TModul& m) {
            m.Aktual.DOUT_R = decltype(m.Aktual.DOUT_R)(v);
            if (takeZapis)
                m.Aktual.DOUT_W = decltype(m.Aktual.DOUT_W)(v);
        });
        return true;
    }

    int sirka_;
    Cardinal nejvyssi_;
};
