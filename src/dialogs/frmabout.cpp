/*
 * Builds the about window once, in its constructor, from the version data handed in. The icon and
 * the texts fill the upper part, a separator follows, and the two buttons stand at the lower
 * right. Every widget is a child of the dialog and is deleted with it.
 */
#include "frmabout.h"
#include "sysinfo.h"
#include "versioninfo.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

frmAbout::frmAbout(const ProgramVersion &version, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setWindowTitle(ProgramTitle() + QStringLiteral("のﾊﾞｰｼﾞｮﾝ情報"));

    auto *picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    QIcon icon = qApp->windowIcon();
    // A program without a window icon shows the style's desktop icon, so the place is not left
    // blank.
    if (icon.isNull())
        icon = style()->standardIcon(QStyle::SP_DesktopIcon);
    picIcon->setPixmap(icon.pixmap(32, 32));
    // The 32-pixel icon is centred in 40, which leaves 4 pixels on each side.
    picIcon->setFixedSize(40, 40);
    picIcon->setAlignment(Qt::AlignCenter);

    auto label = [this](const QString &name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(name);
        // The window cannot grow, so a long name has to wrap.
        l->setWordWrap(true);
        return l;
    };
    QLabel *lblTitle = label(QStringLiteral("lblTitle"), version.ProductName);
    QFont big = lblTitle->font();
    // Relative to the label's own font: 10 points become 15.
    big.setPointSizeF(big.pointSizeF() * 1.5);
    lblTitle->setFont(big);
    QLabel *lblVersion = label(QStringLiteral("lblVersion"), VersionLabelText(version));
    QLabel *lblDescription = label(QStringLiteral("lblDescription"), version.FileDescription);
    QLabel *lblUsername = label(QStringLiteral("lblUsername"), QStringLiteral("User：") + version.CompanyName);
    QLabel *lblCopyright = label(QStringLiteral("lblCopyright"), QStringLiteral("著作権：") + version.Copyright);

    auto *cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);  // Enter; Esc closes the window as well
    auto *cmdSysInfo = new QPushButton(QStringLiteral("ｼｽﾃﾑ情報(&S)..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    // Buttons in a QDialog become the default when they get the focus. Without this, Enter would
    // open the system information once the user had tabbed there, instead of pressing OK.
    cmdSysInfo->setAutoDefault(false);
    // The system information button has the longer caption, so its width sets the least width of
    // OK.
    cmdOK->setMinimumWidth(cmdSysInfo->sizeHint().width());
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    // The dialog stays open and serves as the owner.
    connect(cmdSysInfo, &QPushButton::clicked, this, [this] { StartSysInfo(this); });

    // Every label stands to the right of the icon, above the separator.
    auto *texts = new QVBoxLayout;
    texts->addWidget(lblTitle);
    texts->addWidget(lblVersion);
    texts->addSpacing(8);
    texts->addWidget(lblDescription);
    texts->addStretch(1);
    texts->addWidget(lblUsername);
    texts->addWidget(lblCopyright);
    auto *top = new QHBoxLayout;
    top->addWidget(picIcon, 0, Qt::AlignTop);
    top->addLayout(texts, 1);

    // The sunken double line above the buttons.
    auto separator = [this] {
        // A new frame on each call, since a widget can stand in a layout only once.
        auto *line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        return line;
    };
    auto *lines = new QVBoxLayout;
    lines->setSpacing(1);
    lines->addWidget(separator());
    lines->addWidget(separator());

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdSysInfo);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addLayout(buttons);

    auto *all = new QVBoxLayout(this);
    // Only the upper part stretches, so the separator and buttons keep to the bottom edge.
    all->addLayout(top, 1);
    all->addLayout(lines);
    all->addLayout(bottom);
    setFixedSize(440, 300);
}
