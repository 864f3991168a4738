#include "declarations/edeklaracje/uqvdanedlaedeklaracji.h"
#include "standins/portvel/portvelcheck.h"
#include "standins/portvel/portvelgateway.h"
#include "standins/portvel/portvelservices.h"
#include "standins/portvel/portvelsigning.h"
#include "tests/support/filesizelimit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <functional>

namespace {

using namespace portvel;

// A PIT-11 of the 2018 form that a tax office takes.
Declaration goodPit11()
{
    // The values agree with each other: PESEL 44051401359 starts with 440514, the birth date in
    // P17. The number of fields matters too, since the XML test expects ten elements from this
    // declaration.
    Declaration d;
    d.typ = QStringLiteral("PIT-11");
    d.wersja = 25;
    d.fields = {{"P1", "1234563218", tpeText}, {"P4", "2018", tpeInteger},
        {"P5", "Urząd Skarbowy", tpeText}, {"P6_1", "True", tpeBoolean},
        {"P11", "44051401359", tpeText}, {"P15", "NOWAK", tpeText}, {"P16", "Anna", tpeText},
        {"P17", "1944-05-14", tpeDate}, {"P29", "2800,00", tpeFloat}, {"KOD_US", "1471", tpeText}};
    return d;
}

// Changes fields already in the list and adds none: an unknown name does nothing, so a missing
// field must be pushed first, as the PIT-40 case does with P10.
void set(Declaration& d, const QString& name, const QVariant& value)
{
    for (Field& f : d.fields)
        if (f.name == name)
            f.value = value;
}

TEST(PortvelChecks, IdentifiersByTheirCheckDigits)
{
    // The NIP weights 6,5,7,2,3,4,5,6,7 over 123456321 give 118, and 118 mod 11 is 8, the last
    // digit. Dashes are ignored; ending in 9 or dropping a digit fails.
    EXPECT_TRUE(validNip(QStringLiteral("123-456-32-18")));
    EXPECT_FALSE(validNip(QStringLiteral("1234563219")));
    EXPECT_FALSE(validNip(QStringLiteral("123456321")));
    // The PESEL weights 1,3,7,9,1,3,7,9,1,3 give 101 here; its last digit 1 taken from 10 leaves
    // 9, the check digit. A letter in that place is refused as well.
    EXPECT_TRUE(validPesel(QStringLiteral("44051401359")));
    EXPECT_FALSE(validPesel(QStringLiteral("44051401358")));
    EXPECT_FALSE(validPesel(QStringLiteral("4405140135a")));
    EXPECT_TRUE(validNipOrPesel(QStringLiteral("1234563218")));
    // A space may separate thousands, and either a comma or a point starts the decimals. Three
    // decimals or a group of two digits is refused.
    EXPECT_TRUE(validAmount(QStringLiteral("1 234,56")));
    EXPECT_TRUE(validAmount(QStringLiteral("-12.5")));
    EXPECT_FALSE(validAmount(QStringLiteral("12,345")));
    EXPECT_FALSE(validAmount(QStringLiteral("12 34")));
    // The day may come first. February 30 has the right shape but is no calendar day, so the check
    // must go beyond the pattern.
    EXPECT_TRUE(validDate(QStringLiteral("14-05-1944")));
    EXPECT_FALSE(validDate(QStringLiteral("1944-02-30")));
}

TEST(PortvelChecks, WhatATaxOfficeRefuses)
{
    // The unchanged declaration has to pass first; otherwise the errors below could come from the
    // base and not from the change.
    EXPECT_TRUE(validate(goodPit11()).isEmpty()) << validate(goodPit11()).join(u'\n').toStdString();
    struct Case {
        const char* what;
        std::function<void(Declaration&)> change;
        const char* error;
    };
    // A null value and a lone space both count as missing, while a value that is present but
    // malformed gets a different message.
    const Case cases[] = {
        {"payer NIP", [](Declaration& d) { set(d, "P1", "1234563219"); }, "P1: nieprawidłowy NIP"},
        {"PESEL", [](Declaration& d) { set(d, "P11", "44051401358"); },
            "P11: nieprawidłowy NIP lub PESEL"},
        {"office code", [](Declaration& d) { set(d, "KOD_US", "147"); },
            "KOD_US: kod urzędu skarbowego musi mieć cztery cyfry"},
        {"year missing", [](Declaration& d) { set(d, "P4", QVariant()); },
            "P4: brak wymaganej wartości"},
        {"surname missing", [](Declaration& d) { set(d, "P15", " "); },
            "P15: brak wymaganej wartości"},
        {"amount", [](Declaration& d) { set(d, "P29", "2800,001"); }, "P29: nieprawidłowa wartość"},
        {"date", [](Declaration& d) { set(d, "P17", "1944-13-01"); }, "P17: nieprawidłowa wartość"},
        {"Boolean", [](Declaration& d) { set(d, "P6_1", "tak"); }, "P6_1: nieprawidłowa wartość"},
        {"kind", [](Declaration& d) { d.wersja = 22; },
            "Nieobsługiwany rodzaj deklaracji: PIT-11 w wersji 22"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one spoiled value from carrying over into the next. The
        // search is for a part of the joined errors, so further messages do not fail the case.
        Declaration d = goodPit11();
        c.change(d);
        const QString errors = validate(d).join(u'\n');
        EXPECT_TRUE(errors.contains(QString::fromUtf8(c.error)))
            << c.what << ": " << errors.toStdString();
    }
}

// Every kind the program sends is taken in each of its variants; a payer's
// declaration needs no taxpayer, an annual return needs its taxpayer.
TEST(PortvelChecks, EveryKindTheProgramSendsIsTaken)
{
    // Holds only the payer, year and office fields, with no P10 or other taxpayer field, so a kind
    // that needs a taxpayer must complain about it.
    const auto declaration = [](const char* typ, int wersja) {
        Declaration d;
        d.typ = QString::fromLatin1(typ);
        d.wersja = wersja;
        d.fields = {{"P1", "1234563218", tpeText}, {"P4", "2018", tpeInteger},
            {"P5", "Urząd Skarbowy", tpeText}, {"KOD_US", "1471", tpeText}};
        return d;
    };
    const struct {
        const char* typ;
        std::vector<int> wersje;
    } payers[] = {{"PIT-4R", {6, 7, 8}}, {"PIT-8AR", {6, 7, 8}}};
    for (const auto& c : payers)
        for (int wersja : c.wersje) {
            const QStringList errors = validate(declaration(c.typ, wersja));
            EXPECT_TRUE(errors.isEmpty())
                << c.typ << " " << wersja << ": " << errors.join(u'\n').toStdString();
        }
    // Version 5 lies just below the lowest accepted one, 6, with the same fields, so only the
    // version can cause the refusal.
    EXPECT_FALSE(validate(declaration("PIT-4R", 5)).isEmpty());

    Declaration pit40 = declaration("PIT-40", 22);
    EXPECT_TRUE(validate(pit40).join(u'\n').contains(QStringLiteral("P10: brak wymaganej")));
    pit40.fields.push_back({"P10", "44051401358", tpeText});
    pit40.fields.push_back({"P14", "NOWAK", tpeText});
    pit40.fields.push_back({"P15", "Anna", tpeText});
    // Compares the whole list: once the three taxpayer fields are there, the wrong check digit in
    // P10 (8 in place of 9) must be the only error left.
    EXPECT_EQ(validate(pit40),
        QStringList{QStringLiteral("Pole P10: nieprawidłowy NIP lub PESEL podatnika.")});
    set(pit40, "P10", "44051401359");
    EXPECT_TRUE(validate(pit40).isEmpty()) << validate(pit40).join(u'\n').toStdString();
}

// The reader interface over a prepared list, as the program hands it.
QwPtr<IQvDaneEDeklaracjiOdczyt> fieldSet(const Declaration& d)
{
    QwPtr<IQvDaneEDeklaracjiZapis> w;
    CreateDaneEDeklaracji(w);
    w->AddSet();
    // The two extra places are for Wersja and Typ, which travel as ordinary fields after the
    // declaration's own. Change the number together with the AddField calls below.
    w->SetFieldCount(int(d.fields.size()) + 2);
    for (const Field& f : d.fields)
        w->AddField(f.name, f.value, f.flag);
    w->AddField(QStringLiteral("Wersja"), d.wersja, tpeInteger);
    w->AddField(QStringLiteral("Typ"), d.typ, tpeText);
    return qwCast<IQvDaneEDeklaracjiOdczyt>(w);
}

// A self-signed PKCS#12 certificate valid from `from` days to `to` days from now.
QByteArray makePkcs12(const char* password, long from, long to)
{
    EVP_PKEY* key = EVP_RSA_gen(2048);
    X509* cert = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // The offsets are in seconds from now, so -1 day becomes -86400 and lies in the past. A
    // negative `to` makes a certificate that has already expired.
    X509_gmtime_adj(X509_getm_notBefore(cert), from * 86400);
    X509_gmtime_adj(X509_getm_notAfter(cert), to * 86400);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(
        name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Test"), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    // Signing comes after the serial number, dates, key and names are set, because the signature
    // covers them; a later change would make it invalid.
    X509_sign(cert, key, EVP_sha256());
    PKCS12* p12 = PKCS12_create(password, "test", key, cert, nullptr, 0, 0, 0, 0, 0);
    // A null pointer makes i2d_PKCS12 allocate the buffer itself. QByteArray copies the bytes, so
    // the buffer can be released with OPENSSL_free before the return.
    unsigned char* out = nullptr;
    const int length = i2d_PKCS12(p12, &out);
    QByteArray bytes(reinterpret_cast<const char*>(out), length);
    OPENSSL_free(out);
    PKCS12_free(p12);
    X509_free(cert);
    EVP_PKEY_free(key);
    return bytes;
}

class PortvelService : public ::testing::Test {
protected:
    PortvelService()
        : service(new DeklaracjeService(root.path()))
    {
    }
    // The local QFile closes on return, which flushes the bytes, so the path can be read by the
    // service straight away.
    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = root.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Runs `action` on the top-level widget named `name` as soon as it shows,
    // within the modal loop that shows it.
    static void whenShown(const QString& name, std::function<void(QWidget*)> action)
    {
        // Polls every 5 ms, because the caller is about to block in the dialog's own event loop
        // and only a timer can act there. Call this before the blocking call, once for each window
        // expected.
        auto* timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [timer, name, action] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == name && w->isVisible()) {
                    // The timer stops before the action, which may run an event loop in which it
                    // would fire again. It is deleted later because its own signal is still being
                    // delivered.
                    timer->stop();
                    timer->deleteLater();
                    action(w);
                    return;
                }
        });
        timer->start(5);
    }
    // Fills the signing dialog when it comes and presses one of its buttons.
    static void answerDialog(const QMap<QString, QString>& edits, const char* button = "btnPodpisz")
    {
        whenShown(QStringLiteral("dlgPodpisDeklaracji"), [edits, button](QWidget* w) {
            // Keys are object names of line edits and must exist in the dialog, as the lookup is
            // not checked. All texts go in before the click, which submits them.
            for (auto it = edits.cbegin(); it != edits.cend(); ++it)
                w->findChild<QLineEdit*>(it.key())->setText(it.value());
            w->findChild<QPushButton*>(QLatin1String(button))->click();
        });
    }
    // Closes the library's message box when it comes, keeping its text.
    static void answerMessage(QString& text)
    {
        // `text` is held by reference and filled only when the box appears, so the caller's string
        // must outlive the send. It is read before close() ends the box. The label name is the one
        // Qt gives a message box's text.
        whenShown(QStringLiteral("msgPodpis"), [&text](QWidget* w) {
            text = w->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text();
            w->close();
        });
    }

    // Declared before `service` because the constructor passes its path on; members are built in
    // this order and destroyed in reverse, so the folder outlives the service.
    QTemporaryDir root;
    QwPtr<IQwDll_Deklaracje> service;
};

TEST_F(PortvelService, ValidationErrorsComeBackInPolish)
{
    // One service takes a bad declaration and then a good one, which shows that each preparation
    // replaces the errors of the last.
    Declaration d = goodPit11();
    set(d, "P1", "1234563219");
    EXPECT_FALSE(service->PrepareDeclaration(fieldSet(d).get()));
    EXPECT_TRUE(service->GetValidationErrors().contains(QStringLiteral("nieprawidłowy NIP")));
    EXPECT_TRUE(service->PrepareDeclaration(fieldSet(goodPit11()).get()));
    EXPECT_TRUE(service->GetValidationErrors().isEmpty());
}

TEST_F(PortvelService, TheXmlHasOneElementPerFieldAndSaysItIsAStandIn)
{
    ASSERT_TRUE(service->PrepareDeclaration(fieldSet(goodPit11()).get()));
    const QString path = root.filePath(QStringLiteral("d.xml"));
    service->ExportToXml(path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(xml.contains(QStringLiteral("encoding=\"UTF-8\"")));
    EXPECT_TRUE(xml.contains(QStringLiteral("biblioteki zastępczej")));
    EXPECT_TRUE(xml.contains(QStringLiteral("rodzaj=\"PIT-11\" wersja=\"25\"")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<Pole nazwa=\"P5\" typ=\"1\">Urząd Skarbowy</Pole>")));
    // The ten fields of goodPit11() become elements; Wersja and Typ, added by fieldSet(), appear
    // as attributes instead and must not raise the count.
    EXPECT_EQ(xml.count(QStringLiteral("<Pole ")), 10);
    EXPECT_THROW(
        service->ExportToXml(root.filePath(QStringLiteral("brak/d.xml"))), std::runtime_error);
}

TEST_F(PortvelService, ACertificateSignedDeclarationIsAcceptedUnlessTheCertificateExpired)
{
    struct Case {
        long from, to;
        int status;
        const char* stan;
    };
    // The first certificate runs from yesterday for 30 days more; the second ended yesterday. The
    // status also names the file, giving c200.p12 and c402.p12.
    for (const Case& c :
        {Case{-1, 30, 200, "przyjęta (środowisko testowe)"}, Case{-30, -1, 402, "odrzucona"}}) {
        const QString p12
            = file(QStringLiteral("c%1.p12").arg(c.status), makePkcs12("tajne", c.from, c.to));
        ASSERT_TRUE(service->PrepareDeclaration(fieldSet(goodPit11()).get()));
        answerDialog({{QStringLiteral("edtPlikCertyfikatu"), p12},
            {QStringLiteral("edtHaslo"), QStringLiteral("tajne")}});
        // Even the expired certificate gets a reference here: sending reports only that processing
        // goes on, and the verdict comes from CheckStatus.
        const TDaneWysylki sent = service->SendDeclaration(true, true);
        EXPECT_EQ(sent.RefId.size(), 32);
        EXPECT_EQ(sent.Stan, QStringLiteral("w trakcie przetwarzania"));
        const TDaneWysylki status = service->CheckStatus(sent.RefId, true);
        EXPECT_EQ(status.Status, c.status);
        EXPECT_EQ(status.Stan, QString::fromUtf8(c.stan));
        // Another environment does not know the number.
        EXPECT_EQ(service->CheckStatus(sent.RefId, false).Status, 404);
        // Ends the batch, so the next round's send asks again and takes the other certificate.
        service->ClearDeclaration();
    }
    // Nothing of the password lies in the gateway.
    QDirIterator it(
        root.filePath(QStringLiteral("DATA/YA/bramka")), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(f.readAll().contains("tajne")) << f.fileName().toStdString();
    }
}

TEST_F(PortvelService, AWrongPasswordOrACancelSendsNothing)
{
    // The certificate itself is in date, so the wrong password is the only reason for the refusal.
    const QString p12 = file(QStringLiteral("c.p12"), makePkcs12("tajne", -1, 30));
    ASSERT_TRUE(service->PrepareDeclaration(fieldSet(goodPit11()).get()));
    QString message;
    answerDialog({{QStringLiteral("edtPlikCertyfikatu"), p12},
        {QStringLiteral("edtHaslo"), QStringLiteral("złe")}});
    // Armed before the send along with the dialog's answer, since the message box opens while
    // SendDeclaration is still running.
    answerMessage(message);
    EXPECT_TRUE(service->SendDeclaration(true, false).RefId.isEmpty());
    EXPECT_TRUE(message.contains(QStringLiteral("Nieprawidłowe hasło"))) << message.toStdString();
    answerDialog({}, "btnAnuluj");
    EXPECT_TRUE(service->SendDeclaration(true, false).RefId.isEmpty());
    // A missing folder and an empty one both pass, as either means that nothing was stored.
    EXPECT_FALSE(QDir(root.filePath(QStringLiteral("DATA/YA/bramka/produkcyjne"))).exists()
        && !QDir(root.filePath(QStringLiteral("DATA/YA/bramka/produkcyjne"))).isEmpty());
}

TEST_F(PortvelService, TheAmountIsAskedOncePerBatchAndIncompleteDataAreRefused)
{
    ASSERT_TRUE(service->PrepareDeclaration(fieldSet(goodPit11()).get()));
    answerDialog({{QStringLiteral("edtIdentyfikator"), QStringLiteral("44051401359")},
        {QStringLiteral("edtImie"), QStringLiteral("Anna")},
        {QStringLiteral("edtNazwisko"), QStringLiteral("Nowak")},
        {QStringLiteral("edtDataUrodzenia"), QStringLiteral("1944-05-14")},
        {QStringLiteral("edtKwota"), QStringLiteral("1 234,56")}});
    const TDaneWysylki first = service->SendDeclaration(false, false);
    // The second send of the batch asks nothing: no dialog is answered.
    const TDaneWysylki second = service->SendDeclaration(false, false);
    // Signing data are reused within a batch, but each send still gets its own reference.
    EXPECT_NE(first.RefId, second.RefId);
    EXPECT_EQ(service->CheckStatus(second.RefId, false).Stan, QStringLiteral("przyjęta"));
    service->ClearDeclaration();

    ASSERT_TRUE(service->PrepareDeclaration(fieldSet(goodPit11()).get()));
    // The identifier ends in 8 where its check digit is 9, and no other edit is filled in. The
    // send still yields a reference; the refusal shows as status 403.
    answerDialog({{QStringLiteral("edtIdentyfikator"), QStringLiteral("44051401358")}});
    const TDaneWysylki incomplete = service->SendDeclaration(false, false);
    const TDaneWysylki status = service->CheckStatus(incomplete.RefId, false);
    EXPECT_EQ(status.Stan, QStringLiteral("odrzucona"));
    EXPECT_EQ(status.Status, 403);
    EXPECT_EQ(service->CheckStatus(QStringLiteral("nieznany"), false).Status, 404);
}

// A submission the gateway cannot store whole leaves no reference folder: a
// status check never meets a declaration without its signature.
TEST(PortvelGateway, ASubmissionNotWrittenWholeLeavesNothing)
{
    QTemporaryDir root;
    Gateway gateway(root.path(), true);
    Signature signature;
    signature.signature = QByteArray(4096, 's');
    signature.certificate = "certyfikat";
    try {
        // The 4096-byte signature exceeds this limit while the 13-byte XML fits, so storing can
        // fail partway. The limit ends with the try block, before the checks below.
        const test::FileSizeLimit full(1024);
        gateway.submit("<Deklaracja/>", signature);
        ADD_FAILURE() << "stored what it could not write";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(
            QString::fromUtf8(e.what()).startsWith(QStringLiteral("Nie można zapisać pliku")))
            << e.what();
    }
    // Hidden entries are counted too, so a temporary folder under a dotted name would also fail
    // the test.
    EXPECT_EQ(QDir(gateway.folder())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                  .size(),
        0);
    // The same gateway and signature succeed once the limit is gone, which shows that the failed
    // attempt does not block later ones.
    const Answer stored = gateway.submit("<Deklaracja/>", signature);
    EXPECT_NE(gateway.status(stored.refId).status, 404) << "stored whole, known";
}

TEST(PortvelJpk, TaxOfficeCodesByPostalCodeWithASharedOneEmpty)
{
    JpkService* raw = new JpkService;
    QwPtr<IQwDll_Jpk> jpk(raw);
    // A code shared by several offices and one that is not known both give an empty string, so a
    // caller cannot tell them apart.
    EXPECT_EQ(jpk->GetTaxOfficeCode(QStringLiteral("00-001")), QStringLiteral("0001"));
    EXPECT_EQ(jpk->GetTaxOfficeCode(QStringLiteral("00-003")), QString());
    EXPECT_EQ(jpk->GetTaxOfficeCode(QStringLiteral("99-999")), QString());
    QwPtr<IQwDll_Deklaracje> d(new DeklaracjeService(QString()));
    EXPECT_EQ(d->GetIdentityDocumentKinds().split(u',').size(), 4);
    EXPECT_TRUE(d->GetIdentityDocumentKinds().contains(QStringLiteral("dowód osobisty")));
}

} // namespace
