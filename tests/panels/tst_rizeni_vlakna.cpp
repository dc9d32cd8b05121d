// The sleep of a panel thread between passes: a raised request, the end of the thread or the
// end of the sleep wake it, and nothing else does.
#include <QtTest>

#include <chrono>
#include <thread>

#include "RizeniVlakna.h"

namespace {
using Hodiny = std::chrono::steady_clock;

double Ms(Hodiny::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// A thread that sleeps once for `ms` and records how long it slept and what Spi returned.
struct TSpaciVlakno {
    TRizeniVlakna& rizeni;
    int ms;
    double spal = -1;
    bool vysledek = false;
    std::atomic<bool> spi{false};
    std::thread t;

    TSpaciVlakno(TRizeniVlakna& r, int ms_) : rizeni(r), ms(ms_)
    {
        t = std::thread([this] {
            spi = true;
            const auto t0 = Hodiny::now();
            vysledek = rizeni.Spi(ms);
            spal = Ms(Hodiny::now() - t0);
        });
        while (!spi)
            std::this_thread::yield();
        // Let it reach the wait; a wake-up before then must end the sleep at once as well.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    void Dokonci() { t.join(); }
};
} // namespace

class TestRizeniVlakna : public QObject {
    Q_OBJECT

private slots:
    // Each way a request reaches the thread ends its sleep within a couple of milliseconds.
    void probuzeni_data()
    {
        QTest::addColumn<int>("jak");
        QTest::newRow("flag raised") << 0;
        QTest::newRow("index request set") << 1;
        QTest::newRow("exchange to a request") << 2;
        QTest::newRow("end of the thread") << 3;
    }
    void probuzeni()
    {
        QFETCH(int, jak);
        TPozadavek flag{false};
        TPozadavekCislo index{99};
        TRizeniVlakna r;
        TSpaciVlakno v(r, 5000);
        const auto t0 = Hodiny::now();
        switch (jak) {
        case 0: flag = true; break;
        case 1: index = 3; break;
        case 2: QCOMPARE(index.exchange(5), 99); break;
        case 3: r.Ukoncit(); break;
        }
        v.Dokonci();
        const double reakce = Ms(Hodiny::now() - t0);
        QVERIFY2(reakce < 200, qPrintable(QString::number(reakce)));
        QCOMPARE(v.vysledek, jak != 3);
    }

    // Woken within a couple of milliseconds (the best of a few tries, so that a busy machine
    // does not decide it).
    void rychlost()
    {
        TPozadavek flag;
        double nejlepsi = 1e9;
        for (int i = 0; i < 5; ++i) {
            TRizeniVlakna r;
            TSpaciVlakno v(r, 5000);
            const auto t0 = Hodiny::now();
            flag = true;
            v.Dokonci();
            nejlepsi = std::min(nejlepsi, Ms(Hodiny::now() - t0));
            flag = false;
        }
        QVERIFY2(nejlepsi < 2, qPrintable(QString::number(nejlepsi)));
    }

    // Going back to the rest value, storing the value held, or a raise in another panel's
    // state while nothing sleeps, wakes nothing: the sleep runs its time.
    void klidNebudi()
    {
        TPozadavek flag{false};
        TPozadavekCislo index{99};
        flag = true;  // raised before the thread exists: they concern no thread
        index = 4;
        TRizeniVlakna r;
        TSpaciVlakno v(r, 150);
        flag = false;
        flag = false;
        index = 99;
        QCOMPARE(index.exchange(99), 99);
        v.Dokonci();
        QVERIFY2(v.spal >= 140, qPrintable(QString::number(v.spal)));
        QVERIFY(v.vysledek);
        QVERIFY(!flag);
        QCOMPARE(index.load(), 99);
    }

    // A request raised while the thread was busy (not asleep) makes its next sleep end at
    // once, once: the sleep after that lasts again.
    void pozadavekBehemPruchodu()
    {
        TRizeniVlakna r;
        TPozadavek flag;
        flag = true;
        auto t0 = Hodiny::now();
        QVERIFY(r.Spi(1000));
        QVERIFY(Ms(Hodiny::now() - t0) < 200);
        t0 = Hodiny::now();
        QVERIFY(r.Spi(60));
        QVERIFY(Ms(Hodiny::now() - t0) >= 55);
        QCOMPARE(r.Spanky(), quint64(2));
    }

    // Every live panel thread is woken, and one that is gone is no longer reached.
    void viceVlaken()
    {
        TRizeniVlakna a;
        auto b = std::make_unique<TRizeniVlakna>();
        b.reset();
        TRizeniVlakna c;
        TSpaciVlakno va(a, 5000), vc(c, 5000);
        const auto t0 = Hodiny::now();
        VzbudVlaknaPanelu();
        va.Dokonci();
        vc.Dokonci();
        QVERIFY(Ms(Hodiny::now() - t0) < 200);
    }
};

QTEST_GUILESS_MAIN(TestRizeniVlakna)
#include "tst_rizeni_vlakna.moc"
