// The flsim command: started as a user starts it, it names the device to use and serves the
// modules it was given there until it is told to stop.
#include <QtTest>

#include "SimFrame.h"
#include "sim_helper.h"

#include <csignal>

using namespace flsim;
using simtest::RawPort;

// Runs the built flsim binary as a child process and talks to it through the device path it
// prints.
class TestFlsim : public QObject {
    Q_OBJECT

    // Starts flsim and returns the path of its export line (empty on failure).
    QString start(QProcess& p, const QStringList& args, int com)
    {
        p.setProgram(QStringLiteral(FL_BUILD_DIR "/sim/flsim"));
        p.setArguments(args);
        p.start();
        if (!p.waitForStarted(5000))
            return {};
        // flsim counts as ready only once its output holds a line starting with this prefix and
        // also the text Ctrl-C; the path is the rest of that line.
        const QString prefix = QStringLiteral("export FL_COM%1=").arg(com);
        QElapsedTimer t;
        t.start();
        QString out;
        // Output is gathered and re-split every 100 ms for up to 5 s, because a line may arrive in
        // pieces.
        while (t.elapsed() < 5000) {
            p.waitForReadyRead(100);
            out += QString::fromLocal8Bit(p.readAllStandardOutput());
            for (const QString& line : out.split('\n'))
                if (line.startsWith(prefix) && out.contains("Ctrl-C"))
                    return line.mid(prefix.size()).trimmed();
        }
        return {};
    }

    static void stop(QProcess& p)
    {
        ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
        QVERIFY(p.waitForFinished(3000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
    }

    static QString identify(RawPort& port, std::uint8_t address, bool modbus)
    {
        QString text;
        // Sub-codes 0 to 2 of command 200 each give four text bytes, with " v." added after
        // sub-code 1: "FL-6", "15  ", " v.", "3.00" make "FL-615   v.3.00".
        for (std::uint8_t sub = 0; sub < 3; ++sub) {
            Bytes inner{address, 200, sub, 0, 0, 0, 0, 0};
            Bytes frame = inner;
            if (modbus)
                frame = modbusWrapRequest(inner);
            else
                appendCrc(frame);
            port.write(frame);
            // The lengths match the ordinary rows in tst_crc: 10 plain, 14 Modbus. The text bytes
            // are the four just before the two-byte CRC.
            const std::size_t len = modbus ? 14 : 10;
            const Bytes reply = port.read(len, 500);
            // A short or bad reply ends the text with "<no reply>", which an address without a
            // module must give.
            if (reply.size() != len || !crcMatches(reply.data(), len))
                return text + "<no reply>";
            for (std::size_t i = len - 6; i < len - 2; ++i)
                text += QChar(reply[i]);
            if (sub == 1)
                text += " v.";
        }
        return text;
    }

private slots:
    void servesTheNamedModules_data()
    {
        QTest::addColumn<bool>("modbus");
        QTest::addColumn<bool>("strict");
        QTest::newRow("Linqo-2") << false << false;
        QTest::newRow("Modbus RTU") << true << false;
        QTest::newRow("Linqo-2, strict line") << false << true;
        QTest::newRow("Modbus RTU, strict line") << true << true;
    }
    void servesTheNamedModules()
    {
        QFETCH(bool, modbus);
        QFETCH(bool, strict);
        QProcess p;
        // Both spellings of the option are used: a separate value and "=value".
        QStringList args{"--com", "4", "--module", "3:FL-615:3.00", "--module=7:FL-714:3.15"};
        if (modbus)
            args << "--modbus-rtu";
        if (strict)
            args << "--strict-line";
        const QString path = start(p, args, 4);
        QVERIFY2(!path.isEmpty(), "no export line");
        {
            RawPort port(path.toStdString());
            QVERIFY2(port.isOpen(), qPrintable(port.error()));
            QCOMPARE(identify(port, 3, modbus), QStringLiteral("FL-615   v.3.00"));
            QCOMPARE(identify(port, 7, modbus), QStringLiteral("FL-714   v.3.15"));
            QCOMPARE(identify(port, 5, modbus), QStringLiteral("<no reply>"));
        }
        stop(p);
    }

    void badArgumentsAreRefused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("unknown option") << QStringList{"--bogus"};
        QTest::newRow("COM 0") << QStringList{"--com", "0"};
        QTest::newRow("address 256") << QStringList{"--module", "256:FL-615:3.00"};
        QTest::newRow("type too long") << QStringList{"--module", "3:FL-615XXXX:3.00"};
        // The same address 3 given twice.
        QTest::newRow("same address twice") << QStringList{"--module", "3", "--module", "3:FL-714"};
        QTest::newRow("missing value") << QStringList{"--module"};
    }
    void badArgumentsAreRefused()
    {
        QFETCH(QStringList, args);
        QProcess p;
        p.start(QStringLiteral(FL_BUILD_DIR "/sim/flsim"), args);
        QVERIFY(p.waitForFinished(3000));
        // Each refused argument set must give exit code 2 and some text on stderr.
        QCOMPARE(p.exitCode(), 2);
        QVERIFY(!p.readAllStandardError().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestFlsim)
#include "tst_flsim.moc"
