/*
 * Names the set bits of the first status byte from a per-variant table, skipping the null entries,
 * and for ErrCfg also reports bit 0 of the second byte; Zakladni is handed to StavNaText.
 */
#include "StatusRegistr.h"

#include <QStringList>

QString StatusRegistrNaText(const std::array<Byte, 4>& statusR, TPriznakyStatusu varianta)
{
    if (varianta == TPriznakyStatusu::Zakladni)
        return StavNaText(statusR[0]);
    static const char* const enkoder[8] = {"SMPL", "FN", "PRF", "VALUE", "PWR", "RST", "ERR24", "DEV_ERR"};
    static const char* const errCfg[8] = {"SMPL", "FN", "PRF", "bit3", "PWR", "RST", nullptr, "bit7"};
    const char* const* jmena = varianta == TPriznakyStatusu::Enkoder ? enkoder : errCfg;
    QStringList nastavene;
    for (int bit = 0; bit < 8; ++bit)
        if ((statusR[0] & (1u << bit)) && jmena[bit])
            nastavene.append(QString::fromLatin1(jmena[bit]));
    // In ErrCfg, bytes 0x40 and 0x01 give "ErrCFG" alone, because bit 6 has no name.
    if (varianta == TPriznakyStatusu::ErrCfg && (statusR[1] & 1))
        nastavene.append(QStringLiteral("ErrCFG"));
    return nastavene.isEmpty() ? QStringLiteral("žádné") : nastavene.join(QStringLiteral(", "));
}
