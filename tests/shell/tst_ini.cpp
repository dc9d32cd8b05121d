// The INI unit and the settings file.
#include <QtTest>

#include <QStringDecoder>
#include <QStringEncoder>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <csignal>
#include <malloc.h>
#include <sys/resource.h>

#include "Dekl.h"
#include "IniSoubor.h"

namespace {

// Returns the whole file as raw bytes, or an empty array when the file cannot be opened, so a
// missing file compares like an empty one instead of failing here.
QByteArray Obsah(const QString& cesta)
{
    QFile f(cesta);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Truncates the file before writing, so tests that reuse a name start from the given bytes only.
// QVERIFY and QCOMPARE return from this helper on failure; the failure is still recorded, but the
// calling test goes on.
void Zapis(const QString& cesta, const QByteArray& data)
{
    QFile f(cesta);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(data), data.size());
}

// Encodes text into Windows-1250 bytes. It is used both to build input files and to build the
// exact bytes a Windows-1250 save must produce.
QByteArray Cp1250(const QString& text)
{
    QStringEncoder e("windows-1250");
    return e(text);
}

// Lets writes beyond a size fail (as on a full disk) while it lives.
class TOmezeniVelikosti {
public:
    // SIGXFSZ is ignored first, so a write past the limit fails with an error instead of ending
    // the process. Only the soft limit is lowered and the hard limit is copied unchanged, so the
    // destructor can raise it back.
    explicit TOmezeniVelikosti(rlim_t bajty)
    {
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_puvodni);
        rlimit r = m_puvodni;
        r.rlim_cur = bajty;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    // The limit is restored before the old handler, so the default action for SIGXFSZ only returns
    // once large writes are allowed again.
    ~TOmezeniVelikosti()
    {
        setrlimit(RLIMIT_FSIZE, &m_puvodni);
        std::signal(SIGXFSZ, m_signal);
    }

private:
    // Both soft and hard limits as they were before construction; restored as a whole.
    rlimit m_puvodni{};
    // Handler that std::signal returned when SIGXFSZ was set to be ignored.
    void (*m_signal)(int) = nullptr;
};

} // namespace

// All functions share one temporary directory. Each function uses its own file names, and
// data-driven rows overwrite the same file through Zapis.
class TstIni : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Path inside the temporary directory; QTemporaryDir removes the directory and everything in
    // it when the test object is destroyed.
    QString Cesta(const QString& jmeno) const { return m_dir.filePath(jmeno); }

private slots:
    // If the temporary directory could not be created, every test that writes files would fail, so
    // the run stops here.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // ---- the INI unit

    void ctiHodnoty_data()
    {
        // druh selects which Cti method is called; vychozi is the default passed in and ocekavano
        // is the value expected back.
        QTest::addColumn<QString>("sekce");
        QTest::addColumn<QString>("klic");
        QTest::addColumn<QString>("druh");
        QTest::addColumn<QVariant>("vychozi");
        QTest::addColumn<QVariant>("ocekavano");
        // The text has "[ Vyhledat ]" and "  Rozhraní = 3 ", so a section given in lower case and
        // a key in upper case with accented letters must still match. Names are trimmed and
        // compared without case, Czech letters included.
        QTest::newRow("case of section and Czech key") << "vyhledat" << "ROZHRANÍ" << "int" << QVariant(0)
                                                       << QVariant(3);
        // "Jedna adresa=  12 a  " reads as "12 a": blanks are trimmed at both ends, and the blank
        // inside is kept.
        QTest::newRow("value trimmed") << "Vyhledat" << "Jedna adresa" << "text" << QVariant("x")
                                       << QVariant("12 a");
        // "Interval=" yields "" and not the default "x", because a present key with an empty value
        // counts as a value.
        QTest::newRow("empty value is a value") << "Vyhledat" << "Interval" << "text" << QVariant("x")
                                                << QVariant("");
        QTest::newRow("missing key") << "Vyhledat" << "Chybí" << "int" << QVariant(7) << QVariant(7);
        QTest::newRow("missing section") << "Jiná" << "Rozhraní" << "int" << QVariant(7) << QVariant(7);
        // "4x" and "1 2" are not whole integers, so the default 4 comes back.
        QTest::newRow("not an integer") << "Vyhledat" << "COMx/Baud" << "int" << QVariant(4) << QVariant(4);
        QTest::newRow("integer with blank inside") << "Vyhledat" << "Mezera" << "int" << QVariant(4)
                                                   << QVariant(4);
        QTest::newRow("negative integer") << "Vyhledat" << "Záporné" << "int" << QVariant(0) << QVariant(-12);
        // "Pouze jedna adresa=5" reads as true, so any non-zero integer counts as true. For "4x"
        // the bool read keeps its default true.
        QTest::newRow("bool non-zero") << "Vyhledat" << "Pouze jedna adresa" << "bool" << QVariant(false)
                                       << QVariant(true);
        QTest::newRow("bool unreadable keeps default") << "Vyhledat" << "COMx/Baud" << "bool" << QVariant(true)
                                                       << QVariant(true);
        // "DIN5 =" is present but has no value. CtiBit takes no default and yields false.
        QTest::newRow("bit key missing reads 0") << "Vyhledat" << "DIN5" << "bit" << QVariant() << QVariant(false);
        // "12,5" gives 12.5 with a comma as the decimal sign, and "-.25" gives -0.25 with no digit
        // before the point. "1.000,5" has both signs and is refused, so the default 1.0 comes
        // back.
        QTest::newRow("real with comma") << "Čísla" << "Čárka" << "real" << QVariant(0.0) << QVariant(12.5);
        QTest::newRow("real with point") << "Čísla" << "Tečka" << "real" << QVariant(0.0) << QVariant(-0.25);
        QTest::newRow("real with both separators") << "Čísla" << "Obojí" << "real" << QVariant(1.0)
                                                   << QVariant(1.0);
        // 4000000000 is beyond int but fits an unsigned 32-bit value. "-1" read as cardinal comes
        // back as 4294967295, which is 2^32 − 1.
        QTest::newRow("cardinal above 2^31") << "Čísla" << "Velké" << "cardinal" << QVariant(0u)
                                             << QVariant(4000000000u);
        QTest::newRow("cardinal written as negative") << "Čísla" << "Záporné" << "cardinal" << QVariant(0u)
                                                      << QVariant(4294967295u);
        // "[čísla]" and "[ČÍSLA]" are the same section when case is ignored. Dvakrát is 1 in the
        // first and 2 in the second, and the first one wins.
        QTest::newRow("first of two sections counts") << "Čísla" << "Dvakrát" << "int" << QVariant(0)
                                                      << QVariant(1);
    }
    void ctiHodnoty()
    {
        QFETCH(QString, sekce);
        QFETCH(QString, klic);
        QFETCH(QString, druh);
        QFETCH(QVariant, vychozi);
        QFETCH(QVariant, ocekavano);
        TIniSoubor ini;
        // Line ends are mixed on purpose: CR LF, a lone LF in the second section and a lone CR in
        // the third. All three must split lines. The line starting with ';' is a comment.
        ini.NastavText(QStringLiteral(
            "; comment\r\n[ Vyhledat ]\r\n  Rozhraní = 3 \r\nJedna adresa=  12 a  \r\nInterval=\r\n"
            "COMx/Baud=4x\r\nMezera=1 2\r\nZáporné=-12\r\nPouze jedna adresa=5\r\nDIN5 =\r\n\r\n"
            "[čísla]\nčárka=12,5\nTečka=-.25\nObojí=1.000,5\nVelké=4000000000\nZáporné=-1\nDvakrát=1\n"
            "[ČÍSLA]\rDvakrát=2\r"));
        // Wrapping every result in QVariant lets one expected column hold int, string, bool,
        // double or unsigned values. The final else branch covers "cardinal".
        if (druh == "int")
            QCOMPARE(QVariant(ini.CtiInteger(sekce, klic, vychozi.toInt())), ocekavano);
        else if (druh == "text")
            QCOMPARE(QVariant(ini.CtiText(sekce, klic, vychozi.toString())), ocekavano);
        else if (druh == "bool")
            QCOMPARE(QVariant(ini.CtiBool(sekce, klic, vychozi.toBool())), ocekavano);
        else if (druh == "bit")
            QCOMPARE(QVariant(ini.CtiBit(sekce, klic)), ocekavano);
        else if (druh == "real")
            QCOMPARE(QVariant(ini.CtiReal(sekce, klic, vychozi.toDouble())), ocekavano);
        else
            QCOMPARE(QVariant(ini.CtiCardinal(sekce, klic, vychozi.toUInt())), ocekavano);
    }

    // Writes must change the existing text as little as possible: comments, unknown keys, spacing
    // and blank lines stay where they are.
    void zapisVMiste()
    {
        TIniSoubor ini;
        ini.NastavText(QStringLiteral("; head\r\n[A]\r\nx = 1\r\nNeznámý=ponechat\r\n; end of A\r\n\r\n"
                                      "[B]\r\ny=2\r\n"));
        // "a"/"X" matches "[A]"/"x = 1". Only the value is replaced, so "x = 5" keeps the blanks
        // around the sign.
        ini.ZapisInteger("a", "X", 5);          // in place, spacing of the line kept
        // A new key goes after the last non-blank line of A, here after the comment "; end of A",
        // and before the blank line that separates A from B.
        ini.ZapisText("A", "nový", "hodnota");  // after the last line of A, before the blank line
        ini.ZapisBool("B", "y", false);
        // A missing section is added at the end after a blank line. CR and LF in the value each
        // become a blank, so "a\r\nb" is stored as "a  b" on one line.
        ini.ZapisText("C", "z", "a\r\nb");  // new section at the end; a line break cannot split the line
        // B/y already holds "0" after ZapisBool(false), so writing "0" again must not change
        // anything.
        ini.ZapisText("B", "y", "0");       // unchanged value leaves the line alone
        QCOMPARE(ini.Text(), QStringLiteral("; head\r\n[A]\r\nx = 5\r\nNeznámý=ponechat\r\n; end of A\r\n"
                                            "nový=hodnota\r\n\r\n[B]\r\ny=0\r\n\r\n[C]\r\nz=a  b\r\n"));
        // Sekce and Klice list names in file order, with the spelling found in the file, whatever
        // case the query uses.
        QCOMPARE(ini.Sekce(), QStringList({"A", "B", "C"}));
        QCOMPARE(ini.Klice("a"), QStringList({"x", "Neznámý", "nový"}));

        // Deleting a key matches without case. Deleting section B removes its header, its key line
        // and the blank line after it, as the expected text below shows.
        ini.SmazKlic("A", "NEZNÁMÝ");
        ini.SmazSekci("b");
        QVERIFY(!ini.ExistujeKlic("A", "Neznámý"));
        QVERIFY(ini.ExistujeKlic("A", "x"));
        QVERIFY(!ini.ExistujeSekce("B"));
        QVERIFY(ini.ExistujeSekce("c"));
        QCOMPARE(ini.Text(), QStringLiteral("; head\r\n[A]\r\nx = 5\r\n; end of A\r\nnový=hodnota\r\n\r\n"
                                            "[C]\r\nz=a  b\r\n"));
    }

    // After NastavOddelovac(" = "), new lines are written with " = ". Reals are written with a
    // decimal point, 0.1 and -12345.678 appear exactly, and they read back equal.
    void oddelovacARealneCislo()
    {
        TIniSoubor ini;
        ini.NastavOddelovac(" = ");
        ini.ZapisText("Modul", "Typ", "FL-357");
        ini.ZapisReal("Modul", "Měřítko", 0.1);
        ini.ZapisReal("Modul", "Velké", -12345.678);
        QCOMPARE(ini.Text(), QStringLiteral("[Modul]\r\nTyp = FL-357\r\nMěřítko = 0.1\r\nVelké = -12345.678\r\n"));
        QCOMPARE(ini.CtiReal("modul", "měřítko", 0), 0.1);
        QCOMPARE(ini.CtiReal("modul", "velké", 0), -12345.678);
    }

    // Both encodings are read; valid UTF-8 is UTF-8, anything else Windows-1250.
    void kodovani_data()
    {
        // Every row holds the same section, key and value in a different encoding. The last row
        // also adds a leading mark, writes the key in different case and has no line end at the
        // end of the file.
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("windows-1250") << Cp1250("[Vyhledat]\r\nUSB2090/Výrobní číslo=Žluťoučký kůň\r\n");
        QTest::newRow("utf-8") << QString("[Vyhledat]\nUSB2090/Výrobní číslo=Žluťoučký kůň\n").toUtf8();
        QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBF")
                                                + QString("[Vyhledat]\r\nusb2090/výrobní ČÍSLO=Žluťoučký kůň")
                                                      .toUtf8();
    }
    void kodovani()
    {
        QFETCH(QByteArray, data);
        const QString cesta = Cesta("kodovani.ini");
        Zapis(cesta, data);
        TIniSoubor ini;
        // Nacti reports the result as a TNacteni value; Nacteno means the file was read and
        // parsed.
        QCOMPARE(ini.Nacti(cesta), TIniSoubor::TNacteni::Nacteno);
        QCOMPARE(ini.CtiText("Vyhledat", "USB2090/Výrobní číslo"), QString("Žluťoučký kůň"));
    }

    // The same content saved twice gives Windows-1250 bytes the first time and UTF-8 the second,
    // always with CR LF line ends.
    void ulozeniVKodovani()
    {
        TIniSoubor ini;
        ini.ZapisText("Komunikační parametry", "Parita Modbus RTU", "lichá parita");
        const QString cesta = Cesta("kod.cfg");
        QVERIFY(ini.Uloz(cesta, TKodovani::Windows1250));
        QCOMPARE(Obsah(cesta), Cp1250("[Komunikační parametry]\r\nParita Modbus RTU=lichá parita\r\n"));
        QVERIFY(ini.Uloz(cesta, TKodovani::Utf8));
        QCOMPARE(Obsah(cesta), QString("[Komunikační parametry]\r\nParita Modbus RTU=lichá parita\r\n").toUtf8());
    }

    // A failed load clears what was set before: after Chybi, section A is gone. A directory given
    // as the path gives NelzeCist, which is a different result from Chybi.
    void nelzeCist()
    {
        TIniSoubor ini;
        ini.NastavText("[A]\nx=1\n");
        QCOMPARE(ini.Nacti(Cesta("neexistuje.ini")), TIniSoubor::TNacteni::Chybi);
        QVERIFY(!ini.ExistujeSekce("A"));
        QDir(m_dir.path()).mkdir("adresar.ini");
        QCOMPARE(ini.Nacti(Cesta("adresar.ini")), TIniSoubor::TNacteni::NelzeCist);
    }

    // A file over the bound is refused before it is read; one at the bound is read, and its
    // lines take a small multiple of its size (not one string per name and value).
    void velikostSouboru()
    {
        // Each pass writes 4096 lines of 5 bytes, which is 20480 bytes. The loop stops as soon as
        // the file is larger than MaxVelikostIni, so the file ends at most one block over the
        // bound.
        const QString velky = Cesta("velky.ini");
        {
            QFile f(velky);
            QVERIFY(f.open(QIODevice::WriteOnly));
            const QByteArray radky = QByteArray("k=v\r\n").repeated(4096);
            f.write("[A]\r\n");
            while (f.size() <= TIniSoubor::MaxVelikostIni)
                f.write(radky);
        }
        TIniSoubor ini;
        ini.NastavText("[A]\nx=1\n");
        // A file over the bound gives PrilisVelky and also drops the text that was loaded before.
        QCOMPARE(ini.Nacti(velky), TIniSoubor::TNacteni::PrilisVelky);
        QVERIFY(!ini.ExistujeSekce("A"));

        // The settings file: not taken, and not overwritten by a save.
        TData d;
        InicializaceDat(d);
        d.VyhledatINI.JednaAdresa = "77";
        // NactiINI fails and the field keeps the "77" set beforehand. UlozINI refuses too, and the
        // unchanged size shows that the file was not rewritten.
        QVERIFY(!NactiINI(d, velky));
        QCOMPARE(d.VyhledatINI.JednaAdresa, QString("77"));
        const qint64 puvodni = QFileInfo(velky).size();
        QVERIFY(!UlozINI(d, velky));
        QCOMPARE(QFileInfo(velky).size(), puvodni);

        // Truncating to exactly the bound may cut the last line in half. The glibc allocator's
        // in-use byte count is taken before and after the load, and the growth must stay below ten
        // times the file size. The failure message prints the ratio actually reached.
        QVERIFY(QFile::resize(velky, TIniSoubor::MaxVelikostIni));
        const size_t pred = mallinfo2().uordblks;
        QCOMPARE(ini.Nacti(velky), TIniSoubor::TNacteni::Nacteno);
        const size_t po = mallinfo2().uordblks;
        // The file repeats "k=v" thousands of times; the first one gives "v".
        QCOMPARE(ini.CtiText("A", "k"), QString("v"));
        QVERIFY2(po < pred + 10 * size_t(TIniSoubor::MaxVelikostIni),
                 qPrintable(QString::number(double(po - pred) / TIniSoubor::MaxVelikostIni)));
    }

    // A save that fails half-way leaves the old file as it was.
    void neuspesneUlozeni()
    {
        // A 100000-character value makes the saved text far larger than the 4096-byte limit set
        // below, so the save must fail part-way.
        const QString cesta = Cesta("stary.cfg");
        Zapis(cesta, "[A]\r\nx=1\r\n");
        TIniSoubor ini;
        QCOMPARE(ini.Nacti(cesta), TIniSoubor::TNacteni::Nacteno);
        ini.ZapisText("A", "dlouhy", QString(100000, u'x'));
        {
            // The limit only lasts for this block, so the reads and the listing below run with the
            // original limit back in place.
            TOmezeniVelikosti omezeni(4096);
            QVERIFY(!ini.Uloz(cesta, TKodovani::Utf8));
        }
        QCOMPARE(Obsah(cesta), QByteArray("[A]\r\nx=1\r\n"));
        // Only "stary.cfg" may match the pattern, so a failed save leaves no other file whose name
        // starts with the target's name.
        QCOMPARE(QDir(m_dir.path()).entryList({"stary.cfg*"}, QDir::Files), QStringList({"stary.cfg"}));
        // The directory "chybi" does not exist, so both save paths must return false.
        QVERIFY(!ini.Uloz(Cesta("chybi/soubor.cfg"), TKodovani::Utf8));
        QVERIFY(!UlozTextovySoubor(Cesta("chybi/soubor.cfg"), {"a"}, TKodovani::Utf8));
    }

    // ---- the settings file

    void cestaINI()
    {
        // For this test program, the expected settings path is the executable's directory plus
        // "tst_ini.ini".
        const QFileInfo program(QCoreApplication::applicationFilePath());
        QCOMPARE(CestaINI(), program.absolutePath() + "/tst_ini.ini");
    }

    void bezSouboru()
    {
        // A settings file that does not exist is not an error: NactiINI succeeds and keeps the
        // defaults. StupenLOG keeps the 7 set before, since there is no Log section to read.
        const QString cesta = Cesta("novy/Q_fl.ini");
        QDir(m_dir.path()).mkdir("novy");
        TData d;
        InicializaceDat(d);
        d.VyhledatINI.StupenLOG = 7;
        QVERIFY(NactiINI(d, cesta));
        QCOMPARE(d.VyhledatINI.JednaAdresa, QString("1"));
        QCOMPARE(d.VyhledatINI.StupenLOG, 7);
        QVERIFY(UlozINI(d, cesta));

        TIniSoubor ini;
        QCOMPARE(ini.Nacti(cesta), TIniSoubor::TNacteni::Nacteno);
        QCOMPARE(ini.Sekce(), QStringList({"Vyhledat"}));
        // UlozINI writes only the Vyhledat section, with exactly these keys in this order.
        const QStringList klice = {
            "Rozhraní", "Pouze jedna adresa", "Jedna adresa", "Interval adres", "Interval", "Všechny adresy",
            "COMx/Port", "COMx/Baud", "COMx/Timeout", "COMx/Opakování", "MCOMx/Port", "MCOMx/Parita",
            "MCOMx/Baud", "MCOMx/Timeout", "MCOMx/Opakování", "USB2090/Detekce", "USB2090/Výrobní číslo",
            "USB2090/USB timeout", "USB2090/Baud", "USB2090/Timeout", "USB2090/Opakování", "FL2090/IP adresa",
            "FL2090/Port", "FL2090/LAN timeout", "FL2090/Baud", "FL2090/Timeout", "FL2090/Opakování",
            "PCI2090/Detekce", "PCI2090/BUS", "PCI2090/SLOT", "PCI2090/Baud", "PCI2090/Timeout",
            "PCI2090/Opakování", "PCI2094U/Detekce", "PCI2094U/BUS", "PCI2094U/SLOT", "PCI2094U/EUART",
            "PCI2094U/Baud", "PCI2094U/Timeout", "PCI2094U/Opakování", "FL2090M/IP adresa", "FL2090M/Port",
            "FL2090M/LAN timeout", "MBTCP/IP adresa", "MBTCP/Port", "MBTCP/LAN timeout"};
        QCOMPARE(ini.Klice("Vyhledat"), klice);
        QCOMPARE(ini.CtiText("Vyhledat", "Pouze jedna adresa"), QString("1"));
        QCOMPARE(ini.CtiText("Vyhledat", "Interval"), QString("0 - 10"));
        QCOMPARE(ini.CtiText("Vyhledat", "FL2090M/Port"), QString("502"));
        // This checks the raw saved bytes: the value sits on its own line with CR LF ends, with no
        // blanks around '=', and in the UTF-8 bytes of the source literal.
        QVERIFY(Obsah(cesta).contains("\r\nRozhraní=0\r\n"));
    }

    // The file is in Windows-1250 with "[VYHLEDAT]" in upper case. Stupeň in Log fills StupenLOG.
    // "abc" is not a number, so Rozhrani keeps 0. "  1234  " is trimmed. COMx/Baud is missing and
    // keeps its default 4.
    void windows1250Soubor()
    {
        const QString cesta = Cesta("cp1250.ini");
        Zapis(cesta, Cp1250("[Log]\r\nStupeň=32775\r\n[VYHLEDAT]\r\nrozhraní=abc\r\nPouze jedna adresa=5\r\n"
                            "COMx/Opakování=9\r\nUSB2090/Výrobní číslo=  1234  \r\nVšechny adresy=1\r\n"
                            "PCI2094U/EUART=3\r\nPCI2094U/Detekce=1\r\n"));
        TData d;
        InicializaceDat(d);
        QVERIFY(NactiINI(d, cesta));
        const TVyhledatIni& v = d.VyhledatINI;
        QCOMPARE(v.StupenLOG, 32775);
        QCOMPARE(v.Rozhrani, 0);  // not a number: the default stays
        QCOMPARE(v.PouzeJednaAdresa, true);
        QCOMPARE(v.COMx_Opakovani, 9);
        QCOMPARE(v.USB2090_VyrCislo, QString("1234"));
        QCOMPARE(v.VsechnyAdresy, true);
        QCOMPARE(v.PCI2094U_EUART, 3);
        QCOMPARE(v.PCI2094U_Detekce, 1);
        QCOMPARE(v.COMx_Baud, 4);
    }

    // Each key goes into its own field: distinct values saved, loaded and saved again give
    // the same file.
    void kazdyKlicDoSvehoPole()
    {
        // One counter n starts at 10 and feeds both numeric and text fields, so no two fields
        // share a value. A key read into the wrong field would then change the second save.
        TData d;
        InicializaceDat(d);
        TVyhledatIni& v = d.VyhledatINI;
        int n = 10;
        auto t = [&n] { return QString::number(n++); };
        v.Rozhrani = n++; v.PouzeJednaAdresa = false; v.JednaAdresa = t(); v.IntervalAdres = true;
        v.Interval = "3 - 9"; v.VsechnyAdresy = false; v.COMx_Port = t(); v.COMx_Baud = n++;
        v.COMx_Timeout = t(); v.COMx_Opakovani = n++; v.MCOMx_Port = t(); v.MCOMx_Parita = n++;
        v.MCOMx_Baud = n++; v.MCOMx_Timeout = t(); v.MCOMx_Opakovani = n++; v.USB2090_Detekce = n++;
        v.USB2090_VyrCislo = t(); v.USB2090_TimeoutUSB = t(); v.USB2090_Baud = n++; v.USB2090_Timeout = t();
        v.USB2090_Opakovani = n++; v.FL2090_AdresaIP = "10.0.0." + t(); v.FL2090_Port = t();
        v.FL2090_TimeoutLAN = t(); v.FL2090_Baud = n++; v.FL2090_Timeout = t(); v.FL2090_Opakovani = n++;
        v.PCI2090_Detekce = n++; v.PCI2090_Bus = t(); v.PCI2090_Slot = t(); v.PCI2090_Baud = n++;
        v.PCI2090_Timeout = t(); v.PCI2090_Opakovani = n++; v.PCI2094U_Detekce = n++; v.PCI2094U_Bus = t();
        v.PCI2094U_Slot = t(); v.PCI2094U_EUART = n++; v.PCI2094U_Baud = n++; v.PCI2094U_Timeout = t();
        v.PCI2094U_Opakovani = n++; v.FL2090M_AdresaIP = "10.0.1." + t(); v.FL2090M_Port = t();
        v.FL2090M_TimeoutLAN = t(); v.MBTCP_AdresaIP = "10.0.2." + t(); v.MBTCP_Port = t();
        v.MBTCP_TimeoutLAN = t();
        // StupenLOG is not written, so after loading it reads 0 and the file has no "[Log]".
        v.StupenLOG = 5;  // never written

        const QString prvni = Cesta("prvni.ini");
        const QString druhy = Cesta("druhy.ini");
        QVERIFY(UlozINI(d, prvni));
        TData nacteno;
        InicializaceDat(nacteno);
        QVERIFY(NactiINI(nacteno, prvni));
        QCOMPARE(nacteno.VyhledatINI.StupenLOG, 0);
        QCOMPARE(nacteno.VyhledatINI.PCI2094U_EUART, v.PCI2094U_EUART);
        QCOMPARE(nacteno.VyhledatINI.PCI2094U_Detekce, v.PCI2094U_Detekce);
        QCOMPARE(nacteno.VyhledatINI.IntervalAdres, true);
        QCOMPARE(nacteno.VyhledatINI.PouzeJednaAdresa, false);
        QVERIFY(UlozINI(nacteno, druhy));
        // The second save must match the first byte for byte.
        QCOMPARE(Obsah(druhy), Obsah(prvni));
        QVERIFY(!Obsah(prvni).contains("[Log]"));
    }

    // The comment line, the Log section, the unknown key "Můj klíč" and the section "[Jiné]" must
    // all survive a save. Only Rozhraní changes in place.
    void neznameRadkyPrezijiUlozeni()
    {
        const QString cesta = Cesta("nezname.ini");
        const QByteArray puvodni = "; settings\r\n[Log]\r\nStupeň=7\r\n\r\n[Vyhledat]\r\nRozhraní=2\r\n"
                                   "Můj klíč=zůstane\r\n\r\n[Jiné]\r\na = b\r\n";
        Zapis(cesta, puvodni);
        TData d;
        InicializaceDat(d);
        QVERIFY(NactiINI(d, cesta));
        QCOMPARE(d.VyhledatINI.Rozhrani, 2);
        d.VyhledatINI.Rozhrani = 6;
        QVERIFY(UlozINI(d, cesta));
        const QString text = QString::fromUtf8(Obsah(cesta));
        // Keys missing from Vyhledat are inserted after its last line ("Můj klíč"), before the
        // blank line, in the order UlozINI uses.
        QVERIFY(text.startsWith("; settings\r\n[Log]\r\nStupeň=7\r\n\r\n[Vyhledat]\r\nRozhraní=6\r\n"
                                "Můj klíč=zůstane\r\nPouze jedna adresa=1\r\n"));
        QVERIFY(text.endsWith("MBTCP/LAN timeout=1000\r\n\r\n[Jiné]\r\na = b\r\n"));
    }

    // A file at the size bound made of half a million section lines: a key is found without
    // scanning the file, the first of repeated sections and keys counts, and keys written into
    // the first section (moving every line after it) are found in their new places.
    void velkySouborHledaRychle()
    {
        // The file is about a million bytes: 500000 "[" lines, each an empty-named section,
        // between a first "[Modul]" and a later "[modul]" and "[Komunikační parametry]" that holds
        // two spellings of Adresa.
        QByteArray data = "[Modul]\r\nTyp=prvni\r\n\r\n";
        data += QByteArray("[\n").repeated(500000);
        data += "[modul]\nTyp=druhy\n[Komunikační parametry]\nAdresa=5\nadresa=6\n";
        QVERIFY(data.size() <= TIniSoubor::MaxVelikostIni);
        const QString cesta = Cesta("sekce.cfg");
        Zapis(cesta, data);

        QElapsedTimer t;
        t.start();
        TIniSoubor ini;
        QCOMPARE(ini.Nacti(cesta), TIniSoubor::TNacteni::Nacteno);
        // restart returns the load time and starts timing the look-ups.
        const qint64 nacteni = t.restart();
        // A scan of the file per look-up takes seconds for these.
        for (int i = 0; i < 2000; ++i)
            QCOMPARE(ini.CtiInteger("KOMUNIKAČNÍ PARAMETRY", "Adresa", 0), 5);
        // 2000 look-ups must finish in under 250 ms and the load in under 3 s.
        const qint64 hledani = t.elapsed();
        QVERIFY2(hledani < 250, qPrintable(QString::number(hledani) + " ms"));
        QVERIFY2(nacteni < 3000, qPrintable(QString::number(nacteni) + " ms"));

        QCOMPARE(ini.CtiText("Modul", "Typ"), QString("prvni"));
        // Each section name appears once, in order of first appearance and with its first
        // spelling. All the "[" lines give the single empty name, and "[modul]" is not listed
        // again.
        QCOMPARE(ini.Sekce(), QStringList({"Modul", "", "Komunikační parametry"}));
        QCOMPARE(ini.Klice("komunikační parametry"), QStringList({"Adresa"}));
        // Five keys are inserted into the first section, which moves every later line. The
        // look-ups below must still find every key after the move.
        for (int i = 0; i < 5; ++i)
            ini.ZapisInteger("modul", "N" + QString::number(i), i);
        // "ADRESA" matches the first "Adresa" and replaces its value with 7; the second line
        // "adresa=6" stays as it is.
        ini.ZapisInteger("Komunikační parametry", "ADRESA", 7);
        ini.ZapisText("Nová", "x", "y");
        for (int i = 0; i < 5; ++i)
            QCOMPARE(ini.CtiInteger("Modul", "n" + QString::number(i), -1), i);
        QCOMPARE(ini.CtiInteger("Komunikační parametry", "Adresa", 0), 7);
        QCOMPARE(ini.CtiText("nová", "X"), QString("y"));
        const QString text = ini.Text();
        // Lines read with LF come back with CR LF. The new N keys sit before the blank line that
        // ends Modul.
        QVERIFY(text.startsWith("[Modul]\r\nTyp=prvni\r\nN0=0\r\nN1=1\r\nN2=2\r\nN3=3\r\nN4=4\r\n\r\n[\r\n"));
        QVERIFY(text.endsWith("[Komunikační parametry]\r\nAdresa=7\r\nadresa=6\r\n\r\n[Nová]\r\nx=y\r\n"));
    }

    void nelzeCistNelzeZapsat()
    {
        // A file that cannot be read: nothing is loaded and it is not overwritten.
        QDir(m_dir.path()).mkdir("slozka.ini");
        // A directory with the settings name cannot be read: NactiINI fails and COMx_Port keeps
        // its default "1". UlozINI fails as well, and the directory is left in place.
        TData d;
        InicializaceDat(d);
        QVERIFY(!NactiINI(d, Cesta("slozka.ini")));
        QCOMPARE(d.VyhledatINI.COMx_Port, QString("1"));
        QVERIFY(!UlozINI(d, Cesta("slozka.ini")));
        QVERIFY(QFileInfo(Cesta("slozka.ini")).isDir());
        // A place that cannot be written.
        QVERIFY(!UlozINI(d, Cesta("neni/Q_fl.ini")));
    }
};

// QTEST_GUILESS_MAIN creates a QCoreApplication, which applicationFilePath in cestaINI needs.
QTEST_GUILESS_MAIN(TstIni)
#include "tst_ini.moc"
