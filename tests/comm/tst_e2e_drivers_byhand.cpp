// The fake driver libraries as someone trying the program without hardware uses them: with
// FL_FAKE_MODULES set before they are loaded, each offers one converter or card and serves
// the modules the variable names, with no test setting anything up.
#include <QtTest>

#include "Txxx090.h"
#include "Upci2090.h"
#include "Upci2094u.h"
#include "Uusb2090.h"
#include "fake_drivers.h"

using namespace fakedrivers;

namespace {

struct Prostredi {
    Prostredi() { qputenv("FL_FAKE_MODULES", "3:FL-615:3.00,7:FL-714:3.15,bad:FL-1,300:FL-2"); }
};

QByteArray ctyri(Byte a, Byte b, Byte c, Byte d)
{
    const char z[4] = {char(a), char(b), char(c), char(d)};
    return QByteArray(z, 4);
}

} // namespace

class TestE2eDriversByHand : public QObject {
    Q_OBJECT

    Prostredi prostredi;   // before the libraries are loaded
    FakeDrivers fakes;
    const FakeLib& usb = fakes.usb;
    const FakeLib& pci = fakes.pci;
    const FakeLib& pciu = fakes.pciu;

private slots:
    void initTestCase()
    {
        QVERIFY2(usb.loaded(), usb.error().constData());
        QVERIFY2(pci.loaded(), pci.error().constData());
        QVERIFY2(pciu.loaded(), pciu.error().constData());
    }

    void modulyZProstredi_data()
    {
        QTest::addColumn<int>("rozhrani");
        QTest::newRow("USB-2090") << 2;
        QTest::newRow("PCI-2090") << 6;
        QTest::newRow("PCI-2094U") << 7;
    }
    void modulyZProstredi()
    {
        QFETCH(int, rozhrani);
        const Byte r = static_cast<Byte>(rozhrani);
        TPar par{};
        THandle h = 0;
        QCOMPARE(Txxx090_Init(r, &h, &par), 0u);
        TBuffer buf{};
        QByteArray typy;
        for (Byte adresa : {Byte(3), Byte(5), Byte(7)}) {
            Byte b3 = 0, b4 = 0, b5 = 0, b6 = 0, b7 = 0;
            Cardinal status = 99;
            Txxx090_Prikaz(r, h, adresa, 200, 0, b3, b4, b5, b6, b7, status, buf);
            typy += status == 0 ? ctyri(b4, b5, b6, b7) : QByteArray("-");
        }
        QCOMPARE(typy, QByteArray("FL-6-FL-7"));
        QCOMPARE(Txxx090_Done(r, &h), 0u);
    }
};

QTEST_GUILESS_MAIN(TestE2eDriversByHand)
#include "tst_e2e_drivers_byhand.moc"
