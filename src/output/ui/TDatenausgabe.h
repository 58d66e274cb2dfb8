#pragma once
// Window "Datenausgabe": the broker, the machine's name in the topics, TLS with its CA
// file, the user and the password file, and the state of the connection. "Übernehmen"
// writes these keys alone (no other unsaved change) and connects anew.

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace sorvana {

class DataOutputHost;
class Dialogs;
class WindowStacking;

class TDatenausgabe : public QWidget {
    Q_OBJECT
public:
    TDatenausgabe(DataOutputHost& host, Dialogs& dialogs, WindowStacking& stacking, QWidget* parent = nullptr);

    // Fills the fields from the settings file (when shown) and the state.
    void loadFields();
    void UebernehmenClick();
    void SchliessenClick();
    void refreshStatus();

    QLineEdit* Broker = nullptr;
    QLineEdit* Maschine = nullptr;
    QCheckBox* TLS = nullptr;
    QLineEdit* CA_Datei = nullptr;
    QLineEdit* Benutzer = nullptr;
    QLineEdit* Passwortdatei = nullptr;
    QLabel* Themen = nullptr;   // the topics the machine's name gives
    QLabel* Zustand = nullptr;  // the connection's state
    QPushButton* Uebernehmen = nullptr;
    QPushButton* Schliessen = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showTopics();

    DataOutputHost& host_;
    Dialogs& dialogs_;
    WindowStacking& stacking_;
    QTimer* statusTimer_ = nullptr;
};

}  // namespace sorvana
