#pragma once
// Port dialog: the operator picks the COM port the measuring box is attached to.

#include "core/ReadoutCore.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QLabel;
class QPushButton;

namespace sorvana {

class WindowStacking;

// What "Öffnen" asks of the rest of the program.
class PortDialogHost {
public:
    virtual ~PortDialogHost() = default;
    virtual void setStatusText(const QString& text) = 0;  // status-bar panel 0
    virtual void openChosenPort() = 0;                    // open and identify the box on port ComClick
};

class TSerielle_Schnittstelle_oeffnen : public QDialog {
    Q_OBJECT
public:
    // `owner` is the window the dialog belongs to (it stays above it).
    TSerielle_Schnittstelle_oeffnen(ReadoutCore& core, WindowStacking& stacking, QWidget* owner);
    void setHost(PortDialogHost* host) { host_ = host; }

    // The list: "COM" and the number, each port once, in the order given.
    void setPorts(const QList<int>& portNumbers);

    void ComboBoxComChange();
    void okClick();
    void FormDeactivate();

    QLabel* Label1;
    QComboBox* ComboBoxCom;
    QPushButton* ok;

protected:
    void changeEvent(QEvent* event) override;

private:
    void takeTypedPort(const QString& text);

    ReadoutCore& core_;
    WindowStacking& stacking_;
    PortDialogHost* host_ = nullptr;
};

// The port number of a list entry or a typed text: "COM" followed by a number from 1 to
// 256, else none.
std::optional<int> portNumberOfEntry(const QString& text);

}  // namespace sorvana
