// The platform layer under the COM transports: COM number to device, the interruptible wait.
#include <QtTest>

#include <cstdlib>
#include <thread>

#include "Cekani.h"
#include "SeriovyPort.h"

// Checks two platform helpers used under the COM transports. flplat::CestaComPortu maps a COM
// number to a device path unless an FL_COM<number> environment variable overrides it.
// flplat::TCekani is a timed wait that another thread can end early and that stays ended until
// renewed. The wait tests measure wall-clock time with margins wide enough for a loaded machine.
class TestPlatform : public QObject {
    Q_OBJECT
private slots:
    void comPortPath_data();
    void comPortPath();
    void waitRunsItsTime();
    void waitEndsWhenInterrupted();
};

void TestPlatform::comPortPath_data()
{
    QTest::addColumn<uint>("cislo");
    QTest::addColumn<QString>("promenna");  // FL_COM<cislo>, empty = unset
    QTest::addColumn<QString>("cesta");
    // Without an override, numbers map in blocks of 32: 1-32 to ttyS0-31, 33-64 to ttyUSB0-31,
    // 65-96 to ttyACM0-31. For example, COM64 gives 64 - 33 = 31, so ttyUSB31.
    QTest::newRow("COM1") << 1u << "" << "/dev/ttyS0";
    QTest::newRow("COM32") << 32u << "" << "/dev/ttyS31";
    QTest::newRow("COM33") << 33u << "" << "/dev/ttyUSB0";
    QTest::newRow("COM64") << 64u << "" << "/dev/ttyUSB31";
    QTest::newRow("COM65") << 65u << "" << "/dev/ttyACM0";
    QTest::newRow("COM96") << 96u << "" << "/dev/ttyACM31";
    // Outside 1-96 the path is empty.
    QTest::newRow("COM97") << 97u << "" << "";
    QTest::newRow("COM0") << 0u << "" << "";
    // An override wins even beyond 96.
    QTest::newRow("COM3 overridden") << 3u << "/dev/pts/42" << "/dev/pts/42";
    QTest::newRow("COM200 overridden") << 200u << "/tmp/x" << "/tmp/x";
}

void TestPlatform::comPortPath()
{
    QFETCH(uint, cislo);
    QFETCH(QString, promenna);
    QFETCH(QString, cesta);
    const QByteArray jmeno = "FL_COM" + QByteArray::number(cislo);
    // The variable is unset explicitly so an inherited value cannot change the row, and unset
    // again afterwards so rows stay independent.
    if (promenna.isEmpty())
        qunsetenv(jmeno);
    else
        qputenv(jmeno, promenna.toUtf8());
    QCOMPARE(QString::fromStdString(flplat::CestaComPortu(cislo)), cesta);
    qunsetenv(jmeno);
}

void TestPlatform::waitRunsItsTime()
{
    flplat::TCekani c;
    QElapsedTimer t;
    t.start();
    // Cekej returns true when the whole time has passed.
    QVERIFY(c.Cekej(std::chrono::milliseconds(30)));
    QVERIFY(t.elapsed() >= 30);
}

void TestPlatform::waitEndsWhenInterrupted()
{
    flplat::TCekani c;
    std::thread jine([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        c.Preruseni();
    });
    QElapsedTimer t;
    t.start();
    // The interrupt, after about 20 ms, ends a 10 s wait with false well inside 2 s.
    QVERIFY(!c.Cekej(std::chrono::seconds(10)));
    QVERIFY(t.elapsed() < 2000);
    jine.join();
    // Interrupted stays interrupted until renewed.
    QVERIFY(c.Preruseno());
    QVERIFY(!c.Cekej(std::chrono::seconds(10)));
    // Obnov clears the interrupt, so the next wait runs to its end and returns true.
    c.Obnov();
    QVERIFY(c.Cekej(std::chrono::milliseconds(1)));
}

QTEST_APPLESS_MAIN(TestPlatform)
#include "tst_platform.moc"
