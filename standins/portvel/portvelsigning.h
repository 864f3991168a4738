#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

#include <optional>

// Signing of the stand-in library: a PKCS#12 certificate (OpenSSL) or the
// taxpayer's data with an income amount. What the user types stays in memory
// and is overwritten when it is dropped.

namespace portvel {

// The signing data asked once per batch.
struct SigningData {
    bool withCertificate = true;
    QString certificateFile;
    QByteArray password;
    QString identifier; // NIP or PESEL
    QString firstName;
    QString surname;
    QDate birthDate;
    QString amount;

    // Overwrites every text before it is released.
    void wipe();
    ~SigningData() { wipe(); }
};

// Asks in a modal dialog ("dlgPodpisDeklaracji"); nullopt when cancelled.
std::optional<SigningData> askSigningData(bool withCertificate);

// Whether the amount data are complete and well-formed.
bool amountDataComplete(const SigningData& data);

struct CertificateSignature {
    QByteArray signature;
    QByteArray certificate; // DER
};
// Signs the SHA-256 of `xml` with the key of the PKCS#12 file; throws
// std::runtime_error with a Polish message for an unreadable file or a wrong
// password.
CertificateSignature signWithCertificate(const SigningData& data, const QByteArray& xml);

// Verifies a signature of `xml` against the certificate (DER): 0 good, 1 bad
// signature or certificate, 2 the certificate is not valid today.
int verifyCertificateSignature(
    const QByteArray& xml, const QByteArray& signature, const QByteArray& certificate);

} // namespace portvel
