// The About form: program name and version, the rights line, the maker's web link and the
// list of supported modules (generated from the panel-opening table).
#pragma once

#include "Dekl.h"

class QLabel;
class QPlainTextEdit;

// The maker's web address that the link opens.
inline const QString WebovaAdresa = QStringLiteral("https://www.ferrolink.example");

class TForm_About : public TFormDat {
    Q_OBJECT
public:
    explicit TForm_About(QWidget* parent = nullptr);

    // Opens the web address (what a click on Label5 does).
    void Label5Click();

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    QLabel* Label5 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
};
