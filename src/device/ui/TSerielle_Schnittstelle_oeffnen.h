#pragma once
// Port dialog: the operator picks the COM port the measuring box is attached to.

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace sorvana {

class TSerielle_Schnittstelle_oeffnen : public QDialog {
    Q_OBJECT
public:
    explicit TSerielle_Schnittstelle_oeffnen(QWidget* parent = nullptr);

    QLabel* Label1;
    QComboBox* ComboBoxCom;
    QPushButton* ok;
};

}  // namespace sorvana
