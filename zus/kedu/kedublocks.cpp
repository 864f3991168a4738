/*
 * Holds the fixed-width layout of the KEDU blocks and documents and the text buffers that are
 * filled by it. Two constant tables, built on first use, drive everything: one gives each block
 * its fields in order, the other gives each document kind its code, its blocks and the one block
 * that may repeat. A KeduRecord looks up its layout and creates a space-filled KeduBlock for each
 * block that occurs once, while repeated blocks come from addItem. KeduBlock::field then hands out
 * a KeduField, a window on the block's own text through which values are written. Blocks and
 * records keep pointers into the tables, so these must stay unchanged while the program runs.
 */
#include "zus/kedu/kedublocks.h"

#include <QHash>
#include <stdexcept>

namespace kedu {

namespace {

using F = FieldForm;

// Builds the block table from name and field lists. A field's place in its list is its number,
// counted from 1, as KeduBlock::field expects, so inserting or removing a field renumbers those
// after it and moves their offsets. The texts beside the widths only describe: "reserved" occurs
// three times in DIPL, so they could not serve as keys. The form is stored with the field, but
// KeduField::write doesn't compare a value with it. Blocks are shared: DIPL belongs to ZUA as well
// as RCA, and a new width there changes both documents.
std::vector<BlockDef> makeBlocks()
{
    // Widths count characters, and reserved fields must stay since they push later fields to their
    // places: in DIPL, DATA_UR is field 9 and starts at 129 of 171. Similar blocks aren't
    // interchangeable: DORCA is 31 wide, DORZA 28, DORSA 27 and DORNA 33. A field that packs
    // several values has the sum of their widths: ZSDRAI is 31 x 10 + 11 = 321, DDDU is 6 + 3 x 10
    // + 1 = 37, and the first field of OPLS is 6 x 5 + 8 = 38. KeduField::part reaches one value
    // inside such a field.
    std::vector<BlockDef> blocks{
        {"DIPL",
            {{10, F::Text, "NIP"}, {14, F::Text, "REGON"}, {11, F::Text, "PESEL"},
                {1, F::Digit, "RODZ_DOKUMENTU"}, {9, F::Text, "NUMER_DOKUMENTU"},
                {31, F::Text, "NAZWA_SKROCONA"}, {31, F::Text, "NAZWISKO"},
                {22, F::Text, "IMIE_PIERWSZE"}, {8, F::Date, "DATA_UR"},
                {16, F::Spaces, "reserved"}, {16, F::Spaces, "reserved"},
                {2, F::Spaces, "reserved"}}},
        {"OPL1", {{8, F::Date, "filling date"}}},
        {"DOZCBA", {{8, F::Date, "sending date"}, {6, F::Spaces, "reserved"}}},
        {"DOZUA",
            {{1, F::Flag, "ZGL_DO_UBEZP"}, {1, F::Flag, "ZGL_DO_UBEZP_SPOLECZ"},
                {1, F::Digit, "ZGL_ZMIANY_KOR_DANYCH"}, {8, F::Date, "DATA_NADANIA"},
                {6, F::Spaces, "reserved"}}},
        {"DAU",
            {{11, F::Text, "PESEL"}, {10, F::Text, "NIP"}, {1, F::Digit, "RODZ_DOKUMENTU"},
                {9, F::Text, "NUMER_DOKUMENTU"}, {31, F::Text, "NAZWISKO"},
                {22, F::Text, "IMIE_PIERWSZE"}, {8, F::Date, "DATA_UR"},
                {16, F::Spaces, "reserved"}, {16, F::Spaces, "reserved"},
                {2, F::Spaces, "reserved"}}},
        {"DEOZ",
            {{22, F::Text, "IMIE_DRUGIE"}, {31, F::Text, "NAZWISKO_RODOWE"},
                {22, F::Text, "OBYWATELSTWO"}, {1, F::Text, "PLEC"},
                {1, F::Flag, "CZY_OBCY_Z_KARTA"}, {1, F::Flag, "OBCY_KARAT_STATUS"}}},
        {"TYUB",
            {{6, F::Text, "KOD_TYT_UBEZP"},
                {16, F::Period, "OKRS_NIESPRAWN_OD and OKRS_NIESPRAWN_DO"}}},
        {"DOWP",
            {{6, F::WorkTime, "WYM_CZAS_PRC_L and WYM_CZAS_PRC_M"}, {8, F::Date, "DATA_OBOW_UBEZP"},
                {1, F::Flag, "PODL_EMERYT"}, {1, F::Flag, "PODL_RENT"}, {1, F::Flag, "PODL_CHOROB"},
                {1, F::Flag, "PODL_WYPAD"}}},
        {"DOOU", {{8, F::Date, "DATA_POWST_OBOW_UBEZP"}}},
        {"DOBU",
            {{1, F::Flag, "WN_DOBR_EMERYT"}, {8, F::Date, "DATA_WN_DOBR_EMERYT"},
                {1, F::Flag, "WN_DOBR_RENT"}, {8, F::Date, "DATA_WN_DOBR_RENT"},
                {1, F::Flag, "WN_DOBR_CHOR"}, {8, F::Date, "DATA_WN_DOBR_CHOR"}}},
        {"DODU", {{8, F::Date, "DATA_DBR_UBEZP_ZDR"}, {9, F::Amount, "KW_1_SKLAD"}}},
        {"IODZ",
            {{2, F::TwoDigits, "KOD_POKREW"}, {1, F::Flag, "WSPOLGOSPOD"},
                {2, F::TwoDigits, "KOD_NIEZDOL_PRCY"},
                {16, F::Period, "OKRS_NIEZDOL_PRCY_OD and OKRS_NIEZDOL_PRCY_DO"},
                {7, F::Text, "KOD_WYK_ZAWODU"}, {6, F::Text, "KOD_STAN_GORN"},
                {16, F::Period, "OKRS_PRCY_GORN_OD and OKRS_PRCY_GORN_DO"},
                {2, F::TwoDigits, "KOD_WYKSZTALC"}, {9, F::Text, "KOD_PRCY_SZCZEGOLN"},
                {16, F::Period, "OKRS_PRCY_SZCEGOLN_OD and OKRS_PRCY_SZCEGOLN_DO"}}},
        {"DOKC",
            {{3, F::Text, "KOD_KASY"}, {23, F::Text, "NAZWA_KASY"},
                {8, F::Date, "DATA_UMOWY_Z_KASA"}}},
        {"AZMO",
            {{5, F::Text, "KOD_POCZTOWY"}, {26, F::Text, "MIEJSCOWOSC"}, {26, F::Text, "GMINA"},
                {30, F::Text, "ULICA"}, {7, F::Text, "NR_DOMU"}, {7, F::Text, "NR_LOKALU"},
                {12, F::Text, "NR_TELEFONU"}, {12, F::Text, "NR_FAKSU"}}},
        {"ADZA",
            {{5, F::Text, "KOD_POCZTOWY"}, {26, F::Text, "MIEJSCOWOSC"}, {26, F::Text, "GMINA"},
                {30, F::Text, "ULICA"}, {7, F::Text, "NR_DOMU"}, {7, F::Text, "NR_LOKALU"},
                {12, F::Text, "NR_TELEFONU"}, {12, F::Text, "NR_FAKSU"}}},
        {"ADKB",
            {{5, F::Text, "KOD_POCZTOWY"}, {26, F::Text, "MIEJSCOWOSC"}, {30, F::Text, "ULICA"},
                {7, F::Text, "NR_DOMU"}, {7, F::Text, "NR_LOKALU"},
                {5, F::Text, "SKRYTKA_POCZTOWA"}, {12, F::Text, "NR_TELEFONU"},
                {12, F::Text, "NR_FAKSU"}, {30, F::Text, "EMAIL"}}},
        {"DOZZA",
            {{1, F::Flag, "registration to health insurance"},
                {1, F::Digit, "change or correction"}, {8, F::Date, "sending date"},
                {6, F::Spaces, "reserved"}}},
        {"TYUBZ", {{6, F::Text, "insurance title code"}}},
        {"DOZWUA",
            {{1, F::Flag, "deregistration: social insurances and health insurance"},
                {1, F::Flag, "deregistration: social insurances"},
                {1, F::Flag, "deregistration: health insurance"},
                {1, F::Flag, "correction of the data"}, {8, F::Date, "sending date"},
                {6, F::Spaces, "reserved"}}},
        {"WUBD",
            {{6, F::Text, "insurance title code"}, {1, F::Flag, "pension insurance: deregistered"},
                {8, F::Date, "pension insurance: date of deregistration"},
                {3, F::Text, "pension insurance: deregistration code"},
                {1, F::Flag, "disability insurance: deregistered"},
                {8, F::Date, "disability insurance: date of deregistration"},
                {3, F::Text, "disability insurance: deregistration code"},
                {1, F::Flag, "sickness insurance: deregistered"},
                {8, F::Date, "sickness insurance: date of deregistration"},
                {3, F::Text, "sickness insurance: deregistration code"},
                {1, F::Flag, "accident insurance: deregistered"},
                {8, F::Date, "accident insurance: date of deregistration"},
                {3, F::Text, "accident insurance: deregistration code"},
                {1, F::Flag, "health insurance: deregistered"},
                {8, F::Date, "health insurance: date of deregistration"},
                {3, F::Text, "health insurance: deregistration code"}}},
        {"WNOU",
            {{6, F::Text, "code of continued insurance"}, {8, F::Date, "date of continuation"}}},
        {"DOCRA",
            {{1, F::Digit, "new member or deregistration"},
                {8, F::Date, "date of registration or deregistration"}, {11, F::Text, "PESEL"},
                {10, F::Text, "NIP"}, {1, F::Text, "identity document type"},
                {9, F::Text, "identity document series and number"}, {31, F::Text, "surname"},
                {22, F::Text, "first name"}, {8, F::Date, "birth date"},
                {2, F::Text, "kinship code"}, {1, F::Flag, "common household"},
                {1, F::Flag, "wholly maintained by the insured"},
                {1, F::Text, "disability degree code"}, {5, F::Text, "postal code"},
                {26, F::Text, "town"}, {26, F::Text, "commune"}, {30, F::Text, "street"},
                {7, F::Text, "house number"}, {7, F::Text, "flat number"},
                {12, F::Text, "telephone"}, {12, F::Text, "fax"}, {16, F::Spaces, "reserved"},
                {16, F::Spaces, "reserved"}, {2, F::Spaces, "reserved"}}},
        {"DOCRBA",
            {{1, F::Digit, "new member or deregistration"},
                {8, F::Date, "date of registration or deregistration"}, {11, F::Text, "PESEL"},
                {10, F::Text, "NIP"}, {1, F::Text, "identity document type"},
                {9, F::Text, "identity document series and number"}, {31, F::Text, "surname"},
                {22, F::Text, "first name"}, {8, F::Date, "birth date"},
                {2, F::Text, "kinship code"}, {1, F::Flag, "common household"},
                {1, F::Flag, "wholly maintained by the insured"},
                {1, F::Text, "disability degree code"}, {16, F::Spaces, "reserved"},
                {16, F::Spaces, "reserved"}, {2, F::Spaces, "reserved"}}},
        {"DOZPF",
            {{1, F::Flag, "payer registration"}, {1, F::Digit, "change or correction"},
                {8, F::Date, "sending date"}, {6, F::Spaces, "reserved"}}},
        {"DAIP",
            {{10, F::Text, "NIP"}, {14, F::Text, "REGON"}, {31, F::Text, "short name"},
                {16, F::Spaces, "reserved"}, {16, F::Spaces, "reserved"},
                {2, F::Spaces, "reserved"}}},
        {"DAPL",
            {{62, F::Text, "full name"}, {1, F::Flag, "budget unit"},
                {1, F::Flag, "extra-budgetary unit"}, {31, F::Text, "founding body"},
                {1, F::Flag, "entered in a register"}, {8, F::Date, "date of the entry"},
                {15, F::Text, "number of the entry"}, {72, F::Text, "registering body"},
                {8, F::Date, "date the contribution obligation arose"},
                {8, F::Date, "date the business started"}}},
        {"DORB", {{36, F::Text, "bank account number"}, {1, F::Flag, "further accounts exist"}}},
        {"IDO1",
            {{1, F::Flag, "sheltered-employer status"}, {8, F::Date, "status from"},
                {8, F::Date, "status to"}, {1, F::Flag, "business address differs"}}},
        {"ASZP",
            {{5, F::Text, "postal code"}, {26, F::Text, "town"}, {26, F::Text, "commune"},
                {30, F::Text, "street"}, {7, F::Text, "house number"}, {7, F::Text, "flat number"},
                {12, F::Text, "telephone"}, {12, F::Text, "fax"}, {30, F::Text, "e-mail"}}},
        {"ADKP",
            {{5, F::Text, "postal code"}, {26, F::Text, "town"}, {30, F::Text, "street"},
                {7, F::Text, "house number"}, {7, F::Text, "flat number"},
                {12, F::Text, "number for teletransmission"}, {5, F::Text, "post-office box"},
                {12, F::Text, "telephone"}, {12, F::Text, "fax"}, {30, F::Text, "e-mail"}}},
        {"DOBR",
            {{10, F::Text, "NIP of the accounting office"},
                {14, F::Text, "REGON of the accounting office"},
                {31, F::Text, "short name of the accounting office"}, {16, F::Spaces, "reserved"},
                {16, F::Spaces, "reserved"}, {2, F::Spaces, "reserved"}}},
        {"OPL2",
            {{3, F::Number, "number of attached ZBA forms"},
                {3, F::Number, "number of attached ZAA forms"}, {8, F::Date, "filling date"}}},
        {"DEPL",
            {{22, F::Text, "second name"}, {26, F::Text, "birthplace"},
                {22, F::Text, "citizenship"}}},
        {"PPDB",
            {{2, F::Text, "kind of the permission for non-farming business"},
                {15, F::Text, "number of the permission"}, {72, F::Text, "issuing body"},
                {8, F::Date, "date of issue"}, {8, F::Date, "date the business started"}}},
        {"IDOP",
            {{1, F::Flag, "sheltered-employer status"}, {8, F::Date, "status from"},
                {8, F::Date, "status to"}, {8, F::Date, "date the contribution obligation arose"},
                {1, F::Flag, "business address differs"}}},
        {"ASPL",
            {{5, F::Text, "postal code"}, {26, F::Text, "town"}, {26, F::Text, "commune"},
                {30, F::Text, "street"}, {7, F::Text, "house number"}, {7, F::Text, "flat number"},
                {12, F::Text, "telephone"}, {12, F::Text, "fax"}, {30, F::Text, "e-mail"}}},
        {"DOZIPA",
            {{1, F::Text, "one-character field"}, {1, F::Text, "one-character field"},
                {8, F::Date, "sending date"}, {6, F::Spaces, "reserved"}}},
        {"ADIP",
            {{10, F::Text, "NIP"}, {14, F::Text, "REGON"}, {11, F::Text, "PESEL"},
                {1, F::Text, "RODZ_DOKUMENTU"}, {9, F::Text, "NUMER_DOKUMENTU"},
                {31, F::Text, "NAZWA_SKROCONA"}, {31, F::Text, "NAZWISKO"},
                {22, F::Text, "IMIE_PIERWSZE"}, {8, F::Text, "DATA_UR"},
                {16, F::Spaces, "reserved"}, {16, F::Spaces, "reserved"},
                {2, F::Spaces, "reserved"}}},
        {"DOZWPA",
            {{1, F::Text, "one-character field"}, {1, F::Text, "one-character field"},
                {1, F::Text, "one-character field"}, {8, F::Date, "sending date"},
                {6, F::Spaces, "reserved"}}},
        {"DOWL", {{3, F::Text, "three-character code"}, {8, F::Date, "date"}}},
        {"IORB", {{1, F::Digit, "new or closed account"}, {36, F::Text, "bank account number"}}},
        {"APDG",
            {{1, F::Digit, "new or closed address"}, {5, F::Text, "postal code"},
                {26, F::Text, "town"}, {26, F::Text, "commune"}, {30, F::Text, "street"},
                {7, F::Text, "house number"}, {7, F::Text, "flat number"},
                {12, F::Text, "telephone"}, {12, F::Text, "fax"}}},
        {"DORCA",
            {{8, F::Text, "report identifier"}, {5, F::Text, "report number"},
                {9, F::Spaces, "reserved"}, {9, F::Spaces, "reserved"}}},
        {"DORZA",
            {{8, F::Text, "report identifier"}, {4, F::Text, "report number"},
                {8, F::Spaces, "reserved"}, {8, F::Spaces, "reserved"}}},
        {"DORSA",
            {{8, F::Text, "report identifier"}, {3, F::Text, "report number"},
                {8, F::Spaces, "reserved"}, {8, F::Spaces, "reserved"}}},
        {"DORNA",
            {{8, F::Text, "report identifier"}, {5, F::Text, "report number"},
                {10, F::Spaces, "reserved"}, {10, F::Spaces, "reserved"}}},
        {"OPLR", {{8, F::Date, "DATA_WYPELNIENIA"}}},
        {"DDORCA",
            {{31, F::Text, "NAZWISKO"}, {22, F::Text, "IMIE_PIERWSZE"},
                {1, F::Text, "TYP_IDENTYFIKATORA"}, {11, F::Text, "IDENTYFIKATOR"},
                {6, F::Text, "KOD_TYTULU_UEZP"}, {1, F::Text, "PRZEKR_PODST_EMERENT"},
                {6, F::WorkTime, "WYM_CZAS_PRCY_L and WYM_CZAS_PRCY_M"},
                {8, F::Amount, "PDST_EMERENT"}, {8, F::Amount, "PDST_CHORWYPAD"},
                {8, F::Amount, "PDST_ZDROW"}, {7, F::Amount, "KW_EMER_UBEZPCZNEGO"},
                {7, F::Amount, "KW_RENT_UBEZPCZNEGO"}, {7, F::Amount, "KW_CHOROB"},
                {7, F::Amount, "KW_ZDROW"}, {7, F::Amount, "KW_EMER_PLATNKA"},
                {7, F::Amount, "KW_RENT_PLTNKA"}, {7, F::Amount, "KW_WYPADK"},
                {7, F::Amount, "KW_OBNIZ_SKLDK_PRG_EMER"}, {8, F::Amount, "KW_TOTAL_SKLADEK"},
                {2, F::TwoDigits, "ZAS_RODZ_OSBY"}, {7, F::Amount, "KW_ZASIL_RDZNGO"},
                {7, F::Amount, "KW_ZASIL_WYCHWGO"}, {2, F::TwoDigits, "ZASIL_PIELGNCNY_OSBY"},
                {7, F::Amount, "KW_ZASIL_PLGNGO"}, {8, F::Amount, "ZASIKI_TOTAL"},
                {16, F::Spaces, "reserved"}, {16, F::Spaces, "reserved"},
                {2, F::Spaces, "reserved"}}},
        {"DDORZA",
            {{31, F::Text, "NAZWISKO"}, {22, F::Text, "IMIE_PIERWSZE"},
                {1, F::Text, "TYP_IDENTYFIKATORA"}, {11, F::Text, "IDENTYFIKATOR"},
                {6, F::Text, "KOD_TYTULU_UEZP"}, {8, F::Amount, "PODST_WYMIARU_SKLADKI"},
                {7, F::Amount, "KWOTA_SKLADKI"}, {16, F::Spaces, "reserved"},
                {16, F::Spaces, "reserved"}, {2, F::Spaces, "reserved"}}},
        {"DDORSA",
            {{31, F::Text, "NAZWISKO"}, {22, F::Text, "IMIE_PIERWSZE"},
                {1, F::Text, "TYP_IDENTYFIKATORA"}, {11, F::Text, "IDENTYFIKATOR"},
                {6, F::Text, "KOD_TYTULU_UEZP"}, {3, F::Text, "KOD_SWIADCZ_LUB_PRZERW"},
                {4, F::DayMonth, "start of the period, day and month"},
                {4, F::DayMonth, "end of the period, day and month"},
                {2, F::TwoDigits, "LICZBA_DNI_LUB_WYPLAT"}, {2, F::Text, "KOD_CHOROBY"},
                {7, F::Amount, "KWOTA"}, {16, F::Spaces, "reserved"}, {16, F::Spaces, "reserved"},
                {2, F::Spaces, "reserved"}}},
        {"DDORNA",
            {{31, F::Text, "NAZWISKO"}, {22, F::Text, "IMIE_PIERWSZE"},
                {1, F::Text, "TYP_IDENTYFIKATORA"}, {11, F::Text, "IDENTYFIKATOR"},
                {6, F::Text, "KOD_TYTULU_UEZP"}, {1, F::Text, "PRZEKR_PODST_EMERENT"},
                {6, F::WorkTime, "WYM_CZAS_PRCY_L and WYM_CZAS_PRCY_M"},
                {8, F::Amount, "PDST_EMERENT"}, {8, F::Amount, "PDST_CHORWYPAD"},
                {8, F::Amount, "PDST_ZDROW"}, {7, F::Amount, "KW_EMER_UBEZPCZNEGO"},
                {7, F::Amount, "KW_RENT_UBEZPCZNEGO"}, {7, F::Amount, "KW_CHOROB"},
                {7, F::Amount, "KW_ZDROW"}, {7, F::Amount, "KW_EMER_PLATNKA"},
                {7, F::Amount, "KW_RENT_PLTNKA"}, {7, F::Amount, "KW_WYPADK"},
                {7, F::Amount, "KW_OBNIZ_SKLDK_PRG_EMER"}, {8, F::Amount, "KW_TOTAL_SKLADEK"},
                {2, F::TwoDigits, "ZAS_RODZ_OSBY"}, {7, F::Amount, "KW_ZASIL_RDZNGO"},
                {7, F::Amount, "KW_ZASIL_WYCHWGO"}, {2, F::TwoDigits, "ZASIL_PIELGNCNY_OSBY"},
                {7, F::Amount, "KW_ZASIL_PLGNGO"}, {8, F::Amount, "ZASIKI_TOTAL"},
                {2, F::TwoDigits, "days worked"}, {2, F::TwoDigits, "working days"},
                {2, F::Text, "salary component 1: code"}, {8, F::Date, "salary component 1: from"},
                {8, F::Date, "salary component 1: to"},
                {8, F::Amount, "salary component 1: amount"},
                {2, F::Text, "salary component 2: code"}, {8, F::Date, "salary component 2: from"},
                {8, F::Date, "salary component 2: to"},
                {8, F::Amount, "salary component 2: amount"},
                {2, F::Text, "salary component 3: code"}, {8, F::Date, "salary component 3: from"},
                {8, F::Date, "salary component 3: to"},
                {8, F::Amount, "salary component 3: amount"},
                {2, F::Text, "salary component 4: code"}, {8, F::Date, "salary component 4: from"},
                {8, F::Date, "salary component 4: to"},
                {8, F::Amount, "salary component 4: amount"},
                {2, F::Text, "salary component 5: code"}, {8, F::Date, "salary component 5: from"},
                {8, F::Date, "salary component 5: to"},
                {8, F::Amount, "salary component 5: amount"},
                {2, F::Text, "salary component 6: code"}, {8, F::Date, "salary component 6: from"},
                {8, F::Date, "salary component 6: to"},
                {8, F::Amount, "salary component 6: amount"},
                {2, F::Text, "salary component 7: code"}, {8, F::Date, "salary component 7: from"},
                {8, F::Date, "salary component 7: to"},
                {8, F::Amount, "salary component 7: amount"},
                {2, F::Text, "salary component 8: code"}, {8, F::Date, "salary component 8: from"},
                {8, F::Date, "salary component 8: to"},
                {8, F::Amount, "salary component 8: amount"},
                {2, F::Text, "salary component 9: code"}, {8, F::Date, "salary component 9: from"},
                {8, F::Date, "salary component 9: to"},
                {8, F::Amount, "salary component 9: amount"},
                {2, F::Text, "salary component 10: code"},
                {8, F::Date, "salary component 10: from"}, {8, F::Date, "salary component 10: to"},
                {8, F::Amount, "salary component 10: amount"},
                {9, F::Text, "sum of the salary components"}, {16, F::Spaces, "reserved"},
                {16, F::Spaces, "reserved"}, {2, F::Spaces, "reserved"}}},
        {"DADRA",
            {{1, F::Digit, "TERMIN_DEKLARACJI"},
                {8, F::DeclarationPeriod, "declaration number and period"},
                {8, F::Date, "sending date"}, {6, F::Spaces, "reserved"},
                {12, F::Text, "OZN_DECYZJI_KONTR"}}},
        {"INN7",
            {{6, F::Number, "LICZBA_UBEZP"}, {8, F::Number, "OSOBO_ETATY"},
                {1, F::Digit, "WNIOSEK_DOFIN"}, {4, F::Number, "STOPA_WYPADKOWA"}}},
        {"ZSDRAI",
            {{321, F::Composite,
                "the 32 social-insurance amounts SUM_SKLADKA_EMERYT to UBEZP_SPOLECZ_PLATNIK back "
                "to back (31 of 10 digits, the last of 11)"}}},
        {"ZWDRA",
            {{10, F::Amount, "SWIAD_UBEZP_CHOROB"}, {10, F::Amount, "WYNAG_SWIAD_UBEZP_CHOR"},
                {10, F::Amount, "SWIAD_UBEZP_WYPAD"}, {10, F::Amount, "SWIAD_FIN_BUDZ"},
                {11, F::Amount, "POTRACENIA_LACZNIE"}}},
        {"RIVDRA", {{22, F::Composite, "ZWROT_ZUS and KWOTA_ZAPL_PLATNIKA (11 digits each)"}}},
        {"ZSDRA",
            {{41, F::Composite,
                "NAL_ZKLAD_PLATNIKA, FUND_KOSCIELNY, NAL_WYNAG_DLA_PLAT (10 digits each) and "
                "KWOTA_DO_ZAPLATY (11)"}}},
        {"ZDRAV",
            {{10, F::Amount, "SKLADKI_FP"}, {10, F::Amount, "SKLADKI_FGSP"},
                {11, F::Amount, "KWOTA_DO_ZAPLATY"}}},
        {"LSKD", {{12, F::Amount, "LACZNA_SUMA_DO_ZAPLATY"}}},
        {"KNDK",
            {{41, F::Composite,
                "DOPLATA_UBEZP_SPOLECZ, DOPLATA_UBEZP_ZDROW, DOPLATA_FGiFGSP (10 digits each) and "
                "LACZNA_KWOTA_DOPLAT (11)"}}},
        {"DDDU",
            {{37, F::Composite,
                "KOD_TYTUL_UBEZP (6), PODST_SKLAD_EMERYTRENT, PODST_SKLAD_CHORWYPAD, "
                "PODST_SKLAD_UBEZP_ZDROW (10 digits each) and PRZEKROCZ_PODST_EMERENT (1)"}}},
        {"OPLS",
            {{38, F::Number,
                 "KARTKI_RCA, KARTKI_RNA, KARTKI_RZA, KARTKI_RSA, KARTKI_RGA, KARTKI (5 digits "
                 "each) and DEKL_DOLACZ_RPTS (8)"},
                {8, F::Date, "DATA_WYPELNIENIA"}}},
    };
    return blocks;
}

// Gives the one block table of the program. Its elements never move after construction, which lets
// blocksByName, KeduBlock and the callers of keduBlock hold plain pointers and references to them.
const std::vector<BlockDef>& blocks()
{
    // A function-local static is built on the first call, and C++ guarantees that this happens
    // once even with several threads. It is also ready whenever another static initializer asks
    // for it.
    static const std::vector<BlockDef> all = makeBlocks();
    return all;
}

// Index from block name to definition, so that keduBlock needs no search through the table. It
// owns nothing: the values point into the vector that blocks() keeps.
const QHash<QString, const BlockDef*>& blocksByName()
{
    // The lambda is called on the spot, so the hash is filled once and can then be const. Calling
    // blocks() inside it makes sure that the table exists before its index.
    static const QHash<QString, const BlockDef*> index = [] {
        QHash<QString, const BlockDef*> byName;
        // The loop variable must remain a reference, because its address is stored; with a copy
        // the index would keep pointers to a dead local. QHash::insert replaces the value of a key
        // already present, so if two blocks had the same name, the later one would win without any
        // message.
        for (const BlockDef& block : blocks())
            byName.insert(QString::fromLatin1(block.name), &block);
        return byName;
    }();
    return index;
}

// Turns a list of literals into the vector of QStrings a layout holds, keeping the order, which is
// the order of the blocks in the document.
std::vector<QString> names(std::initializer_list<const char*> list)
{
    std::vector<QString> result;
    for (const char* name : list)
        result.push_back(QString::fromLatin1(name));
    return result;
}

// Gives the document table. keduDocLayout uses the numeric value of the kind as an index here, so
// the entries must stand in the order of the TKeduDocKind enumerators: ZUA is entry 0 and DRA
// entry 11, and a new kind has to be added at the same position in both.
const std::vector<DocLayout>& layouts()
{
    using K = TKeduDocKind;
    // Each entry holds the kind, its code, the blocks in order and the name of the repeated block.
    // That last name is empty for kinds without one; otherwise it is also in the block list, as
    // DOCRA is in ZCNA between DAU and OPL1. The names are plain text that nothing compares with
    // the block table here: a misspelt one shows up as an exception when a KeduRecord of that kind
    // is constructed.
    static const std::vector<DocLayout> all{
        {K::ZUA, "ZUA",
            names({"DOZUA", "DIPL", "DAU", "DEOZ", "TYUB", "DOWP", "DOOU", "DOBU", "DODU", "IODZ",
                "DOKC", "AZMO", "ADZA", "ADKB", "OPL1"}),
            {}},
        {K::ZZA, "ZZA",
            names({"DOZZA", "DIPL", "DAU", "DEOZ", "TYUBZ", "DOOU", "DODU", "DOKC", "AZMO", "ADZA",
                "ADKB", "OPL1"}),
            {}},
        {K::ZCNA, "ZCNA", names({"DOZCBA", "DIPL", "DAU", "DOCRA", "OPL1"}),
            QStringLiteral("DOCRA")},
        {K::ZCZA, "ZCZA", names({"DOZCBA", "DIPL", "DAU", "DOCRBA", "OPL1"}),
            QStringLiteral("DOCRBA")},
        {K::ZWUA, "ZWUA", names({"DOZWUA", "DIPL", "DAU", "WUBD", "WNOU", "OPL1"}), {}},
        {K::ZPA, "ZPA",
            names({"DOZPF", "DAIP", "DAPL", "DORB", "IDO1", "ASZP", "ADKP", "DOBR", "OPL2"}), {}},
        {K::ZFA, "ZFA",
            names({"DOZPF", "DIPL", "DEPL", "PPDB", "DORB", "IDOP", "ASPL", "ASZP", "ADKP", "DOBR",
                "OPL2"}),
            {}},
        {K::ZIPA, "ZIPA", names({"DOZIPA", "DIPL", "ADIP", "OPL1"}), {}},
        {K::ZWPA, "ZWPA", names({"DOZWPA", "DIPL", "DOWL", "OPL1"}), {}},
        {K::ZBA, "ZBA", names({"DOZCBA", "DIPL", "IORB", "OPL1"}), QStringLiteral("IORB")},
        {K::ZAA, "ZAA", names({"DOZCBA", "DIPL", "APDG", "OPL1"}), QStringLiteral("APDG")},
        {K::DRA, "DRA",
            names({"DADRA", "DIPL", "INN7", "ZSDRAI", "ZWDRA", "RIVDRA", "ZSDRA", "ZDRAV", "LSKD",
                "KNDK", "DDDU", "OPLS"}),
            {}},
        {K::RCA, "RCA", names({"DORCA", "DIPL", "DDORCA", "OPLR"}), QStringLiteral("DDORCA")},
        {K::RNA, "RNA", names({"DORNA", "DIPL", "DDORNA", "OPLR"}), QStringLiteral("DDORNA")},
        {K::RZA, "RZA", names({"DORZA", "DIPL", "DDORZA", "OPLR"}), QStringLiteral("DDORZA")},
        {K::RSA, "RSA", names({"DORSA", "DIPL", "DDORSA", "OPLR"}), QStringLiteral("DDORSA")},
    };
    return all;
}

} // namespace

// Stores the fields and works out where each starts, so that the table needs to state widths only
// and the offsets can't disagree with them.
BlockDef::BlockDef(const char* name, std::vector<FieldDef> fields)
    : name(name)
    , fields(std::move(fields))
{
    // The parameter has the same name as the member and has been moved from by now, so `this->` is
    // required: without it the loop would run over the emptied parameter and leave the block
    // without offsets.
    for (const FieldDef& field : this->fields) {
        // The width summed so far is the start of the next field, so the offset has to be stored
        // before the width grows. For DOZUA, with widths 1, 1, 1, 8 and 6, the offsets become 0,
        // 1, 2, 3 and 11 and the final width is 17.
        offsets.push_back(width);
        width += field.width;
    }
}

// Finds a block definition by its exact, case-sensitive name. The reference points into the static
// table, so a caller may keep it, as KeduBlock does.
const BlockDef& keduBlock(const QString& name)
{
    // QHash::value returns a null pointer for a missing key and adds nothing to the hash, which is
    // what the test below relies on.
    const BlockDef* block = blocksByName().value(name);
    if (!block)
        throw std::out_of_range("unknown KEDU block " + name.toStdString());
    return *block;
}

// A view of the whole document table without a copy, in the order of the table. It stays valid
// because the vector behind it is static and const.
std::span<const DocLayout> keduDocLayouts()
{
    return layouts();
}

// Picks the layout by position and not by the kind stored in the entry, so the result is right
// only while table and enumeration have the same order.
const DocLayout& keduDocLayout(TKeduDocKind kind)
{
    // at() checks the index: a kind cast from a number outside 0 to 15 raises std::out_of_range
    // and doesn't read past the 16 entries.
    return layouts().at(static_cast<std::size_t>(kind));
}

// The outer element that starts a document of this kind, made from the code in its layout:
// "<ZUSZUA.DP>" for ZUA. keduClosingElement has to build the same name, or the pair would no
// longer match.
QString keduOpeningElement(TKeduDocKind kind)
{
    return QStringLiteral("<ZUS%1.DP>").arg(QLatin1String(keduDocLayout(kind).code));
}

// The element without the ".DP" ending, "<ZUSZUA>" for ZUA, which is a different name from that of
// the opening and closing pair.
QString keduDocumentElement(TKeduDocKind kind)
{
    return QStringLiteral("<ZUS%1>").arg(QLatin1String(keduDocLayout(kind).code));
}

// Counterpart of keduOpeningElement with the same ".DP" ending: "</ZUSZUA.DP>" for ZUA.
QString keduClosingElement(TKeduDocKind kind)
{
    return QStringLiteral("</ZUS%1.DP>").arg(QLatin1String(keduDocLayout(kind).code));
}

// ---- KeduField, KeduBlock ----

QString KeduField::text() const
{
    // Read afresh from the block, so it shows what was last written through whichever field
    // object. The result has the full width of the field, with its padding spaces.
    return block_->text_.mid(offset_, width_);
}

// Writes the value from the left edge of the field into the block's text. What is longer than the
// field is cut off without a refusal: of 40 characters for a surname field of 31, the last 9 are
// lost. A shorter value changes only as many characters as it has, so the rest keeps its content,
// which is spaces in a new block; an empty value changes nothing. Right alignment or leading zeros
// must therefore already be in the value.
void KeduField::write(QStringView value)
{
    // The template argument is spelled out so that both operands are converted to qsizetype;
    // std::min can't deduce one type from two different ones.
    const qsizetype n = std::min<qsizetype>(value.size(), width_);
    // Exactly as many characters go out as come in. The block's text thus keeps its length, and
    // the offsets of all the other fields stay true.
    block_->text_.replace(offset_, n, value.first(n).toString());
}

// Records a value that was not accepted for this field, as its text together with the field
// number. The block's text is left as it is, so the field keeps its earlier content, and several
// refusals for the same field are all kept.
void KeduField::refuse(const QString& valueText)
{
    block_->refusals_.emplace_back(number_, valueText);
}

// Gives a narrower window on the same block, for fields that hold more than one value: a period of
// 16 characters splits into part(0, 8) and part(8, 8). The offset counts from the start of this
// field, not of the block, so a part can be divided again.
KeduField KeduField::part(int offset, int width) const
{
    // The part must lie wholly within this field, since write trusts its offset and width and
    // would otherwise run into the neighbouring field. In a field of 16, part(8, 8) just fits and
    // part(8, 9) throws.
    if (offset < 0 || width < 0 || offset + width > width_)
        throw std::out_of_range("KEDU field part outside its field");
    // The number of the whole field is passed on, so a refusal made through a part is recorded
    // under the field's number in the block.
    return KeduField(*block_, number_, offset_ + offset, width);
}

// Starts with spaces over the full width of the block, so fields that are never written come out
// blank and each offset is valid from the beginning. Only the address of the definition is kept,
// so it has to outlive the block; those from keduBlock do.
KeduBlock::KeduBlock(const BlockDef& def)
    : def_(&def)
    , text_(def.width, QLatin1Char(' '))
{
}

namespace {

// Converts a field number counted from 1 into an index for the fields and offsets vectors, which
// have equal length. It is the common check of field and fieldText, whose indexing with [] has
// none of its own. DOZUA has five fields: 1 gives 0, 5 gives 4, and 0 or 6 throws.
std::size_t fieldIndex(const BlockDef& def, int number)
{
    // Numbers below 1 are rejected first, so the cast to an unsigned type only ever sees a
    // positive value.
    if (number < 1 || static_cast<std::size_t>(number) > def.fields.size())
        throw std::out_of_range("KEDU field number outside the block");
    return static_cast<std::size_t>(number - 1);
}

} // namespace

// Gives write access to one field. The KeduField refers back to this block and copies no text, so
// it may be used only while the block exists at the same place.
KeduField KeduBlock::field(int number)
{
    const std::size_t i = fieldIndex(*def_, number);
    return KeduField(*this, number, def_->offsets[i], def_->fields[i].width);
}

// Reads a field of a const block, for which field() can't be called because a KeduField needs a
// block it may change. Padding is not trimmed, so an unwritten field gives as many spaces as it is
// wide.
QString KeduBlock::fieldText(int number) const
{
    const std::size_t i = fieldIndex(*def_, number);
    return text_.mid(def_->offsets[i], def_->fields[i].width);
}

// ---- KeduRecord ----

KeduRecord::KeduRecord(TKeduDocKind kind)
    : layout_(&keduDocLayout(kind))
{
    // Creates the blocks in layout order, leaving out the repeated one, which addItem supplies. An
    // RCA record starts with DORCA, DIPL and OPLR and has no DDORCA yet. Where the repeated name
    // is empty, it equals none of the listed names, and each block is created.
    for (const QString& name : layout_->blocks)
        if (name != layout_->repeated)
            blocks_.emplace_back(keduBlock(name));
}

// Searches the blocks that occur once, in order; a document has at most 14 more than its first, so
// no index is kept. Repeated blocks are not among them: asking a ZCNA record for DOCRA throws just
// as an unknown name does, and its items are reached through the reference addItem returns.
const KeduBlock& KeduRecord::block(const QString& name) const
{
    for (const KeduBlock& b : blocks_)
        if (QLatin1String(b.def().name) == name)
            return b;
    throw std::out_of_range(
        "KEDU document " + std::string(layout_->code) + " has no block " + name.toStdString());
}

// Shares the search and the exception with the const overload.
KeduBlock& KeduRecord::block(const QString& name)
{
    // std::as_const selects the const overload; without it the function would call itself
    // endlessly. Casting the const away again is allowed because this record isn't const here.
    return const_cast<KeduBlock&>(std::as_const(*this).block(name));
}

// Appends one more blank repeated block and returns it for filling. A new record has none, so it
// must be called once for each item, including the first.
KeduBlock& KeduRecord::addItem()
{
    // For kinds such as ZUA the repeated name is empty and there is nothing to add. Checking it
    // here reports the document's code, where keduBlock would only complain about a block with an
    // empty name.
    if (layout_->repeated.isEmpty())
        throw std::logic_error(
            "KEDU document " + std::string(layout_->code) + " has no repeated block");
    return items_.emplace_back(keduBlock(layout_->repeated));
}

} // namespace kedu
