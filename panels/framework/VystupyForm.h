// The digital outputs on a live-values tab, as every panel with outputs shows and drives
// them: a grid with the state text of each output ("Stav výstupu"), per output a button
// "Zapsat "0"" and a button "Zapsat "1"" that clear or set the output's bit of DOUT_W and
// raise the write, and the walking-one button. Starting the walking one disables the output
// buttons, clears DOUT_W and raises fBezici1; stopping it enables them again and writes
// nothing. Outputs that the model lacks are hidden: cell emptied, both buttons hidden.
// The thread side is Vystupy.h.
#pragma once

#include <QPushButton>
#include <QVector>
#include <functional>
#include <memory>

#include "Mrizka.h"
#include "RamecPanelu.h"
#include "Vystupy.h"

class QGroupBox;
class QTableWidget;

// The words of an output's state text: "1 - " + Vystup + Sepnut when the register bit equals
// the output's active value, else + Rozepnut.
struct TSlovaVystupu {
    QString Vystup;    // "výstupní tranzistor ", "výstupní relé "
    QString Sepnut;    // "sepnut", "sepnuto"
    QString Rozepnut;  // "rozepnut", "rozepnuto"
};
TSlovaVystupu SlovaTranzistoru();
TSlovaVystupu SlovaRele();
QString TextVystupu(bool stav, bool aktivniHodnota, const TSlovaVystupu& slova);

struct TVystupyWidgety {
    QGroupBox* Skupina = nullptr;
    QTableWidget* Stavy = nullptr;  // row n + 1: output n
    QVector<QPushButton*> Nula, Jedna;
    QPushButton* Bezici = nullptr;
};
// Names: the grid's, the buttons' of output n, the walking-one button's.
TVystupyWidgety VytvorVystupy(QWidget* rodic, int pocet, const QString& mrizka,
                              const std::function<QString(int)>& jmenoNula,
                              const std::function<QString(int)>& jmenoJedna, const QString& jmenoBezici);

// The captions of the walking-one button.
QString TextStartBezici();
QString TextStopBezici();

// The form side; the panel's state derives from TStavVystupu and its TModul_Aktual holds DOUT_W.
template <class TStavT>
class TVystupyForm {
public:
    using TModul = typename TStavT::TModul;
    TVystupyForm(QObject* kontext, std::shared_ptr<TStavT> stav, TVystupyWidgety w)
        : stav_(std::move(stav)), w_(std::move(w))
    {
        for (int n = 0; n < w_.Nula.size(); ++n) {
            QObject::connect(w_.Nula[n], &QPushButton::clicked, kontext, [this, n] { Zapsat(n, false); });
            QObject::connect(w_.Jedna[n], &QPushButton::clicked, kontext, [this, n] { Zapsat(n, true); });
        }
        if (w_.Bezici)
            QObject::connect(w_.Bezici, &QPushButton::clicked, kontext, [this] { BeziciClick(); });
    }
    const TVystupyWidgety& Widgety() const { return w_; }

    // The output buttons start from the outputs as last read from the module (DOUT_R), so the
    // other outputs are written as the module reported them; by default they start from DOUT_W.
    void ZapisOdCteni(bool ano) { odCteni_ = ano; }

    // "Zapsat "0"" / "Zapsat "1"" of output n.
    void Zapsat(int n, bool jedna)
    {
        stav_->Uprav([&](TModul& m) {
            using T = decltype(m.Aktual.DOUT_W);
            const T bit = T(T(1) << n);
            T zaklad = m.Aktual.DOUT_W;
            if constexpr (requires { m.Aktual.DOUT_R; }) {
                if (odCteni_)
                    zaklad = T(m.Aktual.DOUT_R);
            }
            m.Aktual.DOUT_W = jedna ? T(zaklad | bit) : T(zaklad & T(~bit));
        });
        stav_->fZapisDOUT = true;
    }

    // The walking-one button: start or stop by its caption.
    void BeziciClick()
    {
        const bool start = w_.Bezici->text() == TextStartBezici();
        for (int n = 0; n < w_.Nula.size(); ++n) {
            w_.Nula[n]->setEnabled(!start);
            w_.Jedna[n]->setEnabled(!start);
        }
        if (start) {
            stav_->Uprav([](TModul& m) { m.Aktual.DOUT_W = 0; });
            stav_->fBezici1 = true;
            w_.Bezici->setText(TextStopBezici());
        } else {
            stav_->fBezici1 = false;
            w_.Bezici->setText(TextStartBezici());
        }
    }

    // The state texts from the outputs read (stav) and their active values (negace); outputs
    // outside `pritomne` are hidden. The walking-one button is enabled when any output exists.
    void Vypis(Cardinal stav, Cardinal negace, const TSlovaVystupu& slova, Cardinal pritomne = 0xFFFFFFFFu)
    {
        for (int n = 0; n < w_.Nula.size(); ++n) {
            const Cardinal bit = Cardinal(1) << n;
            const bool je = pritomne & bit;
            NastavBunku(w_.Stavy, 1, n + 1, je ? TextVystupu(stav & bit, negace & bit, slova) : QString());
            w_.Nula[n]->setVisible(je);
            w_.Jedna[n]->setVisible(je);
        }
        if (w_.Bezici) {
            const Cardinal vsechny = w_.Nula.size() >= 32 ? 0xFFFFFFFFu : (Cardinal(1) << w_.Nula.size()) - 1;
            w_.Bezici->setEnabled(pritomne & vsechny);
        }
    }

private:
    std::shared_ptr<TStavT> stav_;
    TVystupyWidgety w_;
    bool odCteni_ = false;
};
