#pragma once

#include "rtf/reprtfrep.h"

namespace db {
class Dataset;
}

// The civil-law contract documents: the placeholders of a contract of
// "FZlec", its contractor and the firm. The kinds have no folder of their
// own; their two descendants print from "Dzielo" and "Zlecenie". The main
// window keeps one form for a run: it positions Contracts() on each marked
// contract, calls FormActivate and hands QuickRep1 to the preview.
class TfrmRepUmowaZlecDzielo : public TfrmRepRtfRep {
    Q_OBJECT

public:
    // Takes the contract register and the employees of the data module and
    // opens them (FormCreate).
    explicit TfrmRepUmowaZlecDzielo(QWidget* owner = nullptr);
    // Closes both (FormDestroy).
    ~TfrmRepUmowaZlecDzielo() override;

    static const TfrmRepRtfRepClass Class;
    const TfrmRepRtfRepClass& ClassType() const override { return Class; }
    static void FillFieldMenu(QMenu* parent, int imageIndex, const FieldMenuClick& onClick);

    db::Dataset& Contracts() const { return *contracts_; }
    // Loads the template of SzablonFileName (below the program's folder),
    // fills it from the current contract and binds it. A template that
    // cannot be used shows the kind's message and the page prints the
    // printable's own text.
    void FormActivate();
    // The placeholders and their values for the current contract; a
    // contractor that is gone gives empty values, never another person's.
    QList<std::pair<QString, QString>> ContractValues() const;

protected:
    // "Brak pliku szablonu umowy …" of the kind.
    virtual QString MissingTemplateMessage() const = 0;

private:
    db::Dataset* contracts_ = nullptr;
    db::Dataset* persons_ = nullptr;
};
