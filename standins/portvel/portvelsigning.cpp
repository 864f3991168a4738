/*
 * Asks the user for signing data, signs a declaration's XML with a PKCS#12 certificate and checks
 * such a signature later. askSigningData fills either the certificate fields or the personal ones,
 * depending on the way of signing. signWithCertificate then opens the file with the password and
 * returns the signature with the certificate in DER form, and verifyCertificateSignature takes
 * these two with the same XML. Signing and checking must prepare the digest in the same way, so a
 * change to one needs the same change in the other. Signing reports failure by exception, checking
 * by a number.
 */
#include "standins/portvel/portvelsigning.h"

#include "standins/portvel/portvelcheck.h"

#include <QCryptographicHash>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <memory>
#include <stdexcept>

namespace portvel {

namespace {

void wipe(QString& text)
{
    text.fill(QChar(0));
    text.clear();
}

void wipe(QByteArray& bytes)
{
    bytes.fill('\0');
    bytes.clear();
}

// The text travels as UTF-8 in a std::runtime_error, which SendDeclaration catches and shows to
// the user.
[[noreturn]] void fail(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

// Takes the library's free function as a template argument, so the smart pointers below release
// their objects even when fail throws halfway through.
template <class T, void (*Free)(T*)> struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using Bio = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;
using Pkcs12 = std::unique_ptr<PKCS12, Deleter<PKCS12, PKCS12_free>>;
using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using Cert = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using MdCtx = std::unique_ptr<EVP_MD_CTX, Deleter<EVP_MD_CTX, EVP_MD_CTX_free>>;

// Frees the certificates in the stack together with the stack itself. It stands apart from Deleter
// because the call needs a second argument.
void freeChain(STACK_OF(X509) * chain)
{
    sk_X509_pop_free(chain, X509_free);
}

QLineEdit* edit(QWidget* parent, const char* name, bool secret = false)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    if (secret)
        e->setEchoMode(QLineEdit::Password);
    return e;
}

} // namespace

// The portvel:: prefix is needed: inside this method a bare wipe would find the method itself and
// not the functions above.
void SigningData::wipe()
{
    portvel::wipe(certificateFile);
    portvel::wipe(password);
    portvel::wipe(identifier);
    portvel::wipe(firstName);
    portvel::wipe(surname);
    portvel::wipe(amount);
    birthDate = QDate();
}

// Returns nothing when the user cancels. What was typed is not judged here: a wrong password shows
// up in signWithCertificate, and incomplete personal data in amountDataComplete.
std::optional<SigningData> askSigningData(bool withCertificate)
{
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("dlgPodpisDeklaracji"));
    dialog.setWindowTitle(QStringLiteral("Podpis e-Deklaracji – biblioteka zastępcza"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(
        new QLabel(QStringLiteral("Biblioteka zastępcza: deklaracja trafi do lokalnej "
                                  "bramki zastępczej, nie do urzędu skarbowego."),
            &dialog));
    auto* form = new QFormLayout;
    layout->addLayout(form);
    // Only the edits of the chosen way are created and the others stay null, so the reading after
    // the dialog must branch on the same flag.
    QLineEdit *file = nullptr, *password = nullptr, *identifier = nullptr, *firstName = nullptr,
              *surname = nullptr, *birthDate = nullptr, *amount = nullptr;
    if (withCertificate) {
        file = edit(&dialog, "edtPlikCertyfikatu");
        password = edit(&dialog, "edtHaslo", true);
        form->addRow(QStringLiteral("Plik certyfikatu (PKCS#12):"), file);
        form->addRow(QStringLiteral("Hasło:"), password);
    } else {
        identifier = edit(&dialog, "edtIdentyfikator");
        firstName = edit(&dialog, "edtImie");
        surname = edit(&dialog, "edtNazwisko");
        birthDate = edit(&dialog, "edtDataUrodzenia");
        birthDate->setPlaceholderText(QStringLiteral("rrrr-mm-dd"));
        amount = edit(&dialog, "edtKwota");
        form->addRow(QStringLiteral("NIP lub PESEL:"), identifier);
        form->addRow(QStringLiteral("Pierwsze imię:"), firstName);
        form->addRow(QStringLiteral("Nazwisko:"), surname);
        form->addRow(QStringLiteral("Data urodzenia:"), birthDate);
        form->addRow(QStringLiteral("Kwota przychodu:"), amount);
    }
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* sign
        = buttons->addButton(QStringLiteral("Podpisz i wyślij"), QDialogButtonBox::AcceptRole);
    sign->setObjectName(QStringLiteral("btnPodpisz"));
    QPushButton* cancel
        = buttons->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnAnuluj"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);

    // The program shows the hourglass around the library's calls.
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    QGuiApplication::restoreOverrideCursor();
    std::optional<SigningData> data;
    if (accepted) {
        data.emplace();
        data->withCertificate = withCertificate;
        if (withCertificate) {
            data->certificateFile = file->text().trimmed();
            // Not trimmed like the other texts, because blanks may belong to a password.
            data->password = password->text().toUtf8();
        } else {
            data->identifier = identifier->text().trimmed();
            data->firstName = firstName->text().trimmed();
            data->surname = surname->text().trimmed();
            // Text that is not an ISO date gives an invalid QDate, which amountDataComplete later
            // counts as incomplete.
            data->birthDate = QDate::fromString(birthDate->text().trimmed(), Qt::ISODate);
            data->amount = amount->text().trimmed();
        }
    }
    // The edits' own copies go before the dialog does.
    for (QLineEdit* e : dialog.findChildren<QLineEdit*>()) {
        QString text = e->text();
        wipe(text);
        e->clear();
    }
    return data;
}

// Checks form only: an identifier with a correct control digit, both names present, a real date
// and a well-formed amount. Nothing is compared with the declaration.
bool amountDataComplete(const SigningData& data)
{
    return validNipOrPesel(data.identifier) && !data.firstName.isEmpty() && !data.surname.isEmpty()
        && data.birthDate.isValid() && validAmount(data.amount);
}

CertificateSignature signWithCertificate(const SigningData& data, const QByteArray& xml)
{
    QFile file(data.certificateFile);
    if (data.certificateFile.isEmpty() || !file.open(QIODevice::ReadOnly))
        fail(
            QStringLiteral("Nie można odczytać pliku certyfikatu „%1”.").arg(data.certificateFile));
    QByteArray bytes = file.readAll();
    // The memory BIO reads straight from bytes without copying, so bytes must stay unchanged until
    // the PKCS#12 structure has been decoded.
    Bio bio(BIO_new_mem_buf(bytes.constData(), int(bytes.size())));
    Pkcs12 p12(d2i_PKCS12_bio(bio.get(), nullptr));
    if (!p12)
        fail(QStringLiteral("Plik „%1” nie jest certyfikatem PKCS#12.").arg(data.certificateFile));
    EVP_PKEY* rawKey = nullptr;
    X509* rawCert = nullptr;
    STACK_OF(X509)* chain = nullptr;
    // The parser wants a zero-terminated string. Appending also gives this copy a buffer of its
    // own, so wiping it leaves data.password usable for the next send.
    QByteArray password = data.password;
    password.append('\0');
    const int parsed = PKCS12_parse(p12.get(), password.constData(), &rawKey, &rawCert, &chain);
    // Both are wiped before the result is checked, because fail throws and would skip anything
    // placed after it.
    wipe(password);
    wipe(bytes);
    // The parser hands over ownership of key, certificate and chain. The first two go into smart
    // pointers at once; the chain is not used and is freed straight away.
    Key key(rawKey);
    Cert cert(rawCert);
    freeChain(chain);
    if (parsed != 1 || !key || !cert)
        fail(QStringLiteral("Nieprawidłowe hasło certyfikatu lub uszkodzony plik certyfikatu."));

    // The signature is made over this digest and not over the XML itself. EVP_DigestSign hashes
    // its input with SHA-256 again, so the XML is in effect hashed twice.
    const QByteArray digest = QCryptographicHash::hash(xml, QCryptographicHash::Sha256);
    MdCtx ctx(EVP_MD_CTX_new());
    size_t length = 0;
    // The call with a null buffer only reports the greatest length the signature can have, for the
    // resize below.
    if (EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1
        || EVP_DigestSign(ctx.get(), nullptr, &length,
               reinterpret_cast<const unsigned char*>(digest.constData()), size_t(digest.size()))
            != 1)
        fail(QStringLiteral("Nie udało się podpisać deklaracji certyfikatem."));
    CertificateSignature result;
    result.signature.resize(qsizetype(length));
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(result.signature.data()),
            &length, reinterpret_cast<const unsigned char*>(digest.constData()),
            size_t(digest.size()))
        != 1)
        fail(QStringLiteral("Nie udało się podpisać deklaracji certyfikatem."));
    // The real signature can be shorter than that greatest length, as with elliptic-curve keys, so
    // the unused tail is cut off.
    result.signature.resize(qsizetype(length));
    const int derLength = i2d_X509(cert.get(), nullptr);
    result.certificate.resize(derLength);
    // i2d_X509 moves the pointer it is given past the written bytes, hence a separate variable.
    // The earlier call with null only measured the length.
    auto* out = reinterpret_cast<unsigned char*>(result.certificate.data());
    i2d_X509(cert.get(), &out);
    return result;
}

// Returns 0 for a good signature, 1 for a bad one or an unreadable certificate, and 2 for a good
// signature whose certificate is outside its validity period. The signature is checked first, so 1
// wins when both faults apply.
int verifyCertificateSignature(
    const QByteArray& xml, const QByteArray& signature, const QByteArray& certificate)
{
    const auto* in = reinterpret_cast<const unsigned char*>(certificate.constData());
    Cert cert(d2i_X509(nullptr, &in, long(certificate.size())));
    if (!cert || signature.isEmpty())
        return 1;
    const QByteArray digest = QCryptographicHash::hash(xml, QCryptographicHash::Sha256);
    MdCtx ctx(EVP_MD_CTX_new());
    // The public key is only borrowed from cert, which must therefore outlive the use of the key
    // here.
    if (EVP_DigestVerifyInit(
            ctx.get(), nullptr, EVP_sha256(), nullptr, X509_get0_pubkey(cert.get()))
            != 1
        || EVP_DigestVerify(ctx.get(),
               reinterpret_cast<const unsigned char*>(signature.constData()),
               size_t(signature.size()), reinterpret_cast<const unsigned char*>(digest.constData()),
               size_t(digest.size()))
            != 1)
        return 1;
    // The comparison is negative for a time already past, positive for a future one and 0 on
    // error. Counting 0 as a failure on both sides makes an unreadable date give 2 as well.
    if (X509_cmp_current_time(X509_get0_notBefore(cert.get())) >= 0
        || X509_cmp_current_time(X509_get0_notAfter(cert.get())) <= 0)
        return 2;
    return 0;
}

} // namespace portvel
