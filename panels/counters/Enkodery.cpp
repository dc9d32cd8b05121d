/*
 * Helpers for the encoder counter panels: they turn mode, filter and R-signal codes into texts and
 * into the packed mode byte, read the FPGA identifier, and build and fill the live tab.
 * VytvorZivouKartu must run first, since VypisZivouKartu writes into the widgets and grid list it
 * returns. When BlokFunkcni judges the block not working, VypisZivouKartu hides the counter and
 * input grids and shows the Label18 warning instead.
 */
#include "Enkodery.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLayout>
#include <QLabel>
#include <QTableWidget>

#include "Mrizka.h"
#include "SeznamKodu.h"

namespace enkodery {

QString TextZeSeznamu(const QStringList& polozky, std::int32_t kod)
{
    return kod >= 0 && kod < polozky.size() ? polozky[kod] : QStringLiteral("???");
}

const QStringList& PolozkyRezimu()
{
    static const QStringList p{QStringLiteral("kvadraturní režim X1"), QStringLiteral("kvadraturní režim X2"),
                               QStringLiteral("kvadraturní režim X4"), QStringLiteral("čítač \"up/down\""),
                               QStringLiteral("čítač \"count/dir\""),  QStringLiteral("čítač \"count/gate\"")};
    return p;
}

const QStringList& PolozkyFiltru()
{
    static const QStringList p{QStringLiteral("vypnut"), QStringLiteral("zapnut")};
    return p;
}

const QStringList& PolozkyPovoleniR()
{
    static const QStringList p{QStringLiteral("trvale nezpracováván"), QStringLiteral("společně se signály A/B")};
    return p;
}

const QStringList& PolozkyPolarityR()
{
    static const QStringList p{QStringLiteral("nulování úrovní L"), QStringLiteral("nulování úrovní H")};
    return p;
}

QString RadekR(std::int32_t povoleniR, std::int32_t polaritaR)
{
    QString t = QStringLiteral("zpracování signálu R:  ") + TextZeSeznamu(PolozkyPovoleniR(), povoleniR);
    // Polarity only matters when R is processed together with A/B (code 1), so otherwise it is
    // left out of the line.
    if (povoleniR == 1)
        t += QStringLiteral(", ") + TextZeSeznamu(PolozkyPolarityR(), polaritaR);
    return t;
}

Byte BajtRezimu(std::int32_t rezim, std::int32_t filtr, std::int32_t polaritaR)
{
    // Modes 0–2 keep their codes and later modes skip code 3, so mode 3 is written as 4. Example:
    // mode 3, filter 1, polarity 0 gives 4<<4 | 1<<1 = 0x42.
    const int kod = rezim < 3 ? rezim : rezim + 1;
    return Byte((kod & 7) << 4 | (filtr & 1) << 1 | (polaritaR & 1));
}

void RezimZBajtu(Byte b, std::int32_t& rezim, std::int32_t& filtr, std::int32_t& polaritaR)
{
    const int kod = b >> 4 & 7;
    // Reverses the skip in BajtRezimu: 0x42 reads back as mode 3, filter 1, polarity 0.
    rezim = kod <= 2 ? kod : kod - 1;
    filtr = b >> 1 & 1;
    polaritaR = b & 1;
}

QString FpgaNaText(const QString& fpga)
{
    return fpga == QLatin1String("FFFF") ? fpga + QStringLiteral("  (FPGA neinicializováno)") : fpga;
}

bool BlokFunkcni(const TVarianta& v, const TModul_Aktual& a)
{
    // Variants without an FPGA have no status to check.
    if (!v.Fpga)
        return true;
    // Bit 7 of the first status byte being set, or an FPGA identifier of "FFFF", marks the block
    // as not working.
    return !(a.StatusR[0] & 0x80) && a.FPGA != QLatin1String("FFFF");
}

bool CtiFpga(TKomThreadZaklad& t, QString& fpga)
{
    std::array<Byte, 5> d{};
    // On a failed command fpga keeps its old text; byte 0 of the reply is skipped and bytes 1–4
    // become the four characters.
    if (!t.Prikaz(200, 3, d))
        return false;
    fpga.clear();
    for (int i = 1; i <= 4; ++i)
        fpga += QChar(ushort(d[std::size_t(i)]));
    return true;
}

void CtiSeznam(const QComboBox* seznam, std::int32_t& pole)
{
    Byte kod = Byte(pole);
    const bool mimoBajt = pole < 0 || pole > 255;
    CtiKod(seznam, kod);
    // A field beyond a byte (no list code can name it) stays as it is while nothing is chosen.
    if (mimoBajt && seznam->currentIndex() < 0)
        return;
    pole = kod;
}

TZivaKarta VytvorZivouKartu(QWidget* karta, const TVarianta& v, TCitaceWidgety& citace)
{
    TZivaKarta k;
    k.Blok = new QGroupBox(QStringLiteral("Čítače"), karta);
    auto* sloupec = new QVBoxLayout(k.Blok);
    sloupec->setContentsMargins(6, 6, 6, 6);
    // The counter grid gets its error column; the block's caption is the outer group's.
    PridejSloupecCitacu(citace, QStringLiteral("Chyba"), 0);
    citace.Skupina->setTitle(QString());
    citace.Skupina->setFlat(true);
    citace.Skupina->layout()->setContentsMargins(0, 0, 0, 0);
    citace.Skupina->setParent(k.Blok);
    sloupec->addWidget(citace.Skupina);

    k.Vstupy = new QWidget(k.Blok);
    auto* vv = new QVBoxLayout(k.Vstupy);
    vv->setContentsMargins(0, 0, 0, 0);
    vv->addWidget(new QLabel(v.PopisVstupu, k.Vstupy));
    auto* mrizky = new QHBoxLayout;
    for (int g = 0; g < v.Vstupy.size(); ++g) {
        // One grid per input group: a header row plus one row per input, with the caption column
        // beside the state column.
        QTableWidget* m = VytvorMrizku(k.Vstupy, v.MrizkyVstupu.value(g), int(v.Vstupy[g].size()) + 1, 2);
        NastavPopisy(m, {QStringLiteral("CNT%1").arg(g), QStringLiteral("Stav")}, v.Vstupy[g]);
        SirkaSloupce(m, 0, QStringList{QStringLiteral("CNT%1").arg(g)} + v.Vstupy[g]);
        SirkaSloupce(m, 1, {QStringLiteral("Stav"), QStringLiteral("0"), QStringLiteral("1")});
        for (int r = 1; r < m->rowCount(); ++r)
            NastavBunku(m, 1, r, QStringLiteral("0"));
        mrizky->addWidget(m, 0, Qt::AlignTop);
        k.MrizkyVstupu << m;
    }
    mrizky->addStretch(1);
    vv->addLayout(mrizky);
    sloupec->addWidget(k.Vstupy);

    k.Label18 = new QLabel(k.Blok);
    k.Label18->setObjectName(QStringLiteral("Label18"));
    k.Label18->setAlignment(Qt::AlignCenter);
    QFont f = k.Label18->font();
    f.setBold(true);
    k.Label18->setFont(f);
    k.Label18->hide();
    sloupec->addWidget(k.Label18);
    return k;
}

void VypisZivouKartu(const TZivaKarta& k, const TCitaceWidgety& citace, const TVarianta& v, const TModul_Aktual& a)
{
    for (int n = 0; n < v.Pocet; ++n)
        NastavBunku(citace.Hodnoty, 2, n + 1, v.ChybaCislem ? QString::number(a.CNT_Err) : BitCitace(a.CNT_Err, n));
    int bit = 0;
    for (QTableWidget* m : k.MrizkyVstupu)
        for (int r = 1; r < m->rowCount(); ++r, ++bit)
            NastavBunku(m, 1, r, BitCitace(a.DIN, bit));
    const bool funkcni = BlokFunkcni(v, a);
    citace.Skupina->setVisible(funkcni);
    citace.Skupina->setEnabled(funkcni);
    k.Vstupy->setVisible(funkcni);
    k.Label18->setText(funkcni ? QString()
                               : QStringLiteral("NEFUNKČNÍ BLOK ČÍTAČŮ\n\n(inicializační režim, poškozený firmware FPGA "
                                                "nebo závada modulu)"));
    k.Label18->setVisible(!funkcni);
}

} // namespace enkodery
