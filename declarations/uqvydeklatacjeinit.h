#pragma once

// Connects the print package's callbacks to the program: the working
// period, the employee and browse kind printed, the declaration datasets of
// the current browse kind, the firm's print options and the imprint. The
// start-up calls it once, after the data modules exist and before the main
// window shows; the callbacks read everything live when a page asks.
void ConnectDeklAppInter();

bool AppGetPityColorChecked();
bool AppGetPityEnlargeFontChecked();
int AppGetA_Rok();
int AppGetA_Miesiac();
int AppGetKey_Firma();
int AppGetKey_Person();
int AppGetKey_IDUmowy();
