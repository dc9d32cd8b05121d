// End to end through the facade: a module search, as the search form runs it, over each of
// the three driver-library interfaces (USB-2090 converter, PCI-2090 and PCI-2094U cards)
// finds the modules of the simulated bus behind the fake driver library.
#include <QtTest>

#include "Txxx090.h"
#include "Upci2090.h"
#include "Upci2094u.h"
#include "Uusb2090.h"
#include "fake_drivers.h"

using namespace fakedrivers;

namespace {

QByteArray ctyri(Byte a, Byte b, Byte c, Byte d)
{
    const char z[4] = {char(a), char(b), char(c), char(d)};
    return QByteArray(z, 4);
}

struct Nalezeny {
    int adresa;
    QString typ;
    QString verze;
    bool operator==(const Nalezeny&) const = default;
};

} // namespace

Q_DECLARE_METATYPE(Nalezeny)

namespace QTest {
template <>
char* toString(const Nalezeny& n)
{
    return qstrdup(QString("%1 %2 v.%3").arg(n.adresa).arg(n.typ, n.verze).toUtf8().constData());
}
} // namespace QTest

class TestE2eDrivers : public QObject {
    Q_OBJECT

    FakeDrivers fakes;
    const FakeLib& usb = fakes.usb;
    const FakeLib& pci = fakes.pci;
    const FakeLib& pciu = fakes.pciu;
    std::unique_ptr<flsim::Bus> bus;

    // Prepares the fake of an interface with one converter or card in front of the bus.
    void pripravFake(Byte rozhrani) { fakes.prepare(rozhrani, bus.get()); }

    void uklidFake() { fakes.clear(); }

private slots:
    void initTestCase()
    {
        QVERIFY2(usb.loaded(), usb.error().constData());
        QVERIFY2(pci.loaded(), pci.error().constData());
        QVERIFY2(pciu.loaded(), pciu.error().constData());
    }

    void cleanup() { uklidFake(); }

    void vyhledani_data()
    {
        QTest::addColumn<int>("rozhrani");
        QTest::addColumn<TPar>("par");
        TPar usbPar{};
        usbPar[0] = 1;       // by serial number
        usbPar[1] = 20901;
        usbPar[2] = 2000;
        TPar pciPar{};
        pciPar[0] = 1;       // the card at bus 1, slot 4
        pciPar[1] = 1;
        pciPar[2] = 4;
        TPar pciuPar{};
        pciuPar[0] = 1;      // the card at bus 2, slot 6, port 3
        pciuPar[1] = 2;
        pciuPar[2] = 6;
        pciuPar[3] = 3;
        QTest::newRow("USB-2090") << 2 << usbPar;
        QTest::newRow("PCI-2090") << 6 << pciPar;
        QTest::newRow("PCI-2094U") << 7 << pciuPar;
    }
    void vyhledani()
    {
        QFETCH(int, rozhrani);
        QFETCH(TPar, par);
        const Byte r = static_cast<Byte>(rozhrani);
        bus = busWith({{3, "FL-714", "3.00"}, {17, "FL-205", "2.10"}, {18, "FL-632", "1.04"}});
        pripravFake(r);

        // Open and set up as the search does: baud rate, timeout, 2 repeats, read back.
        THandle h = 0;
        QCOMPARE(Txxx090_Init(r, &h, &par), 0u);
        QVERIFY(h != 0);
        QCOMPARE(Txxx090_SetConfig(r, h, 9600, 100, 2, 0), 0u);
        Cardinal baud = 0, timeout = 0, opak = 0, sesty = 77;
        QCOMPARE(Txxx090_GetConfig(r, h, &baud, &timeout, &opak, &sesty), 0u);
        QCOMPARE(baud, 9600u);
        QCOMPARE(timeout, 100u);
        QCOMPARE(opak, 2u);

        // One identification per address: sub-codes 0 and 1 give the type, 2 the version;
        // status 1-9 means nobody is there.
        QList<Nalezeny> nalezene;
        TBuffer buf{};
        for (int adresa = 1; adresa <= 20; ++adresa) {
            QString typ, verze;
            bool nikdo = false;
            for (Byte sub = 0; sub <= 2 && !nikdo; ++sub) {
                Byte b3 = 0, b4 = 0, b5 = 0, b6 = 0, b7 = 0;
                Cardinal status = 99;
                Txxx090_Prikaz(r, h, static_cast<Byte>(adresa), 200, sub, b3, b4, b5, b6, b7, status, buf);
                QVERIFY2(status < 10, Txxx090_ErrText(r, status));
                if (status != 0) {
                    QCOMPARE(int(b3) + b4 + b5 + b6 + b7, 0);
                    nikdo = true;
                    break;
                }
                QCOMPARE(int(b3), 0);
                const QString znaky = QString::fromLatin1(ctyri(b4, b5, b6, b7));
                (sub < 2 ? typ : verze) += znaky;
            }
            if (!nikdo)
                nalezene.append({adresa, typ, verze});
        }
        const QList<Nalezeny> ocekavane = {{3, "FL-714  ", "3.00"}, {17, "FL-205  ", "2.10"}, {18, "FL-632  ", "1.04"}};
        QCOMPARE(nalezene, ocekavane);

        QCOMPARE(Txxx090_Done(r, &h), 0u);
        QCOMPARE(h, THandle(0));
    }

    // A module that fails to answer once is found on the repeat the converter or card makes.
    void opakovaniNaSbernici_data()
    {
        QTest::addColumn<int>("rozhrani");
        QTest::newRow("USB-2090") << 2;
        QTest::newRow("PCI-2090") << 6;
        QTest::newRow("PCI-2094U") << 7;
    }
    void opakovaniNaSbernici()
    {
        QFETCH(int, rozhrani);
        const Byte r = static_cast<Byte>(rozhrani);
        bus = busWith({{3, "FL-714", "3.00"}});
        pripravFake(r);
        TPar par{};
        THandle h = 0;
        QCOMPARE(Txxx090_Init(r, &h, &par), 0u);
        bus->module(3)->failRequests(1, 1, flsim::WrongCrc);
        Byte b3 = 0, b4 = 0, b5 = 0, b6 = 0, b7 = 0;
        Cardinal status = 99;
        TBuffer buf{};
        Txxx090_Prikaz(r, h, 3, 200, 0, b3, b4, b5, b6, b7, status, buf);
        QCOMPARE(status, 0u);
        QCOMPARE(ctyri(b4, b5, b6, b7), QByteArray("FL-7"));
        QCOMPARE(bus->module(3)->requestCount(), std::size_t(2));
        QCOMPARE(Txxx090_Done(r, &h), 0u);
    }
};

QTEST_GUILESS_MAIN(TestE2eDrivers)
#include "tst_e2e_drivers.moc"
