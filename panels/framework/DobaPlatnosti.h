// The validity time of the digital outputs on a configuration tab: the list "Aktivace doby"
// ("neaktivní", "aktivní") and the edit "Doba platnosti [s] (1-254)". The module keeps the time
// in one byte: 1-254 seconds when active, 0 (and 255) inactive.
#pragma once

#include <QObject>
#include <QString>

#include "Dekl.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QWidget;

class TDobaPlatnosti : public QObject {
    Q_OBJECT
public:
    // What a hand change of the list does to the edit besides enabling or disabling it.
    enum class TRucniZmena {
        JenPovolit,       // the edit keeps its text
        Nastavit120a0,    // "aktivní" puts "120" into the edit, "neaktivní" "0"
    };

    // Builds the group "Doba platnosti digitálních výstupů" with the two labelled controls.
    TDobaPlatnosti(QWidget* rodic, const QString& jmenoSeznamu, const QString& jmenoEditu, TRucniZmena zmena);
    // The list and the edit alone, children of `rodic`, for a layout that labels them itself
    // (a table of several blocks); Skupina stays null.
    struct TBezSkupiny {};
    TDobaPlatnosti(QWidget* rodic, const QString& jmenoSeznamu, const QString& jmenoEditu, TRucniZmena zmena,
                   TBezSkupiny);

    QGroupBox* Skupina = nullptr;
    QComboBox* Seznam;  // "Aktivace doby"
    QLineEdit* Edit;    // "Doba platnosti [s] (1-254)"

    // The edit shows the time; the list shows "aktivní" with the edit enabled for 1-254,
    // "neaktivní" with the edit disabled otherwise (0 and 255).
    void Vypis(Cardinal doba);
    // The time the tab gives: 0 when inactive, else the edit's text as 1-254. False (the
    // edit enabled and focused, `doba` untouched) when the text is no such number; the
    // caller reports "Chyba parametru Doba platnosti (1-254)".
    bool Nacti(Cardinal& doba) const;
    template <class T>
    bool Nacti(T& doba) const
    {
        Cardinal d = doba;
        if (!Nacti(d))
            return false;
        doba = T(d);
        return true;
    }
    // The user's change of the list (the list's change event).
    void ZmenaSeznamu();

    // The overview's text: "N s" for an active time, "neaktivní" for 0 and for 255, which the
    // module treats as inactive as well. Every overview row of a validity time takes it, so the
    // overview says what the configuration tab shows.
    static QString TextPrehledu(Cardinal doba);
    static bool Aktivni(Cardinal doba) { return doba >= 1 && doba <= 254; }

    // The ".cfg" key and its range: 0 (inactive) or 1-254 as the tab writes them. Any other
    // time is refused, never cut to a byte; 255, which the tab would write as 0, too.
    static QString KlicCfg() { return QStringLiteral("Doba platnosti [s]"); }
    static constexpr int MaxCfg = 254;

private:
    void Vytvor(QWidget* rodic, const QString& jmenoSeznamu, const QString& jmenoEditu);
    TRucniZmena zmena_;
};
