// The stand-in of the payer program "Płatnik", installed as "pp.exe" and
// "p2.exe": the real program cannot run here.
//   p2.exe [PLIK]            the window, which checks KEDU files; a file
//                            given (as the export gives it) is opened at once
//   p2.exe --sprawdz PLIK    one line per document, exit 0 when the file
//                            matches the KEDU layouts, 1 otherwise
#include "standins/platnik/keducheck.h"
#include "standins/platnik/platnikwindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc >= 2 && QByteArray(argv[1]) == "--sprawdz") {
        QCoreApplication app(argc, argv);
        if (argc != 3) {
            std::fprintf(stderr, "Użycie: p2.exe --sprawdz PLIK\n");
            return 1;
        }
        QFile file(QString::fromLocal8Bit(argv[2]));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "Nie można odczytać pliku %s: %s\n", argv[2],
                qPrintable(file.errorString()));
            return 1;
        }
        const platnik::CheckedFile checked = platnik::checkKedu(file.readAll());
        for (const QString& line : checked.lines())
            std::printf("%s\n", qPrintable(line));
        return checked.ok() ? 0 : 1;
    }
    QApplication app(argc, argv);
    QStringList arguments = app.arguments();
    const QString program = QFileInfo(arguments.takeFirst()).fileName();
    platnik::PlatnikWindow window(program, arguments, QDir::currentPath());
    if (!arguments.isEmpty())
        window.openFile(arguments.first());
    window.placeOnScreen();
    window.show();
    return app.exec();
}
