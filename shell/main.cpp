#include "Hlavni.h"
#include "Panely.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    NastavTmavyVzhled();
    QApplication::setApplicationName(QStringLiteral("Q_Ferrolink"));
    RegistrujVsechnyPanely();
    TForm1 w;
    w.show();
    return app.exec();
}
