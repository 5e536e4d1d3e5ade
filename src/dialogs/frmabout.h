#pragma once
// The about window: title, version and description of the program.
// Its name and those of its controls: docs/glossary.md.
#include <QDialog>

struct ProgramVersion;
class QLabel;

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(const ProgramVersion &version, QWidget *parent = nullptr);
};
