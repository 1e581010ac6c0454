#pragma once

#include "platform/export/ExportSettings.h"

#include <QMainWindow>
#include <QSize>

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
// file that exists, hands the choice on and closes the dialog; Cancel, Escape
// and the close box close it with nothing chosen. Return presses Export. It
// is modal, placed above the main window and discarded when closed.
class ExportDialog : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr int ContentWidth = 460;
    static constexpr int ContentHeight = 300;

    // `proposedFile` names the file to start from ("My Movie" in a folder);
    // `pictureSize` is the movie's, for the size setting.
    ExportDialog(const QString &proposedFile, QSize pictureSize);

    QLineEdit *NameField = nullptr;
    QLineEdit *FolderField = nullptr;
    QPushButton *ChooseButton = nullptr;
    QComboBox *FormatMenu = nullptr;
    QComboBox *SizeMenu = nullptr;
    QSpinBox *WidthField = nullptr;
    QLabel *HeightText = nullptr;
    QSpinBox *QualityField = nullptr;
    QLabel *QualityRange = nullptr;
    QCheckBox *SoundCheck = nullptr;
    QPushButton *ExportButton = nullptr;
    QPushButton *CancelButton = nullptr;

    // The choice as the controls hold it now.
    ExportChoice Choice() const;

    void ExportButton_Action();
    void CancelButton_Action();
    void ChooseButton_Action();

signals:
    // Export was pressed and the choice holds; the dialog closes next.
    void Chosen(const ExportChoice &choice);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void CreateControls();
    void AddHandlers();
    void FormatChanged();
    void Update();
    int HeightFor(int width) const;

    QSize pictureSize_;
};
