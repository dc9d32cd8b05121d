// The module's real-time clock as every panel with a clock handles it: the four-byte date
// [day, month, year low, year high] and time [second, minute, hour, 0] of registers 249-254,
// their text "d.m.yyyy   h:mm:ss", the "Nastavit" button that takes the computer's local
// date and time (from a time source tests can replace), the thread's setting (register 253
// with the time, then 254 with the date) and its reads, and the clock group of the live tab.
// The panel's TModul_Aktual derives from THodinyAktual; its state from TStavHodin.
#pragma once

#include <QDateTime>
#include <QPushButton>
#include <QStringList>

#include "RamecPanelu.h"

class QGroupBox;
class QLabel;

using TBajtyHodin = std::array<Byte, 4>;

struct THodinyAktual {
    TBajtyHodin RTC_Datum_R{}, RTC_Cas_R{};      // the clock as read (254, 253)
    TBajtyHodin RTC_Datum_W{}, RTC_Cas_W{};      // to be set (254, 253)
    TBajtyHodin RTC_DatumVyp{}, RTC_CasVyp{};    // last power-off or restart (250, 249)
    TBajtyHodin RTC_DatumZap{}, RTC_CasZap{};    // last power-on or restart (252, 251)
};

struct TStavHodin {
    TPozadavek fNastaveniRTC{false};
};

// "d.m.yyyy" from [day, month, year low, year high].
QString DatumZBajtu(const TBajtyHodin& datum);
// "h:mm:ss" from [second, minute, hour, -].
QString CasZBajtu(const TBajtyHodin& cas);
// The date, three blanks, the time.
QString HodinyNaText(const TBajtyHodin& datum, const TBajtyHodin& cas);

// The computer's local date and time as the clock buttons take it; tests replace it.
using TZdrojCasu = std::function<QDateTime()>;
TZdrojCasu& ZdrojCasu();
struct TCasKNastaveni {
    TBajtyHodin Datum{};  // day, month, year low, year high
    TBajtyHodin Cas{};    // second, minute, hour, 0 (milliseconds dropped)
};
TCasKNastaveni CasKNastaveni(const QDateTime& cas);
TCasKNastaveni CasKNastaveni();  // from ZdrojCasu()

// Which clock registers a live cycle reads: 253 and 254 only, or 249 to 254.
enum class TCteniHodin { Aktualni, SVypnutimAZapnutim };

// The thread's side, on a state derived from TStavModulu<TModul> and TStavHodin.
template <class TStavT>
class THodinyVlakno {
public:
    using TModul = typename TStavT::TModul;

    // "Nastavit": register 253 with the time, then 254 with the date; "Nastaveno", pause,
    // "OK". A failed time write logs its stop line before the error and leaves the date
    // unwritten. False when a request failed.
    static bool Nastaveni(TKomThreadZaklad& t, TStavT& s)
    {
        if (!s.fNastaveniRTC)
            return true;
        s.fNastaveniRTC = false;
        const auto a = s.Kopie().Aktual;
        return t.ObsluzOperaci(
            QStringLiteral("nastaveni RTC"),
            [&] {
                std::array<Byte, 5> d{0, a.RTC_Cas_W[0], a.RTC_Cas_W[1], a.RTC_Cas_W[2], a.RTC_Cas_W[3]};
                if (t.Ukonceno())
                    return false;
                const Cardinal status = t.Posli(1, 253, d);
                if (t.Ukonceno())
                    return false;
                if (status != 0) {
                    t.Log(2, QStringLiteral("Stop nastaveni RTC"));
                    t.ChybaKomunikace(status);
                    return false;
                }
                std::array<Byte, 5> e{0, a.RTC_Datum_W[0], a.RTC_Datum_W[1], a.RTC_Datum_W[2], a.RTC_Datum_W[3]};
                return t.Prikaz(1, 254, e);
            },
            QStringLiteral("Nastaveno"));
    }

    // The clock registers of a live cycle, in increasing order.
    static bool Cteni(TKomThreadZaklad& t, TStavT& s, TCteniHodin rozsah)
    {
        static constexpr TBajtyHodin THodinyAktual::*pole[6] = {
            &THodinyAktual::RTC_CasVyp, &THodinyAktual::RTC_DatumVyp, &THodinyAktual::RTC_CasZap,
            &THodinyAktual::RTC_DatumZap, &THodinyAktual::RTC_Cas_R, &THodinyAktual::RTC_Datum_R};
        for (int r = rozsah == TCteniHodin::Aktualni ? 253 : 249; r <= 254; ++r) {
            std::array<Byte, 5> d{};
            if (!t.Prikaz(0, Byte(r), d))
                return false;
            s.Uprav([&](TModul& m) {
                THodinyAktual& h = m.Aktual;
                h.*pole[r - 249] = {d[1], d[2], d[3], d[4]};
            });
        }
        return true;
    }
};

// The clock group of the live tab: one-cell grids under their captions and "Nastavit".
struct THodinyWidgety {
    QGroupBox* Skupina = nullptr;
    QTableWidget* Vypnuti = nullptr;   // "Čas vypnutí (restartu)"; null with the current time only
    QTableWidget* Zapnuti = nullptr;   // "Čas zapnutí (restartu)"
    QTableWidget* Aktualni = nullptr;  // "Aktuální čas"
    QPushButton* Nastavit = nullptr;
};
// mrizky: the grid names, three (power-off, power-on, current) or one (current).
THodinyWidgety VytvorHodiny(QWidget* rodic, const QStringList& mrizky, const QString& tlacitko);
void VypisHodiny(const THodinyWidgety& w, const THodinyAktual& h);

// The form's side: shows the clock and raises the setting from the button.
template <class TStavT>
class THodinyForm {
public:
    using TModul = typename TStavT::TModul;
    THodinyForm(QObject* form, std::shared_ptr<TStavT> stav, THodinyWidgety w) : stav_(std::move(stav)), w_(w)
    {
        QObject::connect(w_.Nastavit, &QPushButton::clicked, form, [this] { Nastavit(); });
    }
    const THodinyWidgety& Widgety() const { return w_; }
    void Vypis(const TModul& m) { VypisHodiny(w_, m.Aktual); }
    // Takes the computer's date and time now, not when the thread sends them.
    void Nastavit()
    {
        const TCasKNastaveni n = CasKNastaveni();
        stav_->Uprav([&](TModul& m) {
            m.Aktual.RTC_Datum_W = n.Datum;
            m.Aktual.RTC_Cas_W = n.Cas;
        });
        stav_->fNastaveniRTC = true;
    }

private:
    std::shared_ptr<TStavT> stav_;
    THodinyWidgety w_;
};
