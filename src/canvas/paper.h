#pragma once
// The paper pages are drawn for, as the printer and the settings file name
// it, and the resolution printed and PDF pages are drawn at.

// 600 dpi, an office printer's resolution: DrawWidth counts these dots, so
// 2 dots are 0.085 mm and 4 dots 0.17 mm on paper and in a PDF alike.
constexpr int ProgramPrinterResolution = 600;

// Paper codes as the printer and the settings file give them.
constexpr int PaperSizeA4 = 9;
constexpr int PortraitOrientation = 1;
constexpr bool IsA4Portrait(int paperSizeCode, int orientationCode)
{
    return paperSizeCode == PaperSizeA4 && orientationCode == PortraitOrientation;
}

// Paper measured in millimetres as the canvas measures it: 1440 twips an inch.
constexpr double MillimetresToTwips(double mm)
{
    return mm * 1440.0 / 25.4;
}
