#pragma once

#include "platform/export/ExportSettings.h"

#include <QDialog>
#include <QSize>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// What the user chose in the export dialog.
struct ExportChoice
{
    QString target; // the new file's absolute path, its extension the format's
    ExportSettings settings;
};

// The export dialog: the new file's name and folder, the format and its
// settings (picture size, quality, sound). Export asks before replacing a
// file that exists; Cancel closes it with nothing chosen.
class ExportDialog : public QDialog
{
    Q_OBJECT

public:
    // `proposedFile` names the file to start from ("My Movie" in a folder);
    // `pictureSize` is the movie's, for the size setting.
    ExportDialog(const QString &proposedFile, QSize pictureSize, QWidget *parent = nullptr);

    // The choice as the controls hold it now.
    ExportChoice Choice() const;

    void accept() override;

private:
    void FormatChanged();
    void Update();
    int HeightFor(int width) const;

    QSize pictureSize_;
    QLineEdit *name_ = nullptr;
    QLineEdit *folder_ = nullptr;
    QPushButton *choose_ = nullptr;
    QComboBox *format_ = nullptr;
    QComboBox *size_ = nullptr;
    QSpinBox *width_ = nullptr;
    QLabel *height_ = nullptr;
    QSpinBox *quality_ = nullptr;
    QLabel *qualityRange_ = nullptr;
    QCheckBox *sound_ = nullptr;
    QPushButton *export_ = nullptr;
};
