#include "OdporovaCidla.h"

// Returns a new list of sensor names on each call. A name's position in the list, not its text, is
// what lines up with the module's range code, so entries must keep their order.
QStringList OdporovaCidla()
{
    return {QStringLiteral("Pt100 (3850 ppm/°C)"),
            QStringLiteral("Pt500 (3850 ppm/°C)"),
            QStringLiteral("Pt1000 (3850 ppm/°C)"),
            QStringLiteral("Pt100 (3911 ppm/°C)"),
            QStringLiteral("Pt500 (3911 ppm/°C)"),
            QStringLiteral("Pt1000 (3911 ppm/°C)"),
            QStringLiteral("Ni100 (5000 ppm/°C)"),
            QStringLiteral("Ni1000 (5000 ppm/°C)"),
            QStringLiteral("Ni100 (6180 ppm/°C)"),
            QStringLiteral("Ni1000 (6180 ppm/°C)"),
            QStringLiteral("KTY10-5"),
            QStringLiteral("KTY10-6, KTY10-62"),
            QStringLiteral("KTY10-7")};
}
