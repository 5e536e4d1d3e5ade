#pragma once
struct AppSettings;
// At start-up, before the settings file is read: the system printer's device
// name, paper size, bin and orientation become the defaults of the choice.
void TakeSystemPrinterDefaults(AppSettings &settings);
// Makes the stored printer choice (ApliPrinter, ApliPSize, ApliPBin,
// ApliPOrient, Copies) effective on the program's printer.
void ApplyPrinterChoice(AppSettings &settings);
