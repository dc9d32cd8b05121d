/*
 * Turns the clock's four-byte date and time into display text, and turns the local date and time
 * from a replaceable source into the bytes that get written to set the clock. It also builds the
 * clock group of grids with its "Nastavit" button and fills those grids from the values read.
 */
#include "Hodiny.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "Mrizka.h"

QString DatumZBajtu(const TBajtyHodin& datum)
{
    // The year is little-endian. For example, bytes 0xE8, 0x07 give 232 + 256 * 7 = 2024.
    return DatumNaText(datum[0], datum[1], Word(datum[2] + 256 * datum[3]));
}

QString CasZBajtu(const TBajtyHodin& cas)
{
    // The bytes are stored second first, so they are passed in reverse order, hour first.
    return CasNaText(cas[2], cas[1], cas[0]);
}

QString HodinyNaText(const TBajtyHodin& datum, const TBajtyHodin& cas)
{
    return DatumZBajtu(datum) + QStringLiteral("   ") + CasZBajtu(cas);
}

TZdrojCasu& ZdrojCasu()
{
    // The source is made once, on the first call. Assigning through the returned reference
    // replaces it for every later CasKNastaveni() call.
    static TZdrojCasu zdroj = [] { return QDateTime::currentDateTime(); };
    return zdroj;
}

TCasKNastaveni CasKNastaveni(const QDateTime& cas)
{
    const QDate d = cas.date();
    const QTime t = cas.time();
    const int rok = d.year();
    // The year is split low byte first, so 2024 (0x07E8) becomes 0xE8, 0x07. The time's fourth
    // byte is always 0.
    return {{Byte(d.day()), Byte(d.month()), Byte(rok & 0xFF), Byte((rok >> 8) & 0xFF)},
            {Byte(t.second()), Byte(t.minute()), Byte(t.hour()), 0}};
}

TCasKNastaveni CasKNastaveni()
{
    return CasKNastaveni(ZdrojCasu()());
}

THodinyWidgety VytvorHodiny(QWidget* rodic, const QStringList& mrizky, const QString& tlacitko)
{
    THodinyWidgety w;
    w.Skupina = new QGroupBox(QStringLiteral("Hodinový obvod RTC"), rodic);
    w.Skupina->setObjectName(QStringLiteral("HodinovyObvodRTC"));
    auto* g = new QGridLayout(w.Skupina);
    // Three or more names give three captioned grids; fewer give only the current-time grid.
    // value(i) yields an empty name when one is missing.
    const QStringList popisy = mrizky.size() >= 3
                                   ? QStringList{QStringLiteral("Čas vypnutí (restartu)"),
                                                 QStringLiteral("Čas zapnutí (restartu)"), QStringLiteral("Aktuální čas")}
                                   : QStringList{QStringLiteral("Aktuální čas")};
    QVector<QTableWidget*> bunky;
    for (int i = 0; i < popisy.size(); ++i) {
        g->addWidget(new QLabel(popisy[i], w.Skupina), 0, i);
        QTableWidget* m = VytvorMrizku(w.Skupina, mrizky.value(i), 1, 1);
        // VytvorMrizku makes cell 0,0 bold as a caption. Here it holds a value, so bold is turned
        // off.
        if (QTableWidgetItem* it = m->item(0, 0)) {
            QFont f = it->font();
            f.setBold(false);
            it->setFont(f);
        }
        // Room for the widest date and time the cell shows.
        SirkaSloupce(m, 0, {HodinyNaText({28, 12, 0xDF, 0x07}, {58, 58, 23, 0})});
        g->addWidget(m, 1, i);
        bunky << m;
    }
    // With a single grid, Vypnuti and Zapnuti stay null, and VypisHodiny skips them.
    if (bunky.size() >= 3) {
        w.Vypnuti = bunky[0];
        w.Zapnuti = bunky[1];
    }
    w.Aktualni = bunky.last();
    w.Nastavit = new QPushButton(QStringLiteral("Nastavit"), w.Skupina);
    w.Nastavit->setObjectName(tlacitko);
    w.Nastavit->setCursor(Qt::PointingHandCursor);
    // The button sits right of the grids in the value row. The next column stretches, so the grids
    // stay packed to the left.
    g->addWidget(w.Nastavit, 1, int(bunky.size()));
    g->setColumnStretch(int(bunky.size()) + 1, 1);
    return w;
}

void VypisHodiny(const THodinyWidgety& w, const THodinyAktual& h)
{
    if (w.Vypnuti)
        NastavBunku(w.Vypnuti, 0, 0, HodinyNaText(h.RTC_DatumVyp, h.RTC_CasVyp));
    if (w.Zapnuti)
        NastavBunku(w.Zapnuti, 0, 0, HodinyNaText(h.RTC_DatumZap, h.RTC_CasZap));
    NastavBunku(w.Aktualni, 0, 0, HodinyNaText(h.RTC_Datum_R, h.RTC_Cas_R));
}
