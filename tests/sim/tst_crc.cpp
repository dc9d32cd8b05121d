#include <QtTest>
#include "SimBus.h"
class TestCrc : public QObject { Q_OBJECT
private slots:
    void placeholder() { QVERIFY(true); }
};
QTEST_APPLESS_MAIN(TestCrc)
#include "tst_crc.moc"
