/*
 * Creates the Qt application, loads translations, sets the dark look and registers the panels
 * before the main window is built, centred and shown.
 */
#include "Hlavni.h"
#include "Panely.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    NactiPrekladQt();
    NastavTmavyVzhled();
    QApplication::setApplicationName(QStringLiteral("Q_Ferrolink"));
    RegistrujVsechnyPanely();
    TForm1 w;
    // Centred on the screen.
    if (QScreen* s = w.screen())
        w.move(s->availableGeometry().center() - w.rect().center());
    w.show();
    return app.exec();
}
