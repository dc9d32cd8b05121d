// The 32-bit counters of the digital input channels, as every panel with counters drives
// them: run mask (register 112), clear mask (113), counter values (80 + n), the requests
// that write them, the initial read of the run mask, the live read of two counters per
// cycle in rotation, and the live-values controls (values, presets, Start/Stop, Nastavit,
// Vynulovat, rows and buttons hidden per counter). The panel's TModul_Aktual holds CNT_R,
// CNT_W (one slot per counter register, 8 or 32), CNT_Ctrl_R, CNT_Ctrl_W and CNT_Clr; its
// state derives from TStavCitacu as well. Up to 8 counters use one-byte masks, the 32-counter
// modules masks of four bytes (TNastaveniCitacu).
#pragma once

#include <QPushButton>
#include <QThread>
#include <QVector>
#include <algorithm>
#include <climits>
#include <iterator>

#include "BlokoveCteni.h"
#include "Mrizka.h"
#include "Rotace.h"
#include "RamecPanelu.h"

class QGroupBox;

struct TStavCitacu {
    TPozadavek fZapisRizeniCNT{false};
    TPozadavek fNulovaniCNT{false};
    TPozadavekCislo ZapisCNT{99};  // counter whose preset is to be written; 99 = none
    TRotace RotaceCNT{8};          // counters of the live read in turn (thread only)
};

// What the counter requests of a panel differ in.
struct TNastaveniCitacu {
    int Rotace = 8;         // the live read turns through registers 80 .. 80 + Rotace - 1
    int MezZapisu = 8;      // a pending preset (ZapisCNT) below this is written
    bool Masky32 = false;   // run and clear masks sent in four bytes, register 112 read as 32 bits
};

// The thread's counter requests.
template <class TStavT>
class TCitaceVlakno {
public:
    using TModul = typename TStavT::TModul;
    // Counters 0 .. pocet-1 in rotation, one-byte masks, presets of counters 0-7.
    explicit TCitaceVlakno(int pocet) : n_{pocet, 8, false} {}
    explicit TCitaceVlakno(const TNastaveniCitacu& n) : n_(n) {}

    // Run mask, clear mask and preset writes, in this order; false when one failed.
    bool Zapisy(TKomThreadZaklad& t, TStavT& s)
    {
        if (s.fZapisRizeniCNT) {
            s.fZapisRizeniCNT = false;
            const std::array<Byte, 5> maska = Maska(s.Kopie().Aktual.CNT_Ctrl_W);
            if (!t.ObsluzOperaci(QStringLiteral("RUN CNT"), [&] {
                    std::array<Byte, 5> d = maska;
                    return t.Prikaz(1, 112, d);
                }))
                return false;
        }
        if (s.fNulovaniCNT) {
            s.fNulovaniCNT = false;
            const std::array<Byte, 5> maska = Maska(s.Kopie().Aktual.CNT_Clr);
            if (!t.ObsluzOperaci(QStringLiteral("CLR CNT"), [&] {
                    std::array<Byte, 5> d = maska;
                    if (!t.Prikaz(1, 113, d))
                        return false;
                    // Counters 0-7 the module confirms as cleared leave the mask, the others
                    // of them go again with the next clear request; bits 8-31 were sent and
                    // are dropped.
                    s.Uprav([&](TModul& m) { m.Aktual.CNT_Clr = m.Aktual.CNT_Clr & ~Cardinal(d[1]) & 0xFF; });
                    return true;
                }))
                return false;
        }
        if (s.ZapisCNT >= 0 && s.ZapisCNT < n_.MezZapisu) {
            const int n = s.ZapisCNT.exchange(99);
            if (n < 0 || n >= n_.MezZapisu || n >= int(std::size(s.Kopie().Aktual.CNT_W)))
                return true;
            const Cardinal v = s.Kopie().Aktual.CNT_W[n];
            if (!t.ObsluzZapis(QStringLiteral("CNT"), [&] {
                    std::array<Byte, 5> d{0, Byte(v), Byte(v >> 8), Byte(v >> 16), Byte(v >> 24)};
                    return t.Prikaz(1, Byte(80 + n), d);
                }))
                return false;
        }
        return true;
    }

    // The initial read: the module's run mask seeds both the read and the write mask.
    bool CteniInit(TKomThreadZaklad& t, TStavT& s)
    {
        std::array<Byte, 5> d{};
        if (!t.Prikaz(0, 112, d))
            return false;
        const Cardinal v = Maska(d);
        s.Uprav([&](TModul& m) { m.Aktual.CNT_Ctrl_R = m.Aktual.CNT_Ctrl_W = v; });
        return true;
    }

    bool CtiRizeni(TKomThreadZaklad& t, TStavT& s)
    {
        std::array<Byte, 5> d{};
        if (!t.Prikaz(0, 112, d))
            return false;
        const Cardinal v = Maska(d);
        s.Uprav([&](TModul& m) { m.Aktual.CNT_Ctrl_R = v; });
        return true;
    }

    // Reads `kolik` counters in turn; a failed read keeps its counter first for next time.
    bool CtiCitace(TKomThreadZaklad& t, TStavT& s, int kolik = 2)
    {
        const int pocet = std::min<int>(n_.Rotace, int(std::size(s.Kopie().Aktual.CNT_R)));
        if (s.RotaceCNT.Kanaly().size() != std::size_t(pocet))
            s.RotaceCNT.Nastav(pocet);
        return s.RotaceCNT.Cti(kolik, [&](int n) {
            std::array<Byte, 5> d{};
            if (!t.Prikaz(0, Byte(80 + n), d))
                return false;
            s.Uprav([&](TModul& m) { m.Aktual.CNT_R[n] = BajtyNaCardinal(d[1], d[2], d[3], d[4]); });
            return true;
        });
    }

    // Every counter 0 .. pocet-1 in order, each cycle; a failed read ends the cycle and the
    // next one starts again from counter 0.
    bool CtiVsechnyCitace(TKomThreadZaklad& t, TStavT& s, int pocet)
    {
        pocet = std::min<int>(pocet, int(std::size(s.Kopie().Aktual.CNT_R)));
        for (int n = 0; n < pocet; ++n) {
            std::array<Byte, 5> d{};
            if (!t.Prikaz(0, Byte(80 + n), d))
                return false;
            s.Uprav([&](TModul& m) { m.Aktual.CNT_R[n] = BajtyNaCardinal(d[1], d[2], d[3], d[4]); });
        }
        return true;
    }

    // The counters' error bits (register 114, first data byte; bit n = counter n) into CNT_Err.
    bool CtiChyby(TKomThreadZaklad& t, TStavT& s)
    {
        std::array<Byte, 5> d{};
        if (!t.Prikaz(0, 114, d))
            return false;
        s.Uprav([&](TModul& m) { m.Aktual.CNT_Err = d[1]; });
        return true;
    }

    // The counters' values from one block read (202 / blok): counter n is value n of the
    // block; values beyond the panel's counters are not used.
    bool CtiCitaceBlokem(TKomThreadZaklad& t, TStavT& s, Byte blok)
    {
        std::array<Cardinal, 4> h{};
        if (!CtiBlok(t, blok, h))
            return false;
        s.Uprav([&](TModul& m) {
            for (std::size_t n = 0; n < std::size(m.Aktual.CNT_R) && n < h.size(); ++n)
                m.Aktual.CNT_R[n] = h[n];
        });
        return true;
    }

private:
    std::array<Byte, 5> Maska(Cardinal v) const
    {
        if (!n_.Masky32)
            return {0, Byte(v), 0, 0, 0};
        return {0, Byte(v), Byte(v >> 8), Byte(v >> 16), Byte(v >> 24)};
    }
    Cardinal Maska(const std::array<Byte, 5>& d) const
    {
        return n_.Masky32 ? BajtyNaCardinal(d[1], d[2], d[3], d[4]) : Cardinal(d[1]);
    }

    TNastaveniCitacu n_;
};

// The counter controls of the live-values tab.
struct TCitaceWidgety {
    QGroupBox* Skupina = nullptr;
    QTableWidget* Hodnoty = nullptr;     // "Aktuální hodnota"
    QTableWidget* Nastaveni = nullptr;   // "Hodnota nastavení", editable
    QVector<QPushButton*> Start, Nastavit, Vynulovat;
};
// Names: the grids' names and one list of button names per column, one name per counter.
TCitaceWidgety VytvorCitace(QWidget* rodic, int pocet, const QString& mrizkaHodnot, const QString& mrizkaNastaveni,
                            const QStringList& start, const QStringList& nastavit, const QStringList& vynulovat);
// One more column of the value grid (as "OVFL" or "Chyba"), "0" in every counter row; its index.
int PridejSloupecCitacu(TCitaceWidgety& w, const QString& nadpis, int sirka);
// The text of that column for counter n: bit n of the mask as "0"/"1".
inline QString BitCitace(Cardinal maska, int n)
{
    return maska >> n & 1 ? QStringLiteral("1") : QStringLiteral("0");
}

template <class TStavT>
class TCitaceForm {
public:
    using TModul = typename TStavT::TModul;
    TCitaceForm(TFormPanelu* form, std::shared_ptr<TStavT> stav, TCitaceWidgety w)
        : form_(form), stav_(std::move(stav)), w_(std::move(w))
    {
        for (int n = 0; n < w_.Start.size(); ++n) {
            QObject::connect(w_.Start[n], &QPushButton::clicked, form, [this, n] { StartStop(n); });
            QObject::connect(w_.Nastavit[n], &QPushButton::clicked, form, [this, n] { Nastavit(n); });
            QObject::connect(w_.Vynulovat[n], &QPushButton::clicked, form, [this, n] { Vynulovat(n); });
        }
    }
    const TCitaceWidgety& Widgety() const { return w_; }
    // The preset error names its counter ("... čítače CNT1").
    void ChybaSeJmenem(bool ano) { chybaSeJmenem_ = ano; }

    // Values and Start/Stop captions; counters outside `pritomne` show empty cells and
    // no buttons. A counter that is present again (the model became known after the tab
    // was first filled) gets back the preset "0" its row started with.
    void Vypis(const TModul& m, Cardinal pritomne = 0xFFFFFFFFu)
    {
        for (int n = 0; n < w_.Start.size(); ++n) {
            const bool je = pritomne & (1u << n);
            if (je && !(ukazane_ & (1u << n)))
                NastavBunku(w_.Nastaveni, 0, n + 1, QStringLiteral("0"));
            if (je) {
                NastavBunku(w_.Hodnoty, 1, n + 1, QString::number(m.Aktual.CNT_R[n]));
                w_.Start[n]->setText(m.Aktual.CNT_Ctrl_R & (1u << n) ? QStringLiteral("Stop")
                                                                     : QStringLiteral("Start"));
            } else {
                NastavBunku(w_.Hodnoty, 1, n + 1, QString());
                NastavBunku(w_.Nastaveni, 0, n + 1, QString());
            }
            w_.Start[n]->setVisible(je);
            w_.Nastavit[n]->setVisible(je);
            w_.Vynulovat[n]->setVisible(je);
        }
        ukazane_ = pritomne;
    }
    void StartStop(int n)
    {
        const bool start = w_.Start[n]->text() == QLatin1String("Start");
        stav_->Uprav([&](TModul& m) {
            if (start)
                m.Aktual.CNT_Ctrl_W |= 1u << n;
            else
                m.Aktual.CNT_Ctrl_W &= ~(1u << n);
        });
        stav_->fZapisRizeniCNT = true;
    }
    void Nastavit(int n)
    {
        std::int32_t v = 0;
        if (!TextNaInteger(TextBunky(w_.Nastaveni, 0, n + 1), INT_MIN, INT_MAX, v)) {
            form_->ChybaHodnoty(chybaSeJmenem_ ? QStringLiteral("Chyba Hodnoty nastavení čítače CNT%1").arg(n)
                                               : QStringLiteral("Chyba Hodnoty nastavení čítače"));
            return;
        }
        stav_->Uprav([&](TModul& m) { m.Aktual.CNT_W[n] = Cardinal(v); });
        stav_->ZapisCNT = n;
    }
    void Vynulovat(int n)
    {
        stav_->Uprav([&](TModul& m) { m.Aktual.CNT_Clr |= 1u << n; });
        stav_->fNulovaniCNT = true;
    }

private:
    TFormPanelu* form_;
    std::shared_ptr<TStavT> stav_;
    TCitaceWidgety w_;
    bool chybaSeJmenem_ = false;
    Cardinal ukazane_ = 0xFFFFFFFFu;  // the counters the last Vypis showed (the others emptied)
};
