/*
 * Reads and writes the fields of a PDF form's record, by number or by name, where a missing or
 * null field counts as no value. Numbered access builds its name in PdfFieldName, so 7 reads P7.
 */
#include "declarations/pdfkit/pdffields.h"

#include "common/msgbox.h"
#include "platform/db/dataset.h"
#include "platform/sys/error.h"

QString PdfFieldName(int n)
{
    return QStringLiteral("P") + QString::number(n);
}

PdfFieldRecord::PdfFieldRecord(db::Dataset& record)
    : record_(record)
{
}

db::Field* PdfFieldRecord::field(int n) const
{
    return record_.findField(PdfFieldName(n));
}

db::Field* PdfFieldRecord::field(const char* name) const
{
    return record_.findField(QLatin1String(name));
}

sys::Currency PdfFieldRecord::amount(int n) const
{
    const db::Field* f = field(n);
    return f && !f->isNull() ? f->asCurrency() : sys::Currency();
}

QVariant StoredPdfValue(db::Dataset& from, int k)
{
    const db::Field* f = from.findField(PdfFieldName(k));
    return f && !f->isNull() ? f->value() : QVariant();
}

QString StoredPdfText(db::Dataset& from, int k)
{
    const db::Field* f = from.findField(PdfFieldName(k));
    return f && !f->isNull() ? f->asString() : QString();
}

void PutPdfValue(db::Field* to, const QVariant& value)
{
    if (!to)
        return;
    try {
        to->setValue(value);
    } catch (const sys::Error&) {
        // Clearing also drops the field's earlier value, so a refused one leaves no stale figure
        // behind; errors other than sys::Error still reach the caller.
        to->clear();
    }
}

void RaiseUnsupportedPdfKind()
{
    RaiseError(QStringLiteral("Nieobsługiwany rodzaj deklaracji."));
}
