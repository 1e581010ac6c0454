/*
 * Builds the export dialog's controls, lays them out as a form and keeps them consistent. Changing
 * the format resets the quality range and default and then runs Update. Update enables the size,
 * width, quality and sound controls only for formats that reencode, shows the height matching the
 * width, and enables Export only for a usable name. Choice turns the current controls into an
 * ExportChoice. accept checks the target's folder, name and replacement before letting the dialog
 * close.
 */
#include "platform/exportui/ExportDialog.h"

#include "platform/desktop/CautionDialog.h"
#include "platform/desktop/FolderChooser.h"
#include "platform/desktop/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Sizes the picture formats take; an odd size is made even on export.
constexpr int kSmallestWidth = 16;
// Both bounds are applied to the width field; the proposed width is clamped into them.
constexpr int kLargestWidth = 8192;

// Returns the same control so creating, naming and storing it fit in one statement.
template <typename Control>
Control *Named(Control *control, const char *name)
{
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

}

// An invalid or empty size falls back to 640 x 480, so HeightFor never divides by a zero width.
ExportDialog::ExportDialog(const QString &proposedFile, QSize pictureSize, QWidget *parent)
    : QDialog(parent), pictureSize_(pictureSize.isValid() && !pictureSize.isEmpty() ? pictureSize : QSize(640, 480))
{
    setObjectName(QStringLiteral("ExportDialog"));
    setWindowTitle(tr("Export"));
    setModal(true);

    const QFileInfo proposed(proposedFile);
    name_ = Named(new QLineEdit(proposed.fileName(), this), "NameField");
    folder_ = Named(new QLineEdit(QDir::toNativeSeparators(proposed.absolutePath()), this), "FolderField");
    // Read-only, so the folder changes only through the chooser.
    folder_->setReadOnly(true);
    choose_ = Named(new QPushButton(tr("Choose..."), this), "ChooseButton");
    format_ = Named(new QComboBox(this), "FormatMenu");
    // Each item carries its format's enum as data; every later lookup reads it back through
    // currentData.
    for (const ExportFormatInfo &info : ExportFormats())
        format_->addItem(QString::fromUtf8(info.name), int(info.format));
    size_ = Named(new QComboBox(this), "SizeMenu");
    // Index 0 keeps the movie's size and index 1 uses the width field; Update and Choice both test
    // for index 1.
    size_->addItem(tr("As the movie (%1 x %2)").arg(pictureSize_.width()).arg(pictureSize_.height()));
    size_->addItem(tr("Width in pixels"));
    width_ = Named(new QSpinBox(this), "WidthField");
    width_->setRange(kSmallestWidth, kLargestWidth);
    // QSpinBox clamps to its range, so a 10000-pixel-wide movie starts at 8192.
    width_->setValue(pictureSize_.width());
    height_ = Named(new QLabel(this), "HeightText");
    quality_ = Named(new QSpinBox(this), "QualityField");
    qualityRange_ = Named(new QLabel(this), "QualityRange");
    sound_ = Named(new QCheckBox(tr("Export the sound"), this), "SoundCheck");
    sound_->setChecked(true);

    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(folder_, 1);
    folderRow->addWidget(choose_);
    auto *widthRow = new QHBoxLayout;
    widthRow->addWidget(width_);
    widthRow->addWidget(height_, 1);
    auto *qualityRow = new QHBoxLayout;
    qualityRow->addWidget(quality_);
    qualityRow->addWidget(qualityRange_, 1);

    auto *form = new QFormLayout;
    form->addRow(tr("Save as:"), name_);
    form->addRow(tr("Where:"), folderRow);
    form->addRow(tr("Format:"), format_);
    form->addRow(tr("Picture size:"), size_);
    // Empty labels set the width and sound rows under the rows above them.
    form->addRow(QString(), widthRow);
    form->addRow(tr("Quality:"), qualityRow);
    form->addRow(QString(), sound_);

    auto *buttons = new QDialogButtonBox(this);
    export_ = Named(buttons->addButton(tr("Export"), QDialogButtonBox::AcceptRole), "ExportButton");
    Named(buttons->addButton(QDialogButtonBox::Cancel), "CancelButton");
    export_->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setMinimumWidth(460);

    // Goes through the overridden accept, which may keep the dialog open.
    connect(buttons, &QDialogButtonBox::accepted, this, &ExportDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ExportDialog::reject);
    connect(choose_, &QPushButton::clicked, this, [this] {
        const QString chosen = InstalledFolderChooser().Choose(tr("Export"), tr("Choose the folder for the movie"),
                                                               tr("Choose"), folder_->text());
        // The chooser gives an empty string when nothing is chosen; the folder then stays as it
        // was.
        if (!chosen.isEmpty())
            folder_->setText(QDir::toNativeSeparators(chosen));
    });
    connect(name_, &QLineEdit::textChanged, this, &ExportDialog::Update);
    // The format goes through FormatChanged so quality is reset before Update runs.
    connect(format_, &QComboBox::currentIndexChanged, this, &ExportDialog::FormatChanged);
    connect(size_, &QComboBox::currentIndexChanged, this, &ExportDialog::Update);
    connect(width_, &QSpinBox::valueChanged, this, &ExportDialog::Update);
    // Sets up quality for the first format and, through Update, every enabled state.
    FormatChanged();
}

int ExportDialog::HeightFor(int width) const
{
    // For a 1920 x 1080 movie, width 1280 gives 720 and width 1000 gives 562.5, rounded to 563.
    return int(std::lround(double(width) * pictureSize_.height() / pictureSize_.width()));
}

void ExportDialog::FormatChanged()
{
    const ExportFormatInfo &info = FormatInfo(ExportFormat(format_->currentData().toInt()));
    quality_->setRange(info.qualityMin, info.qualityMax);
    // Any quality the user entered is replaced by the new format's default.
    quality_->setValue(info.qualityDefault);
    qualityRange_->setText(info.reencodes ? tr("%1 (best) to %2, lower is better").arg(info.qualityMin).arg(info.qualityMax)
                                          : QString());
    Update();
}

void ExportDialog::Update()
{
    const ExportFormatInfo &info = FormatInfo(ExportFormat(format_->currentData().toInt()));
    // A copy takes every track as it is: there is nothing to set.
    size_->setEnabled(info.reencodes);
    width_->setEnabled(info.reencodes && size_->currentIndex() == 1);
    quality_->setEnabled(info.reencodes);
    sound_->setEnabled(info.reencodes);
    height_->setEnabled(width_->isEnabled());
    // The height follows the width even while the width is disabled.
    height_->setText(tr("x %1").arg(HeightFor(width_->value())));
    const QString name = name_->text().trimmed();
    // Rejects only an empty name, one with a slash, and "." or "..", after trimming spaces.
    export_->setEnabled(!name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".")
                        && name != QLatin1String(".."));
}

ExportChoice ExportDialog::Choice() const
{
    const ExportFormatInfo &info = FormatInfo(ExportFormat(format_->currentData().toInt()));
    QString name = name_->text().trimmed();
    const QString extension = QLatin1Char('.') + QLatin1String(info.extension);
    // A name already ending in the extension, in any case, is kept; otherwise it is added, so
    // "Clip" becomes "Clip." plus the extension.
    if (!name.endsWith(extension, Qt::CaseInsensitive))
        name += extension;
    ExportChoice choice;
    choice.target = QDir(QDir::fromNativeSeparators(folder_->text())).absoluteFilePath(name);
    choice.settings.format = info.format;
    // Zero means the movie's own size.
    choice.settings.width = size_->currentIndex() == 1 ? width_->value() : 0;
    // Quality and sound are read even when a copying format has disabled them.
    choice.settings.quality = quality_->value();
    choice.settings.sound = sound_->isChecked();
    return choice;
}

void ExportDialog::accept()
{
    // The same name check as Update, for an accept that does not come through the button.
    if (!export_->isEnabled())
        return;
    const ExportChoice choice = Choice();
    const QFileInfo target(choice.target);
    // Each refusal returns and leaves the dialog open for another choice.
    if (!target.absoluteDir().exists()) {
        MsgBox(tr("The folder \"%1\" does not exist.  Choose another folder.").arg(folder_->text()));
        return;
    }
    if (target.isDir()) {
        MsgBox(tr("\"%1\" is a folder.  Choose another name.").arg(target.fileName()));
        return;
    }
    if (target.exists() && !CautionYesNo(tr("\"%1\" already exists.  Do you want to replace it?").arg(target.fileName())))
        return;
    QDialog::accept();
}
