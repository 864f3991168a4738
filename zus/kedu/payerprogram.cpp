/*
 * Finds the payer program on disk, first by looking through the configured folder and then, if
 * that fails, by asking the user, and reports which of the two gave the path.
 */
#include "zus/kedu/payerprogram.h"

#include "common/msgbox.h"
#include "zus/kedu/expdopla.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString PayerProgram = QStringLiteral("p2.exe");

QString findPayerProgram(const QString& folder)
{
    // Holds the first match that differs in case; the loop goes on after it because an exact name
    // may still follow.
    QString path;
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        if (name == PayerProgram)
            return QDir(folder).filePath(name);
        if (path.isEmpty() && name.compare(PayerProgram, Qt::CaseInsensitive) == 0)
            path = QDir(folder).filePath(name);
    }
    return path;
}

QString choosePayerProgram(const QString& folder)
{
    OpenDialogRequest request;
    request.filter = QStringLiteral("Pliki wykonywalne (*.exe)|*.exe|Wszystkie pliki (*.*)|*.*");
    request.fileName = PayerProgram;
    request.initialDir = folder;
    for (;;) {
        const QString chosen = ExecuteOpenDialog(request);
        if (chosen.isEmpty() || QFileInfo(chosen).fileName().toUpper() == PayerProgram.toUpper())
            return chosen;
        ShowInformation(
            QStringLiteral("Wybrany plik nie jest programem PLATNIK 5.\r\nSpróbuj ponownie..."));
    }
}

} // namespace

PayerProgramLocation LocatePayerProgram(const QString& optionPath)
{
    // The file name in the option is dropped, so just its folder decides where the search and the
    // dialog start.
    const QString folder = QFileInfo(PlatnikProgramPath(optionPath)).path();
    if (const QString path = findPayerProgram(folder); !path.isEmpty())
        return {path, false};
    ShowInformation(QStringLiteral(
        "Plik programu PLATNIK 5 nie został odnaleziony wskaż ścieżkę do programu."));
    const QString chosen = choosePayerProgram(folder);
    // A cancelled dialog yields an empty path with the flag false, so no empty path is marked as
    // the user's choice.
    return {chosen, !chosen.isEmpty()};
}
