/*
 * Turns the rows of the opening table into test units: each panel name is kept once, from its
 * first row, with that row's type and version.
 */
#include "jednotky_panelu_helper.h"

#include <QSet>

#include "TabulkaPanelu.h"

QString VerzeRadku(const TRadekTabulkyPanelu& r)
{
    const QString verze = QString::fromLatin1(r.Verze);
    // Only a version of exactly three characters is padded; any other length passes unchanged.
    return verze.size() == 3 ? verze + QLatin1Char('0') : verze;
}

QList<TJednotka> JednotkyPanelu()
{
    QList<TJednotka> r;
    QSet<QString> videne;
    for (const TRadekTabulkyPanelu& radek : TabulkaPanelu()) {
        const QString panel = QString::fromLatin1(radek.Panel);
        if (videne.contains(panel))
            continue;
        videne.insert(panel);
        r.push_back({panel, QString::fromLatin1(radek.Typ), VerzeRadku(radek)});
    }
    return r;
}
