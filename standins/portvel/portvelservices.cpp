/*
 * Implements the two service objects that the library hands to the program. For a declaration the
 * order is PrepareDeclaration, then SendDeclaration or ExportToXml, then ClearDeclaration; sending
 * and exporting work on the copy kept by a successful preparation. Sending asks for signing data,
 * signs the XML and passes both to the gateway, while a status check needs just the reference
 * number and the environment. The other service looks up a tax office by postal code. Both objects
 * count their references and delete themselves when the last one is released.
 */
#include "standins/portvel/portvelservices.h"

#include "platform/sys/savefile.h"
#include "standins/portvel/portvelgateway.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QXmlStreamWriter>

#include <stdexcept>

namespace portvel {

namespace {

// The identity-document kinds the stand-in offers.
const QString IdentityKinds
    = QStringLiteral("dowód osobisty,paszport,karta pobytu,inny dokument tożsamości");

// The stand-in's tax offices by postal code: fictitious codes of its own,
// with one postal code shared by two offices.
struct Office {
    const char* postalCode;
    const char* code;
};
constexpr Office Offices[] = {
    {"00-001", "0001"},
    {"00-002", "0002"},
    {"00-003", "0003"},
    {"00-003", "0004"},
};

void writeFile(const QString& fileName, const QByteArray& data)
{
    sys::saveWholeFile(fileName, data);
}

// Runs modally and returns after the user closes it. The Close button has the reject role, so
// wiring rejected is enough. The arrow cursor is set for the time of the dialog and then taken off
// again, which brings back whatever cursor was in force.
void showErrors(const QString& title, const QStringList& lines)
{
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("dlgBledyDeklaracji"));
    dialog.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("Deklaracja nie spełnia wymagań (biblioteka "
                                                "zastępcza):"),
        &dialog));
    auto* text = new QPlainTextEdit(lines.join(u'\n'), &dialog);
    text->setObjectName(QStringLiteral("memBledy"));
    text->setReadOnly(true);
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    buttons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("btnZamknij"));
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    dialog.exec();
    QGuiApplication::restoreOverrideCursor();
}

} // namespace

// SendDeclaration and ExportToXml both use this, so an exported file has the same layout as the
// document that is sent.
QByteArray declarationXml(const Declaration& declaration)
{
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeComment(QStringLiteral(" Plik biblioteki zastępczej Portvel: nie jest e-Deklaracją "
                                  "urzędową i nie został wysłany do urzędu skarbowego. "));
    w.writeStartElement(QStringLiteral("Deklaracja"));
    w.writeAttribute(QStringLiteral("rodzaj"), declaration.typ);
    w.writeAttribute(QStringLiteral("wersja"), QString::number(declaration.wersja));
    for (const Field& f : declaration.fields) {
        w.writeStartElement(QStringLiteral("Pole"));
        w.writeAttribute(QStringLiteral("nazwa"), f.name);
        w.writeAttribute(QStringLiteral("typ"), QString::number(f.flag));
        // A null value still leaves an element with its name and type flag, just without text.
        // Other values are written untrimmed, although validate looks at them trimmed.
        if (!f.value.isNull())
            w.writeCharacters(f.value.toString());
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return xml;
}

DeklaracjeService::DeklaracjeService(const QString& root)
    : root_(root)
{
}

// The reference is counted before the pointer is handed out, so the caller owes one release. The
// cast matters because the result is void*: it must point to the interface part of the object,
// which the caller casts back to.
void* DeklaracjeService::queryInterface(const QUuid& iid)
{
    if (iid != IQwDll_Deklaracje::IID && iid != IQwUnknown::IID)
        return nullptr;
    addRef();
    return static_cast<IQwDll_Deklaracje*>(this);
}

void DeklaracjeService::addRef()
{
    ++refCount_;
}

// The count starts at 0, so a new object lives until its first reference has been taken and the
// last one dropped. It must come from new, and nothing may touch it after the final release.
void DeklaracjeService::release()
{
    if (--refCount_ == 0)
        delete this;
}

// Drops the previous declaration first, so after a failure there is nothing to send or export and
// only the errors remain. The signing data are left alone: a second declaration prepared without
// ClearDeclaration is sent with the data already entered.
bool DeklaracjeService::PrepareDeclaration(IQvDaneEDeklaracjiOdczyt* Data)
{
    current_.reset();
    errors_.clear();
    Declaration d;
    // With no data the declaration stays empty, and validate refuses it as an unknown form.
    if (Data) {
        Data->FirstField();
        // The field is read before NextField is called, since FirstField has already moved to one.
        // Form name and version are taken out here and do not appear among the fields.
        do {
            const QString name = Data->GetFieldName();
            const QVariant value = Data->GetFieldValue();
            if (name == QLatin1String("Typ"))
                d.typ = value.toString();
            else if (name == QLatin1String("Wersja"))
                d.wersja = value.toInt();
            else if (!name.isEmpty())
                d.fields.push_back({name, value, Data->GetFieldFlag()});
        } while (Data->NextField());
    }
    errors_ = validate(d);
    if (!errors_.isEmpty())
        return false;
    current_ = std::move(d);
    return true;
}

// An empty result means that nothing was submitted: no declaration is prepared, the user
// cancelled, or signing failed. A gateway that cannot store the document throws
// std::runtime_error, which passes through to the caller.
TDaneWysylki DeklaracjeService::SendDeclaration(bool SignWithCertificate, bool TestEnvironment)
{
    if (!current_)
        return {};
    // Data already entered are used again as long as the way of signing stays the same. Changing
    // between certificate and amount asks anew, because each dialog fills only its own fields.
    if (!signing_ || signing_->withCertificate != SignWithCertificate) {
        signing_ = askSigningData(SignWithCertificate);
        if (!signing_)
            return {};
    }
    // Built once, since the bytes signed must be exactly the bytes stored: the gateway checks the
    // signature against its stored copy.
    const QByteArray xml = declarationXml(*current_);
    Signature signature;
    signature.withCertificate = SignWithCertificate;
    if (SignWithCertificate) {
        try {
            const CertificateSignature made = signWithCertificate(*signing_, xml);
            signature.signature = made.signature;
            signature.certificate = made.certificate;
        } catch (const std::runtime_error& e) {
            // A wrong password or file is asked again at the next send.
            signing_.reset();
            QMessageBox box(QMessageBox::Warning, QStringLiteral("Podpis e-Deklaracji"),
                QString::fromStdString(e.what()), QMessageBox::Ok);
            box.setObjectName(QStringLiteral("msgPodpis"));
            QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
            box.exec();
            QGuiApplication::restoreOverrideCursor();
            return {};
        }
    } else {
        // Only this yes or no goes to the gateway. Incomplete data are still submitted and lead to
        // a rejection at the status check.
        signature.amountComplete = amountDataComplete(*signing_);
    }
    const Answer a = Gateway(root_, TestEnvironment).submit(xml, signature);
    return {a.refId, a.stan, a.status, a.opis};
}

void DeklaracjeService::ClearDeclaration()
{
    current_.reset();
    signing_.reset();
}

// Works without a prepared declaration. TestEnvironment must be the one used for sending, or the
// number is unknown.
TDaneWysylki DeklaracjeService::CheckStatus(const QString& RefId, bool TestEnvironment)
{
    const Answer a = Gateway(root_, TestEnvironment).status(RefId);
    return {a.refId, a.stan, a.status, a.opis};
}

void DeklaracjeService::ShowValidationErrors()
{
    if (!errors_.isEmpty())
        showErrors(QStringLiteral("Błędy e-Deklaracji"), errors_);
}

// The same errors that ShowValidationErrors lists line by line, here joined into one line; empty
// after a successful preparation.
QString DeklaracjeService::GetValidationErrors()
{
    return errors_.join(QLatin1Char(' '));
}

QString DeklaracjeService::GetIdentityDocumentKinds()
{
    return IdentityKinds;
}

// Needs a prepared declaration but no signing data, and throws when there is none.
void DeklaracjeService::ExportToXml(const QString& FileName)
{
    if (!current_)
        throw std::runtime_error("Brak przygotowanej deklaracji.");
    writeFile(FileName, declarationXml(*current_));
}

void* JpkService::queryInterface(const QUuid& iid)
{
    if (iid != IQwDll_Jpk::IID && iid != IQwUnknown::IID)
        return nullptr;
    addRef();
    return static_cast<IQwDll_Jpk*>(this);
}

void JpkService::addRef()
{
    ++refCount_;
}

void JpkService::release()
{
    if (--refCount_ == 0)
        delete this;
}

QString JpkService::GetTaxOfficeCode(const QString& PostalCode)
{
    const QString wanted = PostalCode.trimmed();
    QString found;
    for (const Office& office : Offices) {
        if (wanted != QLatin1String(office.postalCode))
            continue;
        // A second match makes the code ambiguous, so the search cannot stop at the first:
        // "00-001" gives "0001", while "00-003" belongs to two offices and gives an empty result,
        // the same as an unknown code.
        if (!found.isEmpty())
            return {};
        found = QLatin1String(office.code);
    }
    return found;
}

} // namespace portvel
