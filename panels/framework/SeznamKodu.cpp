/*
 * ZobrazKod stores the shown code and the index it selected as two properties of the combo box.
 * CtiKod compares the current index with that stored index to choose between the remembered code
 * and the code of the selected item.
 */
#include "SeznamKodu.h"

#include <QComboBox>
#include <QVariant>

namespace {
const char* const vlastnostKod = "flKod";
const char* const vlastnostIndex = "flIndexKodu";
} // namespace

void ZobrazKod(QComboBox* seznam, int kod, int index)
{
    if (index >= seznam->count())
        index = -1;
    seznam->setPlaceholderText(QStringLiteral("???"));
    seznam->setProperty(vlastnostKod, kod);
    seznam->setProperty(vlastnostIndex, index);
    seznam->setCurrentIndex(index);
}

void ZobrazKod(QComboBox* seznam, int kod)
{
    ZobrazKod(seznam, kod, kod >= 0 && kod < seznam->count() ? kod : -1);
}

void CtiKod(const QComboBox* seznam, Byte& kod, const std::function<int(int index)>& kodPolozky)
{
    const int index = seznam->currentIndex();
    const QVariant zapamatovany = seznam->property(vlastnostKod);
    // Kod 7 shown in a five-item list stores index -1, so while nothing is selected, 7 comes back.
    if (zapamatovany.isValid() && index == seznam->property(vlastnostIndex).toInt()) {
        kod = Byte(zapamatovany.toInt());
        return;
    }
    if (index < 0)
        return;
    kod = Byte(kodPolozky ? kodPolozky(index) : index);
}
