// The interface facade, the module request and the shared declarations: error texts,
// time functions, baud list, diagnostics.
#include <QtTest>

#include <cstring>

#include "Txxx090.h"

// None of these tests needs an application object, so the file ends with QTEST_APPLESS_MAIN.
class TestFasada : public QObject {
    Q_OBJECT
private slots:
    void errText_data();
    void errText();
    void textChyby_data();
    void textChyby();
    void indexWithoutTransportTouchesNothing_data();
    void indexWithoutTransportTouchesNothing();
    void prikazHandleZeroLeavesEverything();
    void prikazFailureZeroesBytes();
    void uplynuloMs_data();
    void uplynuloMs();
    void casMsIsMillisecondsOfTheDay();
    void indexNaBaud_data();
    void indexNaBaud();
    void diagnosticsKeepTheLast200();
};

// Interfaces 8, 99 and 255 have no transport, so every code, even 0, gives the unknown-code text.
void TestFasada::errText_data()
{
    QTest::addColumn<int>("rozhrani");
    QTest::addColumn<uint>("kod");
    QTest::addColumn<QString>("text");
    const QString nezname = QStringLiteral("neznámý chybový kód");
    QTest::newRow("index 99") << 99 << 4u << nezname;
    QTest::newRow("index 8") << 8 << 0u << nezname;
    QTest::newRow("index 255") << 255 << 113u << nezname;
}

void TestFasada::errText()
{
    QFETCH(int, rozhrani);
    QFETCH(uint, kod);
    QFETCH(QString, text);
    QCOMPARE(QString::fromUtf8(Txxx090_ErrText(static_cast<Byte>(rozhrani), kod)), text);
}

// Plain codes 0 to 13 have fixed texts and 14 is unknown. With base 300, offsets 0 to 12 reuse the
// standard texts and offsets 13 and 14 take the own texts. So 313 - 300 = 13 selects "first own",
// while 315 runs past the two own texts and 299 is below the base.
void TestFasada::textChyby_data()
{
    QTest::addColumn<uint>("kod");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0u << "OK";
    QTest::newRow("4") << 4u << "Timeout - no reply";
    QTest::newRow("13") << 13u << "File access error";
    QTest::newRow("14") << 14u << "Unknown error code";
    QTest::newRow("base") << 300u << "OK";
    QTest::newRow("base+12") << 312u << "Handle error";
    QTest::newRow("base+13") << 313u << "first own";
    QTest::newRow("base+14") << 314u << "second own";
    QTest::newRow("behind the table") << 315u << "Unknown error code";
    QTest::newRow("below the base") << 299u << "Unknown error code";
}

void TestFasada::textChyby()
{
    QFETCH(uint, kod);
    QFETCH(QString, text);
    static const char* const vlastni[] = {"first own", "second own"};
    QCOMPARE(QString::fromUtf8(TextChyby(kod, 300, vlastni)), text);
}

void TestFasada::indexWithoutTransportTouchesNothing_data()
{
    QTest::addColumn<int>("rozhrani");
    QTest::newRow("99") << 99;
    QTest::newRow("8") << 8;
}

// Without a transport every call returns 10 and writes nothing. The sentinels 1234, 7 to 10, 77,
// 88 and 0x55 show that the handle and all outputs are left as they were.
void TestFasada::indexWithoutTransportTouchesNothing()
{
    QFETCH(int, rozhrani);
    const Byte r = static_cast<Byte>(rozhrani);
    THandle h = 1234;
    TPar par{};
    QCOMPARE(Txxx090_Init(r, &h, &par), 10u);
    QCOMPARE(h, THandle(1234));
    QCOMPARE(Txxx090_SetConfig(r, h, 9600, 100, 2), 10u);
    Cardinal baud = 7, timeout = 8, opak = 9, rez = 10;
    QCOMPARE(Txxx090_GetConfig(r, h, &baud, &timeout, &opak, &rez), 10u);
    QCOMPARE(baud, 7u);
    QCOMPARE(timeout, 8u);
    QCOMPARE(opak, 9u);
    QCOMPARE(rez, 10u);
    TBuffer ramec{}, buffer;
    buffer.fill(0x55);
    Cardinal statusR = 77, status = 88;
    QCOMPARE(Txxx090_Send(r, h, ramec.data(), buffer.data(), &statusR, &status), 10u);
    QCOMPARE(statusR, 77u);
    QCOMPARE(status, 88u);
    QCOMPARE(buffer[0], Byte(0x55));
    QCOMPARE(Txxx090_Done(r, &h), 10u);
    QCOMPARE(h, THandle(1234));
}

// A zero handle makes Prikaz return before touching any output, so even the status keeps 4242.
void TestFasada::prikazHandleZeroLeavesEverything()
{
    Byte b3 = 1, b4 = 2, b5 = 3, b6 = 4, b7 = 5;
    Cardinal status = 4242;
    TBuffer buffer;
    buffer.fill(0xAA);
    Txxx090_Prikaz(99, 0, 5, 102, 0, b3, b4, b5, b6, b7, status, buffer);
    QCOMPARE(status, 4242u);
    QCOMPARE(QList<int>({b3, b4, b5, b6, b7}), QList<int>({1, 2, 3, 4, 5}));
    QCOMPARE(buffer[0], Byte(0xAA));
}

// A nonzero handle on an interface without a transport does reach the call: it reports status 10
// and zeroes all five reply bytes.
void TestFasada::prikazFailureZeroesBytes()
{
    Byte b3 = 1, b4 = 2, b5 = 3, b6 = 4, b7 = 5;
    Cardinal status = 0;
    TBuffer buffer{};
    Txxx090_Prikaz(99, 1, 5, 102, 0, b3, b4, b5, b6, b7, status, buffer);
    QCOMPARE(status, 10u);
    QCOMPARE(QList<int>({b3, b4, b5, b6, b7}), QList<int>({0, 0, 0, 0, 0}));
}

void TestFasada::uplynuloMs_data()
{
    QTest::addColumn<uint>("start");
    QTest::addColumn<uint>("now");
    QTest::addColumn<uint>("elapsed");
    QTest::newRow("same day") << 1000u << 1250u << 250u;
    QTest::newRow("no time") << 500u << 500u << 0u;
    // Across midnight: 86,400,000 - 86,399,990 = 10 ms before it, plus 5 after, gives 15.
    QTest::newRow("across midnight") << 86'399'990u << 5u << 15u;
    // 90,000,000 is clamped to 86,400,000 first, so the result is 86,400,000 - 86,399,000 = 1000.
    QTest::newRow("now limited to a day") << 86'399'000u << 90'000'000u << 1000u;
}

void TestFasada::uplynuloMs()
{
    QFETCH(uint, start);
    QFETCH(uint, now);
    QFETCH(uint, elapsed);
    QCOMPARE(UplynuloMs(start, now), elapsed);
}

void TestFasada::casMsIsMillisecondsOfTheDay()
{
    // Read before CasMs, so the difference is small and not negative. Passing it through
    // UplynuloMs also copes with a midnight between the two reads.
    const Cardinal pred = static_cast<Cardinal>(QTime::currentTime().msecsSinceStartOfDay());
    const Cardinal ted = CasMs();
    QVERIFY(ted < 86'400'000u);
    QVERIFY(UplynuloMs(pred, ted) < 1000);
}

void TestFasada::indexNaBaud_data()
{
    QTest::addColumn<uint>("index");
    QTest::addColumn<uint>("baud");
    QTest::newRow("0") << 0u << 600u;
    QTest::newRow("3") << 3u << 4800u;
    QTest::newRow("4") << 4u << 9600u;
    QTest::newRow("8") << 8u << 115200u;
    QTest::newRow("9") << 9u << 230400u;
    // Any index past the list, up to 0xFFFFFFFF, falls back to 9600.
    QTest::newRow("10") << 10u << 9600u;
    QTest::newRow("huge") << 0xFFFFFFFFu << 9600u;
}

void TestFasada::indexNaBaud()
{
    QFETCH(uint, index);
    QFETCH(uint, baud);
    QCOMPARE(IndexNaBaud(index), baud);
}

void TestFasada::diagnosticsKeepTheLast200()
{
    auto d = std::make_unique<TDiagnostika>();
    // Transactions 0..200; every 50th fails with status 4.
    for (Cardinal i = 0; i <= 200; ++i) {
        // Byte 4 carries the transaction number, so the oldest record kept, transaction 1, shows
        // Vyslano[4] == 1.
        Byte pozadavek[8] = {5, 102, 0, 0, static_cast<Byte>(i), 0, 0, 0};
        Byte buffer[16] = {static_cast<Byte>(i), 1, 2, 3};
        d->Zacatek(pozadavek);
        const Cardinal status = i % 50 == 0 ? 4 : 0;
        d->Konec(status, 0x11, i % 3, 10, 20, buffer);
    }
    QCOMPARE(d->Diag_CelkemSend, 201u);
    QCOMPARE(d->Diag_SendSek1, 201u);
    QCOMPARE(d->Diag_SendSek, 0u);
    QCOMPARE(d->Diag_CelkemChyb, 5u);  // 0, 50, 100, 150, 200
    // 5 failures out of 201 transactions, about 2.49 percent.
    QCOMPARE(d->Diag_Chybovost, 5.0 / 201.0 * 100.0);
    QCOMPARE(d->Diag_AktualniZ.Index, 200u);
    QCOMPARE(d->Diag_PosledniZ[0].Index, 200u);
    QCOMPARE(d->Diag_PosledniZ[1].Index, 199u);
    // The 200 most recent records are kept newest first, so transaction 0 has dropped out and slot
    // 199 holds transaction 1.
    QCOMPARE(d->Diag_PosledniZ[199].Index, 1u);
    QCOMPARE(d->Diag_PosledniZ[199].Vyslano[4], Byte(1));
    QCOMPARE(d->Diag_PosledniZ[199].Prijato[0], Byte(1));
    QCOMPARE(d->Diag_PosledniZ[1].StatusR, 0x11u);
    QCOMPARE(d->Diag_PosledniZ[0].StatusR, 0u);  // failed: no reply status
    QCOMPARE(d->Diag_ChyboveZ[0].Index, 200u);
    // Failures are also kept newest first: 200, 150, 100, 50, 0 in slots 0 to 4. Slot 5 was never
    // written and stays zero.
    QCOMPARE(d->Diag_ChyboveZ[4].Index, 0u);
    QCOMPARE(d->Diag_ChyboveZ[5].Index, 0u);
    QCOMPARE(d->Diag_ChyboveZ[5].StatusP, 0u);  // never filled
    QVERIFY(d->Diag_ChyboveZ[1].StatusP == 4 && d->Diag_ChyboveZ[1].Index == 150);
    QVERIFY(d->Diag_PosledniZ[0].Cas.size() >= 4);
    // The time text ends in a dot followed by three digits.
    QVERIFY(d->Diag_PosledniZ[0].Cas[d->Diag_PosledniZ[0].Cas.size() - 4] == '.');
    QVERIFY(!d->Diag_PosledniZ[0].Datum.empty());

    // A successful transaction leaves the failure list alone.
    const Cardinal predtim = d->Diag_ChyboveZ[0].Index;
    Byte pozadavek[8] = {};
    d->Zacatek(pozadavek);
    // A null reply buffer is accepted on success, and the transaction index still advances to 201.
    d->Konec(0, 0, 0, 0, 0, nullptr);
    QCOMPARE(d->Diag_ChyboveZ[0].Index, predtim);
    QCOMPARE(d->Diag_PosledniZ[0].Index, 201u);
}

QTEST_APPLESS_MAIN(TestFasada)
#include "tst_fasada.moc"
