#include "platform/widgets/QtDialogs.h"

#include <QMessageBox>

namespace sorvana {

void QtDialogs::error(const QString& text)
{
    QMessageBox::critical(parent_, QStringLiteral("Fehler"), text, QMessageBox::Ok);
}

bool QtDialogs::question(const QString& title, const QString& text)
{
    return QMessageBox::question(parent_, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
           == QMessageBox::Yes;
}

bool QtDialogs::confirm(const QString& text)
{
    return question(QStringLiteral("Bestätigen"), text);
}

}  // namespace sorvana
