/*
 * Words an engine error for the user in Polish and tells whether it only means that another
 * connection holds the database. The choice of text rests on the primary code alone, so extended
 * codes need no entries of their own. DatabaseFileError sends an existing error through the same
 * texts to add a file name, and keeps its code and engine text for callers that test them.
 */
#include "platform/db/engineerror.h"

#include "platform/db/journalmode.h"

#include <QDir>

namespace db {
namespace {

// The engine's primary result codes of a database another connection holds
// and of a damaged file.
constexpr int sqliteBusy = 5;
constexpr int sqliteLocked = 6;

bool busyCode(int extendedCode)
{
    // The low byte of an extended code is the primary one: 517 & 0xff is 5, so it counts as busy.
    const int primary = extendedCode & 0xff;
    return primary == sqliteBusy || primary == sqliteLocked;
}

QString fileText(const DatabaseError& error, const QString& file)
{
    // Code 0 has no engine text to word again, so the finished message is kept and only the file
    // is added.
    if (error.code() == 0)
        return error.message() + QStringLiteral("\nPlik: ") + QDir::toNativeSeparators(file);
    return engineErrorText(error.code(), error.engineMessage(), file);
}

} // namespace

QString engineErrorText(int extendedCode, const QString& engineText, const QString& file)
{
    const QString details
        = QStringLiteral("\n\nSzczegóły: %1 (%2)").arg(engineText).arg(extendedCode);
    const QString named
        = file.isEmpty() ? QString() : QStringLiteral(" „%1”").arg(QDir::toNativeSeparators(file));
    if (busyCode(extendedCode))
        return QStringLiteral("Inne stanowisko lub inny program zapisuje w tej chwili dane w "
                              "bazie danych%1. Proszę powtórzyć za chwilę.")
                   .arg(named)
            + details;
    // Built only to ask isDamage and its siblings, so that the codes stay listed in one place; its
    // empty message is never shown.
    const DatabaseError kind(QString(), extendedCode);
    if (kind.isDamage())
        return QStringLiteral("Plik bazy danych%1 jest uszkodzony.").arg(named) + details;
    if (kind.isReadOnly())
        return QStringLiteral("Nie można zapisać danych: plik bazy danych%1 lub jego folder jest "
                              "tylko do odczytu. Proszę nadać użytkownikowi prawo zapisu do "
                              "pliku i folderu (na dysku sieciowym także w udziale) i powtórzyć "
                              "operację.")
                   .arg(named)
            + details;
    if (kind.isFullDisk())
        return QStringLiteral("Brak miejsca na dysku, na którym leży plik bazy danych%1; zmiany "
                              "nie zostały zapisane. Proszę zwolnić miejsce na tym dysku i "
                              "powtórzyć operację.")
                   .arg(named)
            + details;
    if (kind.isIoError())
        return QStringLiteral("System nie zdołał odczytać lub zapisać pliku bazy danych%1. Proszę "
                              "sprawdzić dysk (na dysku sieciowym: połączenie z udziałem) i "
                              "powtórzyć operację.")
                   .arg(named)
            + details;
    // The code and engine text are already in this sentence, so details is not added.
    QString text = QStringLiteral("Błąd bazy danych (%1): %2").arg(extendedCode).arg(engineText);
    if (!file.isEmpty())
        text += QStringLiteral("\nPlik: ") + QDir::toNativeSeparators(file);
    return text;
}

bool isBusy(const DatabaseError& error)
{
    // HeldInWalError is known by its type, whatever its code. A plain DatabaseError made from one,
    // such as withContext returns, is judged by its code alone.
    return busyCode(error.code()) || dynamic_cast<const HeldInWalError*>(&error) != nullptr;
}

// With code 0 the table and statement are passed on empty, so table() and statement() of the new
// error are empty too.
DatabaseFileError::DatabaseFileError(const DatabaseError& error, const QString& file)
    // An error of our own carries its table and statement in its text
    // already; an engine's is told afresh and gets them back after it.
    : DatabaseError(fileText(error, file), error.code(), error.engineMessage(),
        error.code() == 0 ? QString() : error.table(),
        error.code() == 0 ? QString() : error.statement())
    , file_(file)
{
}

} // namespace db
