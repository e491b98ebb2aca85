#include "gui/StartMessages.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace StartMessages {

void alreadyRunning(const QString &text)
{
    QMessageBox box(QMessageBox::Information, QCoreApplication::translate("MainWindow", "Aeriso"), text,
                    QMessageBox::Ok);
    box.exec();
}

void noElevation(const QString &title, const QString &text)
{
    QMessageBox::critical(nullptr, title, text);
}

} // namespace StartMessages
