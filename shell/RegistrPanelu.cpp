/*
 * Keeps one process-wide map from panel name to factory. Every lookup strips a "Panel_" or
 * "TForm_" prefix first, so all three spellings reach one entry.
 */
#include "RegistrPanelu.h"

#include <QHash>

namespace {
QHash<QString, TVytvorPanel>& registr()
{
    static QHash<QString, TVytvorPanel> r;
    return r;
}

// Accepts the panel name as well as its unit and form class names.
QString jmenoPanelu(QString jmeno)
{
    if (jmeno.startsWith(QLatin1String("Panel_")))
        jmeno.remove(0, 6);
    else if (jmeno.startsWith(QLatin1String("TForm_")))
        jmeno.remove(0, 6);
    return jmeno;
}
} // namespace

void RegistrujPanel(const QString& panel, TVytvorPanel vytvor)
{
    // QHash::insert replaces any earlier factory under the same stripped name.
    registr().insert(jmenoPanelu(panel), std::move(vytvor));
}

TFormDat* VytvorPanel(const QString& panel, QWidget* parent)
{
    const auto it = registr().constFind(jmenoPanelu(panel));
    return it == registr().constEnd() ? nullptr : (*it)(parent);
}

bool PanelExistuje(const QString& panel)
{
    return registr().contains(jmenoPanelu(panel));
}
