/*
 * Keeps submitted declarations as folders on the local disk and judges them when their status is
 * asked for. submit writes the XML, the signature data and a short kind mark into a hidden folder,
 * then renames it to a fresh reference number. status finds the folder by that number and lets the
 * kind mark decide which checks apply. The verdict is worked out anew on each call and is not
 * stored.
 */
#include "standins/portvel/portvelgateway.h"

#include "platform/sys/error.h"
#include "platform/sys/removetree.h"
#include "platform/sys/savefile.h"
#include "standins/portvel/portvelsigning.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <stdexcept>

namespace portvel {

namespace {

const QString XmlFile = QStringLiteral("deklaracja.xml");
const QString SignatureFile = QStringLiteral("podpis.bin");
const QString CertificateFile = QStringLiteral("certyfikat.der");
const QString KindFile = QStringLiteral("podpis.txt");

void write(const QString& path, const QByteArray& data)
{
    sys::saveWholeFile(path, data);
}

QByteArray read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// 16 random bytes become 32 hexadecimal characters. The buffer may start uninitialised because
// generate fills all of it.
QString freshReference()
{
    QByteArray bytes(16, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return QString::fromLatin1(bytes.toHex());
}

} // namespace

Gateway::Gateway(const QString& root, bool testEnvironment)
    : root_(root)
    , test_(testEnvironment)
{
}

// The two environments share no folder, so a number given out by one is unknown to the other.
QString Gateway::folder() const
{
    return root_ + QStringLiteral("/DATA/YA/bramka/")
        + (test_ ? QStringLiteral("testowe") : QStringLiteral("produkcyjne"));
}

Answer Gateway::submit(const QByteArray& xml, const Signature& signature)
{
    QDir base(folder());
    // Only builds the exception; the caller throws it, which keeps the throw visible at each
    // failing step.
    const auto refused = [&base] {
        return std::runtime_error(
            QStringLiteral("Bramka zastępcza nie może zapisać dokumentu w folderze „%1”.")
                .arg(QDir::toNativeSeparators(base.path()))
                .toStdString());
    };
    // The reference folder is made whole beside its place and only then takes
    // its name: a status check never meets a document without all its files.
    if (!base.mkpath(QStringLiteral(".")))
        throw refused();
    // The staging folder lies inside the target folder, so taking the final name is a plain rename
    // and copies no files.
    QTemporaryDir staging(base.filePath(QStringLiteral(".przyjmowany-XXXXXX")));
    if (!staging.isValid())
        throw refused();
    // A folder that does not take its name goes as every leftover does,
    // never through a link put in its place.
    staging.setAutoRemove(false);
    // Removes the staging folder on each way out that comes before the rename, including an
    // exception from write. The error is caught inside the destructor because one that escaped it
    // would end the program.
    struct Leftover {
        QString path;
        ~Leftover()
        {
            if (path.isEmpty())
                return;
            try {
                sys::removeTree(path);
            } catch (const sys::Error&) {
                // The hidden folder stays; the refusal already told is what matters.
            }
        }
    } leftover{staging.path()};
    const QDir dir(staging.path());
    write(dir.filePath(XmlFile), xml);
    if (signature.withCertificate) {
        write(dir.filePath(SignatureFile), signature.signature);
        write(dir.filePath(CertificateFile), signature.certificate);
        write(dir.filePath(KindFile), "certyfikat");
    } else {
        // Incomplete data do not stop the submission; the mark makes status answer 403 later.
        write(dir.filePath(KindFile), signature.amountComplete ? "kwota" : "kwota-niekompletna");
    }
    QString refId;
    do
        refId = freshReference();
    while (base.exists(refId));
    if (!base.rename(staging.path(), refId))
        throw refused();
    // The folder now bears its reference number; clearing the path tells the destructor to leave
    // things alone.
    leftover.path.clear();
    return {refId, QStringLiteral("w trakcie przetwarzania"), 300,
        QStringLiteral("Dokument przyjęty przez bramkę zastępczą, w trakcie przetwarzania.")};
}

Answer Gateway::status(const QString& refId) const
{
    const QDir dir(QDir(folder()).filePath(refId));
    const QByteArray kind = read(dir.filePath(KindFile));
    const QString rejected = QStringLiteral("odrzucona");
    // The kind mark doubles as the sign that a document exists: a missing or empty one gives 404,
    // just like a malformed number.
    if (refId.isEmpty() || refId.contains(u'/') || refId.contains(u'\\') || kind.isEmpty())
        return {refId, rejected, 404,
            QStringLiteral("Nieznany numer referencyjny dokumentu w bramce zastępczej.")};
    if (kind == "kwota-niekompletna")
        return {refId, rejected, 403, QStringLiteral("Niekompletne dane autoryzujące.")};
    // The signature is checked against the stored XML and the current time, so an accepted
    // document can turn into 402 once its certificate has expired.
    if (kind == "certyfikat") {
        const int check = verifyCertificateSignature(read(dir.filePath(XmlFile)),
            read(dir.filePath(SignatureFile)), read(dir.filePath(CertificateFile)));
        if (check == 1)
            return {refId, rejected, 401, QStringLiteral("Podpis dokumentu jest nieprawidłowy.")};
        if (check == 2)
            return {refId, rejected, 402,
                QStringLiteral("Certyfikat podpisu był nieważny w chwili weryfikacji.")};
    }
    return {refId,
        test_ ? QStringLiteral("przyjęta (środowisko testowe)") : QStringLiteral("przyjęta"), 200,
        QStringLiteral("Przetwarzanie dokumentu zakończone poprawnie (bramka zastępcza).")};
}

} // namespace portvel
