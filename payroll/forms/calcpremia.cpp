/*
 * Runs a small bonus calculator whose state is a single record of an in-memory dataset, shown by
 * five bound edits. Leaving the base, percentage or addition goes to PodstawaExit, which derives
 * the bonus anew if its inputs changed and then refreshes the sum. ObliczPremie is the way in: it
 * fills the record, shows the dialog and returns the sum. The base and the percentage must be in
 * the record before UstawPremie, which remembers them as the pair the bonus belongs to.
 */
#include "payroll/forms/calcpremia.h"

#include "common/msgbox.h"
#include "common/widgets/focuswatch.h"
#include "payroll/forms/parametry.h"
#include "platform/db/field.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formkit.h"

#include <QColor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Starts from the widget's own palette, so only the background of the field changes.
void paint(QWidget* widget, const QColor& base)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, base);
    widget->setPalette(palette);
}

} // namespace

TfrmCalcPremia::TfrmCalcPremia(QWidget* owner)
    : ui::Form(owner)
    , mmdPremia(QStringLiteral("mmdPremia"))
    , focus_(new FocusWatch(this))
{
    setObjectName(QStringLiteral("frmCalcPremia"));
    setWindowTitle(QStringLiteral("Obliczanie premi"));
    setBorderStyle(ui::BorderStyle::Dialog);
    setPosition(ui::FormPosition::ScreenCenter);
    setKeyPreview(true);

    struct Kwota {
        const char* name;
        const char* caption;
        QColor colour;
    };
    const QColor aqua(0, 255, 255);
    const Kwota kwoty[] = {{"Podstawa", "Kwota podstawy :", aqua},
        {"Procent", "Procent kwoty :", Qt::white}, {"Premia", "Kwota premi :", aqua},
        {"Dodatek", "Dodatek :", Qt::white}, {"Suma", "Premia :", QColor(255, 255, 0)}};
    // Procent holds 15 for 15 percent, not 0.15, and its format merely adds the sign. It is a
    // Float, so it can keep more decimals than the two displayed.
    for (const Kwota& k : kwoty)
        mmdPremia
            .addField(db::FieldDef::data(QLatin1String(k.name),
                QLatin1String(k.name) == QLatin1String("Procent") ? db::FieldType::Float
                                                                  : db::FieldType::Money))
            .setDisplayFormat(QLatin1String(k.name) == QLatin1String("Procent")
                    ? QStringLiteral(",0.00 %;-,0.00 %")
                    : QStringLiteral(",0.00"));
    mmdPremia.open();
    // The one record must exist before the edits are bound, and zeros give each field a number to
    // compute with.
    mmdPremia.append();
    for (const Kwota& k : kwoty)
        mmdPremia.fieldByName(QLatin1String(k.name)).setAsFloat(0.0);
    mmdPremia.post();
    dsPremia = new db::DataSource(&mmdPremia, this);

    auto* grid = new QGridLayout;
    // Paired with kwoty by index, so both lists have to keep the same order and length.
    ui::DbNumericEdit** edits[] = {&Podstawa, &Procent, &Premia, &Dodatek, &Suma};
    for (int i = 0; i < int(std::size(kwoty)); ++i) {
        auto* e = ui::named(new ui::DbNumericEdit(this), kwoty[i].name);
        e->setDataSource(dsPremia);
        e->setDataField(QLatin1String(kwoty[i].name));
        paint(e, kwoty[i].colour);
        grid->addWidget(ui::label(this, QString::fromUtf8(kwoty[i].caption)), i, 0);
        grid->addWidget(e, i, 1);
        *edits[i] = e;
    }
    // The user cannot type here, but SumaAll still writes the field through the dataset.
    Suma->setReadOnly(true);

    BitBtn1 = ui::named(
        new ui::Button(QStringLiteral("&Zatwierdź"), this, ui::ModalResult::OK), "BitBtn1");
    BitBtn2 = ui::named(
        new ui::Button(QStringLiteral("&Anuluj"), this, ui::ModalResult::Cancel), "BitBtn2");
    setCancelButton(BitBtn2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    for (QWidget* e : {static_cast<QWidget*>(Podstawa), static_cast<QWidget*>(Dodatek)})
        focus_->watch(e, nullptr, [this] { PodstawaExit(); });
    focus_->watch(Procent, nullptr, [this] { ProcentExit(); });
    onActivate = [this] { FormActivate(); };
    onKeyDown = [this](int& key, Qt::KeyboardModifiers shift) { FormKeyDown(key, shift); };
}

double TfrmCalcPremia::wartosc(const char* pole) const
{
    return mmdPremia.fieldByName(QLatin1String(pole)).asFloat();
}

// Opens the record for editing if needed and leaves it open, so several calls in a row belong to
// one edit; ObliczPremie posts it at the end.
void TfrmCalcPremia::ustaw(const char* pole, double wartosc)
{
    if (!mmdPremia.isEditing())
        mmdPremia.edit();
    mmdPremia.fieldByName(QLatin1String(pole)).setAsFloat(wartosc);
}

void TfrmCalcPremia::FormActivate()
{
    // With the addition at 0 the sum starts out equal to the bonus.
    ustaw("Dodatek", 0.0);
    SumaAll();
    Podstawa->setFocus();
}

// Adds as currency rather than as doubles, so that 0.10 and 0.20 give 0.30 without a binary
// remainder.
void TfrmCalcPremia::SumaAll()
{
    ustaw("Suma",
        (mmdPremia.fieldByName(QStringLiteral("Premia")).asCurrency()
            + mmdPremia.fieldByName(QStringLiteral("Dodatek")).asCurrency())
            .toDouble());
}

void TfrmCalcPremia::UstawPremie(double premia)
{
    ustaw("Premia", premia);
    podstawaPremii_ = wartosc("Podstawa");
    procentPremii_ = wartosc("Procent");
}

void TfrmCalcPremia::PodstawaExit()
{
    // Exact comparison is right here, since untouched fields give back the very values remembered.
    // A base of 2000 changed to 3000 at 15 percent gives 3000 * 15 / 100 = 450. With nothing
    // changed, a bonus of 100 on 300 stays 100 instead of being rebuilt from 33.33... percent.
    if (wartosc("Podstawa") != podstawaPremii_ || wartosc("Procent") != procentPremii_)
        UstawPremie(static_cast<double>(static_cast<long double>(wartosc("Podstawa"))
            * static_cast<long double>(wartosc("Procent")) / 100.0L));
    // Outside the condition, because a changed addition alters the sum while the bonus stays.
    SumaAll();
}

void TfrmCalcPremia::ProcentExit()
{
    PodstawaExit();
}

void TfrmCalcPremia::FormKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    HandleFormKeyDown(*this, key, shift, ParamLastFocusedControl);
}

std::optional<double> ObliczPremie(double podstawa, double premia, QWidget* owner)
{
    auto kalkulator = ui::makeForm<TfrmCalcPremia>(owner);
    kalkulator->ustaw("Podstawa", podstawa);
    // Guards the division; for a base of 0 the percentage keeps the 0 from the constructor. A
    // bonus of 300 on 2000 gives 300 / 2000 * 100 = 15.
    if (podstawa != 0)
        kalkulator->ustaw(
            "Procent", static_cast<double>(static_cast<long double>(premia) / podstawa * 100.0L));
    // Must follow both calls above: set earlier, it would remember zeros, and the first field left
    // would replace the caller's bonus.
    kalkulator->UstawPremie(premia);
    if (kalkulator->showModal() != ui::ModalResult::OK)
        return std::nullopt;
    // An amount still being typed counts.
    kalkulator->mmdPremia.post();
    // The sum, so the result includes the addition and not just the bonus.
    return kalkulator->wartosc("Suma");
}
