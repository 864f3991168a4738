/*
 * Hands the print package a set of functions through which it reads the program's globals and data
 * module. Small named functions and lambdas wrap the globals, so that a page sees their value at
 * the time it asks and not at the time of connecting.
 */
#include "declarations/uqvydeklatacjeinit.h"

#include "common/firmoptions.h"
#include "common/globvar.h"
#include "common/texthelpers.h"
#include "data/dm_proc.h"
#include "data/dmprc.h"
#include "printpages/uqvydeklappinter.h"

#include <algorithm>

bool AppGetPityColorChecked()
{
    return CurrentFirmOptions.cbxPityColor;
}

bool AppGetPityEnlargeFontChecked()
{
    return CurrentFirmOptions.cbxEnlargeFont;
}

int AppGetA_Rok()
{
    return A_Rok;
}

int AppGetA_Miesiac()
{
    return A_Miesiac;
}

int AppGetKey_Firma()
{
    return Key_Firma;
}

int AppGetKey_Person()
{
    return Key_Person;
}

int AppGetKey_IDUmowy()
{
    return Key_IDUmowy;
}

void ConnectDeklAppInter()
{
    printpages::TQvYdDeklAppInter& a = printpages::uQvYdDeklAppInter;
    a.GetPityColorChecked = AppGetPityColorChecked;
    a.GetPityEnlargeFontChecked = AppGetPityEnlargeFontChecked;
    a.GetA_Rok = AppGetA_Rok;
    a.GetA_Miesiac = AppGetA_Miesiac;
    a.FormatReportFontSize = AppFormatReportFontSize;
    a.DmPrcGetBrowseSrc = DmPrcGetBrowseSrc;
    a.DmPrcGetDataSetMatrix = DmPrcGetDataSetMatrix;
    // The two sides have array types of their own, so the elements are copied one by one. The
    // package's array must be at least as long as DataSetMatrix.
    a.dsmDataSetMatrix = [] {
        printpages::TDataSetMatrix copy{};
        std::copy(DataSetMatrix.begin(), DataSetMatrix.end(), copy.begin());
        return copy;
    };
    a.GetRepMetrix = [](QString& Text) { Text = AppGetRepMetrix(); };
    a.GetKey_Firma = AppGetKey_Firma;
    a.GetKey_Person = AppGetKey_Person;
    a.GetKey_IDUmowy = AppGetKey_IDUmowy;
    // The cast carries the bare number over, so both enumerations must give a kind the same value.
    a.GetBrowseKind = [] { return printpages::TBrowseKind(BrowseKind); };
}
