// Developer tool: checks the PDF forms of an installation.
//   pdfforms FOLDER [FILE.pdf]
// FOLDER is the installation root (the folder that holds Deklaracje). For
// every form kind whose folder exists it prints the kind, the folder and
// "dobry" or why the form cannot serve its pola.xml; with FILE.pdf it then
// prints every form field of that PDF: number, name, type (1 text, 3 check
// box, 0 other), page, left, top, width, height and a check box's states.
// Exit 0 when every form found serves its list, 1 otherwise, 2 for bad
// arguments or a FOLDER that does not exist.
#include "common/msgbox.h"
#include "declarations/pdfkit/pdfkit.h"
#include "declarations/pdfkit/qvdeclararationpreview.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>

namespace {

void print(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args.size() > 3) {
        std::fprintf(stderr, "użycie: pdfforms FOLDER [PLIK.pdf]\n");
        return 2;
    }
    if (!QFileInfo(args[1]).isDir()) {
        std::fprintf(stderr, "Folder instalacji %s nie istnieje.\n",
            QDir::toNativeSeparators(args[1]).toUtf8().constData());
        return 2;
    }
    const ProgramFolderOverride root(QDir(args[1]).absolutePath());
    bool allGood = true;
    for (TDeklaracjaPdfKind kind = 0; kind < PdfKindCount; ++kind) {
        if (GetPdfKindSymbol(kind).isEmpty())
            continue;
        const QString folder = GetInstallRoot() + GetDeclarationFolder(kind);
        if (!QDir(folder).exists())
            continue;
        QString verdict;
        try {
            verdict = CheckDeclarationForm(kind);
        } catch (const sys::Error& e) {
            verdict = e.message();
        }
        allGood = allGood && verdict.isEmpty();
        print(QStringLiteral("%1\t%2\t%3")
                  .arg(kind)
                  .arg(folder, verdict.isEmpty() ? QStringLiteral("dobry") : verdict));
    }
    if (args.size() == 3) {
        PdfKit kit;
        if (kit.LoadFromFile(args[2]) != 1) {
            print(kit.LastError());
            return 1;
        }
        for (int i = 1; i <= kit.FormFieldCount(); ++i) {
            QString line = QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7\t%8")
                               .arg(i)
                               .arg(kit.GetFormFieldTitle(i))
                               .arg(kit.GetFormFieldType(i))
                               .arg(kit.GetFormFieldPage(i))
                               .arg(kit.GetFormFieldBound(i, 0))
                               .arg(kit.GetFormFieldBound(i, 1))
                               .arg(kit.GetFormFieldBound(i, 2))
                               .arg(kit.GetFormFieldBound(i, 3));
            for (int s = 1; s <= kit.GetFormFieldCheckBoxStateCount(i); ++s)
                line += QLatin1Char('\t') + kit.GetFormFieldCheckBoxExportValue(i, s);
            print(line);
        }
    }
    return allGood ? 0 : 1;
}
