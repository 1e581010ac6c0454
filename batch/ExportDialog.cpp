/*
 * Builds the export dialog's controls from a table and fills them from the proposed file and the
 * movie's picture size. It then connects the handlers and runs FormatChanged once. FormatChanged
 * resets the quality range for the chosen format and calls Update. Update enables the controls
 * that format can use and allows Export only for a usable name. Export turns the controls into an
 * ExportChoice through Choice, checks the target, asks before replacing a file, emits Chosen and
 * then closes the dialog.
 */
#include "batch/ExportDialog.h"

#include "platform/desktop/CautionDialog.h"
#include "platform/desktop/FolderChooser.h"
#include "platform/desktop/MessageBox.h"
#include "shell/Dialogs.h"
#include "widgets/WindowBuilder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <cmath>

namespace {

// Each row gives a control's kind, the name CreateControls binds it by, and its place and size in
// the content area.
const ControlRecord Members[] = {
    {ControlKind::Label, "StaticText1", OnContent, 20, 20, 90, 22, "Save as:", "", 12},
    {ControlKind::TextField, "NameField", OnContent, 115, 20, 325, 22, "", "", 12},
    {ControlKind::Label, "StaticText2", OnContent, 20, 52, 90, 22, "Where:", "", 12},
    {ControlKind::TextField, "FolderField", OnContent, 115, 52, 231, 22, "", "", 12},
    {ControlKind::PushButton, "ChooseButton", OnContent, 352, 52, 88, 22, "Choose...", "", 12},
    {ControlKind::Label, "StaticText3", OnContent, 20, 86, 90, 24, "Format:", "", 12},
    {ControlKind::PopupMenu, "FormatMenu", OnContent, 115, 86, 325, 24, "", "", 12},
    {ControlKind::Label, "StaticText4", OnContent, 20, 120, 90, 24, "Picture size:", "", 12},
    {ControlKind::PopupMenu, "SizeMenu", OnContent, 115, 120, 325, 24, "", "", 12},
    {ControlKind::NumberField, "WidthField", OnContent, 115, 152, 90, 24, "", "", 12},
    {ControlKind::Label, "HeightText", OnContent, 213, 152, 227, 24, "", "", 12},
    {ControlKind::Label, "StaticText5", OnContent, 20, 186, 90, 24, "Quality:", "", 12},
    {ControlKind::NumberField, "QualityField", OnContent, 115, 186, 90, 24, "", "", 12},
    {ControlKind::Label, "QualityRange", OnContent, 213, 186, 227, 24, "", "", 12},
    {ControlKind::CheckBox, "SoundCheck", OnContent, 115, 218, 325, 22, "Export the sound", "", 12},
    {ControlKind::PushButton, "CancelButton", OnContent, 250, 260, 90, 22, "Cancel", "", 12},
    {ControlKind::PushButton, "ExportButton", OnContent, 350, 260, 90, 22, "Export", "", 12},
};

// Sizes the picture formats take; an odd size is made even on export.
constexpr int kSmallestWidth = 16;
// The range WidthField accepts: the spin box clamps the value, so a movie wider than 8192 starts
// with 8192 in the field.
constexpr int kLargestWidth = 8192;

} // namespace

// An invalid or empty size becomes 640 x 480, so pictureSize_ always has a positive width and
// HeightFor never divides by zero.
ExportDialog::ExportDialog(const QString &proposedFile, QSize pictureSize)
    : pictureSize_(pictureSize.isValid() && !pictureSize.isEmpty() ? pictureSize : QSize(640, 480))
{
    setObjectName(QStringLiteral("ExportDialog"));
    SetUpDialog(*this, {ContentWidth, ContentHeight}, QStringLiteral(": Exporting a movie"));
    // The control pointers start null and are set only here, so this must come before any use of
    // them below.
    CreateControls();

    const QFileInfo proposed(proposedFile);
    NameField->setText(proposed.fileName());
    // The folder is shown with native separators, and Choice converts it back with
    // fromNativeSeparators.
    FolderField->setText(QDir::toNativeSeparators(proposed.absolutePath()));
    for (const ExportFormatInfo &info : ExportFormats())
        FormatMenu->addItem(QString::fromUtf8(info.name), int(info.format));
    // Index 0 keeps the movie's size and index 1 means "Width in pixels"; Update and Choice both
    // test for index 1.
    SizeMenu->addItem(QStringLiteral("As the movie (%1 x %2)").arg(pictureSize_.width()).arg(pictureSize_.height()));
    SizeMenu->addItem(QStringLiteral("Width in pixels"));
    WidthField->setRange(kSmallestWidth, kLargestWidth);
    WidthField->setValue(pictureSize_.width());
    SoundCheck->setChecked(true);

    // The menus are filled before the handlers are connected, so filling them fires no handler.
    // FormatChanged then sets the quality field and the enabled states for the first format.
    AddHandlers();
    FormatChanged();
}

void ExportDialog::CreateControls()
{
    QWidget &content = *centralWidget();
    BuildControls(content, Members);
    SetTabStops(content, {"NameField"});
    BIND_CONTROL(content, NameField);
    BIND_CONTROL(content, FolderField);
    BIND_CONTROL(content, ChooseButton);
    BIND_CONTROL(content, FormatMenu);
    BIND_CONTROL(content, SizeMenu);
    BIND_CONTROL(content, WidthField);
    BIND_CONTROL(content, HeightText);
    BIND_CONTROL(content, QualityField);
    BIND_CONTROL(content, QualityRange);
    BIND_CONTROL(content, SoundCheck);
    BIND_CONTROL(content, ExportButton);
    BIND_CONTROL(content, CancelButton);
    FolderField->setReadOnly(true);
    for (const char *name : {"StaticText1", "StaticText2", "StaticText3", "StaticText4", "StaticText5"}) {
        QLabel *label = nullptr;
        BindControl(content, label, name);
        // The captions are right-aligned against the fields beside them.
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
}

void ExportDialog::AddHandlers()
{
    connect(ExportButton, &QPushButton::clicked, this, &ExportDialog::ExportButton_Action);
    connect(CancelButton, &QPushButton::clicked, this, &ExportDialog::CancelButton_Action);
    connect(ChooseButton, &QPushButton::clicked, this, &ExportDialog::ChooseButton_Action);
    connect(NameField, &QLineEdit::textChanged, this, &ExportDialog::Update);
    connect(FormatMenu, &QComboBox::currentIndexChanged, this, &ExportDialog::FormatChanged);
    connect(SizeMenu, &QComboBox::currentIndexChanged, this, &ExportDialog::Update);
    connect(WidthField, &QSpinBox::valueChanged, this, &ExportDialog::Update);
}

int ExportDialog::HeightFor(int width) const
{
    // Keeps the picture's shape, rounded to the nearest pixel: for a 640 x 480 movie, width 1000
    // gives 750, and width 101 gives 75.75, shown as 76.
    return int(std::lround(double(width) * pictureSize_.height() / pictureSize_.width()));
}

void ExportDialog::FormatChanged()
{
    // Switching formats discards the quality the user typed and takes the new format's default.
    const ExportFormatInfo &info = FormatInfo(ExportFormat(FormatMenu->currentData().toInt()));
    QualityField->setRange(info.qualityMin, info.qualityMax);
    QualityField->setValue(info.qualityDefault);
    // Only a format that re-encodes shows the range text; a copy shows none.
    QualityRange->setText(info.reencodes
                              ? QStringLiteral("%1 (best) to %2, lower is better").arg(info.qualityMin).arg(info.qualityMax)
                              : QString());
    Update();
}

void ExportDialog::Update()
{
    const ExportFormatInfo &info = FormatInfo(ExportFormat(FormatMenu->currentData().toInt()));
    // A copy takes every track as it is: there is nothing to set.
    SizeMenu->setEnabled(info.reencodes);
    // The width is typed only when "Width in pixels" is chosen; otherwise the movie's size is
    // kept.
    WidthField->setEnabled(info.reencodes && SizeMenu->currentIndex() == 1);
    QualityField->setEnabled(info.reencodes);
    SoundCheck->setEnabled(info.reencodes);
    HeightText->setEnabled(WidthField->isEnabled());
    // The height follows the width even while the field is disabled, so it always matches the
    // value shown.
    HeightText->setText(QStringLiteral("x %1").arg(HeightFor(WidthField->value())));
    const QString name = NameField->text().trimmed();
    // The trimmed name must not be empty, contain '/', or be "." or "..".
    ExportButton->setEnabled(!name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".")
                             && name != QLatin1String(".."));
}

ExportChoice ExportDialog::Choice() const
{
    const ExportFormatInfo &info = FormatInfo(ExportFormat(FormatMenu->currentData().toInt()));
    QString name = NameField->text().trimmed();
    const QString extension = QLatin1Char('.') + QLatin1String(info.extension);
    // The check ignores case: with the extension mp4, "clip.MP4" is kept as it is and "clip"
    // becomes "clip.mp4".
    if (!name.endsWith(extension, Qt::CaseInsensitive))
        name += extension;
    ExportChoice choice;
    // The folder field is read-only and set only from absolute paths, so the target comes out
    // absolute.
    choice.target = QDir(QDir::fromNativeSeparators(FolderField->text())).absoluteFilePath(name);
    choice.settings.format = info.format;
    // Width 0 is sent whenever the size menu keeps the movie's size.
    choice.settings.width = SizeMenu->currentIndex() == 1 ? WidthField->value() : 0;
    choice.settings.quality = QualityField->value();
    choice.settings.sound = SoundCheck->isChecked();
    return choice;
}

void ExportDialog::ExportButton_Action()
{
    // ExportButton_Action is public and can be called directly, so the name check Update made is
    // honoured here too.
    if (!ExportButton->isEnabled())
        return;
    const ExportChoice choice = Choice();
    const QFileInfo target(choice.target);
    // A missing folder, a target that is a folder, and an existing file are tested in that order.
    // Each stops Export and leaves the dialog open.
    if (!target.absoluteDir().exists()) {
        MsgBox(QStringLiteral("The folder \"%1\" does not exist.  Choose another folder.").arg(FolderField->text()));
        return;
    }
    if (target.isDir()) {
        MsgBox(QStringLiteral("\"%1\" is a folder.  Choose another name.").arg(target.fileName()));
        return;
    }
    // Answering No keeps the dialog open for another name.
    if (target.exists()
        && !CautionYesNo(QStringLiteral("\"%1\" already exists.  Do you want to replace it?").arg(target.fileName())))
        return;
    // Chosen goes out before close, while the dialog and its controls still exist.
    emit Chosen(choice);
    close();
}

void ExportDialog::CancelButton_Action()
{
    close();
}

void ExportDialog::ChooseButton_Action()
{
    // An empty answer leaves the folder as it was.
    const QString chosen = InstalledFolderChooser().Choose(QStringLiteral("Export"),
                                                           QStringLiteral("Choose the folder for the movie"),
                                                           QStringLiteral("Choose"), FolderField->text());
    if (!chosen.isEmpty())
        FolderField->setText(QDir::toNativeSeparators(chosen));
}

void ExportDialog::keyPressEvent(QKeyEvent *event)
{
    // Escape and Return go through the buttons' click, which does nothing while a button is
    // disabled. Return therefore cannot export an invalid name.
    switch (event->key()) {
    case Qt::Key_Escape:
        CancelButton->click();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        ExportButton->click();
        return;
    default:
        QMainWindow::keyPressEvent(event);
    }
}
