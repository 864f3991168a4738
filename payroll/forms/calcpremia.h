#pragma once

#include "platform/db/datasource.h"
#include "platform/db/memorydataset.h"
#include "platform/sys/currency.h"
#include "platform/ui/button.h"
#include "platform/ui/form.h"
#include "platform/ui/numericedit.h"

#include <optional>

class FocusWatch;

// "Obliczanie premi": a bonus as a percentage of a base amount, plus an
// addition. The five amounts live in the one record of mmdPremia, which the
// edits show; "&Zatwierdź" closes with ModalResult::OK.
class TfrmCalcPremia : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmCalcPremia(QWidget* owner = nullptr);

    ui::DbNumericEdit* Podstawa; // "Kwota podstawy :"
    ui::DbNumericEdit* Procent; // "Procent kwoty :"
    ui::DbNumericEdit* Premia; // "Kwota premi :"
    ui::DbNumericEdit* Dodatek; // "Dodatek :"
    ui::DbNumericEdit* Suma; // "Premia :", read-only
    ui::Button* BitBtn1; // "&Zatwierdź"
    ui::Button* BitBtn2; // "&Anuluj"
    db::MemoryDataset mmdPremia;

    // An amount of the record by its edit's name.
    double wartosc(const char* pole) const;
    void ustaw(const char* pole, double wartosc);

    void FormActivate();
    void SumaAll();
    // Leaving the base, the addition or the percentage: the bonus from the
    // base and the percentage, then the sum. The bonus is computed again
    // only when the base or the percentage changed since the bonus was
    // last set, so that merely passing through a field keeps the bonus the
    // calculator was opened with or the user typed.
    void PodstawaExit();
    void ProcentExit();
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift);

    // The bonus as the calculator is opened with it: computed from neither
    // the base nor the percentage.
    void UstawPremie(double premia);

private:
    db::DataSource* dsPremia;
    // The base and the percentage the bonus stands for.
    double podstawaPremii_ = 0;
    double procentPremii_ = 0;
    FocusWatch* focus_;
};

// The calculator over a bonus of `premia` on a base of `podstawa`: the
// percentage is shown when the base is not 0. The confirmed sum, or nullopt
// when the user cancelled.
std::optional<double> ObliczPremie(double podstawa, double premia, QWidget* owner = nullptr);
