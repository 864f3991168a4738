#pragma once

#include "hr/dictionaries/dictedit.h"

// The bank editor: one row of the bank register (d0001Y&D) on the edit
// dataset of the data context (BrowseKind bkBankGet or bkBankBrowse). The
// caller creates it, sets its caption, calls ShowAdd or ShowEdit and frees it.
class TfrmEditBank : public TfrmDictionaryEditor {
    Q_OBJECT

public:
    explicit TfrmEditBank(QWidget* owner = nullptr);
};
