#include "platform/widgets/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace sorvana {

namespace {

bool ask(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Question, title, withLineBreaks(text), QMessageBox::Yes | QMessageBox::No, parent);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("&Ja"));
    box.button(QMessageBox::No)->setText(QStringLiteral("&Nein"));
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> runFileDialog(QWidget* parent, const FileDialogSpec& spec, QFileDialog::AcceptMode mode)
{
    // The toolkit's own dialog, not the desktop's: it speaks German with the toolkit's
    // translations and looks the same on every system.
    QFileDialog dialog(parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setWindowTitle(mode == QFileDialog::AcceptOpen ? QStringLiteral("Öffnen") : QStringLiteral("Speichern unter"));
    dialog.setDirectory(spec.folder);
    dialog.setNameFilter(toolkitNameFilter(spec.filter));
    dialog.setDefaultSuffix(spec.defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString chosen = QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath();
    if (mode == QFileDialog::AcceptSave && !QFileInfo::exists(chosen)
        && !ask(parent, QStringLiteral("Speichern unter"),
                QFileInfo(chosen).fileName()
                    + QStringLiteral("\rDiese Datei ist nicht vorhanden.\rSoll sie erstellt werden?")))
        return std::nullopt;
    return chosen;
}

}  // namespace

QString toolkitNameFilter(const QString& programFilter)
{
    const qsizetype bar = programFilter.indexOf(QLatin1Char('|'));
    if (bar < 0)
        return programFilter;
    return programFilter.left(bar) + QStringLiteral(" (") + programFilter.mid(bar + 1) + QLatin1Char(')');
}

QWidget* QtDialogs::owner() const
{
    // The window that asks: the box stands over it, and the focus goes back to it when the
    // box closes (not to the maximised main window, which would cover it).
    QWidget* active = QApplication::activeWindow();
    return active != nullptr && active->isVisible() ? active : parent_;
}

void QtDialogs::error(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Fehler"), withLineBreaks(text), QMessageBox::Ok, owner());
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.exec();
}

bool QtDialogs::question(const QString& title, const QString& text)
{
    return ask(owner(), title, text);
}

bool QtDialogs::confirm(const QString& text)
{
    return question(QStringLiteral("Bestätigen"), text);
}

std::optional<QString> QtDialogs::saveFileName(const FileDialogSpec& spec)
{
    return runFileDialog(owner(), spec, QFileDialog::AcceptSave);
}

std::optional<QString> QtDialogs::openFileName(const FileDialogSpec& spec)
{
    return runFileDialog(owner(), spec, QFileDialog::AcceptOpen);
}

}  // namespace sorvana
