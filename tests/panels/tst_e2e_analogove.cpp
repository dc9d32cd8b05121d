// The analog output panels FL-357, FL-361 and FL-245 (one implementation, units differing by
// their variant) against simulated modules, opened from the main window's list: configuration
// read and write with read-back, the firmware differences (restart variants, hidden protocol
// and validity controls, output errors), set values converted into the module number form,
// Modbus formats the list does not offer, and ".cfg" files. Each behaviour is one test with a
// row per unit it applies to.
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "AnalogoveVystupy.h"
#include "Mrizka.h"
#include "Panel_FL245_v300.h"
#include "Panel_FL357_v300.h"
#include "Panel_FL361_v100.h"
#include "Panel_FL361_v300.h"
#include "Panely.h"
#include "models/SimAnalogOutputs.h"
#include "panel_helper.h"
#include "sim_panel_helper.h"

// One set value typed on the live-values tab: optionally the protocol and the format entry
// chosen first (and the format code that gives), then the text written by "Zapsat".
struct TKrokHodnoty {
    // Output index. It picks the entry in Formaty and Zapsat, the StringGrid2 row Kanal + 1, and
    // the register of the write request {1, Kanal, ...}.
    int Kanal = 0;
    int Protokol = -1;   // ComboBox2 entry chosen first, -1: none
    int Format = -1;     // format entry chosen first, -1: none
    int Kod = -1;        // format code the choice gives, -1: not checked
    // Typed into column 1 of StringGrid2 row Kanal + 1 before the channel's Zapsat button is
    // clicked.
    QString Text;
    // When not empty, these four bytes must appear both in the request {1, Kanal, {0, b0, b1, b2,
    // b3}} and in the module's stored set value.
    QByteArray Bajty;    // empty: refused
    QString Popis;       // channel caption after the write, "": not checked
};
// Registers the struct with Qt's metatype system, which QTest::addColumn<QList<TKrokHodnoty>> and
// QFETCH in zadaneHodnoty need.
Q_DECLARE_METATYPE(TKrokHodnoty)

namespace {
// (place, text): a control of the panel named by PlaceText/NastavMisto, and its text.
using TMista = QList<std::pair<QString, QString>>;
using TParametry = QList<std::pair<int, int>>;

// The status register read. cteniAZapis expects it exactly once after the configuration read, and
// proudovyModul expects it right after register 78.
const TZadost StatusRegistr{100, 0, {0, 0, 0, 0, 0}};

// Any type other than "FL-245" counts as a two-output unit, so FL-357 and FL-361 both give 2.
int kanaluTypu(const QString& typ)
{
    return typ == QLatin1String("FL-245") ? 4 : 2;
}
// The bus address the simulated module is created at. The FL-245 write rows expect parameter 63
// written back as this 4 when no address is typed.
Byte adresaTypu(const QString& typ)
{
    return typ == QLatin1String("FL-245") ? 4 : 7;
}
// Requests of the configuration read: six of the head, six per output.
std::size_t pocetCteni(int kanalu)
{
    // Gives 18 for two outputs and 30 for four, the same as the length of poradiParametru(kanalu).
    return 6 + 6 * std::size_t(kanalu);
}
// The order in which the configuration read fetches parameters. cteniAZapis compares it with
// sim.CteneParametry(), and the expected write order in its rows follows the same sequence.
std::vector<int> poradiParametru(int kanalu)
{
    // Six head parameters come first, in this fixed order.
    std::vector<int> p{63, 62, 59, 60, 57, 58};
    // Per output n: n, then 48 + n, then the four parameters 64 + 4n to 67 + 4n. For n = 1 that is
    // 1, 49, 68, 69, 70, 71.
    for (int n = 0; n < kanalu; ++n)
        p.insert(p.end(), {n, 48 + n, 64 + 4 * n, 65 + 4 * n, 66 + 4 * n, 67 + 4 * n});
    return p;
}

// Maps a panel name from the data rows to that panel's static variant. Any unrecognised name falls
// back to the FL357_v300 variant.
const analogove::TVarianta& varianta(const QString& panel)
{
    if (panel == QLatin1String("FL361_v100"))
        return Panel_FL361_v100::Varianta();
    if (panel == QLatin1String("FL361_v300"))
        return Panel_FL361_v300::Varianta();
    if (panel == QLatin1String("FL245_v300"))
        return Panel_FL245_v300::Varianta();
    return Panel_FL357_v300::Varianta();
}

// The length is given explicitly, so zero bytes inside the array are kept. That lets the result
// compare directly with the four-byte QByteArray expectations.
QByteArray bajty(const std::array<Byte, 4>& b)
{
    return QByteArray(reinterpret_cast<const char*>(b.data()), 4);
}

// The text a place of the panel shows: "rozsah n", "format n", "pocetFormatu n", "init n",
// "platnost n" (1: ticked), "skrytaPlatnost n" (1: hidden), "doba n", "prehled n" (overview
// row n), "popis n" (live-values caption), "Label2", "vysvetlivky" (the configuration tab's
// explanations on show, joined by "|").
QString textMista(analogove::TFormAnalog* p, const QString& misto)
{
    // A place is a word, optionally followed by a space and an index, e.g. "init 3".
    const QStringList c = misto.split(QLatin1Char(' '));
    // Without an index, as in "Label2", n is 0. A non-numeric index also gives 0, because toInt
    // returns 0 on failure.
    const int n = c.size() > 1 ? c[1].toInt() : 0;
    const QString& co = c[0];
    if (co == QLatin1String("rozsah"))
        return QString::number(p->Rozsahy[n]->currentIndex());
    if (co == QLatin1String("format"))
        return p->Formaty[n]->currentText();
    if (co == QLatin1String("pocetFormatu"))
        return QString::number(p->Formaty[n]->count());
    if (co == QLatin1String("init"))
        return p->Inity[n]->text();
    if (co == QLatin1String("platnost"))
        return p->Platnosti[n]->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (co == QLatin1String("skrytaPlatnost"))
        return p->Platnosti[n]->isHidden() ? QStringLiteral("1") : QStringLiteral("0");
    if (co == QLatin1String("doba"))
        return p->DobyPlatnosti[n]->text();
    if (co == QLatin1String("prehled"))
        return TextBunky(p->StringGrid1, 1, n);
    if (co == QLatin1String("popis"))
        return p->PopisyKanalu[n]->text();
    if (co == QLatin1String("Label2"))
        return p->Label2->text();
    // Only labels that exist and are not hidden are joined, in this fixed order. So firmware that
    // hides a label gives a shorter expected string, as the cteniAZapis rows show.
    if (co == QLatin1String("vysvetlivky")) {
        QStringList t;
        for (const QLabel* l : {p->PopisRozsahu, p->Label13, p->PopisPlatnosti, p->Label14})
            if (l && !l->isHidden())
                t << l->text();
        return t.join(QLatin1Char('|'));
    }
    // Returning a text instead of failing means an unknown place shows up in the QCOMPARE output
    // together with its name.
    return QStringLiteral("<unknown place %1>").arg(misto);
}

// Types a text into "adresa" (Edit1) or "init n".
void nastavMisto(analogove::TFormAnalog* p, const QString& misto, const QString& text)
{
    // QFAIL inside this helper returns only from the helper. QTest still records the failure, and
    // the calling loop carries on.
    if (misto == QLatin1String("adresa"))
        p->Edit1->setText(text);
    else if (misto.startsWith(QLatin1String("init ")))
        p->Inity[misto.mid(5).toInt()]->setText(text);
    else
        QFAIL(qPrintable(QStringLiteral("unknown place ") + misto));
}

// Encoded with Cp1250 because the section and key names contain Czech letters. The lines end in
// CRLF because cfgSoubor compares the saved file byte for byte with this content. It is used as
// the FL-245 file row, as the cfgBezProtokolu input and as the base loaded before each r245 row.
const QByteArray cfg245 = Cp1250(QStringLiteral(
    "[Modul]\r\nTyp = FL-245\r\nVerze = 3.00\r\n\r\n"
    "[Komunikační parametry]\r\nAdresa = 12\r\nRychlost = 19200 Bd\r\n"
    "Protokol = Modbus RTU\r\nParita Modbus RTU = lichá parita\r\n\r\n"
    "[Analogové výstupy]\r\n"
    "AOUT0 - rozsah = 2\r\nAOUT0 - formát = 3\r\nAOUT0 - init = 8391108\r\nAOUT0 - platnost = 45\r\n"
    "AOUT1 - rozsah = 0\r\nAOUT1 - formát = 0\r\nAOUT1 - init = 5000\r\nAOUT1 - platnost = 0\r\n"
    "AOUT2 - rozsah = 1\r\nAOUT2 - formát = 2\r\nAOUT2 - init = 0\r\nAOUT2 - platnost = 254\r\n"
    "AOUT3 - rozsah = 3\r\nAOUT3 - formát = 1\r\nAOUT3 - init = 8398608\r\nAOUT3 - platnost = 1\r\n"));
} // namespace

// Tests the analog output panels. The conversion and format-name tests call the panel code
// directly, the bus tests drive a simulated module through sim, and the file tests open panels
// without a line through TPanelFixture.
class TestE2eAnalogove : public QObject {
    Q_OBJECT

    QTemporaryDir adresar;
    // One simulator shared by every test function. cleanup ends each case through KonecPripadu, so
    // each data row creates its own module.
    TSimPanel sim{52};

    // The panel after its configuration read and `navic` more requests, with those forgotten.
    analogove::TFormAnalog* otevri(const QString& typ, const QString& verze, std::size_t navic = 1)
    {
        // The module must exist before the window opens, so the panel's first read finds it.
        sim.NovyModul(adresaTypu(typ), typ.toStdString(), verze.toStdString());
        // Waits for the full configuration read plus navic further requests. With FL-357 and the
        // default navic of 1 that is 18 + 1 = 19; proudovyModul passes 2.
        return sim.OtevriOknoAPanelAZtis<analogove::TFormAnalog>(pocetCteni(kanaluTypu(typ)) + navic);
    }
    // Views the current simulated module as the analog output model, for setValue and
    // setOutputErrors.
    flsim::AnalogOutputs& modul() { return sim.ModulJako<flsim::AnalogOutputs>(); }

private slots:
    // The Czech number locale is why typed values such as "-2,5" use a decimal comma. The prevod
    // rows show that a point is accepted as well.
    void initTestCase() { ZacatekTestuPanelu(adresar.path(), CeskaCisla()); }
    // Runs after every test function and every data row.
    void cleanup() { KonecPripadu(sim); }
    void cleanupTestCase() { KonecTestuPanelu(); }

    // The conversion of typed set values, per unit, format, range and protocol.
    void prevod_data()
    {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("rozsah");
        QTest::addColumn<bool>("modbus");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("ocekavane");  // empty: refused
        // Compared only when the value is refused. The "357 format 4" row is refused with an empty
        // message.
        QTest::addColumn<QString>("chyba");
        const QString z = QStringLiteral("Chyba zadané hodnoty");
        const QString u357 = QStringLiteral("FL357_v300");
        const QString u361 = QStringLiteral("FL361_v100");
        const QString u361v3 = QStringLiteral("FL361_v300");
        const QString u245 = QStringLiteral("FL245_v300");
        // A decimal comma and a decimal point are both taken, as this row and the next show.
        QTest::newRow("357 real -2,5") << u357 << 2 << 0 << false << "-2,5" << QByteArray("\xC4\x09\x80\x83", 4) << "";
        QTest::newRow("357 real 10.0") << u357 << 2 << 0 << false << "10.0" << QByteArray("\x10\x27\x00\x83", 4) << "";
        // 10,001 is refused while 10.0 passes, so the real format stops at ten. The FL-245 row
        // with 10.0001 shows the check is finer than the third decimal.
        QTest::newRow("357 real 10,001") << u357 << 2 << 0 << false << "10,001" << QByteArray() << z;
        QTest::newRow("357 bin 65535") << u357 << 0 << 0 << false << "65535" << QByteArray("\xFF\xFF\x00\x00", 4) << "";
        QTest::newRow("357 bin -1") << u357 << 0 << 0 << false << "-1" << QByteArray() << z;
        QTest::newRow("357 int -10000") << u357 << 1 << 0 << false << "-10000" << QByteArray("\x10\x27\x80\x00", 4) << "";
        // Integer conversion rounds a half to the even neighbour: 2,5 gives the same bytes as 2,
        // and the FL-245 row turns 3.5 into 4.
        QTest::newRow("357 int half even") << u357 << 1 << 0 << false << "2,5" << QByteArray("\x02\x00\x00\x00", 4) << "";
        QTest::newRow("357 % linqo") << u357 << 3 << 0 << false << "-10000" << QByteArray("\x10\x27\x80\x00", 4) << "";
        QTest::newRow("357 % modbus 50") << u357 << 3 << 0 << true << "50" << QByteArray("\x88\x13\x00\x00", 4) << "";
        // Under Modbus the percent format takes at most 100, so 50 passes and 101 is refused.
        QTest::newRow("357 % modbus 101") << u357 << 3 << 0 << true << "101" << QByteArray() << z;
        QTest::newRow("357 not a number") << u357 << 2 << 0 << false << "abc" << QByteArray() << z;
        // A format outside 0 to 3 fails without any error text.
        QTest::newRow("357 format 4") << u357 << 4 << 0 << false << "1" << QByteArray() << "";
        // FL-361 messages append the allowed range in brackets. The same 3999 passes under range 0
        // and is refused under range 1 (4000-20000).
        QTest::newRow("361 int 4-20 3999") << u361 << 1 << 1 << false << "3999" << QByteArray() << z + " (4000-20000)";
        QTest::newRow("361 int 0-20 3999") << u361 << 1 << 0 << false << "3999" << QByteArray("\x9F\x0F\x00\x00", 4) << "";
        QTest::newRow("361 bin -1") << u361 << 0 << 0 << false << "-1" << QByteArray() << z + " (0-65535)";
        QTest::newRow("361 % 10001") << u361 << 3 << 0 << false << "10001" << QByteArray() << z + " (0-10000)";
        QTest::newRow("361 v3 real 4-20 3,9") << u361v3 << 2 << 1 << false << "3,9" << QByteArray() << z + " (4-20.000)";
        QTest::newRow("361 v3 real 12,5") << u361v3 << 2 << 0 << false << "12,5" << QByteArray("\xD4\x30\x00\x80", 4) << "";
        QTest::newRow("361 v3 real 20,5") << u361v3 << 2 << 0 << false << "20,5" << QByteArray() << z + " (0-20.000)";
        QTest::newRow("245 real -2,5") << u245 << 2 << 0 << false << "-2,5" << QByteArray("\xC4\x09\x80\x83", 4) << "";
        QTest::newRow("245 real 10") << u245 << 2 << 0 << false << "10" << QByteArray("\x10\x27\x00\x83", 4) << "";
        QTest::newRow("245 real 10.0001") << u245 << 2 << 0 << false << "10.0001" << QByteArray() << z;
        QTest::newRow("245 int -10000") << u245 << 1 << 0 << false << "-10000" << QByteArray("\x10\x27\x80\x00", 4) << "";
        QTest::newRow("245 int 10001") << u245 << 1 << 0 << false << "10001" << QByteArray() << z;
        QTest::newRow("245 int 3.5 to even") << u245 << 1 << 0 << false << "3.5" << QByteArray("\x04\x00\x00\x00", 4) << "";
        // A negative zero gives all-zero bytes.
        QTest::newRow("245 int -0") << u245 << 1 << 0 << false << "-0" << QByteArray("\x00\x00\x00\x00", 4) << "";
        QTest::newRow("245 bin 65535") << u245 << 0 << 0 << false << "65535" << QByteArray("\xFF\xFF\x00\x00", 4) << "";
        QTest::newRow("245 bin empty") << u245 << 0 << 0 << false << "" << QByteArray() << z;
        QTest::newRow("245 % modbus -12.34") << u245 << 3 << 0 << true << "-12.34" << QByteArray("\xD2\x04\x80\x00", 4) << "";
        // The same percent text gives different bytes under Linqo and under Modbus. Under Linqo
        // 5000 is accepted, under Modbus it is refused.
        QTest::newRow("245 % linqo -12.34") << u245 << 3 << 0 << false << "-12.34" << QByteArray("\x0C\x00\x80\x00", 4) << "";
        QTest::newRow("245 % linqo 5000") << u245 << 3 << 0 << false << "5000" << QByteArray("\x88\x13\x00\x00", 4) << "";
        QTest::newRow("245 % modbus 5000") << u245 << 3 << 0 << true << "5000" << QByteArray() << z;
        // Under Modbus a module's format 0 is still converted as binary.
        QTest::newRow("245 bin modbus -5") << u245 << 0 << 0 << true << "-5" << QByteArray() << z;
        QTest::newRow("245 bin modbus 2.5") << u245 << 0 << 0 << true << "2.5" << QByteArray("\x02\x00\x00\x00", 4) << "";
    }
    void prevod()
    {
        QFETCH(QString, panel);
        QFETCH(int, format);
        QFETCH(int, rozsah);
        QFETCH(bool, modbus);
        QFETCH(QString, text);
        QFETCH(QByteArray, ocekavane);
        QFETCH(QString, chyba);
        analogove::TKanal k;
        k.Format = Byte(format);
        k.Rozsah = Byte(rozsah);
        // Calls the converter directly with a channel that has only Format and Rozsah set, so no
        // panel or bus is involved.
        const analogove::TPrevod p = analogove::PrevedHodnotu(varianta(panel), k, modbus, text);
        // Ok must match whether bytes are expected. On success the four bytes are compared,
        // otherwise the error text.
        QCOMPARE(p.Ok, !ocekavane.isEmpty());
        if (p.Ok)
            QCOMPARE(bajty(p.Bajty), ocekavane);
        else
            QCOMPARE(p.Chyba, chyba);
    }

    // Format names by protocol: under Modbus RTU the voltage units name every format by the
    // two Modbus entries (0 as 2, 1 as 3), whatever conversion "Zapsat" applies to it.
    void nazvyFormatu_data()
    {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("modbus");
        QTest::addColumn<QString>("nazev");
        for (const QString& u : {QStringLiteral("FL245_v300"), QStringLiteral("FL357_v300")}) {
            // Row names use the first five characters, e.g. "FL245".
            const QByteArray j = u.left(5).toLatin1();
            QTest::newRow(j + " 0 linqo") << u << 0 << false << "Bin (0-65535)";
            QTest::newRow(j + " 1 linqo") << u << 1 << false << "Integer (+/-10000mV)";
            // Under Modbus, format 0 takes format 2's name and format 1 takes format 3's name.
            QTest::newRow(j + " 0 modbus") << u << 0 << true << "Real (+/-10.000V)";
            QTest::newRow(j + " 1 modbus") << u << 1 << true << "Real (+/-100.00%)";
            QTest::newRow(j + " 2 modbus") << u << 2 << true << "Real (+/-10.000V)";
            QTest::newRow(j + " 3 modbus") << u << 3 << true << "Real (+/-100.00%)";
            QTest::newRow(j + " 3 linqo") << u << 3 << false << "Procenta (+/-10000)";
            QTest::newRow(j + " 4") << u << 4 << true << "???";
        }
    }
    void nazvyFormatu()
    {
        QFETCH(QString, panel);
        QFETCH(int, format);
        QFETCH(bool, modbus);
        QFETCH(QString, nazev);
        QCOMPARE(analogove::TextFormatu(varianta(panel), format, 0, modbus), nazev);
    }

    // Opening reads every parameter in order, then the status register once; the tabs show
    // what was read, firmware 1.0x hides protocol and validity controls. A write sends every
    // parameter back in the read order with read-back (hidden and unknown parts as read), then
    // restarts as the firmware wants.
    void cteniAZapis_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("verze");
        QTest::addColumn<int>("restart");  // command of the restart, 0: by the user
        QTest::addColumn<TParametry>("nastaveni");  // module parameters before opening
        QTest::addColumn<TMista>("zobrazeno");      // what the panel shows after the read
        QTest::addColumn<TMista>("zmeny");          // typed before the write
        QTest::addColumn<TParametry>("zapsane");    // the writes, in order
        const auto dvaKanaly = [](const char* jmeno, const QString& typ, const QString& verze, int restart) {
            // FL-361 is the current-output unit. Its init values are unsigned, and it gets neither
            // the explanation check nor the minus sign in byte 66.
            const bool proud = typ == QLatin1String("FL-361");
            // Under Modbus RTU the two-entry list shows format 1 by the text it shares with 3.
            const bool dve = !(proud && verze.startsWith(QLatin1Char('3')));
            // Parameter 59 = 1 leaves ComboBox2 on index 1, which the test checks after the read.
            // Parameter 48 = 30 shows AOUT0 validity ticked for 30 s. Parameter 49 = 255 shows
            // AOUT1 unticked with a time of 60.
            const TParametry nastaveni{{59, 1}, {60, 2}, {0, 0x11} /* range 1, format 1 */, {1, 0x20} /* range 0, format 2 */,
                                       {48, 30}, {49, 255}, {64, 0x10} /* AOUT0 init 10000 (FL-357: -10000) */,
                                       {65, 0x27}, {66, proud ? 0 : 0x80}};
            // Per the init comment in nastaveni, byte 66 = 0x80 only on FL-357, so the same init
            // bytes show 10000 on FL-361 and -10000 on FL-357.
            TMista zobrazeno{{"rozsah 0", "1"},
                                   {"init 0", proud ? "10000" : "-10000"},
                                   {"platnost 0", "1"},
                                   {"doba 0", "30"},
                                   {"platnost 1", "0"},
                                   {"doba 1", "60"},
                                   {"prehledKonec 5", ",  platnost 30s"},
                                   {"pocetFormatu 0", dve ? "2" : "4"},
                                   {"format 0", dve ? "Real (+/-100.00%)" : "Integer (4000-20000uA)"}};
            // Explanation texts are checked only for the voltage units. They differ between 1.0x
            // firmware and 3.00.
            if (!proud)
                zobrazeno.push_back(
                    {"vysvetlivky",
                     verze.startsWith(QLatin1String("1.0"))
                         ? "Formát - formát čísla a jednotka dat zapisovaných do modulu (periferie ED0-ED1)|"
                           "Init [mV] - inicializační hodnota výstupu po zapnutí nebo restartu (+/-10000mV)"
                         : "Formát - formát čísla a jednotka dat zapisovaných do modulu (periferie ED0-ED3 - závisí na "
                           "protokolu)|Init [mV] - inicializační hodnota výstupu po zapnutí, restartu nebo po vypršení "
                           "doby platnosti (+/-10000mV)"});
            // Only the address and AOUT1's init are typed. Everything else must go back as it was
            // read, or in the panel's own form.
            const TMista zmeny{{"adresa", "9"}, {"init 1", proud ? "4000" : "-10000"}};
            // The write order repeats poradiParametru(2). 63 carries the typed address 9, 57 and
            // 58 go out as 0, and 49, read as 255, is written as 0. On FL-357, AOUT1's init bytes
            // 68 to 70 are the same as those read for AOUT0's -10000.
            const TParametry zapsane{{63, 9},  {62, 4},    {59, 1},  {60, 2},   {57, 0},  {58, 0},
                                     {0, 0x11}, {48, 30},   {64, 0x10}, {65, 0x27}, {66, proud ? 0 : 0x80}, {67, 0},
                                     {1, 0x20}, {49, 0},    {68, proud ? 0xA0 : 0x10}, {69, proud ? 0x0F : 0x27},
                                     {70, proud ? 0 : 0x80}, {71, 0}};
            QTest::newRow(jmeno) << typ << verze << restart << nastaveni << zobrazeno << zmeny << zapsane;
        };
        // Both FL-357 firmwares restart with command 1. FL-361 3.00 uses 101, and FL-361 1.00
        // leaves the restart to the user.
        dvaKanaly("FL-357 3.00", "FL-357", "3.00", 1);
        dvaKanaly("FL-357 1.01", "FL-357", "1.01", 1);
        dvaKanaly("FL-361 3.00", "FL-361", "3.00", 101);
        dvaKanaly("FL-361 1.00", "FL-361", "1.00", 0);

        const auto ctyriKanaly = [](const char* jmeno, const QString& verze) {
            // Only AOUT2, AOUT3 and AOUT3's validity are set. The other outputs keep the module's
            // values.
            const TParametry nastaveni{{59, 1}, {60, 1}, {2, 0x37} /* AOUT2: range 3, format 3 */,
                                       {3, 0x21} /* AOUT3: range 1, format 2 */, {51, 17} /* AOUT3 validity */,
                                       {76, 0xC4} /* AOUT3 init -2500 */, {77, 0x09}, {78, 0x80}};
            // The validity control of AOUT3 is shown only on firmware 3.00; 1.00 and 1.01 hide it.
            const TMista zobrazeno{
                {"skrytaPlatnost 3", verze == QLatin1String("3.00") ? "0" : "1"},
                {"rozsah 2", "3"},
                {"format 2", "Real (+/-100.00%)"},
                {"init 3", "-2500"},
                {"prehled 8", "rozsah 0 - 10V,  formát Real (+/-10.000V),  init -2500mV,  platnost 17s"},
                {"popis 2", "0 - 5V / Real (+/-100.00%)"},
                {"Label2", "- 4 analogové výstupy pro napěťové signály"},
                {"vysvetlivky",
                 verze == QLatin1String("3.00")
                     ? "Rozsah - rozsah napětí analogového výstupu|Formát - formát čísla a jednotka dat zapisovaných do "
                       "modulu (periferie ED0-ED3 - závisí na protokolu)|Platnost [s] - povolení/zakázání a doba platnosti "
                       "hodnoty zapsané na analogový výstup (1-254s)|Init [mV] - inicializační hodnota výstupu po zapnutí, "
                       "restartu nebo po vypršení doby platnosti (+/-10000mV)"
                     : "Rozsah - rozsah napětí analogového výstupu|Formát - formát čísla a jednotka dat zapisovaných do "
                       "modulu (periferie ED0-ED3)|Init [mV] - inicializační hodnota výstupu po zapnutí nebo restartu "
                       "(+/-10000mV)"}};
            const TMista zmeny{{"init 0", "-10000"}};
            // 63 is written back as 4, the address adresaTypu gives FL-245, because no address is
            // typed in this row.
            TParametry zapsane{{63, 4}, {62, 4}, {59, 1}, {60, 1}, {57, 0}, {58, 0}};
            // 0x37 read for AOUT2 has bits 2 and 6 of the cleared positions set. Clearing bits 2-3
            // and 6-7 leaves 0x33. The 0x21 of AOUT3 has none of those bits, so it goes out
            // unchanged.
            const std::array<int, 4> parametr{0, 0, 0x33, 0x21};  // bits 2-3 and 6-7 read are not kept
            // Only AOUT3's validity, read as 17, is non-zero.
            const std::array<int, 4> platnost{0, 0, 0, 17};
            // AOUT0 gets the bytes of the typed -10000, the same bytes FL-357 uses. AOUT3 keeps
            // the three init bytes read, and its fourth byte is written as 0.
            const std::array<std::array<int, 4>, 4> init{{{0x10, 0x27, 0x80, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0xC4, 0x09, 0x80, 0}}};
            // Appends each output's parameters in the same per-output order as poradiParametru.
            for (int n = 0; n < 4; ++n) {
                zapsane.push_back({n, parametr[n]});
                zapsane.push_back({48 + n, platnost[n]});
                for (int b = 0; b < 4; ++b)
                    zapsane.push_back({64 + 4 * n + b, init[n][b]});
            }
            // Every FL-245 firmware in these rows restarts with command 1.
            QTest::newRow(jmeno) << QStringLiteral("FL-245") << verze << 1 << nastaveni << zobrazeno << zmeny << zapsane;
        };
        ctyriKanaly("FL-245 3.00", QStringLiteral("3.00"));
        ctyriKanaly("FL-245 1.01", QStringLiteral("1.01"));
        ctyriKanaly("FL-245 1.00", QStringLiteral("1.00"));
    }
    void cteniAZapis()
    {
        QFETCH(QString, typ);
        QFETCH(QString, verze);
        QFETCH(int, restart);
        QFETCH(TParametry, nastaveni);
        QFETCH(TMista, zobrazeno);
        QFETCH(TMista, zmeny);
        QFETCH(TParametry, zapsane);
        const int kanalu = kanaluTypu(typ);
        sim.NovyModul(adresaTypu(typ), typ.toStdString(), verze.toStdString());
        // The parameters are set on the generic module before the panel exists, so the first read
        // picks them up.
        flsim::Module& m = *sim.Modul;
        for (const auto& [parametr, hodnota] : nastaveni)
            m.setParameter(parametr, hodnota);
        auto* p = sim.OtevriOknoAPanel<analogove::TFormAnalog>();
        QVERIFY(p);
        // The configuration read plus one more request, the status register read.
        QVERIFY(sim.Sbernice().waitForLog(pocetCteni(kanalu) + 1, 10000));
        QCOMPARE(sim.CteneParametry(), poradiParametru(kanalu));
        // After 100 ms on the configuration tab (index 0), exactly one status register read must
        // have been logged.
        QTest::qWait(100);
        QCOMPARE(sim.Kolikrat(StatusRegistr), 1L);
        QCOMPARE(p->PageControl1->currentIndex(), 0);

        // Firmware 1.0x hides the protocol box, but it still shows index 1.
        const bool bezProtokolu = verze.startsWith(QLatin1String("1.0"));
        QCOMPARE(p->ComboBox2->isHidden(), bezProtokolu);
        QCOMPARE(p->ComboBox2->currentIndex(), 1);
        for (const auto& [misto, text] : zobrazeno) {
            // "prehledKonec n" checks only the end of the overview row. mid(13) drops the 13
            // characters of "prehledKonec " and leaves the row index.
            if (misto.startsWith(QLatin1String("prehledKonec "))) {
                const QString bunka = textMista(p, QStringLiteral("prehled ") + misto.mid(13));
                QVERIFY2(bunka.endsWith(text), qPrintable(bunka));
            } else {
                QCOMPARE(textMista(p, misto), text);
            }
        }

        // The short wait lets any late reply land, so the log and the texts then hold only what
        // the write produces.
        QTest::qWait(20);
        sim.Sbernice().clearLog();
        sim.Texty.clear();
        for (const auto& [misto, text] : zmeny)
            nastavMisto(p, misto, text);
        p->Button2->click();
        // "Zápis konfigurace ..." must be followed by "OK" in that order.
        QTRY_VERIFY_WITH_TIMEOUT(sim.TextyPoSobe({QStringLiteral("Zápis konfigurace ..."), QStringLiteral("OK")}), 10000);
        // Restart 0 means the panel only asks for a power cycle, and sends no restart command.
        if (restart == 0)
            QTRY_VERIFY_WITH_TIMEOUT(sim.Texty.contains(QStringLiteral("Proveďte restart modulu vypnutím a zapnutím napájení")), 10000);
        else
            QTRY_VERIFY_WITH_TIMEOUT(sim.TextyPoSobe({QStringLiteral("Zápis konfigurace ..."), QStringLiteral("OK"),
                                                      QStringLiteral("Restart modulu ..."), QStringLiteral("Restartováno"),
                                                      QStringLiteral("OK")}),
                                     10000);
        // Converts the QList to the vector type ZapsaneParametry returns, so == can compare the
        // full ordered sequence.
        const std::vector<std::pair<int, int>> ocekavane(zapsane.begin(), zapsane.end());
        QVERIFY2(sim.ZapsaneParametry() == ocekavane, qPrintable(TSimPanel::Popis(sim.Zadosti())));
        // At most one of the two restart requests appears, matching the restart column. For FL-361
        // 3.00, command 101 counts 1 and command 1 counts 0. For FL-361 1.00 both count 0.
        QCOMPARE(sim.Kolikrat({1, 255, {0, 255, 1, 0, 255}}), long(restart == 1));
        QCOMPARE(sim.Kolikrat({101, 255, {0, 255, 101, 0, 255}}), long(restart == 101));
        QCOMPARE(m.restartCount(), restart != 0 ? 1 : 0);
    }

    // A value that does not stick ends the write at once, without restart or second attempt.
    void hodnotaNeprilne_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<int>("kanal");
        QTest::newRow("FL-357") << "FL-357" << 0;
        QTest::newRow("FL-245") << "FL-245" << 2;
    }
    void hodnotaNeprilne()
    {
        QFETCH(QString, typ);
        QFETCH(int, kanal);
        auto* p = otevri(typ, QStringLiteral("3.00"));
        QVERIFY(p);
        // Freezes the validity parameter of the chosen output, 48 for FL-357 AOUT0 and 50 for
        // FL-245 AOUT2, so its write does not stick.
        sim.Modul->freezeParameter(48 + kanal);
        p->Platnosti[kanal]->setChecked(true);
        p->DobyPlatnosti[kanal]->setText(QStringLiteral("20"));
        p->Button2->click();
        QTRY_VERIFY(sim.Texty.contains(QStringLiteral("Chyba zápisu dat do paměti")));
        QTRY_VERIFY(!p->Stav->fZapisKonfigurace);
        // Gives the panel time to start a restart or another pass, which the next checks rule out.
        QTest::qWait(100);
        QCOMPARE(sim.Modul->restartCount(), 0);
        const auto zapsane = sim.ZapsaneParametry();
        // The frozen parameter must be the last write, so nothing follows the failed read-back.
        QCOMPARE(zapsane.back(), (std::pair<int, int>{48 + kanal, 20}));
        // Parameter 63 heads each pass, so a single write of it means only one pass was made.
        QCOMPARE(std::count_if(zapsane.begin(), zapsane.end(), [](const auto& z) { return z.first == 63; }), 1L);
    }

    // A silent module: one communication error, and no new read until the user asks.
    void tichyModul_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::newRow("FL-357") << "FL-357";
        QTest::newRow("FL-245") << "FL-245";
    }
    void tichyModul()
    {
        QFETCH(QString, typ);
        sim.NovyModul(adresaTypu(typ), typ.toStdString(), "3.00");
        // With NoReply the module answers nothing from the first request of the read.
        sim.Modul->setFaults(flsim::NoReply);
        QVERIFY(sim.OtevriOkno());
        auto* p = dynamic_cast<analogove::TFormAnalog*>(sim.OtevriPanel());
        QVERIFY(p);
        // Exactly one error text. Unlike the four-input panels, the read does not repeat.
        QTRY_VERIFY_WITH_TIMEOUT(sim.PocetTextu(QStringLiteral("Chyba komunikace - ")) == 1, 10000);
        QTRY_VERIFY(!p->Stav->fNacteniKonfigurace);
        // No new requests may follow over 300 ms, and the error stays single.
        const std::size_t pozadavku = sim.Zadosti().size();
        QTest::qWait(300);
        QCOMPARE(sim.Zadosti().size(), pozadavku);
        QCOMPARE(sim.PocetTextu(QStringLiteral("Chyba komunikace - ")), 1);
        // Once the faults are cleared, a read started by the user must complete.
        sim.Modul->clearFaults();
        p->Button1->click();
        QTRY_VERIFY_WITH_TIMEOUT(sim.TextyPoSobe({QStringLiteral("Načítání konfigurace ..."), QStringLiteral("OK")}), 10000);
    }

    // Set values: converted by the configuration as last read or validated, written to register
    // n; under Modbus RTU "Real (+/-100.00%)" is format 3 in hundredths; a refused value shows
    // why, raises nothing and sends nothing.
    void zadaneHodnoty_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QList<TKrokHodnoty>>("kroky");
        // The same bytes as the "-2,5" real rows in prevod, for FL-357 and FL-245 alike.
        const QByteArray minus25("\xC4\x09\x80\x83", 4);
        // FL-357 steps: AOUT1 real -2,5 with its caption; then Modbus with format entry 1, which
        // must give code 3, where 50 gives the percent bytes; then 150, over 100 %, refused.
        QTest::newRow("FL-357") << "FL-357"
                                << QList<TKrokHodnoty>{{1, -1, 2, -1, QStringLiteral("-2,5"), minus25, QStringLiteral("+/- 10V / Real (+/-10.000V)")},
                                                       {0, 1, 1, 3, QStringLiteral("50"), QByteArray("\x88\x13\x00\x00", 4), QString()},
                                                       {0, -1, -1, -1, QStringLiteral("150"), QByteArray(), QString()}};
        // FL-245 steps: AOUT3 set to real takes -2,5, then "abc" on the same output is refused.
        QTest::newRow("FL-245") << "FL-245"
                                << QList<TKrokHodnoty>{{3, -1, 2, -1, QStringLiteral("-2,5"), minus25, QString()},
                                                       {3, -1, -1, -1, QStringLiteral("abc"), QByteArray(), QString()}};
    }
    void zadaneHodnoty()
    {
        QFETCH(QString, typ);
        QFETCH(QList<TKrokHodnoty>, kroky);
        auto* p = otevri(typ, QStringLiteral("3.00"));
        QVERIFY(p);
        // Tab 2 holds the live values, with the set-value column and the Zapsat buttons.
        p->PageControl1->setCurrentIndex(2);
        for (const TKrokHodnoty& k : kroky) {
            if (k.Protokol >= 0) {
                p->ComboBox2->setCurrentIndex(k.Protokol);
                // Switching to Modbus must cut the format list to two entries.
                if (k.Protokol == 1)
                    QCOMPARE(p->Formaty[k.Kanal]->count(), 2);
            }
            if (k.Format >= 0) {
                p->Formaty[k.Kanal]->setCurrentIndex(k.Format);
                // The conversion uses the configuration as last validated, so the tab is taken
                // into the configuration before Zapsat.
                QVERIFY(p->NacteniZalozkaKonfiguraceModulu());
                if (k.Kod >= 0)
                    QCOMPARE(int(p->Stav->Kopie().Cfg.AOUT[k.Kanal].Format), k.Kod);
            }
            // Requests before the click, so a refused value can be shown to send no write
            // afterwards.
            const std::size_t pred = sim.Zadosti().size();
            NastavBunku(p->StringGrid2, 1, k.Kanal + 1, k.Text);
            p->Zapsat[k.Kanal]->click();
            if (!k.Bajty.isEmpty()) {
                // Byte() turns each char of the expected QByteArray back into an unsigned byte for
                // the request.
                const TZadost zapis{1, k.Kanal, {0, Byte(k.Bajty[0]), Byte(k.Bajty[1]), Byte(k.Bajty[2]), Byte(k.Bajty[3])}};
                // Exactly one matching write, which also shows the value is not repeated.
                QTRY_COMPARE(sim.Kolikrat(zapis), 1L);
                QCOMPARE(bajty(modul().setValue(k.Kanal)), k.Bajty);
                if (!k.Popis.isEmpty())
                    QTRY_COMPARE(p->PopisyKanalu[k.Kanal]->text(), k.Popis);
            } else {
                QCOMPARE(p->TextStavu(), QStringLiteral("Chyba zadané hodnoty"));
                // A refused value must not leave the output's write flag raised.
                QVERIFY(!p->Stav->fZapisAOUT[k.Kanal]);
                // After 50 ms no command-1 request may have followed the click.
                QTest::qWait(50);
                for (std::size_t i = pred; i < sim.Zadosti().size(); ++i)
                    QVERIFY(std::get<0>(sim.Zadosti()[i]) != 1);
            }
        }
    }

    // A set value's write is logged as the panel write "zapis AOUTn": its start and stop lines
    // stand next to each other.
    void logZapisu_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("verze");
        QTest::addColumn<QString>("znacka");
        QTest::newRow("FL-357 3.00") << "FL-357" << "3.00" << "FL357";
        QTest::newRow("FL-361 1.00") << "FL-361" << "1.00" << "FL361";
        QTest::newRow("FL-361 3.00") << "FL-361" << "3.00" << "FL361";
        QTest::newRow("FL-245 3.00") << "FL-245" << "3.00" << "FL245";
    }
    void logZapisu()
    {
        QFETCH(QString, typ);
        QFETCH(QString, verze);
        QFETCH(QString, znacka);
        const int kanalu = kanaluTypu(typ);
        sim.NovyModul(adresaTypu(typ), typ.toStdString(), verze.toStdString());
        // Removing the log file first means only this row's lines are checked.
        QFile::remove(QStringLiteral("Q_fl.log"));
        QVERIFY(sim.OtevriOkno(0x8000));
        // Waits for the configuration read plus the status register read, then forgets them.
        auto* p = dynamic_cast<analogove::TFormAnalog*>(sim.OtevriAZtis(pocetCteni(kanalu) + 1));
        QVERIFY(p);
        for (int n = 0; n < kanalu; ++n) {
            // The text "0" is written on each output in turn, from output 0 upwards.
            NastavBunku(p->StringGrid2, 1, n + 1, QStringLiteral("0"));
            p->Zapsat[n]->click();
            const QString stop = QStringLiteral("Stop zapis AOUT%1").arg(n);
            QTRY_VERIFY(RadkyLoguThreadu(znacka).contains(stop));
            const QStringList log = RadkyLoguThreadu(znacka);
            // The start line must sit directly above its stop line, with no other line of the
            // thread between them.
            QCOMPARE(log.value(log.indexOf(stop) - 1), QStringLiteral("Start zapis AOUT%1").arg(n));
        }
        // The last output's write must carry four zero bytes, and only once.
        QCOMPARE(sim.Kolikrat({1, kanalu - 1, {0, 0, 0, 0, 0}}), 1L);
    }

    // "Zapsat" of two outputs pressed while the thread is busy: both go out in its next pass,
    // output 0 first, each into its own register.
    void zadaneHodnotyBehemCteni()
    {
        auto* p = otevri(QStringLiteral("FL-245"), QStringLiteral("3.00"));
        QVERIFY(p);
        // AOUT3 is set to real and validated, so "-2,5" converts to the real bytes.
        p->Formaty[3]->setCurrentIndex(2);
        QVERIFY(p->NacteniZalozkaKonfiguraceModulu());
        NastavBunku(p->StringGrid2, 1, 4, QStringLiteral("-2,5"));
        NastavBunku(p->StringGrid2, 1, 1, QStringLiteral("1234"));
        p->Button1->click();  // a configuration read keeps the thread busy
        p->Zapsat[3]->click();
        p->Zapsat[0]->click();
        // Both writes must arrive once each, even though they were requested while the read was
        // running.
        QTRY_COMPARE(sim.Kolikrat({1, 3, {0, 0xC4, 0x09, 0x80, 0x83}}), 1L);
        QTRY_COMPARE(sim.Kolikrat({1, 0, {0, 0xD2, 0x04, 0x00, 0x00}}), 1L);
        // Collects the registers of the write requests in the order they were sent. Output 0 comes
        // first although its button was clicked second.
        std::vector<int> zapisy;
        for (const auto& z : sim.Zadosti())
            if (std::get<0>(z) == 1)
                zapisy.push_back(std::get<1>(z));
        QCOMPARE(zapisy, (std::vector<int>{0, 3}));
        // The module stores AOUT3's value as sent.
        QCOMPARE(bajty(modul().setValue(3)), QByteArray("\xC4\x09\x80\x83", 4));
        // The status texts come through the event queue after the requests went out.
        QTRY_VERIFY(sim.TextyPoSobe({QStringLiteral("Zapsáno"), QStringLiteral("OK"), QStringLiteral("Zapsáno"), QStringLiteral("OK")}));
    }

    void proudovyModul()
    {
        // navic 2 waits one request beyond the configuration read and the status register.
        auto* p = otevri(QStringLiteral("FL-361"), QStringLiteral("3.00"), 2);
        QVERIFY(p);
        // Range 4-20 mA refills the format list with its texts and keeps the format chosen.
        p->Formaty[0]->setCurrentIndex(1);
        // The range change refills the format list; the chosen format entry 1 stays selected and
        // now reads in microamps.
        p->Rozsahy[0]->setCurrentIndex(1);
        QCOMPARE(p->Formaty[0]->currentText(), QStringLiteral("Integer (4000-20000uA)"));
        QVERIFY(p->NacteniZalozkaKonfiguraceModulu());
        p->PageControl1->setCurrentIndex(2);
        // 3999 is below the 4-20 mA range, matching the "361 int 4-20 3999" conversion row.
        NastavBunku(p->StringGrid2, 1, 1, QStringLiteral("3999"));
        p->Zapsat[0]->click();
        QCOMPARE(p->TextStavu(), QStringLiteral("Chyba zadané hodnoty (4000-20000)"));
        // The live cycle reads the output errors before the status register.
        modul().setOutputErrors(2);
        sim.Sbernice().clearLog();
        QTRY_COMPARE(TextBunky(p->StringGrid4, 0, 2), QStringLiteral("1"));
        QCOMPARE(TextBunky(p->StringGrid4, 0, 1), QStringLiteral("0"));
        const auto z = sim.Zadosti();
        // Register 78 must be read, and followed directly by the status register read.
        const auto i78 = std::find(z.begin(), z.end(), TZadost{0, 78, {0, 0, 0, 0, 0}});
        QVERIFY(i78 != z.end() && i78 + 1 != z.end());
        QCOMPARE(*(i78 + 1), (TZadost{100, 0, {0, 0, 0, 0, 0}}));
        // The refused 3999 must not have been sent.
        QVERIFY(!sim.Kolikrat({1, 0, {0, 0x9F, 0x0F, 0, 0}}));
        // This panel hides Button3, the restart button used on FL-357 in zavreniBehemRestartu.
        QVERIFY(p->Button3->isHidden());
    }

    // Under Modbus RTU a module's format 0 or 1 has no entry of its own in the two-item list:
    // the list, the overview and the live tab name it by the entry that carries its name (0 as
    // 2, 1 as 3), and the format is written back as it was unless the user picks another
    // entry. Changing the protocol by hand refills both lists and takes their first entry.
    void formatyModbusBezPolozky_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::newRow("FL-357") << "FL-357";
        QTest::newRow("FL-245") << "FL-245";
    }
    void formatyModbusBezPolozky()
    {
        QFETCH(QString, typ);
        sim.NovyModul(adresaTypu(typ), typ.toStdString(), "3.00");
        // Parameter 59 = 1 selects Modbus RTU, so the format lists have two entries.
        sim.Modul->setParameter(59, 1);
        // AOUT0 gets range 0 and format 0.
        sim.Modul->setParameter(0, 0x00);
        sim.Modul->setParameter(1, 0x10);  // AOUT1 format 1
        auto* p = sim.OtevriOknoAPanel<analogove::TFormAnalog>();
        QVERIFY(p);
        QCOMPARE(p->Formaty[1]->count(), 2);
        // Format 0 shows as index 0 and format 1 as index 1, the entries that carry their names.
        QCOMPARE(p->Formaty[0]->currentIndex(), 0);
        QCOMPARE(p->Formaty[1]->currentIndex(), 1);
        // Overview rows 5 and 6 are AOUT0 and AOUT1, named as formats 2 and 3 respectively.
        QVERIFY2(TextBunky(p->StringGrid1, 1, 5).contains(QStringLiteral("formát Real (+/-10.000V),")),
                 qPrintable(TextBunky(p->StringGrid1, 1, 5)));
        QVERIFY2(TextBunky(p->StringGrid1, 1, 6).contains(QStringLiteral("formát Real (+/-100.00%),")),
                 qPrintable(TextBunky(p->StringGrid1, 1, 6)));
        QCOMPARE(p->PopisyKanalu[0]->text(), QStringLiteral("+/- 10V / Real (+/-10.000V)"));
        QCOMPARE(p->PopisyKanalu[1]->text(), QStringLiteral("+/- 10V / Real (+/-100.00%)"));
        // Validating without a change keeps formats 0 and 1 rather than turning them into 2 and 3.
        QVERIFY(p->NacteniZalozkaKonfiguraceModulu());
        QCOMPARE(int(p->Stav->Kopie().Cfg.AOUT[0].Format), 0);
        QCOMPARE(int(p->Stav->Kopie().Cfg.AOUT[1].Format), 1);
        // Showing the configuration again keeps them.
        p->VypisZalozkaKonfiguraceModulu();
        QVERIFY(p->NacteniZalozkaKonfiguraceModulu());
        QCOMPARE(int(p->Stav->Kopie().Cfg.AOUT[0].Format), 0);
        QCOMPARE(int(p->Stav->Kopie().Cfg.AOUT[1].Format), 1);
        // Picking the other entry takes its Modbus format.
        p->Formaty[1]->setCurrentIndex(0);
        QVERIFY(p->NacteniZalozkaKonfiguraceModulu());
        QCOMPARE(int(p->Stav->Kopie().Cfg.AOUT[1].Format), 2);
        // Protocol 0 gives four entries, and the list restarts at its first entry.
        p->ComboBox2->setCurrentIndex(0);
        QCOMPARE(p->Formaty[1]->count(), 4);
        QCOMPARE(p->Formaty[1]->currentIndex(), 0);
        // Back to Modbus, both lists take their first entry, so both outputs become format 2.
        p->ComboBox2->setCurrentIndex(1);
        QVERIFY(p->NacteniZalozkaKonfiguraceModulu());
        QCOMPARE(int(p->Stav->Kopie().Cfg.AOUT[0].Format), 2);
        QCOMPARE(int(p->Stav->Kopie().Cfg.AOUT[1].Format), 2);
    }

    void cfgSoubor_data()
    {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("verze");
        QTest::addColumn<QByteArray>("obsah");
        QTest::addColumn<TMista>("zobrazeno");  // what the panel shows after loading
        // The type is passed with its two trailing spaces, as OtevriBezLinky takes it.
        QTest::newRow("FL-357") << "FL357_v300" << "FL-357  " << "3.00"
                                << Cp1250(QStringLiteral("[Modul]\r\nTyp = FL-357\r\nVerze = 3.00\r\n\r\n"
                                                         "[Komunikační parametry]\r\nAdresa = 12\r\nRychlost = 19200 Bd\r\n"
                                                         "Protokol = Modbus RTU\r\nParita Modbus RTU = lichá parita\r\n\r\n"
                                                         "[Analogové výstupy]\r\nAOUT0 - rozsah = 2\r\nAOUT0 - formát = 3\r\n"
                                                         "AOUT0 - init = 8398608\r\nAOUT0 - platnost = 45\r\n"
                                                         "AOUT1 - rozsah = 0\r\nAOUT1 - formát = 0\r\nAOUT1 - init = 5000\r\n"
                                                         "AOUT1 - platnost = 0\r\n"))
                                << TMista{};
        // A 1.00 file without protocol, parity or validity keys must still save back byte for
        // byte.
        QTest::newRow("FL-361 v100") << "FL361_v100" << "FL-361  " << "1.00"
                                     << Cp1250(QStringLiteral("[Modul]\r\nTyp = FL-361\r\nVerze = 1.00\r\n\r\n"
                                                              "[Komunikační parametry]\r\nAdresa = 3\r\nRychlost = 9600 Bd\r\n\r\n"
                                                              "[Analogové výstupy]\r\nAOUT0 - rozsah = 1\r\nAOUT0 - formát = 2\r\n"
                                                              "AOUT0 - init = 4000\r\nAOUT1 - rozsah = 0\r\n"
                                                              "AOUT1 - formát = 1\r\nAOUT1 - init = 20000\r\n"))
                                     << TMista{};
        // The FL-245 row also checks that the init values in cfg245 show as -2500 and -10000.
        QTest::newRow("FL-245") << "FL245_v300" << "FL-245  " << "3.00" << cfg245
                                << TMista{{"init 0", "-2500"}, {"init 3", "-10000"}};
    }
    // Loading a file and saving it again gives the same bytes, negative initial values included.
    void cfgSoubor()
    {
        QFETCH(QString, panel);
        QFETCH(QString, typ);
        QFETCH(QString, verze);
        QFETCH(QByteArray, obsah);
        QFETCH(TMista, zobrazeno);
        TPanelFixture f;
        // TPanelFixture opens the panel without a line, so loading and saving touch no bus.
        auto* p = static_cast<analogove::TFormAnalog*>(f.OtevriBezLinky(panel, typ, verze));
        QVERIFY(p);
        // Loads the content, saves it again and requires identical bytes.
        QCOMPARE(CfgTamAZpet(p, adresar.path(), obsah), obsah);
        for (const auto& [misto, text] : zobrazeno)
            QCOMPARE(textMista(p, misto), text);
        // No "Chyba p..." status, which is how the cfgKlice rows report a refused key.
        QVERIFY(!f.Stav().startsWith(QStringLiteral("Chyba p")));
    }

    // Firmware 1.0x files of FL-245 still carry protocol and parity.
    void cfgBezProtokolu()
    {
        TPanelFixture f;
        // Opened as firmware 1.01, whose panel hides the protocol and validity controls.
        auto* p = f.OtevriBezLinky(QStringLiteral("FL245_v300"), QStringLiteral("FL-245  "), QStringLiteral("1.01"));
        QVERIFY(p);
        const QByteArray ulozeno = CfgTamAZpet(p, adresar.path(), cfg245);
        // Saving still writes protocol, parity and AOUT3's validity with the values loaded from
        // cfg245.
        QVERIFY(ulozeno.contains("Protokol = Modbus RTU\r\n"));
        QVERIFY(ulozeno.contains(Cp1250(QStringLiteral("Parita Modbus RTU = lichá parita\r\n"))));
        QVERIFY(ulozeno.contains("AOUT3 - platnost = 1\r\n"));
    }

    // Missing keys keep their values; a refused value is named and keeps the current one while
    // the other keys of the file still load.
    void cfgKlice_data()
    {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QByteArray>("zaklad");  // loaded first, empty: the panel as opened
        QTest::addColumn<QByteArray>("obsah");
        QTest::addColumn<QString>("chyba");      // "": not checked
        QTest::addColumn<int>("adresa");         // loaded address, -1: kept
        QTest::addColumn<int>("format1");        // loaded AOUT1 format, -1: kept
        // Loaded onto the panel as opened. Address 20 and AOUT1 format 2 must load even though the
        // file's last line is refused.
        const auto r357 = [](const char* jmeno, const char* radek, const char* chyba) {
            QTest::newRow(jmeno) << "FL357_v300" << "FL-357  " << QByteArray()
                                 << Cp1250(QStringLiteral("[Modul]\r\nTyp = FL-357\r\n[Komunikační parametry]\r\nAdresa = 20\r\n"
                                                          "[Analogové výstupy]\r\nAOUT1 - formát = 2\r\n") +
                                           QString::fromUtf8(radek) + QStringLiteral("\r\n"))
                                 << QString::fromUtf8(chyba) << 20 << 2;
        };
        r357("FL-357 formát 256", "AOUT0 - formát = 256", "Chyba parametru AOUT0 - formát (0-3)");
        r357("FL-357 rozsah 300", "AOUT0 - rozsah = 300", "Chyba parametru AOUT0 - rozsah (0-3)");
        r357("FL-357 platnost 300", "AOUT1 - platnost = 300", "Chyba parametru AOUT1 - platnost (0-254)");
        r357("FL-357 init abc", "AOUT0 - init = abc", "Chyba parametru AOUT0 - init (+/-10000)");
        // The raw form of 10001, which the tab refuses.
        r357("FL-357 init 10001", "AOUT0 - init = 10001", "Chyba parametru AOUT0 - init (+/-10000)");
        // cfg245 is loaded first, then a partial file. Address and AOUT1 format are expected
        // unchanged (-1).
        const auto r245 = [](const char* jmeno, const char* radky, const char* chyba) {
            QTest::newRow(jmeno) << "FL245_v300" << "FL-245  " << cfg245
                                 << Cp1250(QStringLiteral("[Modul]\r\nTyp = FL-245\r\n") + QString::fromUtf8(radky))
                                 << QString::fromUtf8(chyba) << -1 << -1;
        };
        // A file with only the module header must change nothing.
        r245("FL-245 missing keys", "", "");
        r245("FL-245 rozsah 300", "[Analogové výstupy]\r\nAOUT0 - rozsah = 300\r\n", "Chyba parametru AOUT0 - rozsah (0-3)");
        r245("FL-245 init abc", "[Analogové výstupy]\r\nAOUT0 - init = abc\r\n", "Chyba parametru AOUT0 - init (+/-10000)");
        // An address of 300 is refused, and the address from cfg245 stays.
        r245("FL-245 adresa 300", "[Komunikační parametry]\r\nAdresa = 300\r\n", "Chyba parametru Adresa (1-254)");
    }
    void cfgKlice()
    {
        QFETCH(QString, panel);
        QFETCH(QString, typ);
        QFETCH(QByteArray, zaklad);
        QFETCH(QByteArray, obsah);
        QFETCH(QString, chyba);
        QFETCH(int, adresa);
        QFETCH(int, format1);
        TPanelFixture f;
        auto* p = static_cast<analogove::TFormAnalog*>(f.OtevriBezLinky(panel, typ, QStringLiteral("3.00")));
        QVERIFY(p);
        // Gives the r245 rows a configuration that is not all zeros, so a kept value can be told
        // from a reset one.
        if (!zaklad.isEmpty())
            NactiCfgObsah(p, adresar.path(), zaklad);
        // A snapshot of the configuration before the file under test; every kept value is compared
        // against it.
        const analogove::TModul_Cfg pred = p->Stav->Kopie().Cfg;
        // Without a base the panel's values are its opening values, which must be all zero.
        if (zaklad.isEmpty()) {
            // The panel as opened has every output at zero.
            for (const analogove::TKanal& k : pred.AOUT) {
                QCOMPARE(int(k.Rozsah), 0);
                QCOMPARE(int(k.Format), 0);
                QCOMPARE(k.Init, 0u);
                QCOMPARE(int(k.Platnost), 0);
            }
        }
        NactiCfgObsah(p, adresar.path(), obsah);
        if (!chyba.isEmpty())
            QCOMPARE(f.Stav(), chyba);
        const analogove::TModul_Cfg po = p->Stav->Kopie().Cfg;
        // The address is either the loaded one or the one from the snapshot.
        QCOMPARE(int(po.UART_Adresa), adresa >= 0 ? adresa : int(pred.UART_Adresa));
        for (std::size_t n = 0; n < po.AOUT.size(); ++n) {
            QCOMPARE(int(po.AOUT[n].Rozsah), int(pred.AOUT[n].Rozsah));
            // Only AOUT1's format may change, and only when the row gives one; every other field
            // must match the snapshot.
            QCOMPARE(int(po.AOUT[n].Format), n == 1 && format1 >= 0 ? format1 : int(pred.AOUT[n].Format));
            QCOMPARE(po.AOUT[n].Init, pred.AOUT[n].Init);
            QCOMPARE(int(po.AOUT[n].Platnost), int(pred.AOUT[n].Platnost));
        }
    }

    void zavreniBehemRestartu()
    {
        // The panel takes its pauses when it is created: a real restart pause for this one.
        VychoziPauzyPanelu().Restart = 4500;
        auto* p = otevri(QStringLiteral("FL-357"), QStringLiteral("3.00"));
        // The panel already holds its pauses, so short pauses can be restored at once for any
        // panel opened later.
        KratkePauzy();
        QVERIFY(p);
        // Button3 asks for a restart. The wait below ends once the module has restarted and the
        // panel is inside its pause.
        p->Button3->click();
        QTRY_COMPARE(sim.Modul->restartCount(), 1);
        QElapsedTimer t;
        t.start();
        // Closing during the 4500 ms pause must return within 1000 ms.
        sim.Okno->OknoZavrit(QStringLiteral("test"));
        QVERIFY2(t.elapsed() < 1000, qPrintable(QString::number(t.elapsed())));
        // "Restartováno" must not appear, so closing ends the restart sequence before its last
        // step.
        QVERIFY(!sim.Texty.contains(QStringLiteral("Restartováno")));
    }
};

// QTEST_MAIN supplies main and runs the private slots. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestE2eAnalogove)
#include "tst_e2e_analogove.moc"
