// The panel shown for a module whose type and version no panel serves. It talks to no module.
#pragma once

#include "Dekl.h"

class TForm_Nepodporovan : public TFormDat {
    Q_OBJECT
public:
    explicit TForm_Nepodporovan(QWidget* parent = nullptr);
};
