#pragma once

#include <QByteArray>
#include <QString>

// The stand-in tax gateway: one folder per environment below
// <root>/DATA/YA/bramka/ ("testowe", "produkcyjne"). Nothing leaves the
// machine. A submission is the declaration's XML with what the gateway needs
// to judge it later; no signing secret is ever written.

namespace portvel {

struct Answer {
    QString refId;
    QString stan;
    int status = 0;
    QString opis;
};

// How a submission was signed.
struct Signature {
    bool withCertificate = true;
    // Certificate: the signature of the XML's SHA-256 and the certificate
    // (public part, DER).
    QByteArray signature;
    QByteArray certificate;
    // Amount: whether the authorising data were complete and well-formed (the
    // data themselves stay with the sender).
    bool amountComplete = false;
};

class Gateway {
public:
    // `root` is the installation root.
    Gateway(const QString& root, bool testEnvironment);

    QString folder() const;
    // Stores the submission under a fresh 32-character reference number and
    // answers "w trakcie przetwarzania"; throws std::runtime_error when the
    // folder cannot be written.
    Answer submit(const QByteArray& xml, const Signature& signature);
    // Judges a stored submission: accepted (200), or rejected with our code
    // and description (bad signature, expired certificate, incomplete data,
    // unknown reference number).
    Answer status(const QString& refId) const;

private:
    QString root_;
    bool test_;
};

} // namespace portvel
