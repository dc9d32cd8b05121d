#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Q_Ferrolink"));
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Q_Ferrolink"));
    w.resize(900, 600);
    w.show();
    return app.exec();
}
