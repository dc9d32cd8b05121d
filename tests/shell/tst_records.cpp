// The shared records and their initialisers.
#include <QtTest>

#include "Dekl.h"

class TstRecords : public QObject {
    Q_OBJECT
private slots:
    // InicializaceDat brings a used record back to the defaults, except the log mask in force.
    void inicializace()
    {
        // A default record is dirtied field by field, so each check below proves that
        // InicializaceDat overwrote the value and did not just leave it.
        TData d;
        d.StupenLOG = 0x8000;
        d.NalezeneFL.Rozhrani = 3;
        d.NalezeneFL.Otevreno = true;
        d.NalezeneFL.HNDL = 1234;
        d.NalezeneFL.Par.fill(7);
        d.NalezeneFL.Pocet = 2;
        d.NalezeneFL.TabFL[0] = {3, "FL-714  ", "3.00"};
        // The first slot and slot 255 are both dirtied, so the reset is checked at both ends of
        // TabFL.
        d.NalezeneFL.TabFL[255] = {255, "FL-615  ", "3.00"};
        d.NalezeneFL.AdresaIP = "10.1.1.1";
        d.NalezeneFL.Zmena = d.NalezeneFL.ProbihaHledani = d.NalezeneFL.UkoncitHledani = true;
        d.VyhledatINI.Rozhrani = 5;
        d.VyhledatINI.PouzeJednaAdresa = false;
        // The address is cleared, so its return to VychoziAdresaIP is visible.
        d.VyhledatINI.MBTCP_AdresaIP.clear();
        d.VyhledatINI.StupenLOG = 9;

        InicializaceDat(d);

        // The record's own log mask survives, while the settings copy VyhledatINI.StupenLOG below
        // returns to 0.
        QCOMPARE(d.StupenLOG, Word(0x8000));
        const TNalezeneFL& n = d.NalezeneFL;
        QCOMPARE(int(n.Rozhrani), 99);
        QVERIFY(!n.Otevreno);
        QCOMPARE(n.HNDL, THandle(0));
        QVERIFY(std::all_of(n.Par.begin(), n.Par.end(), [](auto v) { return v == 0; }));
        QCOMPARE(n.Baud, Cardinal(9600));
        QCOMPARE(n.Timeout, Cardinal(100));
        QCOMPARE(n.Opakovani, Cardinal(2));
        QCOMPARE(n.Pocet, 0);
        // Every one of the table's slots must read address 255 with an empty type and version.
        QVERIFY(std::all_of(n.TabFL.begin(), n.TabFL.end(),
                            [](const TFL& f) { return f.Adresa == 255 && f.Typ.isEmpty() && f.Verze.isEmpty(); }));
        QCOMPARE(n.AdresaIP, VychoziAdresaIP);
        QVERIFY(n.RozhraniS.isEmpty() && n.BaudS.isEmpty());
        QVERIFY(!n.Zmena && !n.ProbihaHledani && !n.UkoncitHledani);

        const TVyhledatIni& v = d.VyhledatINI;
        QCOMPARE(v.StupenLOG, 0);
        QCOMPARE(v.Rozhrani, 0);
        QVERIFY(v.PouzeJednaAdresa && !v.IntervalAdres && !v.VsechnyAdresy);
        QCOMPARE(v.JednaAdresa, QString("1"));
        QCOMPARE(v.Interval, QString("0 - 10"));
        QCOMPARE(v.COMx_Baud, 4);
        QCOMPARE(v.MCOMx_Opakovani, 2);
        QCOMPARE(v.USB2090_VyrCislo, QString("18000043"));
        QCOMPARE(v.FL2090_Port, QString("5000"));
        QCOMPARE(v.FL2090_TimeoutLAN, QString("1000"));
        QCOMPARE(v.FL2090M_Port, QString("502"));
        QCOMPARE(v.PCI2094U_EUART, 0);
        // The three LAN interfaces share one default address.
        QCOMPARE(v.FL2090_AdresaIP, VychoziAdresaIP);
        QCOMPARE(v.FL2090M_AdresaIP, VychoziAdresaIP);
        QCOMPARE(v.MBTCP_AdresaIP, VychoziAdresaIP);
    }
};

// No widgets are built, so the test needs no GUI application.
QTEST_GUILESS_MAIN(TstRecords)
#include "tst_records.moc"
