#include "platform/widgets/QtDialogs.h"

#include "platform/widgets/OperatorScale.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace sorvana {

namespace {

// A box at operator scale: its text in the look's font, each button at least as large
// as the look's button.
void applyLook(QMessageBox& box, const DialogLook& look)
{
    box.setFont(look.font);
    for (QAbstractButton* b : box.buttons()) {
        b->setFont(look.font);
        b->setMinimumSize(look.buttonSize);
    }
}

}  // namespace

QString toolkitNameFilter(const QString& programFilter)
{
    const qsizetype bar = programFilter.indexOf(QLatin1Char('|'));
    if (bar < 0)
        return programFilter;
    return programFilter.left(bar) + QStringLiteral(" (") + programFilter.mid(bar + 1) + QLatin1Char(')');
}

DialogLook QtDialogs::look() const
{
    if (look_)
        return look_();
    // Before the main window has a layout (a message at start): what its "Setzen" is
    // on a screen of 1024 x 768, grown with the screen.
    const double factor = operatorScale(QGuiApplication::primaryScreen());
    QFont font = QApplication::font();
    font.setBold(true);
    font.setPointSizeF(12 * factor);
    return {font, QSize(int(100 * factor), int(34 * factor))};
}

QWidget* QtDialogs::owner() const
{
    // The window that asks: the box stands over it, and the focus goes back to it when the
    // box closes (not to the maximised main window, which would cover it).
    QWidget* active = QApplication::activeWindow();
    return active != nullptr && active->isVisible() ? active : parent_;
}

bool QtDialogs::ask(const QString& title, const QString& text) const
{
    QMessageBox box(QMessageBox::Question, title, withLineBreaks(text), QMessageBox::Yes | QMessageBox::No, owner());
    box.button(QMessageBox::Yes)->setText(QStringLiteral("&Ja"));
    box.button(QMessageBox::No)->setText(QStringLiteral("&Nein"));
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    applyLook(box, look());
    return box.exec() == QMessageBox::Yes;
}

void QtDialogs::error(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Fehler"), withLineBreaks(text), QMessageBox::Ok, owner());
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    applyLook(box, look());
    box.exec();
}

bool QtDialogs::question(const QString& title, const QString& text)
{
    return ask(title, text);
}

bool QtDialogs::confirm(const QString& text)
{
    return question(QStringLiteral("Bestätigen"), text);
}

std::optional<QString> QtDialogs::runFileDialog(const FileDialogSpec& spec, bool open) const
{
    // The toolkit's own dialog, not the desktop's: it speaks German with the toolkit's
    // translations, looks the same on every system and takes the program's scale.
    QWidget* parent = owner();
    QFileDialog dialog(parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setWindowTitle(open ? QStringLiteral("Öffnen") : QStringLiteral("Speichern unter"));
    dialog.setDirectory(spec.folder);
    dialog.setNameFilter(toolkitNameFilter(spec.filter));
    dialog.setDefaultSuffix(spec.defaultSuffix);
    const DialogLook l = look();
    dialog.setFont(l.font);
    dialog.setStyleSheet(QStringLiteral("QPushButton { min-width: %1px; min-height: %2px; }")
                             .arg(l.buttonSize.width())
                             .arg(l.buttonSize.height()));
    if (const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen()) {
        const QSize area = screen->availableGeometry().size();
        dialog.resize(area.width() * 3 / 4, area.height() * 3 / 4);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString chosen = QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath();
    if (!open && !QFileInfo::exists(chosen)
        && !ask(QStringLiteral("Speichern unter"),
                QFileInfo(chosen).fileName() + QStringLiteral("\rDiese Datei ist nicht vorhanden.\rSoll sie erstellt werden?")))
        return std::nullopt;
    return chosen;
}

std::optional<QString> QtDialogs::saveFileName(const FileDialogSpec& spec)
{
    return runFileDialog(spec, false);
}

std::optional<QString> QtDialogs::openFileName(const FileDialogSpec& spec)
{
    return runFileDialog(spec, true);
}

}  // namespace sorvana
