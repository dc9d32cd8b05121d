// The module search form: choice of the interface and its parameters, opening the interface
// through the facade, and the scan of a range of bus addresses with the identification
// request (command 200), one request per 10 ms timer tick, filling the found-module list of
// the shared record.
#pragma once

#include <QWidget>

#include "Dekl.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTimer;

class TForm_Vyhledat : public QWidget {
    Q_OBJECT
public:
    explicit TForm_Vyhledat(QWidget* parent = nullptr);

    PTData PDat = nullptr;
    Cardinal Rozhrani = 0;
    TPar Par{};
    THandle HNDL = 0;
    int PocatecniAdresa = 0;
    int KoncovaAdresa = 255;
    int HledanaAdresa = 0;
    Byte CtenaPer = 0;
    QString Typ;
    QString Verze;
    bool fHledej = false;

    // Handlers.
    void ComboBox1Change();
    void ComboBox3Change();
    void Button1Click();
    void Timer1Timer();
    void Uloz_VyhledatIni();

    // Ends a running search at once, without a request and without touching the status line
    // (the program is closing and is about to close the interface under it).
    void ZrusHledani();

    // The status line's text.
    QString StavovyText() const;
    // Milliseconds between two scan steps (10); tests leave it alone.
    QTimer* Casovac() const { return Timer1; }

protected:
    void showEvent(QShowEvent* ev) override;

private:
    void VolbaAdresChange();
    void NastavStav(const QString& text);
    void Spustit();
    void Ukoncit();
    bool NactiParametry(QString& textRozhrani, Cardinal& baud, Cardinal& timeout);

    QComboBox* ComboBox1;
    QLabel* Label3;
    QLineEdit* Edit5;
    QComboBox* ComboBox3;
    QLabel* Label9;
    QLineEdit* Edit6;
    QLabel* Label10;
    QLineEdit* Edit7;
    QLabel* Label11;
    QComboBox* ComboBox4;
    QLabel* Label4;
    QComboBox* ComboBox2;
    QLabel* Label8;
    QLineEdit* Edit1;
    QRadioButton* RadioButton1;
    QLineEdit* Edit2;
    QRadioButton* RadioButton2;
    QLineEdit* Edit3;
    QRadioButton* RadioButton3;
    QTableWidget* StringGrid1;
    QPushButton* Button1;
    QTimer* Timer1;
};

// Reads an address interval "a - b" (blanks ignored; "a" alone is one address). True with
// first <= last, both 0-255; false otherwise (first 0 and last 255 then).
bool TextNaInterval(const QString& text, int& prvni, int& posledni);

// Reserve in ms that the converters add per transfer at a baud rate.
Cardinal CasovaRezerva(Cardinal baud);

// Converter timeout of the USB and LAN converters for a baud rate and module response
// timeout, with the search's 2 repeats.
Cardinal TimeoutKonvertoru(Cardinal baud, Cardinal timeout, Cardinal opakovani = 2);

// " - nenalezen žádný modul", " - nalezen 1 modul", " - nalezeny 3 moduly", " - nalezeno 12 modulů".
QString TextPoctuModulu(int pocet);
