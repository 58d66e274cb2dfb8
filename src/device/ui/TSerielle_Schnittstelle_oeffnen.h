#pragma once
// Port dialog: the operator picks the COM port the measuring box is attached to.

#include "readout/ReadoutCore.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QLabel;
class QPushButton;

namespace sorvana {

class TAnzeige_1;
class WindowStacking;

class TSerielle_Schnittstelle_oeffnen : public QDialog {
    Q_OBJECT
public:
    TSerielle_Schnittstelle_oeffnen(ReadoutCore& core, WindowStacking& stacking, TAnzeige_1* main);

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
    TAnzeige_1* main_;
};

// The port number of a list entry or a typed text: "COM" followed by a number from 1 to
// 256, else none.
std::optional<int> portNumberOfEntry(const QString& text);

}  // namespace sorvana
