/*
 * Checks the folder dialog that InstalledFolderChooser opens. A zero-delay timer, queued before
 * the blocking Choose call, inspects the running modal QFileDialog. It reads the dialog's title,
 * labels and the prompt's position, then rejects the dialog so that Choose returns an empty path.
 */
#include "platform/desktop/FolderChooser.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TestFolderChooser : public QObject
{
    Q_OBJECT

private slots:
    // The title is the dialog's, the prompt a line of its own above the
    // folder box, which keeps its "Look in:" label.
    void promptHasALineOfItsOwn()
    {
        QTemporaryDir start;
        QString title, prompt, lookIn, accept;
        int promptBottom = -1, folderBoxTop = -1;
        // Runs inside the dialog's event loop. The locals are captured by reference because Choose
        // does not return until the dialog is rejected.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            title = dialog->windowTitle();
            lookIn = dialog->labelText(QFileDialog::LookIn);
            accept = dialog->labelText(QFileDialog::Accept);
            if (auto *label = dialog->findChild<QLabel *>("Prompt")) {
                prompt = label->text();
                promptBottom = label->geometry().bottom();
            }
            // The folder box is found by its object name in the widget-based dialog.
            folderBoxTop = dialog->findChild<QComboBox *>("lookInCombo")->geometry().top();
            dialog->reject();
        });
        const QString chosen = InstalledFolderChooser().Choose("Choosing a folder...", "Pick the folder for exports",
                                                               "Select", start.path());
        QVERIFY(chosen.isEmpty());
        QCOMPARE(title, "Choosing a folder...");
        QCOMPARE(prompt, "Pick the folder for exports");
        QCOMPARE(lookIn, "Look in:");
        QCOMPARE(accept, "Select");
        // A QRect's bottom is inclusive, so a strict "less than" means the prompt ends on a row
        // above the one where the folder box starts.
        QVERIFY(promptBottom < folderBoxTop);
    }
};

QTEST_MAIN(TestFolderChooser)
#include "tst_FolderChooser.moc"
