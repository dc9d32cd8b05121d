// The live rotation over channels: a few per cycle, a failed channel first next cycle.
#include <QtTest>

#include "Rotace.h"

class TstRotace : public QObject {
    Q_OBJECT

    // Runs one cycle of `kolik` reads; the channels in `chybne` fail. Returns the channels tried.
    static QList<int> Cyklus(TRotace& r, int kolik, QList<int> chybne = {})
    {
        QList<int> precteno;
        r.Cti(kolik, [&](int k) {
            precteno << k;
            return !chybne.contains(k);
        });
        return precteno;
    }

private slots:
    void dvaZaCyklus()
    {
        TRotace r(4);
        QCOMPARE(Cyklus(r, 2), (QList<int>{0, 1}));
        QCOMPARE(Cyklus(r, 2), (QList<int>{2, 3}));
        QCOMPARE(Cyklus(r, 2), (QList<int>{0, 1}));
    }

    void chybnyKanalPrvniPriste()
    {
        TRotace r(4);
        // Channel 1 fails: the cycle stops there and starts with it next time.
        QCOMPARE(Cyklus(r, 2, {1}), (QList<int>{0, 1}));
        QCOMPARE(r.Dalsi(), 1);
        QCOMPARE(Cyklus(r, 2), (QList<int>{1, 2}));
        QCOMPARE(Cyklus(r, 2, {3}), (QList<int>{3}));
        QCOMPARE(Cyklus(r, 2), (QList<int>{3, 0}));
        QVERIFY(!r.Cti(1, [](int) { return false; }));
        QVERIFY(r.Cti(1, [](int) { return true; }));
    }

    void vlastniSeznamKanalu()
    {
        // Registers with a gap; a cycle longer than the list wraps round.
        TRotace r(std::vector<int>{32, 33, 35});
        QCOMPARE(Cyklus(r, 4), (QList<int>{32, 33, 35, 32}));
        // A new list keeps the channel due when it is still there, else starts at the top.
        r.Nastav(std::vector<int>{30, 33, 34});
        QCOMPARE(r.Dalsi(), 33);
        r.Nastav(2);
        QCOMPARE(r.Dalsi(), 0);
        TRotace prazdna(0);
        QCOMPARE(prazdna.Dalsi(), -1);
        QVERIFY(prazdna.Cti(2, [](int) { return false; }));
    }
};

QTEST_MAIN(TstRotace)
#include "tst_rotace.moc"
